// The module's own sine and cosine, correctly rounded for every finite angle, from double
// and integer arithmetic only: no long double, no C library. Correct rounding makes the
// same bits come out of every compiler, platform and floating-point unit that rounds to
// nearest, and out of both arithmetics of the quick stage (with and without fused
// multiply-add).
//
// Stages of rising precision, each tried only when the one before cannot decide the
// rounding:
// - quick: angles up to 2^13 reduced modulo pi/1024 with a three- or four-part pi/1024,
//   sin and cos of the nearest multiple of pi/1024 from a table of double-doubles,
//   corrected with short polynomials of the remainder (none at all within 2^-40 of a
//   table point); under 2^-70 relative error. It settles all but about one angle in
//   2500. Where the processor has fused multiply-add it makes the exact products of
//   this stage cheap.
// - close: the same reduction, double-double polynomials; under 2^-100. It settles all
//   but a few angles in 2^40 of those left.
// - reduced: the remainder from an exact integer reduction with the bits of 1/pi (any
//   finite angle), the same table and polynomials.
// - fixed point: the same reduction modulo pi/2 and Taylor series in 320-bit fixed
//   point, rounded from the exact bits.
// Each inexact stage tests whether every value within its error bound rounds to the
// same double, and passes the angle on otherwise.
#include "generator/sine_cosine.h"

#include <bit>
#include <cstdint>

namespace torvik {
namespace {

// The bits of 1/pi after the binary point, 32 at a time, most significant first:
// 1/pi = sum of kInverseOfPi[n] * 2^(-32 (n + 1)). Enough for the largest finite double.
constexpr std::uint32_t kInverseOfPi[] = {
    0x517CC1B7, 0x27220A94, 0xFE13ABE8, 0xFA9A6EE0, 0x6DB14ACC, 0x9E21C820, 0xFF28B1D5, 0xEF5DE2B0,
    0xDB92371D, 0x2126E970, 0x03249775, 0x04E8C90E, 0x7F0EF58E, 0x5894D39F, 0x74411AFA, 0x975DA242,
    0x74CE3813, 0x5A2FBF20, 0x9CC8EB1C, 0xC1A99CFA, 0x4E422FC5, 0xDEFC941D, 0x8FFC4BFF, 0xEF02CC07,
    0xF79788C5, 0xAD05368F, 0xB69B3F67, 0x93E584DB, 0xA7A31FB3, 0x4F2FF516, 0xBA93DD63, 0xF5F2F8BD,
    0x9E839CFB, 0xC5294975, 0x35FDAFD8, 0x8FC6AE84, 0x2B019823, 0x7E3DB5D5, 0xF867DE10, 0x4D7A1B0E,
    0xD4F1C8B0, 0xAF730D84, 0x32CCC2AF, 0x8A503420, 0x46FFEC40, 0x26B99398, 0x83030AAB, 0x6539D464,
};

// ---------------------------------------------------------------------------------------
// Exact argument reduction

// Fixed-point magnitudes with 320 fraction bits and one integer limb, least significant
// limb first: value = sum of limb[i] * 2^(32 (i - 10)).
constexpr int kFixedFractionLimbs = 10;
constexpr int kFixedFractionBits = 32 * kFixedFractionLimbs;
struct Fixed {
  std::uint32_t limb[kFixedFractionLimbs + 1];
};

// The angle as a whole number of steps of pi / 2^(stepsLog2 - 1) (that is, 2^stepsLog2
// steps to a full turn) plus a remainder in [-1/2, 1/2] steps.
struct Reduction {
  std::uint32_t steps;  // nearest whole number of steps, modulo one full turn
  bool negative;        // sign of the remainder
  Fixed remainder;      // |remainder| in steps, within 2^-318
};

// Bits [position, position + 32) of the little-endian integer `limbs[0 .. count)`; bits
// outside the array read as zero, so `position` may be negative or past the end.
inline std::uint32_t Bits32(const std::uint32_t* limbs, int count, int position) {
  const int index = position >> 5;  // floor division, also for negative positions
  const int shift = position & 31;
  const std::uint64_t low = (index >= 0 && index < count) ? limbs[index] : 0;
  const std::uint64_t high = (index + 1 >= 0 && index + 1 < count) ? limbs[index + 1] : 0;
  return static_cast<std::uint32_t>(((high << 32) | low) >> shift);
}

// Bits [position, position + width) of a fixed-point value, width at most 64.
inline std::uint64_t FixedBits(const Fixed& value, int position, int width) {
  const std::uint64_t low = Bits32(value.limb, kFixedFractionLimbs + 1, position);
  const std::uint64_t high = Bits32(value.limb, kFixedFractionLimbs + 1, position + 32);
  const std::uint64_t bits = (high << 32) | low;
  return width == 64 ? bits : bits & ((std::uint64_t{1} << width) - 1);
}

// Position of the highest set bit of a nonzero fixed-point value, counted from bit 0 of limb 0.
int LeadingBit(const Fixed& value) {
  int index = kFixedFractionLimbs;
  while (index > 0 && value.limb[index] == 0) --index;
  return 32 * index + 31 - std::countl_zero(value.limb[index]);
}

// Limbs of 1/pi that one reduction multiplies by.
constexpr int kWindowLimbs = 13;

// Reduces a positive finite angle of at least 2^-27 with 2^stepsLog2 steps to a full turn.
// The angle is m * 2^e with a 53-bit integer m; angle * 2^(stepsLog2 - 1) / pi is m times
// a window of the bits of 1/pi, scaled. The bits of 1/pi that would only add whole turns
// are skipped, and the window reaches far enough below the binary point that the
// remainder keeps over 250 correct bits even for the doubles that fall closest to a
// multiple of a step (about 2^-62 steps away). Exact up to the final truncation.
Reduction Reduce(double angle, int stepsLog2) {
  const auto bits = std::bit_cast<std::uint64_t>(angle);
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int exponent = static_cast<int>(bits >> 52) - 1075;
  const int scaleLog2 = stepsLog2 - 1;
  // Bit n of 1/pi contributes m * 2^(exponent + scaleLog2 - n), a whole number of turns
  // once that is a multiple of 2^stepsLog2, that is for n <= exponent - 1.
  const int firstLimb = exponent > 32 ? (exponent - 1) / 32 : 0;

  constexpr int kProductLimbs = kWindowLimbs + 2;
  std::uint32_t product[static_cast<std::size_t>(kProductLimbs)] = {};
  const std::uint64_t mantissaLow = mantissa & 0xFFFFFFFFu;
  const std::uint64_t mantissaHigh = mantissa >> 32;
  std::uint64_t carry = 0;
  for (int t = 0; t < kWindowLimbs; ++t) {
    const std::uint64_t sum = mantissaLow * kInverseOfPi[firstLimb + kWindowLimbs - 1 - t] + carry;
    product[t] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  product[kWindowLimbs] = static_cast<std::uint32_t>(carry);
  carry = 0;
  for (int t = 0; t < kWindowLimbs; ++t) {
    const std::uint64_t sum =
        mantissaHigh * kInverseOfPi[firstLimb + kWindowLimbs - 1 - t] + product[t + 1] + carry;
    product[t + 1] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  product[kWindowLimbs + 1] = static_cast<std::uint32_t>(carry);

  // The product counts in units of 2^-fractionBits steps.
  const int fractionBits = 32 * (firstLimb + kWindowLimbs) - exponent - scaleLog2;
  Reduction result{};
  for (int i = 0; i < kFixedFractionLimbs; ++i) {
    result.remainder.limb[i] =
        Bits32(product, kProductLimbs, fractionBits - kFixedFractionBits + 32 * i);
  }
  result.steps = Bits32(product, kProductLimbs, fractionBits);
  if (result.remainder.limb[kFixedFractionLimbs - 1] >> 31) {  // half a step or more: round up
    ++result.steps;
    result.negative = true;
    std::uint64_t borrow = 0;
    for (int i = 0; i < kFixedFractionLimbs; ++i) {
      const std::uint64_t difference = 0 - std::uint64_t{result.remainder.limb[i]} - borrow;
      result.remainder.limb[i] = static_cast<std::uint32_t>(difference);
      borrow = difference >> 63;
    }
  }
  result.steps &= (std::uint32_t{1} << stepsLog2) - 1;
  return result;
}

// 2^e for e in [-1022, 1023], built from its bits.
double PowerOfTwo(int e) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(1023 + e) << 52);
}

// ---------------------------------------------------------------------------------------
// Double-double arithmetic: a value hi + lo with |lo| no more than about ulp(hi) / 2.

struct DoubleDouble {
  double hi;
  double lo;
};

// a + b exactly, for |a| >= |b| or a == 0.
inline DoubleDouble FastTwoSum(double a, double b) {
  const double sum = a + b;
  return {sum, b - (sum - a)};
}

// a + b exactly, for any order of magnitudes.
inline DoubleDouble TwoSum(double a, double b) {
  const double sum = a + b;
  const double bPart = sum - a;
  return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// Veltkamp's split of a into two halves of 26 bits each, a = hi + lo exactly.
inline DoubleDouble Split(double a) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double scaled = kSplitter * a;
  const double hi = scaled - (scaled - a);
  return {hi, a - hi};
}

// a * b exactly (Dekker), for products far from underflow and overflow.
inline DoubleDouble TwoProduct(double a, double b) {
  const double product = a * b;
  const DoubleDouble x = Split(a);
  const DoubleDouble y = Split(b);
  const double error = ((x.hi * y.hi - product) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
  return {product, error};
}

// a * b with a relative error of a few 2^-106.
inline DoubleDouble Multiply(DoubleDouble a, DoubleDouble b) {
  DoubleDouble product = TwoProduct(a.hi, b.hi);
  product.lo += a.hi * b.lo + a.lo * b.hi;
  return FastTwoSum(product.hi, product.lo);
}

// a + b with an error of a few 2^-106 (|a| + |b|).
inline DoubleDouble Add(DoubleDouble a, DoubleDouble b) {
  DoubleDouble sum = TwoSum(a.hi, b.hi);
  sum.lo += a.lo + b.lo;
  return FastTwoSum(sum.hi, sum.lo);
}

inline DoubleDouble Negate(DoubleDouble a) { return {-a.hi, -a.lo}; }

// ---------------------------------------------------------------------------------------
// Shared by the quick, the close and the reduced stage

// pi / 1024, the table's step (2048 steps to a full turn, 512 to a quarter).
constexpr int kTableStepsLog2 = 11;
constexpr std::uint32_t kQuarterSteps = 512;
constexpr DoubleDouble kTableStep = {0x1.921fb54442d18p-9, 0x1.1a62633145c07p-63};

// sin(j pi / 1024) and cos(j pi / 1024) for j = 0 .. 512, each rounded to a double-double
// (the cosine of j steps is the sine of 512 - j), side by side: a pair is one load away.
struct StepValues {
  DoubleDouble value[2];  // sine, cosine
};
constexpr StepValues kStepValues[kQuarterSteps + 1] = {
    {{{0.0, 0.0}, {0x1.0000000000000p+0, 0.0}}},
    {{{0x1.921f8becca4bap-9, 0x1.2ba407bcab5b2p-63},
      {0x1.ffff621621d02p-1, -0x1.6acfcebc82813p-56}}},
    {{{0x1.921f0fe670071p-8, 0x1.ab967fe6b7a9bp-64},
      {0x1.fffd8858e8a92p-1, 0x1.359c71883bcf7p-55}}},
    {{{0x1.2d96b0e509703p-7, -0x1.1e9131ff52dc9p-63},
      {0x1.fffa72c978c4fp-1, -0x1.22cb000328f91p-55}}},
    {{{0x1.921d1fcdec784p-7, 0x1.9878ebe836d9dp-61},
      {0x1.fff62169b92dbp-1, 0x1.5dda3c81fbd0dp-55}}},
    {{{0x1.f6a296ab997cbp-7, -0x1.f2943d8fe7033p-61},
      {0x1.fff0943c53bd1p-1, -0x1.47399f361d158p-55}}},
    {{{0x1.2d936bbe30efdp-6, 0x1.b5f91ee371d64p-61},
      {0x1.ffe9cb44b51a1p-1, 0x1.5b43366df6670p-56}}},
    {{{0x1.5fd4d21fab226p-6, -0x1.0c0a91c37851cp-61},
      {0x1.ffe1c6870cb77p-1, 0x1.89aa14768323ep-55}}},
    {{{0x1.92155f7a3667ep-6, -0x1.b1d63091a0130p-64},
      {0x1.ffd886084cd0dp-1, -0x1.1354d4556e4cbp-55}}},
    {{{0x1.c454f4ce53b1dp-6, -0x1.d63d7fef0e36cp-60},
      {0x1.ffce09ce2a679p-1, -0x1.7bd62ab5ee228p-55}}},
    {{{0x1.f693731d1cf01p-6, -0x1.3fe9bc66286c7p-66},
      {0x1.ffc251df1d3f8p-1, 0x1.7a7d209f32d43p-56}}},
    {{{0x1.14685db42c17fp-5, -0x1.2890d277cb974p-59},
      {0x1.ffb55e425fdaep-1, 0x1.6da7ec781c225p-55}}},
    {{{0x1.2d865759455cdp-5, 0x1.686f65ba93ac0p-61},
      {0x1.ffa72effef75dp-1, -0x1.8b4cdcdb25956p-55}}},
    {{{0x1.46a396ff86179p-5, 0x1.136ac00fa2da9p-61},
      {0x1.ff97c4208c014p-1, 0x1.52ab2b947e843p-57}}},
    {{{0x1.5fc00d290cd43p-5, 0x1.a2669a693a8e1p-59},
      {0x1.ff871dadb81dfp-1, 0x1.8b1c676208aa4p-56}}},
    {{{0x1.78dbaa5874686p-5, -0x1.4a0ef4035c29cp-60},
      {0x1.ff753bb1b9164p-1, -0x1.7c330129f56efp-56}}},
    {{{0x1.91f65f10dd814p-5, -0x1.912bd0d569a90p-61},
      {0x1.ff621e3796d7ep-1, -0x1.c57bc2e24aa15p-57}}},
    {{{0x1.ab101bd5f8317p-5, -0x1.65c6175c6dc68p-59},
      {0x1.ff4dc54b1bed3p-1, -0x1.c1169ccd1e92ep-55}}},
    {{{0x1.c428d12c0d7e3p-5, -0x1.89bc74b58c513p-60},
      {0x1.ff3830f8d575cp-1, -0x1.95e1e79d335f7p-56}}},
    {{{0x1.dd406f9808ec9p-5, 0x1.1313a4b4068bdp-62},
      {0x1.ff21614e131edp-1, -0x1.de692a1673530p-55}}},
    {{{0x1.f656e79f820e0p-5, -0x1.2e1ebe392bffep-61},
      {0x1.ff095658e71adp-1, 0x1.01a8ce18a4b9ep-55}}},
    {{{0x1.07b614e463064p-4, -0x1.384f8c3ee7605p-58},
      {0x1.fef0102826191p-1, 0x1.3c3ea4f30addap-56}}},
    {{{0x1.1440134d709b3p-4, -0x1.fec446daea6adp-58},
      {0x1.fed58ecb673c4p-1, -0x1.e6e462a7ae686p-56}}},
    {{{0x1.20c9674ed444dp-4, -0x1.f9d48faba7974p-58},
      {0x1.feb9d2530410fp-1, 0x1.9d429eeda9bb9p-58}}},
    {{{0x1.2d52092ce19f6p-4, -0x1.9a088a8bf6b2cp-59},
      {0x1.fe9cdad01883ap-1, 0x1.521ecd0c67e35p-57}}},
    {{{0x1.39d9f12c5a299p-4, 0x1.1287ff27ae554p-62},
      {0x1.fe7ea85482d60p-1, 0x1.34b085c1828f7p-56}}},
    {{{0x1.4661179272096p-4, -0x1.4b109f2406c4cp-58},
      {0x1.fe5f3af2e3940p-1, 0x1.b213f18c9cf17p-55}}},
    {{{0x1.52e774a4d4d0ap-4, 0x1.b2edf18c730cbp-60},
      {0x1.fe3e92be9d886p-1, 0x1.afeb2e264d46bp-57}}},
    {{{0x1.5f6d00a9aa419p-4, -0x1.f4022d03f6c9ap-59},
      {0x1.fe1cafcbd5b09p-1, 0x1.a23e3202a884ep-57}}},
    {{{0x1.6bf1b3e79b129p-4, -0x1.14b6da0876500p-58},
      {0x1.fdf9922f73307p-1, 0x1.a5e0abd3a9b65p-56}}},
    {{{0x1.787586a5d5b21p-4, 0x1.5f7589f083399p-58},
      {0x1.fdd539ff1f456p-1, -0x1.ab13cbbec1781p-56}}},
    {{{0x1.84f8712c130a1p-4, -0x1.e626ebafe374ep-58},
      {0x1.fdafa7514538cp-1, 0x1.d97c45ca4d398p-59}}},
    {{{0x1.917a6bc29b42cp-4, -0x1.e2718d26ed688p-60},
      {0x1.fd88da3d12526p-1, -0x1.87df6378811c7p-55}}},
    {{{0x1.9dfb6eb24a85cp-4, 0x1.e96b47b8c44e6p-59},
      {0x1.fd60d2da75c9ep-1, 0x1.36dedb314f0ebp-58}}},
    {{{0x1.aa7b724495c03p-4, 0x1.e5399ba0967b8p-58},
      {0x1.fd37914220b84p-1, 0x1.52e9d7b772791p-55}}},
    {{{0x1.b6fa6ec38f64cp-4, 0x1.db5d943691f09p-58},
      {0x1.fd0d158d86087p-1, 0x1.9705a7b864883p-55}}},
    {{{0x1.c3785c79ec2d5p-4, -0x1.4f39df133fb21p-61},
      {0x1.fce15fd6da67bp-1, -0x1.5dd6f830d4c09p-56}}},
    {{{0x1.cff533b307dc1p-4, 0x1.8feeb8f9c3334p-59},
      {0x1.fcb4703914354p-1, 0x1.126aa7d51b25cp-55}}},
    {{{0x1.dc70ecbae9fc9p-4, 0x1.2fda2d73295eep-60},
      {0x1.fc8646cfeb721p-1, 0x1.3143dc43a9b9dp-55}}},
    {{{0x1.e8eb7fde4aa3fp-4, -0x1.23758f2d5bb8bp-58},
      {0x1.fc56e3b7d9af6p-1, -0x1.03ff7a673d3bdp-56}}},
    {{{0x1.f564e56a9730ep-4, 0x1.a2704729ae56dp-59},
      {0x1.fc26470e19fd3p-1, 0x1.1ec8668ecaceep-55}}},
    {{{0x1.00ee8ad6fb85bp-3, 0x1.673eac8308f11p-58},
      {0x1.fbf470f0a8d88p-1, -0x1.6bb200d1d70b7p-55}}},
    {{{0x1.072a047ba831dp-3, 0x1.19db1f70118cap-58},
      {0x1.fbc1617e44186p-1, -0x1.58ec496dc4ecbp-59}}},
    {{{0x1.0d64dbcb26786p-3, -0x1.713a562132055p-58},
      {0x1.fb8d18d66adb7p-1, -0x1.d0b66224cce2ep-56}}},
    {{{0x1.139f0cedaf577p-3, -0x1.523434d1b3cfap-57},
      {0x1.fb5797195d741p-1, 0x1.1bfac7397cc08p-56}}},
    {{{0x1.19d8940be24e7p-3, 0x1.e8dcdca90cc74p-58},
      {0x1.fb20dc681d54dp-1, -0x1.ff148ec7c5fafp-55}}},
    {{{0x1.20116d4ec7bcfp-3, -0x1.242c8e1053452p-57},
      {0x1.fae8e8e46cfbbp-1, -0x1.3a9e414732d97p-56}}},
    {{{0x1.264994dfd3409p-3, 0x1.a744ce26f39c0p-57},
      {0x1.faafbcb0cfddcp-1, -0x1.e349cb4d3e866p-55}}},
    {{{0x1.2c8106e8e613ap-3, 0x1.13000a89a11e0p-58},
      {0x1.fa7557f08a517p-1, -0x1.7a0a8ca13571fp-55}}},
    {{{0x1.32b7bf94516a7p-3, 0x1.2a24e2431ef29p-57},
      {0x1.fa39bac7a1791p-1, -0x1.94f388f1b4e1ep-57}}},
    {{{0x1.38edbb0cd8d14p-3, -0x1.198c21fbf7718p-57},
      {0x1.f9fce55adb2c8p-1, 0x1.f2a06fab9f9d1p-56}}},
    {{{0x1.3f22f57db4893p-3, 0x1.bfe7ff2274956p-59},
      {0x1.f9bed7cfbde29p-1, -0x1.b35b1f9bcf70bp-56}}},
    {{{0x1.45576b1293e5ap-3, -0x1.285a24119f7b1p-58},
      {0x1.f97f924c9099bp-1, -0x1.e2ae0eea5963bp-55}}},
    {{{0x1.4b8b17f79fa88p-3, 0x1.b534fe588f0d0p-57},
      {0x1.f93f14f85ac08p-1, -0x1.cfd153e9a9c1ap-55}}},
    {{{0x1.51bdf8597c5f2p-3, -0x1.9f9976af04aa5p-61},
      {0x1.f8fd5ffae41dbp-1, -0x1.8cfd77fd970d2p-56}}},
    {{{0x1.57f008654cbdep-3, 0x1.908c95c4c9118p-58},
      {0x1.f8ba737cb4b78p-1, -0x1.da71f96d5a49cp-55}}},
    {{{0x1.5e214448b3fc6p-3, 0x1.531ff779ddac6p-57},
      {0x1.f8764fa714ba9p-1, 0x1.ab256778ffcb6p-56}}},
    {{{0x1.6451a831d830dp-3, 0x1.ad16031a34d50p-58},
      {0x1.f830f4a40c60cp-1, 0x1.8528676925128p-57}}},
    {{{0x1.6a81304f64ab2p-3, 0x1.f0cd73fb5d8d4p-58},
      {0x1.f7ea629e63d6ep-1, 0x1.ba92d57ebfeddp-55}}},
    {{{0x1.70afd8d08c4ffp-3, 0x1.260c3f1369484p-57},
      {0x1.f7a299c1a322ap-1, 0x1.6e7190c94899ep-56}}},
    {{{0x1.76dd9de50bf31p-3, 0x1.1d5eeec501b2fp-57},
      {0x1.f7599a3a12077p-1, 0x1.84f31d743195cp-55}}},
    {{{0x1.7d0a7bbd2cb1cp-3, -0x1.cf900f27c58efp-57},
      {0x1.f70f6434b7eb7p-1, 0x1.1775df66f0ec4p-56}}},
    {{{0x1.83366e89c64c6p-3, -0x1.192952df10db8p-57},
      {0x1.f6c3f7df5bbb7p-1, 0x1.8561ce9d5ef5bp-56}}},
    {{{0x1.8961727c41804p-3, 0x1.3fdab4e42640ap-58},
      {0x1.f677556883ceep-1, 0x1.ef696a8d070f4p-57}}},
    {{{0x1.8f8b83c69a60bp-3, -0x1.26d19b9ff8d82p-57},
      {0x1.f6297cff75cb0p-1, 0x1.562172a361fd3p-56}}},
    {{{0x1.95b49e9b62afap-3, -0x1.100b3d1dbfeaap-59},
      {0x1.f5da6ed43685dp-1, -0x1.536fc33bf9dd8p-55}}},
    {{{0x1.9bdcbf2dc4366p-3, 0x1.9632d189956fep-57},
      {0x1.f58a2b1789e84p-1, 0x1.1f4a188aa3680p-56}}},
    {{{0x1.a203e1b1831dap-3, 0x1.c1aadb580a1ecp-58},
      {0x1.f538b1faf2d07p-1, -0x1.5f7cd5099519cp-59}}},
    {{{0x1.a82a025b00451p-3, -0x1.87905ffd084adp-57},
      {0x1.f4e603b0b2f2dp-1, -0x1.8ee01e695ac05p-56}}},
    {{{0x1.ae4f1d5f3b9abp-3, 0x1.aa8bbcef9b68ep-57},
      {0x1.f492206bcabb4p-1, 0x1.d1e921bbe3bd3p-55}}},
    {{{0x1.b4732ef3d6722p-3, 0x1.bbe5d5d75cbd8p-57},
      {0x1.f43d085ff92ddp-1, -0x1.8fde71e361c05p-55}}},
    {{{0x1.ba96334f15dadp-3, -0x1.75098c05dd18ap-57},
      {0x1.f3e6bbc1bbc65p-1, 0x1.5774bb7e8a21ep-57}}},
    {{{0x1.c0b826a7e4f63p-3, -0x1.af1439e521935p-62},
      {0x1.f38f3ac64e589p-1, -0x1.d7bafb51f72e6p-56}}},
    {{{0x1.c6d90535d74ddp-3, -0x1.bfb2be2264962p-59},
      {0x1.f33685a3aaef0p-1, 0x1.eb78685d850f8p-56}}},
    {{{0x1.ccf8cb312b286p-3, 0x1.2382b0aecadf8p-58},
      {0x1.f2dc9c9089a9dp-1, 0x1.5407460bdfc07p-59}}},
    {{{0x1.d31774d2cbdeep-3, 0x1.2fdc8e5791a0bp-57},
      {0x1.f2817fc4609cep-1, -0x1.dd1f8eaf65689p-55}}},
    {{{0x1.d934fe5454311p-3, 0x1.75b92277107adp-57},
      {0x1.f2252f7763adap-1, -0x1.20cb81c8d94abp-55}}},
    {{{0x1.df5163f01099ap-3, -0x1.01f7d79906e86p-57},
      {0x1.f1c7abe284708p-1, 0x1.504b80c8a63fcp-55}}},
    {{{0x1.e56ca1e101a1bp-3, 0x1.46ac3f9fd0227p-57},
      {0x1.f168f53f7205dp-1, -0x1.26a6c1f015601p-57}}},
    {{{0x1.eb86b462de348p-3, -0x1.bfcde46f90b62p-57},
      {0x1.f1090bc898f5fp-1, -0x1.baa64ab102a93p-55}}},
    {{{0x1.f19f97b215f1bp-3, -0x1.42deef11da2c4p-57},
      {0x1.f0a7efb9230d7p-1, 0x1.52c7adc6b4989p-56}}},
    {{{0x1.f7b7480bd3802p-3, -0x1.9a96d967ee12ep-57},
      {0x1.f045a14cf738cp-1, -0x1.a52c44f45216cp-55}}},
    {{{0x1.fdcdc1adfedf9p-3, -0x1.2dba4580ed7bbp-57},
      {0x1.efe220c0b95ecp-1, 0x1.c853b7bf7e0cdp-55}}},
    {{{0x1.01f1806b9fdd2p-2, -0x1.448135394b8bap-56},
      {0x1.ef7d6e51ca3c0p-1, -0x1.a3c67c3d3f604p-55}}},
    {{{0x1.04fb80e37fdaep-2, -0x1.412cdb72583ccp-63},
      {0x1.ef178a3e473c2p-1, 0x1.6310a67fe774fp-55}}},
    {{{0x1.0804e05eb661ep-2, 0x1.54e583d92d3d8p-56},
      {0x1.eeb074c50a544p-1, 0x1.d925f656c43b4p-55}}},
    {{{0x1.0b0d9cfdbdb90p-2, 0x1.3b3a7b8d1200dp-58},
      {0x1.ee482e25a9dbcp-1, -0x1.b6066ef81af2ap-56}}},
    {{{0x1.0e15b4e1749cep-2, -0x1.5b7fb156c550ap-56},
      {0x1.eddeb6a078651p-1, -0x1.3b579af740a74p-55}}},
    {{{0x1.111d262b1f677p-2, 0x1.824c20ab7aa9ap-56},
      {0x1.ed740e7684963p-1, 0x1.e82c791f59cc2p-56}}},
    {{{0x1.1423eefc69378p-2, 0x1.22d3368ec9b62p-56},
      {0x1.ed0835e999009p-1, 0x1.499d188aa32fap-57}}},
    {{{0x1.172a0d7765177p-2, 0x1.22575f33366bep-57},
      {0x1.ec9b2d3c3bf84p-1, 0x1.19119d358de05p-56}}},
    {{{0x1.1a2f7fbe8f243p-2, 0x1.6465ac86ba7b2p-56},
      {0x1.ec2cf4b1af6b2p-1, 0x1.34ee3f2caa62dp-59}}},
    {{{0x1.1d3443f4cdb3ep-2, -0x1.720d41c13519ep-57},
      {0x1.ebbd8c8df0b74p-1, 0x1.c6c8c615e7277p-56}}},
    {{{0x1.2038583d727bep-2, -0x1.c69cd46300a30p-57},
      {0x1.eb4cf515b8811p-1, 0x1.95da1ba97ec5ep-57}}},
    {{{0x1.233bbabc3bb71p-2, 0x1.99b04e23259efp-56},
      {0x1.eadb2e8e7a88ep-1, -0x1.92ec52ea226a3p-55}}},
    {{{0x1.263e6995554bap-2, 0x1.1d350ffc5ff32p-56},
      {0x1.ea68393e65800p-1, -0x1.467259bb7b556p-56}}},
    {{{0x1.294062ed59f06p-2, -0x1.5d28da2c4612dp-56},
      {0x1.e9f4156c62ddap-1, 0x1.760b1e2e3f81ep-55}}},
    {{{0x1.2c41a4e954520p-2, 0x1.9cf0354aad2dcp-56},
      {0x1.e97ec36016b30p-1, 0x1.5bc48562557d3p-55}}},
    {{{0x1.2f422daec0387p-2, -0x1.7501ba473da6fp-56},
      {0x1.e9084361df7f2p-1, 0x1.cdfc7ce9dc3e9p-55}}},
    {{{0x1.3241fb638baafp-2, 0x1.ecee8f76f8c51p-60},
      {0x1.e89095bad6025p-1, -0x1.5a4cc0fcbcca0p-55}}},
    {{{0x1.35410c2e18152p-2, -0x1.3cb002f96e062p-56},
      {0x1.e817bab4cd10dp-1, -0x1.d0afe686b5e0ap-56}}},
    {{{0x1.383f5e353b6abp-2, -0x1.a812a4a5c3d44p-56},
      {0x1.e79db29a5165ap-1, -0x1.75e710aca5800p-56}}},
    {{{0x1.3b3cefa0414b7p-2, 0x1.f36dc4a9c2294p-56},
      {0x1.e7227db6a9744p-1, 0x1.2128794da5a50p-55}}},
    {{{0x1.3e39be96ec271p-2, 0x1.814c6de9aaaf6p-56},
      {0x1.e6a61c55d53a7p-1, 0x1.660d981acdcf7p-56}}},
    {{{0x1.4135c94176601p-2, 0x1.0c97c4afa2518p-56},
      {0x1.e6288ec48e112p-1, -0x1.16b56f2847754p-57}}},
    {{{0x1.44310dc8936f0p-2, 0x1.8b694e91d3125p-56},
      {0x1.e5a9d550467d3p-1, 0x1.7d431be53f92fp-56}}},
    {{{0x1.472b8a5571054p-2, -0x1.01ea0fe4dff23p-56},
      {0x1.e529f04729ffcp-1, 0x1.9075d6e6dfc8bp-55}}},
    {{{0x1.4a253d11b82f3p-2, -0x1.2afa4d6d42a55p-58},
      {0x1.e4a8dff81ce5ep-1, 0x1.43578776c0f46p-55}}},
    {{{0x1.4d1e24278e76ap-2, 0x1.2417218792858p-57},
      {0x1.e426a4b2bc17ep-1, 0x1.a873889744882p-55}}},
    {{{0x1.50163dc197048p-2, -0x1.ec66cb05c7ea4p-56},
      {0x1.e3a33ec75ce85p-1, 0x1.45089cd46bbb8p-57}}},
    {{{0x1.530d880af3c24p-2, -0x1.fab8e2103fbd6p-56},
      {0x1.e31eae870ce25p-1, -0x1.bc7094538d678p-56}}},
    {{{0x1.5604012f467b4p-2, 0x1.a0e0b2a5b2500p-56},
      {0x1.e298f4439197ap-1, 0x1.e84e601038eb2p-57}}},
    {{{0x1.58f9a75ab1fddp-2, -0x1.efdc0d58cf620p-62},
      {0x1.e212104f686e5p-1, -0x1.014c76c126527p-55}}},
    {{{0x1.5bee78b9db3b6p-2, 0x1.e734a63158dfdp-58},
      {0x1.e18a02fdc66d9p-1, 0x1.07e272abd88cfp-55}}},
    {{{0x1.5ee27379ea693p-2, 0x1.634ff2fa75245p-56},
      {0x1.e100cca2980acp-1, -0x1.02d182acdf825p-57}}},
    {{{0x1.61d595c88c202p-2, 0x1.f6b1e333415d7p-56},
      {0x1.e0766d9280f54p-1, 0x1.f44c969cf62e3p-55}}},
    {{{0x1.64c7ddd3f27c6p-2, 0x1.10d2b4a664121p-58},
      {0x1.dfeae622dbe2bp-1, -0x1.514ea88425567p-55}}},
    {{{0x1.67b949cad63cbp-2, -0x1.a23369348d7efp-56},
      {0x1.df5e36a9ba59cp-1, -0x1.e01f8bceb43d3p-57}}},
    {{{0x1.6aa9d7dc77e17p-2, -0x1.38b470592c7b3p-56},
      {0x1.ded05f7de47dap-1, -0x1.2cc4c1f8ba966p-55}}},
    {{{0x1.6d998638a0cb6p-2, -0x1.1ca14532860dfp-61},
      {0x1.de4160f6d8d81p-1, 0x1.9bf11cc5f8776p-55}}},
    {{{0x1.7088530fa459fp-2, -0x1.44b19e0864c5dp-56},
      {0x1.ddb13b6ccc23cp-1, 0x1.83c37c6107db3p-55}}},
    {{{0x1.73763c9261092p-2, -0x1.52324face3b1ap-57},
      {0x1.dd1fef38a915ap-1, -0x1.782f169e17f3bp-55}}},
    {{{0x1.766340f2418f6p-2, 0x1.2b2adc9041b2cp-56},
      {0x1.dc8d7cb410260p-1, 0x1.6b7872773830dp-56}}},
    {{{0x1.794f5e613dfaep-2, 0x1.820a4b0d21fc5p-57},
      {0x1.dbf9e4395759ap-1, 0x1.d8ff7350f75fdp-55}}},
    {{{0x1.7c3a9311dcce7p-2, 0x1.9a3f21ef3e8d9p-62},
      {0x1.db6526238a09bp-1, -0x1.adee7eae69460p-56}}},
    {{{0x1.7f24dd37341e4p-2, 0x1.2791a1b5eb796p-57},
      {0x1.dacf42ce68ab9p-1, -0x1.fe8d76efdf896p-56}}},
    {{{0x1.820e3b04eaac4p-2, -0x1.92379eb01c6b6p-59},
      {0x1.da383a9668988p-1, -0x1.5811000b39d84p-55}}},
    {{{0x1.84f6aaaf3903fp-2, 0x1.6dcdc2bd47067p-57},
      {0x1.d9a00dd8b3d46p-1, 0x1.bea0e4bac8e16p-58}}},
    {{{0x1.87de2a6aea963p-2, -0x1.72cedd3d5a610p-57},
      {0x1.d906bcf328d46p-1, 0x1.457e610231ac2p-56}}},
    {{{0x1.8ac4b86d5ed44p-2, 0x1.17fa7f944ad5bp-56},
      {0x1.d86c48445a44fp-1, 0x1.e8813c023d71fp-55}}},
    {{{0x1.8daa52ec8a4b0p-2, -0x1.72eb2db8c621ep-57},
      {0x1.d7d0b02b8ecf9p-1, 0x1.800f4ce65cd6ep-55}}},
    {{{0x1.908ef81ef7bd1p-2, 0x1.4c00267012357p-56},
      {0x1.d733f508c0dffp-1, -0x1.007928e770cd5p-55}}},
    {{{0x1.9372a63bc93d7p-2, 0x1.684319e5ad5b1p-57},
      {0x1.d696173c9e68bp-1, -0x1.e8c61c6393d55p-56}}},
    {{{0x1.96555b7ab948fp-2, 0x1.7afd51eff33adp-56},
      {0x1.d5f7172888a7fp-1, -0x1.68663e2225755p-55}}},
    {{{0x1.993716141bdffp-2, -0x1.15e8cce261c55p-56},
      {0x1.d556f52e93eb1p-1, -0x1.80ed9233a9630p-55}}},
    {{{0x1.9c17d440df9f2p-2, 0x1.923c540a9eec4p-57},
      {0x1.d4b5b1b187524p-1, -0x1.f56be6b42b76dp-57}}},
    {{{0x1.9ef7943a8ed8ap-2, 0x1.6da81290bdbabp-57},
      {0x1.d4134d14dc93ap-1, -0x1.4ef5295d25af2p-55}}},
    {{{0x1.a1d6543b50ac0p-2, -0x1.0246cfd8779fbp-57},
      {0x1.d36fc7bcbfbdcp-1, -0x1.ba196d95a177dp-55}}},
    {{{0x1.a4b4127dea1e5p-2, -0x1.bec6f01bc22f1p-56},
      {0x1.d2cb220e0ef9fp-1, -0x1.f07656d4e6652p-56}}},
    {{{0x1.a790cd3dbf31bp-2, -0x1.7f786986d9023p-57},
      {0x1.d2255c6e5a4e1p-1, -0x1.d129a71ecafc9p-55}}},
    {{{0x1.aa6c82b6d3fcap-2, -0x1.d5f106ee5ccf7p-56},
      {0x1.d17e7743e35dcp-1, -0x1.101da3540130ap-58}}},
    {{{0x1.ad473125cdc09p-2, -0x1.379ede57649dap-58},
      {0x1.d0d672f59d2b9p-1, -0x1.c83009f0c39dep-55}}},
    {{{0x1.b020d6c7f4009p-2, 0x1.414ae7e555208p-58},
      {0x1.d02d4feb2bd92p-1, 0x1.195ff41bc55fep-55}}},
    {{{0x1.b2f971db31972p-2, 0x1.fa971a4a41f20p-56},
      {0x1.cf830e8ce467bp-1, -0x1.7b9202780d49dp-55}}},
    {{{0x1.b5d1009e15cc0p-2, 0x1.5b362cb974183p-57},
      {0x1.ced7af43cc773p-1, -0x1.e7b6bb5ab58aep-58}}},
    {{{0x1.b8a7814fd5693p-2, 0x1.9a9e6651cc119p-56},
      {0x1.ce2b32799a060p-1, -0x1.631d457e46317p-56}}},
    {{{0x1.bb7cf2304bd01p-2, 0x1.9e1a5bd9269d4p-57},
      {0x1.cd7d9898b32f6p-1, -0x1.f2fa062496738p-57}}},
    {{{0x1.be51517ffc0d9p-2, 0x1.2b667131a5f16p-56},
      {0x1.cccee20c2dea0p-1, -0x1.d3116ae0e69e4p-55}}},
    {{{0x1.c1249d8011ee7p-2, -0x1.813aabb515206p-56},
      {0x1.cc1f0f3fcfc5cp-1, 0x1.e57613b68f6abp-56}}},
    {{{0x1.c3f6d47263129p-2, 0x1.9c7bd0fcdecddp-56},
      {0x1.cb6e20a00da99p-1, -0x1.4fb24b5194c1bp-55}}},
    {{{0x1.c6c7f4997000bp-2, -0x1.bec2669c68e74p-56},
      {0x1.cabc169a0b900p-1, 0x1.c42d3e10851d1p-55}}},
    {{{0x1.c997fc3865389p-2, -0x1.6295f8b0ca33bp-56},
      {0x1.ca08f19b9c449p-1, -0x1.431e0a5a737fdp-56}}},
    {{{0x1.cc66e9931c45ep-2, 0x1.6850e59c37f8fp-58},
      {0x1.c954b213411f5p-1, -0x1.2fb761e946603p-58}}},
    {{{0x1.cf34baee1cd21p-2, -0x1.118724d19d014p-56},
      {0x1.c89f587029c13p-1, 0x1.588358ed6e78fp-58}}},
    {{{0x1.d2016e8e9db5bp-2, -0x1.c8bce9d93efb8p-57},
      {0x1.c7e8e52233cf3p-1, 0x1.b2ad324aa35c1p-57}}},
    {{{0x1.d4cd02ba8609dp-2, -0x1.37f33c63033d6p-57},
      {0x1.c7315899eaad7p-1, -0x1.9be5dcd047da7p-57}}},
    {{{0x1.d79775b86e389p-2, 0x1.550ec87bc0575p-56},
      {0x1.c678b3488739bp-1, 0x1.d86cac7c5ff5bp-57}}},
    {{{0x1.da60c5cfa10d9p-2, -0x1.0f38e2143c8d5p-57},
      {0x1.c5bef59fef85ap-1, -0x1.f0a406c8b7468p-58}}},
    {{{0x1.dd28f1481cc58p-2, -0x1.e7576fa6c944ep-59},
      {0x1.c5042012b6907p-1, -0x1.5c058dd8eaba5p-57}}},
    {{{0x1.dfeff66a941dep-2, -0x1.a756c6e625f96p-56},
      {0x1.c44833141c004p-1, 0x1.23e0521df01a2p-56}}},
    {{{0x1.e2b5d3806f63bp-2, 0x1.e0d891d3c6841p-58},
      {0x1.c38b2f180bdb1p-1, -0x1.6e0b1757c8d07p-56}}},
    {{{0x1.e57a86d3cd825p-2, -0x1.2c80dcd511e87p-57},
      {0x1.c2cd14931e3f1p-1, 0x1.2ce2f9d4600f5p-56}}},
    {{{0x1.e83e0eaf85114p-2, -0x1.7bc380ef24ba7p-57},
      {0x1.c20de3fa971b0p-1, -0x1.b4ca2bab1322cp-55}}},
    {{{0x1.eb00695f25620p-2, 0x1.53c9fd3083e22p-56},
      {0x1.c14d9dc465e57p-1, 0x1.ce36b64c7f3ccp-55}}},
    {{{0x1.edc1952ef78d6p-2, -0x1.dd0f7c33edee6p-56},
      {0x1.c08c426725549p-1, 0x1.b157fd80e2946p-58}}},
    {{{0x1.f081906bff7fep-2, -0x1.4cab2d4ff6fccp-56},
      {0x1.bfc9d25a1b147p-1, -0x1.51bf4ee013570p-61}}},
    {{{0x1.f3405963fd067p-2, 0x1.06846d44a238fp-56},
      {0x1.bf064e15377ddp-1, 0x1.2156026a1e028p-57}}},
    {{{0x1.f5fdee656cda3p-2, -0x1.7bf9780816b05p-58},
      {0x1.be41b611154c1p-1, -0x1.fdcdad3a6877ep-55}}},
    {{{0x1.f8ba4dbf89abap-2, -0x1.2ec1fc1b776b8p-60},
      {0x1.bd7c0ac6f952ap-1, -0x1.825a732ac700ap-55}}},
    {{{0x1.fb7575c24d2dep-2, -0x1.5bfdc883c8664p-57},
      {0x1.bcb54cb0d2327p-1, 0x1.410923c55523ep-62}}},
    {{{0x1.fe2f64be71210p-2, -0x1.297ab1ca2d7dbp-56},
      {0x1.bbed7c49380eap-1, 0x1.beacbd88500b4p-59}}},
    {{{0x1.00740c82b82e1p-1, -0x1.6d48563c60e87p-55},
      {0x1.bb249a0b6c40dp-1, -0x1.d6318ee919f7ap-58}}},
    {{{0x1.01cfc874c3eb7p-1, -0x1.34a35e7c2368cp-56},
      {0x1.ba5aa673590d2p-1, 0x1.7ea4e370753b6p-55}}},
    {{{0x1.032ae55edbd96p-1, -0x1.bdb022b40107ap-55},
      {0x1.b98fa1fd9155ep-1, 0x1.5559034fe85a4p-55}}},
    {{{0x1.0485626ae221ap-1, 0x1.b937d9091ff70p-55},
      {0x1.b8c38d27504e9p-1, -0x1.1529abff40e45p-55}}},
    {{{0x1.05df3ec31b8b7p-1, -0x1.e2dcad34d9c1dp-57},
      {0x1.b7f6686e792e9p-1, 0x1.87665bfea06aap-55}}},
    {{{0x1.073879922ffeep-1, -0x1.a5a014347406cp-55},
      {0x1.b728345196e3ep-1, -0x1.bc69f324e6d61p-55}}},
    {{{0x1.089112032b08cp-1, 0x1.3248ddf9fe619p-57},
      {0x1.b658f14fdbc47p-1, 0x1.52b5308f397dep-57}}},
    {{{0x1.09e907417c5e1p-1, -0x1.fe573741a9bd4p-55},
      {0x1.b5889fe921405p-1, -0x1.df49b307c8602p-57}}},
    {{{0x1.0b405878f85ecp-1, -0x1.ad66c3bb80da5p-55},
      {0x1.b4b7409de7925p-1, 0x1.f4e257bde73d8p-56}}},
    {{{0x1.0c9704d5d898fp-1, -0x1.8d3d7de6ee9b2p-55},
      {0x1.b3e4d3ef55712p-1, -0x1.eb6b8bf11a493p-55}}},
    {{{0x1.0ded0b84bc4b6p-1, -0x1.8540fa327c55cp-55},
      {0x1.b3115a5f37bf3p-1, 0x1.dde2726e34fe1p-55}}},
    {{{0x1.0f426bb2a8e7ep-1, -0x1.bb58fb774f8eep-55},
      {0x1.b23cd470013b4p-1, 0x1.5a1bb35ad6d2ep-56}}},
    {{{0x1.1097248d0a957p-1, -0x1.7a58759ba80ddp-55},
      {0x1.b16742a4ca2f5p-1, -0x1.ba70972b80438p-55}}},
    {{{0x1.11eb3541b4b23p-1, -0x1.ef23b69abe4f1p-55},
      {0x1.b090a58150200p-1, -0x1.926da300ffccep-55}}},
    {{{0x1.133e9cfee254fp-1, -0x1.a1377cfd5ce50p-56},
      {0x1.afb8fd89f57b6p-1, 0x1.1ced12d2899b8p-60}}},
    {{{0x1.14915af336cebp-1, 0x1.f3660558a0213p-56},
      {0x1.aee04b43c1474p-1, -0x1.3a79a438bf8ccp-55}}},
    {{{0x1.15e36e4dbe2bcp-1, 0x1.3c545f7d79eaep-56},
      {0x1.ae068f345ecefp-1, -0x1.33934c4029a4cp-56}}},
    {{{0x1.1734d63dedb49p-1, -0x1.7eef2ccc50575p-55},
      {0x1.ad2bc9e21d511p-1, -0x1.47fbe07bea548p-55}}},
    {{{0x1.188591f3a46e5p-1, -0x1.bbefe5a524346p-56},
      {0x1.ac4ffbd3efac8p-1, -0x1.818504103fa16p-56}}},
    {{{0x1.19d5a09f2b9b8p-1, -0x1.33656c68a1d4ap-57},
      {0x1.ab7325916c0d4p-1, 0x1.a8b8c85baaa9bp-55}}},
    {{{0x1.1b250171373bfp-1, -0x1.b210e95e1ca4cp-55},
      {0x1.aa9547a2cb98ep-1, 0x1.87d00ae97abaap-60}}},
    {{{0x1.1c73b39ae68c8p-1, 0x1.b25dd267f6600p-55},
      {0x1.a9b66290ea1a3p-1, 0x1.9f630e8b6dac8p-60}}},
    {{{0x1.1dc1b64dc4872p-1, 0x1.f15e1c468be78p-57},
      {0x1.a8d676e545ad2p-1, -0x1.b11dcce2e74bdp-59}}},
    {{{0x1.1f0f08bbc861bp-1, -0x1.10d9dcafb74cbp-57},
      {0x1.a7f58529fe69dp-1, -0x1.97a441584a179p-55}}},
    {{{0x1.205baa17560d6p-1, 0x1.b7b144016c7a3p-56},
      {0x1.a7138de9d60f5p-1, -0x1.f1ab82a9c5f2dp-55}}},
    {{{0x1.21a799933eb59p-1, -0x1.3a7b177c68fb2p-55},
      {0x1.a63091b02fae2p-1, -0x1.e911152248d10p-56}}},
    {{{0x1.22f2d662c13e2p-1, -0x1.d5cc7580cb6d2p-55},
      {0x1.a54c91090f523p-1, 0x1.184300fd1c1cep-56}}},
    {{{0x1.243d5fb98ac1fp-1, 0x1.c533d0a284a8dp-56},
      {0x1.a4678c8119ac8p-1, 0x1.1b4c0dd3f212ap-55}}},
    {{{0x1.258734cbb7110p-1, 0x1.3a3f0903ce09dp-57},
      {0x1.a38184a593bc6p-1, -0x1.bc92c5bd2d288p-55}}},
    {{{0x1.26d054cdd12dfp-1, -0x1.5da743ef3770cp-55},
      {0x1.a29a7a0462782p-1, -0x1.128bb015df175p-56}}},
    {{{0x1.2818bef4d3cbap-1, -0x1.e3fffeb76568ap-56},
      {0x1.a1b26d2c0a75ep-1, 0x1.30ef431d627a6p-57}}},
    {{{0x1.2960727629ca8p-1, 0x1.56d6c7af02d5cp-56},
      {0x1.a0c95eabaf937p-1, -0x1.e0ca3acbd049ap-55}}},
    {{{0x1.2aa76e87aeb58p-1, 0x1.fd600833287a7p-59},
      {0x1.9fdf4f13149dep-1, 0x1.1e6d79006ec09p-55}}},
    {{{0x1.2bedb25faf3eap-1, -0x1.14981c796ee46p-58},
      {0x1.9ef43ef29af94p-1, 0x1.b1dfcb60445c2p-56}}},
    {{{0x1.2d333d34e9bb8p-1, -0x1.0e2c2c5549e26p-55},
      {0x1.9e082edb42472p-1, 0x1.5809a4e121e22p-57}}},
    {{{0x1.2e780e3e8ea17p-1, -0x1.b19fafe36587ap-55},
      {0x1.9d1b1f5ea80d5p-1, 0x1.c5fadd5ffb36fp-55}}},
    {{{0x1.2fbc24b441015p-1, 0x1.dba4875410874p-57},
      {0x1.9c2d110f075c2p-1, 0x1.d9c9f1c8c30d0p-55}}},
    {{{0x1.30ff7fce17035p-1, -0x1.efcc626f74a6fp-57},
      {0x1.9b3e047f38741p-1, -0x1.30ee286712474p-55}}},
    {{{0x1.32421ec49a61fp-1, 0x1.65e25cc951bfep-55},
      {0x1.9a4dfa42b06b2p-1, -0x1.829b6b8b1c947p-56}}},
    {{{0x1.338400d0c8e57p-1, -0x1.abf2a5e95e6e5p-55},
      {0x1.995cf2ed80d22p-1, 0x1.7783e907fbd7bp-56}}},
    {{{0x1.34c5252c14de1p-1, 0x1.583f49632ab2bp-55},
      {0x1.986aef1457594p-1, -0x1.af03e318f38fcp-55}}},
    {{{0x1.36058b10659f3p-1, -0x1.1fcb3a35857e7p-55},
      {0x1.9777ef4c7d742p-1, -0x1.15479a240665ep-55}}},
    {{{0x1.374531b817f8dp-1, 0x1.444d2b0a747fep-55},
      {0x1.9683f42bd7fe1p-1, -0x1.11bad933c835ep-57}}},
    {{{0x1.3884185dfeb22p-1, -0x1.a038026abe6b2p-56},
      {0x1.958efe48e6dd7p-1, -0x1.561335da0f4e7p-55}}},
    {{{0x1.39c23e3d63029p-1, -0x1.3b05b276085c1p-58},
      {0x1.94990e3ac4a6cp-1, 0x1.a95328edeb3e6p-56}}},
    {{{0x1.3affa292050b9p-1, 0x1.e3e25e3954964p-56},
      {0x1.93a22499263fbp-1, 0x1.3d419a920df0bp-55}}},
    {{{0x1.3c3c44981c518p-1, -0x1.b5e9a9644151bp-55},
      {0x1.92aa41fc5a815p-1, -0x1.68f89e2d23db7p-57}}},
    {{{0x1.3d78238c58344p-1, -0x1.0219f5f0f79cep-55},
      {0x1.91b166fd49da2p-1, -0x1.3be953a7fe996p-57}}},
    {{{0x1.3eb33eabe0680p-1, 0x1.86a2357d1a0d3p-58},
      {0x1.90b7943575efep-1, 0x1.4ecb0c5273706p-57}}},
    {{{0x1.3fed9534556d4p-1, 0x1.36916608c5061p-55},
      {0x1.8fbcca3ef940dp-1, -0x1.6dfa99c86f2f1p-57}}},
    {{{0x1.41272663d108cp-1, 0x1.1bbe7636fadf5p-55},
      {0x1.8ec109b486c49p-1, -0x1.cb2a3eb6af617p-56}}},
    {{{0x1.425ff178e6bb1p-1, 0x1.7b38d675140cap-55},
      {0x1.8dc45331698ccp-1, 0x1.1d9fcd83634d7p-57}}},
    {{{0x1.4397f5b2a4380p-1, -0x1.7274c9e48c226p-55},
      {0x1.8cc6a75184655p-1, -0x1.e18b3657e2285p-55}}},
    {{{0x1.44cf325091dd6p-1, 0x1.8076a2cfdc6b3p-57},
      {0x1.8bc806b151741p-1, -0x1.2c5e12ed1336dp-55}}},
    {{{0x1.4605a692b32a2p-1, 0x1.21ca219b97107p-55},
      {0x1.8ac871ede1d88p-1, -0x1.9afaa5b7cfc55p-55}}},
    {{{0x1.473b51b987347p-1, 0x1.ca1953514e41bp-57},
      {0x1.89c7e9a4dd4aap-1, 0x1.db6ea04a8678fp-55}}},
    {{{0x1.48703306091ffp-1, -0x1.70813b86159fdp-57},
      {0x1.88c66e7481ba1p-1, -0x1.5c6228970cf35p-56}}},
    {{{0x1.49a449b9b0939p-1, -0x1.27ee16d719b94p-55},
      {0x1.87c400fba2ebfp-1, -0x1.2dabc0c3f64cdp-55}}},
    {{{0x1.4ad79516722f1p-1, -0x1.1273b163000f7p-55},
      {0x1.86c0a1d9aa195p-1, 0x1.84564f09c3726p-59}}},
    {{{0x1.4c0a145ec0004p-1, 0x1.2630cfafceaa1p-58},
      {0x1.85bc51ae958ccp-1, 0x1.45ba6478086ccp-55}}},
    {{{0x1.4d3bc6d589f7fp-1, 0x1.6e4d9d6b72011p-55},
      {0x1.84b7111af83fap-1, -0x1.63a47df0b21bap-55}}},
    {{{0x1.4e6cabbe3e5e9p-1, 0x1.3c293edceb327p-57},
      {0x1.83b0e0bff976ep-1, -0x1.6f420f8ea3475p-56}}},
    {{{0x1.4f9cc25cca486p-1, 0x1.48b5951cfc2b5p-55},
      {0x1.82a9c13f545ffp-1, -0x1.65e87a7a8cde9p-56}}},
    {{{0x1.50cc09f59a09bp-1, 0x1.693463a2c2e6fp-56},
      {0x1.81a1b33b57accp-1, -0x1.5dea12d66bb66p-55}}},
    {{{0x1.51fa81cd99aa6p-1, -0x1.499f59d8560e9p-63},
      {0x1.8098b756e52fap-1, 0x1.9136e834b4707p-55}}},
    {{{0x1.5328292a35596p-1, -0x1.a12eb89da0257p-56},
      {0x1.7f8ece3571771p-1, -0x1.9c8d8ce93c917p-55}}},
    {{{0x1.5454ff5159dfcp-1, -0x1.4e247588bf256p-55},
      {0x1.7e83f87b03686p-1, 0x1.b61a8ccabad60p-57}}},
    {{{0x1.5581038975137p-1, 0x1.4570d9efe26dfp-55},
      {0x1.7d7836cc33db2p-1, 0x1.162715ef03f85p-56}}},
    {{{0x1.56ac35197649fp-1, -0x1.f7874188cb279p-55},
      {0x1.7c6b89ce2d333p-1, -0x1.cfd628084982cp-56}}},
    {{{0x1.57d69348ceca0p-1, -0x1.75720992bfbb2p-55},
      {0x1.7b5df226aafafp-1, -0x1.0f537acdf0ad7p-56}}},
    {{{0x1.59001d5f723dfp-1, 0x1.a9f86ba0dde98p-56},
      {0x1.7a4f707bf97d2p-1, 0x1.3c9751b491eafp-55}}},
    {{{0x1.5a28d2a5d7250p-1, 0x1.57a25f8b13430p-55},
      {0x1.79400574f55e5p-1, -0x1.0adadbdb4c65ap-55}}},
    {{{0x1.5b50b264f7448p-1, 0x1.519d30d4cfeb0p-56},
      {0x1.782fb1b90b35bp-1, -0x1.3e46c1dfd001cp-55}}},
    {{{0x1.5c77bbe65018cp-1, 0x1.069ea9c0bc32ap-55},
      {0x1.771e75f037261p-1, 0x1.5cfce8d84068fp-56}}},
    {{{0x1.5d9dee73e345cp-1, -0x1.de1165ecdf7a3p-57},
      {0x1.760c52c304764p-1, -0x1.11d76f8e50f1fp-55}}},
    {{{0x1.5ec3495837074p-1, 0x1.dea89a9b8f727p-56},
      {0x1.74f948da8d28dp-1, 0x1.19900a3b9a3a2p-63}}},
    {{{0x1.5fe7cbde56a10p-1, -0x1.fcb9cc30cc01ep-55},
      {0x1.73e558e079942p-1, -0x1.2663126697f5ep-55}}},
    {{{0x1.610b7551d2cdfp-1, -0x1.251b352ff2a37p-56},
      {0x1.72d0837efff96p-1, 0x1.0d4ef0f1d915cp-55}}},
    {{{0x1.622e44fec22ffp-1, 0x1.f98d8be132d57p-56},
      {0x1.71bac960e41bfp-1, -0x1.b858d90b0f7d8p-56}}},
    {{{0x1.63503a31c1be9p-1, 0x1.1248f09e6587cp-57},
      {0x1.70a42b3176d7ap-1, -0x1.d9e3fbe2e15a0p-56}}},
    {{{0x1.64715437f535bp-1, -0x1.7c399c15a17d0p-55},
      {0x1.6f8ca99c95b75p-1, 0x1.f22e7a35723f4p-56}}},
    {{{0x1.6591925f0783dp-1, 0x1.c3d64fbf5de23p-55},
      {0x1.6e74454eaa8afp-1, -0x1.dbc03c84e226ep-55}}},
    {{{0x1.66b0f3f52b386p-1, 0x1.1e2eb31a8848bp-55},
      {0x1.6d5afef4aafcdp-1, -0x1.868a696b8835ep-55}}},
    {{{0x1.67cf78491af10p-1, 0x1.750ab23477b61p-59},
      {0x1.6c40d73c18275p-1, 0x1.25d4f802be257p-57}}},
    {{{0x1.68ed1eaa19c71p-1, 0x1.fd4a85350f690p-56},
      {0x1.6b25ced2fe29cp-1, -0x1.5ac64116beda5p-55}}},
    {{{0x1.6a09e667f3bcdp-1, -0x1.bdd3413b26456p-55},
      {0x1.6a09e667f3bcdp-1, -0x1.bdd3413b26456p-55}}},
    {{{0x1.6b25ced2fe29cp-1, -0x1.5ac64116beda5p-55},
      {0x1.68ed1eaa19c71p-1, 0x1.fd4a85350f690p-56}}},
    {{{0x1.6c40d73c18275p-1, 0x1.25d4f802be257p-57},
      {0x1.67cf78491af10p-1, 0x1.750ab23477b61p-59}}},
    {{{0x1.6d5afef4aafcdp-1, -0x1.868a696b8835ep-55},
      {0x1.66b0f3f52b386p-1, 0x1.1e2eb31a8848bp-55}}},
    {{{0x1.6e74454eaa8afp-1, -0x1.dbc03c84e226ep-55},
      {0x1.6591925f0783dp-1, 0x1.c3d64fbf5de23p-55}}},
    {{{0x1.6f8ca99c95b75p-1, 0x1.f22e7a35723f4p-56},
      {0x1.64715437f535bp-1, -0x1.7c399c15a17d0p-55}}},
    {{{0x1.70a42b3176d7ap-1, -0x1.d9e3fbe2e15a0p-56},
      {0x1.63503a31c1be9p-1, 0x1.1248f09e6587cp-57}}},
    {{{0x1.71bac960e41bfp-1, -0x1.b858d90b0f7d8p-56},
      {0x1.622e44fec22ffp-1, 0x1.f98d8be132d57p-56}}},
    {{{0x1.72d0837efff96p-1, 0x1.0d4ef0f1d915cp-55},
      {0x1.610b7551d2cdfp-1, -0x1.251b352ff2a37p-56}}},
    {{{0x1.73e558e079942p-1, -0x1.2663126697f5ep-55},
      {0x1.5fe7cbde56a10p-1, -0x1.fcb9cc30cc01ep-55}}},
    {{{0x1.74f948da8d28dp-1, 0x1.19900a3b9a3a2p-63},
      {0x1.5ec3495837074p-1, 0x1.dea89a9b8f727p-56}}},
    {{{0x1.760c52c304764p-1, -0x1.11d76f8e50f1fp-55},
      {0x1.5d9dee73e345cp-1, -0x1.de1165ecdf7a3p-57}}},
    {{{0x1.771e75f037261p-1, 0x1.5cfce8d84068fp-56},
      {0x1.5c77bbe65018cp-1, 0x1.069ea9c0bc32ap-55}}},
    {{{0x1.782fb1b90b35bp-1, -0x1.3e46c1dfd001cp-55},
      {0x1.5b50b264f7448p-1, 0x1.519d30d4cfeb0p-56}}},
    {{{0x1.79400574f55e5p-1, -0x1.0adadbdb4c65ap-55},
      {0x1.5a28d2a5d7250p-1, 0x1.57a25f8b13430p-55}}},
    {{{0x1.7a4f707bf97d2p-1, 0x1.3c9751b491eafp-55},
      {0x1.59001d5f723dfp-1, 0x1.a9f86ba0dde98p-56}}},
    {{{0x1.7b5df226aafafp-1, -0x1.0f537acdf0ad7p-56},
      {0x1.57d69348ceca0p-1, -0x1.75720992bfbb2p-55}}},
    {{{0x1.7c6b89ce2d333p-1, -0x1.cfd628084982cp-56},
      {0x1.56ac35197649fp-1, -0x1.f7874188cb279p-55}}},
    {{{0x1.7d7836cc33db2p-1, 0x1.162715ef03f85p-56},
      {0x1.5581038975137p-1, 0x1.4570d9efe26dfp-55}}},
    {{{0x1.7e83f87b03686p-1, 0x1.b61a8ccabad60p-57},
      {0x1.5454ff5159dfcp-1, -0x1.4e247588bf256p-55}}},
    {{{0x1.7f8ece3571771p-1, -0x1.9c8d8ce93c917p-55},
      {0x1.5328292a35596p-1, -0x1.a12eb89da0257p-56}}},
    {{{0x1.8098b756e52fap-1, 0x1.9136e834b4707p-55},
      {0x1.51fa81cd99aa6p-1, -0x1.499f59d8560e9p-63}}},
    {{{0x1.81a1b33b57accp-1, -0x1.5dea12d66bb66p-55},
      {0x1.50cc09f59a09bp-1, 0x1.693463a2c2e6fp-56}}},
    {{{0x1.82a9c13f545ffp-1, -0x1.65e87a7a8cde9p-56},
      {0x1.4f9cc25cca486p-1, 0x1.48b5951cfc2b5p-55}}},
    {{{0x1.83b0e0bff976ep-1, -0x1.6f420f8ea3475p-56},
      {0x1.4e6cabbe3e5e9p-1, 0x1.3c293edceb327p-57}}},
    {{{0x1.84b7111af83fap-1, -0x1.63a47df0b21bap-55},
      {0x1.4d3bc6d589f7fp-1, 0x1.6e4d9d6b72011p-55}}},
    {{{0x1.85bc51ae958ccp-1, 0x1.45ba6478086ccp-55},
      {0x1.4c0a145ec0004p-1, 0x1.2630cfafceaa1p-58}}},
    {{{0x1.86c0a1d9aa195p-1, 0x1.84564f09c3726p-59},
      {0x1.4ad79516722f1p-1, -0x1.1273b163000f7p-55}}},
    {{{0x1.87c400fba2ebfp-1, -0x1.2dabc0c3f64cdp-55},
      {0x1.49a449b9b0939p-1, -0x1.27ee16d719b94p-55}}},
    {{{0x1.88c66e7481ba1p-1, -0x1.5c6228970cf35p-56},
      {0x1.48703306091ffp-1, -0x1.70813b86159fdp-57}}},
    {{{0x1.89c7e9a4dd4aap-1, 0x1.db6ea04a8678fp-55},
      {0x1.473b51b987347p-1, 0x1.ca1953514e41bp-57}}},
    {{{0x1.8ac871ede1d88p-1, -0x1.9afaa5b7cfc55p-55},
      {0x1.4605a692b32a2p-1, 0x1.21ca219b97107p-55}}},
    {{{0x1.8bc806b151741p-1, -0x1.2c5e12ed1336dp-55},
      {0x1.44cf325091dd6p-1, 0x1.8076a2cfdc6b3p-57}}},
    {{{0x1.8cc6a75184655p-1, -0x1.e18b3657e2285p-55},
      {0x1.4397f5b2a4380p-1, -0x1.7274c9e48c226p-55}}},
    {{{0x1.8dc45331698ccp-1, 0x1.1d9fcd83634d7p-57},
      {0x1.425ff178e6bb1p-1, 0x1.7b38d675140cap-55}}},
    {{{0x1.8ec109b486c49p-1, -0x1.cb2a3eb6af617p-56},
      {0x1.41272663d108cp-1, 0x1.1bbe7636fadf5p-55}}},
    {{{0x1.8fbcca3ef940dp-1, -0x1.6dfa99c86f2f1p-57},
      {0x1.3fed9534556d4p-1, 0x1.36916608c5061p-55}}},
    {{{0x1.90b7943575efep-1, 0x1.4ecb0c5273706p-57},
      {0x1.3eb33eabe0680p-1, 0x1.86a2357d1a0d3p-58}}},
    {{{0x1.91b166fd49da2p-1, -0x1.3be953a7fe996p-57},
      {0x1.3d78238c58344p-1, -0x1.0219f5f0f79cep-55}}},
    {{{0x1.92aa41fc5a815p-1, -0x1.68f89e2d23db7p-57},
      {0x1.3c3c44981c518p-1, -0x1.b5e9a9644151bp-55}}},
    {{{0x1.93a22499263fbp-1, 0x1.3d419a920df0bp-55},
      {0x1.3affa292050b9p-1, 0x1.e3e25e3954964p-56}}},
    {{{0x1.94990e3ac4a6cp-1, 0x1.a95328edeb3e6p-56},
      {0x1.39c23e3d63029p-1, -0x1.3b05b276085c1p-58}}},
    {{{0x1.958efe48e6dd7p-1, -0x1.561335da0f4e7p-55},
      {0x1.3884185dfeb22p-1, -0x1.a038026abe6b2p-56}}},
    {{{0x1.9683f42bd7fe1p-1, -0x1.11bad933c835ep-57},
      {0x1.374531b817f8dp-1, 0x1.444d2b0a747fep-55}}},
    {{{0x1.9777ef4c7d742p-1, -0x1.15479a240665ep-55},
      {0x1.36058b10659f3p-1, -0x1.1fcb3a35857e7p-55}}},
    {{{0x1.986aef1457594p-1, -0x1.af03e318f38fcp-55},
      {0x1.34c5252c14de1p-1, 0x1.583f49632ab2bp-55}}},
    {{{0x1.995cf2ed80d22p-1, 0x1.7783e907fbd7bp-56},
      {0x1.338400d0c8e57p-1, -0x1.abf2a5e95e6e5p-55}}},
    {{{0x1.9a4dfa42b06b2p-1, -0x1.829b6b8b1c947p-56},
      {0x1.32421ec49a61fp-1, 0x1.65e25cc951bfep-55}}},
    {{{0x1.9b3e047f38741p-1, -0x1.30ee286712474p-55},
      {0x1.30ff7fce17035p-1, -0x1.efcc626f74a6fp-57}}},
    {{{0x1.9c2d110f075c2p-1, 0x1.d9c9f1c8c30d0p-55},
      {0x1.2fbc24b441015p-1, 0x1.dba4875410874p-57}}},
    {{{0x1.9d1b1f5ea80d5p-1, 0x1.c5fadd5ffb36fp-55},
      {0x1.2e780e3e8ea17p-1, -0x1.b19fafe36587ap-55}}},
    {{{0x1.9e082edb42472p-1, 0x1.5809a4e121e22p-57},
      {0x1.2d333d34e9bb8p-1, -0x1.0e2c2c5549e26p-55}}},
    {{{0x1.9ef43ef29af94p-1, 0x1.b1dfcb60445c2p-56},
      {0x1.2bedb25faf3eap-1, -0x1.14981c796ee46p-58}}},
    {{{0x1.9fdf4f13149dep-1, 0x1.1e6d79006ec09p-55},
      {0x1.2aa76e87aeb58p-1, 0x1.fd600833287a7p-59}}},
    {{{0x1.a0c95eabaf937p-1, -0x1.e0ca3acbd049ap-55},
      {0x1.2960727629ca8p-1, 0x1.56d6c7af02d5cp-56}}},
    {{{0x1.a1b26d2c0a75ep-1, 0x1.30ef431d627a6p-57},
      {0x1.2818bef4d3cbap-1, -0x1.e3fffeb76568ap-56}}},
    {{{0x1.a29a7a0462782p-1, -0x1.128bb015df175p-56},
      {0x1.26d054cdd12dfp-1, -0x1.5da743ef3770cp-55}}},
    {{{0x1.a38184a593bc6p-1, -0x1.bc92c5bd2d288p-55},
      {0x1.258734cbb7110p-1, 0x1.3a3f0903ce09dp-57}}},
    {{{0x1.a4678c8119ac8p-1, 0x1.1b4c0dd3f212ap-55},
      {0x1.243d5fb98ac1fp-1, 0x1.c533d0a284a8dp-56}}},
    {{{0x1.a54c91090f523p-1, 0x1.184300fd1c1cep-56},
      {0x1.22f2d662c13e2p-1, -0x1.d5cc7580cb6d2p-55}}},
    {{{0x1.a63091b02fae2p-1, -0x1.e911152248d10p-56},
      {0x1.21a799933eb59p-1, -0x1.3a7b177c68fb2p-55}}},
    {{{0x1.a7138de9d60f5p-1, -0x1.f1ab82a9c5f2dp-55},
      {0x1.205baa17560d6p-1, 0x1.b7b144016c7a3p-56}}},
    {{{0x1.a7f58529fe69dp-1, -0x1.97a441584a179p-55},
      {0x1.1f0f08bbc861bp-1, -0x1.10d9dcafb74cbp-57}}},
    {{{0x1.a8d676e545ad2p-1, -0x1.b11dcce2e74bdp-59},
      {0x1.1dc1b64dc4872p-1, 0x1.f15e1c468be78p-57}}},
    {{{0x1.a9b66290ea1a3p-1, 0x1.9f630e8b6dac8p-60},
      {0x1.1c73b39ae68c8p-1, 0x1.b25dd267f6600p-55}}},
    {{{0x1.aa9547a2cb98ep-1, 0x1.87d00ae97abaap-60},
      {0x1.1b250171373bfp-1, -0x1.b210e95e1ca4cp-55}}},
    {{{0x1.ab7325916c0d4p-1, 0x1.a8b8c85baaa9bp-55},
      {0x1.19d5a09f2b9b8p-1, -0x1.33656c68a1d4ap-57}}},
    {{{0x1.ac4ffbd3efac8p-1, -0x1.818504103fa16p-56},
      {0x1.188591f3a46e5p-1, -0x1.bbefe5a524346p-56}}},
    {{{0x1.ad2bc9e21d511p-1, -0x1.47fbe07bea548p-55},
      {0x1.1734d63dedb49p-1, -0x1.7eef2ccc50575p-55}}},
    {{{0x1.ae068f345ecefp-1, -0x1.33934c4029a4cp-56},
      {0x1.15e36e4dbe2bcp-1, 0x1.3c545f7d79eaep-56}}},
    {{{0x1.aee04b43c1474p-1, -0x1.3a79a438bf8ccp-55},
      {0x1.14915af336cebp-1, 0x1.f3660558a0213p-56}}},
    {{{0x1.afb8fd89f57b6p-1, 0x1.1ced12d2899b8p-60},
      {0x1.133e9cfee254fp-1, -0x1.a1377cfd5ce50p-56}}},
    {{{0x1.b090a58150200p-1, -0x1.926da300ffccep-55},
      {0x1.11eb3541b4b23p-1, -0x1.ef23b69abe4f1p-55}}},
    {{{0x1.b16742a4ca2f5p-1, -0x1.ba70972b80438p-55},
      {0x1.1097248d0a957p-1, -0x1.7a58759ba80ddp-55}}},
    {{{0x1.b23cd470013b4p-1, 0x1.5a1bb35ad6d2ep-56},
      {0x1.0f426bb2a8e7ep-1, -0x1.bb58fb774f8eep-55}}},
    {{{0x1.b3115a5f37bf3p-1, 0x1.dde2726e34fe1p-55},
      {0x1.0ded0b84bc4b6p-1, -0x1.8540fa327c55cp-55}}},
    {{{0x1.b3e4d3ef55712p-1, -0x1.eb6b8bf11a493p-55},
      {0x1.0c9704d5d898fp-1, -0x1.8d3d7de6ee9b2p-55}}},
    {{{0x1.b4b7409de7925p-1, 0x1.f4e257bde73d8p-56},
      {0x1.0b405878f85ecp-1, -0x1.ad66c3bb80da5p-55}}},
    {{{0x1.b5889fe921405p-1, -0x1.df49b307c8602p-57},
      {0x1.09e907417c5e1p-1, -0x1.fe573741a9bd4p-55}}},
    {{{0x1.b658f14fdbc47p-1, 0x1.52b5308f397dep-57},
      {0x1.089112032b08cp-1, 0x1.3248ddf9fe619p-57}}},
    {{{0x1.b728345196e3ep-1, -0x1.bc69f324e6d61p-55},
      {0x1.073879922ffeep-1, -0x1.a5a014347406cp-55}}},
    {{{0x1.b7f6686e792e9p-1, 0x1.87665bfea06aap-55},
      {0x1.05df3ec31b8b7p-1, -0x1.e2dcad34d9c1dp-57}}},
    {{{0x1.b8c38d27504e9p-1, -0x1.1529abff40e45p-55},
      {0x1.0485626ae221ap-1, 0x1.b937d9091ff70p-55}}},
    {{{0x1.b98fa1fd9155ep-1, 0x1.5559034fe85a4p-55},
      {0x1.032ae55edbd96p-1, -0x1.bdb022b40107ap-55}}},
    {{{0x1.ba5aa673590d2p-1, 0x1.7ea4e370753b6p-55},
      {0x1.01cfc874c3eb7p-1, -0x1.34a35e7c2368cp-56}}},
    {{{0x1.bb249a0b6c40dp-1, -0x1.d6318ee919f7ap-58},
      {0x1.00740c82b82e1p-1, -0x1.6d48563c60e87p-55}}},
    {{{0x1.bbed7c49380eap-1, 0x1.beacbd88500b4p-59},
      {0x1.fe2f64be71210p-2, -0x1.297ab1ca2d7dbp-56}}},
    {{{0x1.bcb54cb0d2327p-1, 0x1.410923c55523ep-62},
      {0x1.fb7575c24d2dep-2, -0x1.5bfdc883c8664p-57}}},
    {{{0x1.bd7c0ac6f952ap-1, -0x1.825a732ac700ap-55},
      {0x1.f8ba4dbf89abap-2, -0x1.2ec1fc1b776b8p-60}}},
    {{{0x1.be41b611154c1p-1, -0x1.fdcdad3a6877ep-55},
      {0x1.f5fdee656cda3p-2, -0x1.7bf9780816b05p-58}}},
    {{{0x1.bf064e15377ddp-1, 0x1.2156026a1e028p-57},
      {0x1.f3405963fd067p-2, 0x1.06846d44a238fp-56}}},
    {{{0x1.bfc9d25a1b147p-1, -0x1.51bf4ee013570p-61},
      {0x1.f081906bff7fep-2, -0x1.4cab2d4ff6fccp-56}}},
    {{{0x1.c08c426725549p-1, 0x1.b157fd80e2946p-58},
      {0x1.edc1952ef78d6p-2, -0x1.dd0f7c33edee6p-56}}},
    {{{0x1.c14d9dc465e57p-1, 0x1.ce36b64c7f3ccp-55},
      {0x1.eb00695f25620p-2, 0x1.53c9fd3083e22p-56}}},
    {{{0x1.c20de3fa971b0p-1, -0x1.b4ca2bab1322cp-55},
      {0x1.e83e0eaf85114p-2, -0x1.7bc380ef24ba7p-57}}},
    {{{0x1.c2cd14931e3f1p-1, 0x1.2ce2f9d4600f5p-56},
      {0x1.e57a86d3cd825p-2, -0x1.2c80dcd511e87p-57}}},
    {{{0x1.c38b2f180bdb1p-1, -0x1.6e0b1757c8d07p-56},
      {0x1.e2b5d3806f63bp-2, 0x1.e0d891d3c6841p-58}}},
    {{{0x1.c44833141c004p-1, 0x1.23e0521df01a2p-56},
      {0x1.dfeff66a941dep-2, -0x1.a756c6e625f96p-56}}},
    {{{0x1.c5042012b6907p-1, -0x1.5c058dd8eaba5p-57},
      {0x1.dd28f1481cc58p-2, -0x1.e7576fa6c944ep-59}}},
    {{{0x1.c5bef59fef85ap-1, -0x1.f0a406c8b7468p-58},
      {0x1.da60c5cfa10d9p-2, -0x1.0f38e2143c8d5p-57}}},
    {{{0x1.c678b3488739bp-1, 0x1.d86cac7c5ff5bp-57},
      {0x1.d79775b86e389p-2, 0x1.550ec87bc0575p-56}}},
    {{{0x1.c7315899eaad7p-1, -0x1.9be5dcd047da7p-57},
      {0x1.d4cd02ba8609dp-2, -0x1.37f33c63033d6p-57}}},
    {{{0x1.c7e8e52233cf3p-1, 0x1.b2ad324aa35c1p-57},
      {0x1.d2016e8e9db5bp-2, -0x1.c8bce9d93efb8p-57}}},
    {{{0x1.c89f587029c13p-1, 0x1.588358ed6e78fp-58},
      {0x1.cf34baee1cd21p-2, -0x1.118724d19d014p-56}}},
    {{{0x1.c954b213411f5p-1, -0x1.2fb761e946603p-58},
      {0x1.cc66e9931c45ep-2, 0x1.6850e59c37f8fp-58}}},
    {{{0x1.ca08f19b9c449p-1, -0x1.431e0a5a737fdp-56},
      {0x1.c997fc3865389p-2, -0x1.6295f8b0ca33bp-56}}},
    {{{0x1.cabc169a0b900p-1, 0x1.c42d3e10851d1p-55},
      {0x1.c6c7f4997000bp-2, -0x1.bec2669c68e74p-56}}},
    {{{0x1.cb6e20a00da99p-1, -0x1.4fb24b5194c1bp-55},
      {0x1.c3f6d47263129p-2, 0x1.9c7bd0fcdecddp-56}}},
    {{{0x1.cc1f0f3fcfc5cp-1, 0x1.e57613b68f6abp-56},
      {0x1.c1249d8011ee7p-2, -0x1.813aabb515206p-56}}},
    {{{0x1.cccee20c2dea0p-1, -0x1.d3116ae0e69e4p-55},
      {0x1.be51517ffc0d9p-2, 0x1.2b667131a5f16p-56}}},
    {{{0x1.cd7d9898b32f6p-1, -0x1.f2fa062496738p-57},
      {0x1.bb7cf2304bd01p-2, 0x1.9e1a5bd9269d4p-57}}},
    {{{0x1.ce2b32799a060p-1, -0x1.631d457e46317p-56},
      {0x1.b8a7814fd5693p-2, 0x1.9a9e6651cc119p-56}}},
    {{{0x1.ced7af43cc773p-1, -0x1.e7b6bb5ab58aep-58},
      {0x1.b5d1009e15cc0p-2, 0x1.5b362cb974183p-57}}},
    {{{0x1.cf830e8ce467bp-1, -0x1.7b9202780d49dp-55},
      {0x1.b2f971db31972p-2, 0x1.fa971a4a41f20p-56}}},
    {{{0x1.d02d4feb2bd92p-1, 0x1.195ff41bc55fep-55},
      {0x1.b020d6c7f4009p-2, 0x1.414ae7e555208p-58}}},
    {{{0x1.d0d672f59d2b9p-1, -0x1.c83009f0c39dep-55},
      {0x1.ad473125cdc09p-2, -0x1.379ede57649dap-58}}},
    {{{0x1.d17e7743e35dcp-1, -0x1.101da3540130ap-58},
      {0x1.aa6c82b6d3fcap-2, -0x1.d5f106ee5ccf7p-56}}},
    {{{0x1.d2255c6e5a4e1p-1, -0x1.d129a71ecafc9p-55},
      {0x1.a790cd3dbf31bp-2, -0x1.7f786986d9023p-57}}},
    {{{0x1.d2cb220e0ef9fp-1, -0x1.f07656d4e6652p-56},
      {0x1.a4b4127dea1e5p-2, -0x1.bec6f01bc22f1p-56}}},
    {{{0x1.d36fc7bcbfbdcp-1, -0x1.ba196d95a177dp-55},
      {0x1.a1d6543b50ac0p-2, -0x1.0246cfd8779fbp-57}}},
    {{{0x1.d4134d14dc93ap-1, -0x1.4ef5295d25af2p-55},
      {0x1.9ef7943a8ed8ap-2, 0x1.6da81290bdbabp-57}}},
    {{{0x1.d4b5b1b187524p-1, -0x1.f56be6b42b76dp-57},
      {0x1.9c17d440df9f2p-2, 0x1.923c540a9eec4p-57}}},
    {{{0x1.d556f52e93eb1p-1, -0x1.80ed9233a9630p-55},
      {0x1.993716141bdffp-2, -0x1.15e8cce261c55p-56}}},
    {{{0x1.d5f7172888a7fp-1, -0x1.68663e2225755p-55},
      {0x1.96555b7ab948fp-2, 0x1.7afd51eff33adp-56}}},
    {{{0x1.d696173c9e68bp-1, -0x1.e8c61c6393d55p-56},
      {0x1.9372a63bc93d7p-2, 0x1.684319e5ad5b1p-57}}},
    {{{0x1.d733f508c0dffp-1, -0x1.007928e770cd5p-55},
      {0x1.908ef81ef7bd1p-2, 0x1.4c00267012357p-56}}},
    {{{0x1.d7d0b02b8ecf9p-1, 0x1.800f4ce65cd6ep-55},
      {0x1.8daa52ec8a4b0p-2, -0x1.72eb2db8c621ep-57}}},
    {{{0x1.d86c48445a44fp-1, 0x1.e8813c023d71fp-55},
      {0x1.8ac4b86d5ed44p-2, 0x1.17fa7f944ad5bp-56}}},
    {{{0x1.d906bcf328d46p-1, 0x1.457e610231ac2p-56},
      {0x1.87de2a6aea963p-2, -0x1.72cedd3d5a610p-57}}},
    {{{0x1.d9a00dd8b3d46p-1, 0x1.bea0e4bac8e16p-58},
      {0x1.84f6aaaf3903fp-2, 0x1.6dcdc2bd47067p-57}}},
    {{{0x1.da383a9668988p-1, -0x1.5811000b39d84p-55},
      {0x1.820e3b04eaac4p-2, -0x1.92379eb01c6b6p-59}}},
    {{{0x1.dacf42ce68ab9p-1, -0x1.fe8d76efdf896p-56},
      {0x1.7f24dd37341e4p-2, 0x1.2791a1b5eb796p-57}}},
    {{{0x1.db6526238a09bp-1, -0x1.adee7eae69460p-56},
      {0x1.7c3a9311dcce7p-2, 0x1.9a3f21ef3e8d9p-62}}},
    {{{0x1.dbf9e4395759ap-1, 0x1.d8ff7350f75fdp-55},
      {0x1.794f5e613dfaep-2, 0x1.820a4b0d21fc5p-57}}},
    {{{0x1.dc8d7cb410260p-1, 0x1.6b7872773830dp-56},
      {0x1.766340f2418f6p-2, 0x1.2b2adc9041b2cp-56}}},
    {{{0x1.dd1fef38a915ap-1, -0x1.782f169e17f3bp-55},
      {0x1.73763c9261092p-2, -0x1.52324face3b1ap-57}}},
    {{{0x1.ddb13b6ccc23cp-1, 0x1.83c37c6107db3p-55},
      {0x1.7088530fa459fp-2, -0x1.44b19e0864c5dp-56}}},
    {{{0x1.de4160f6d8d81p-1, 0x1.9bf11cc5f8776p-55},
      {0x1.6d998638a0cb6p-2, -0x1.1ca14532860dfp-61}}},
    {{{0x1.ded05f7de47dap-1, -0x1.2cc4c1f8ba966p-55},
      {0x1.6aa9d7dc77e17p-2, -0x1.38b470592c7b3p-56}}},
    {{{0x1.df5e36a9ba59cp-1, -0x1.e01f8bceb43d3p-57},
      {0x1.67b949cad63cbp-2, -0x1.a23369348d7efp-56}}},
    {{{0x1.dfeae622dbe2bp-1, -0x1.514ea88425567p-55},
      {0x1.64c7ddd3f27c6p-2, 0x1.10d2b4a664121p-58}}},
    {{{0x1.e0766d9280f54p-1, 0x1.f44c969cf62e3p-55},
      {0x1.61d595c88c202p-2, 0x1.f6b1e333415d7p-56}}},
    {{{0x1.e100cca2980acp-1, -0x1.02d182acdf825p-57},
      {0x1.5ee27379ea693p-2, 0x1.634ff2fa75245p-56}}},
    {{{0x1.e18a02fdc66d9p-1, 0x1.07e272abd88cfp-55},
      {0x1.5bee78b9db3b6p-2, 0x1.e734a63158dfdp-58}}},
    {{{0x1.e212104f686e5p-1, -0x1.014c76c126527p-55},
      {0x1.58f9a75ab1fddp-2, -0x1.efdc0d58cf620p-62}}},
    {{{0x1.e298f4439197ap-1, 0x1.e84e601038eb2p-57},
      {0x1.5604012f467b4p-2, 0x1.a0e0b2a5b2500p-56}}},
    {{{0x1.e31eae870ce25p-1, -0x1.bc7094538d678p-56},
      {0x1.530d880af3c24p-2, -0x1.fab8e2103fbd6p-56}}},
    {{{0x1.e3a33ec75ce85p-1, 0x1.45089cd46bbb8p-57},
      {0x1.50163dc197048p-2, -0x1.ec66cb05c7ea4p-56}}},
    {{{0x1.e426a4b2bc17ep-1, 0x1.a873889744882p-55},
      {0x1.4d1e24278e76ap-2, 0x1.2417218792858p-57}}},
    {{{0x1.e4a8dff81ce5ep-1, 0x1.43578776c0f46p-55},
      {0x1.4a253d11b82f3p-2, -0x1.2afa4d6d42a55p-58}}},
    {{{0x1.e529f04729ffcp-1, 0x1.9075d6e6dfc8bp-55},
      {0x1.472b8a5571054p-2, -0x1.01ea0fe4dff23p-56}}},
    {{{0x1.e5a9d550467d3p-1, 0x1.7d431be53f92fp-56},
      {0x1.44310dc8936f0p-2, 0x1.8b694e91d3125p-56}}},
    {{{0x1.e6288ec48e112p-1, -0x1.16b56f2847754p-57},
      {0x1.4135c94176601p-2, 0x1.0c97c4afa2518p-56}}},
    {{{0x1.e6a61c55d53a7p-1, 0x1.660d981acdcf7p-56},
      {0x1.3e39be96ec271p-2, 0x1.814c6de9aaaf6p-56}}},
    {{{0x1.e7227db6a9744p-1, 0x1.2128794da5a50p-55},
      {0x1.3b3cefa0414b7p-2, 0x1.f36dc4a9c2294p-56}}},
    {{{0x1.e79db29a5165ap-1, -0x1.75e710aca5800p-56},
      {0x1.383f5e353b6abp-2, -0x1.a812a4a5c3d44p-56}}},
    {{{0x1.e817bab4cd10dp-1, -0x1.d0afe686b5e0ap-56},
      {0x1.35410c2e18152p-2, -0x1.3cb002f96e062p-56}}},
    {{{0x1.e89095bad6025p-1, -0x1.5a4cc0fcbcca0p-55},
      {0x1.3241fb638baafp-2, 0x1.ecee8f76f8c51p-60}}},
    {{{0x1.e9084361df7f2p-1, 0x1.cdfc7ce9dc3e9p-55},
      {0x1.2f422daec0387p-2, -0x1.7501ba473da6fp-56}}},
    {{{0x1.e97ec36016b30p-1, 0x1.5bc48562557d3p-55},
      {0x1.2c41a4e954520p-2, 0x1.9cf0354aad2dcp-56}}},
    {{{0x1.e9f4156c62ddap-1, 0x1.760b1e2e3f81ep-55},
      {0x1.294062ed59f06p-2, -0x1.5d28da2c4612dp-56}}},
    {{{0x1.ea68393e65800p-1, -0x1.467259bb7b556p-56},
      {0x1.263e6995554bap-2, 0x1.1d350ffc5ff32p-56}}},
    {{{0x1.eadb2e8e7a88ep-1, -0x1.92ec52ea226a3p-55},
      {0x1.233bbabc3bb71p-2, 0x1.99b04e23259efp-56}}},
    {{{0x1.eb4cf515b8811p-1, 0x1.95da1ba97ec5ep-57},
      {0x1.2038583d727bep-2, -0x1.c69cd46300a30p-57}}},
    {{{0x1.ebbd8c8df0b74p-1, 0x1.c6c8c615e7277p-56},
      {0x1.1d3443f4cdb3ep-2, -0x1.720d41c13519ep-57}}},
    {{{0x1.ec2cf4b1af6b2p-1, 0x1.34ee3f2caa62dp-59},
      {0x1.1a2f7fbe8f243p-2, 0x1.6465ac86ba7b2p-56}}},
    {{{0x1.ec9b2d3c3bf84p-1, 0x1.19119d358de05p-56},
      {0x1.172a0d7765177p-2, 0x1.22575f33366bep-57}}},
    {{{0x1.ed0835e999009p-1, 0x1.499d188aa32fap-57},
      {0x1.1423eefc69378p-2, 0x1.22d3368ec9b62p-56}}},
    {{{0x1.ed740e7684963p-1, 0x1.e82c791f59cc2p-56},
      {0x1.111d262b1f677p-2, 0x1.824c20ab7aa9ap-56}}},
    {{{0x1.eddeb6a078651p-1, -0x1.3b579af740a74p-55},
      {0x1.0e15b4e1749cep-2, -0x1.5b7fb156c550ap-56}}},
    {{{0x1.ee482e25a9dbcp-1, -0x1.b6066ef81af2ap-56},
      {0x1.0b0d9cfdbdb90p-2, 0x1.3b3a7b8d1200dp-58}}},
    {{{0x1.eeb074c50a544p-1, 0x1.d925f656c43b4p-55},
      {0x1.0804e05eb661ep-2, 0x1.54e583d92d3d8p-56}}},
    {{{0x1.ef178a3e473c2p-1, 0x1.6310a67fe774fp-55},
      {0x1.04fb80e37fdaep-2, -0x1.412cdb72583ccp-63}}},
    {{{0x1.ef7d6e51ca3c0p-1, -0x1.a3c67c3d3f604p-55},
      {0x1.01f1806b9fdd2p-2, -0x1.448135394b8bap-56}}},
    {{{0x1.efe220c0b95ecp-1, 0x1.c853b7bf7e0cdp-55},
      {0x1.fdcdc1adfedf9p-3, -0x1.2dba4580ed7bbp-57}}},
    {{{0x1.f045a14cf738cp-1, -0x1.a52c44f45216cp-55},
      {0x1.f7b7480bd3802p-3, -0x1.9a96d967ee12ep-57}}},
    {{{0x1.f0a7efb9230d7p-1, 0x1.52c7adc6b4989p-56},
      {0x1.f19f97b215f1bp-3, -0x1.42deef11da2c4p-57}}},
    {{{0x1.f1090bc898f5fp-1, -0x1.baa64ab102a93p-55},
      {0x1.eb86b462de348p-3, -0x1.bfcde46f90b62p-57}}},
    {{{0x1.f168f53f7205dp-1, -0x1.26a6c1f015601p-57},
      {0x1.e56ca1e101a1bp-3, 0x1.46ac3f9fd0227p-57}}},
    {{{0x1.f1c7abe284708p-1, 0x1.504b80c8a63fcp-55},
      {0x1.df5163f01099ap-3, -0x1.01f7d79906e86p-57}}},
    {{{0x1.f2252f7763adap-1, -0x1.20cb81c8d94abp-55},
      {0x1.d934fe5454311p-3, 0x1.75b92277107adp-57}}},
    {{{0x1.f2817fc4609cep-1, -0x1.dd1f8eaf65689p-55},
      {0x1.d31774d2cbdeep-3, 0x1.2fdc8e5791a0bp-57}}},
    {{{0x1.f2dc9c9089a9dp-1, 0x1.5407460bdfc07p-59},
      {0x1.ccf8cb312b286p-3, 0x1.2382b0aecadf8p-58}}},
    {{{0x1.f33685a3aaef0p-1, 0x1.eb78685d850f8p-56},
      {0x1.c6d90535d74ddp-3, -0x1.bfb2be2264962p-59}}},
    {{{0x1.f38f3ac64e589p-1, -0x1.d7bafb51f72e6p-56},
      {0x1.c0b826a7e4f63p-3, -0x1.af1439e521935p-62}}},
    {{{0x1.f3e6bbc1bbc65p-1, 0x1.5774bb7e8a21ep-57},
      {0x1.ba96334f15dadp-3, -0x1.75098c05dd18ap-57}}},
    {{{0x1.f43d085ff92ddp-1, -0x1.8fde71e361c05p-55},
      {0x1.b4732ef3d6722p-3, 0x1.bbe5d5d75cbd8p-57}}},
    {{{0x1.f492206bcabb4p-1, 0x1.d1e921bbe3bd3p-55},
      {0x1.ae4f1d5f3b9abp-3, 0x1.aa8bbcef9b68ep-57}}},
    {{{0x1.f4e603b0b2f2dp-1, -0x1.8ee01e695ac05p-56},
      {0x1.a82a025b00451p-3, -0x1.87905ffd084adp-57}}},
    {{{0x1.f538b1faf2d07p-1, -0x1.5f7cd5099519cp-59},
      {0x1.a203e1b1831dap-3, 0x1.c1aadb580a1ecp-58}}},
    {{{0x1.f58a2b1789e84p-1, 0x1.1f4a188aa3680p-56},
      {0x1.9bdcbf2dc4366p-3, 0x1.9632d189956fep-57}}},
    {{{0x1.f5da6ed43685dp-1, -0x1.536fc33bf9dd8p-55},
      {0x1.95b49e9b62afap-3, -0x1.100b3d1dbfeaap-59}}},
    {{{0x1.f6297cff75cb0p-1, 0x1.562172a361fd3p-56},
      {0x1.8f8b83c69a60bp-3, -0x1.26d19b9ff8d82p-57}}},
    {{{0x1.f677556883ceep-1, 0x1.ef696a8d070f4p-57},
      {0x1.8961727c41804p-3, 0x1.3fdab4e42640ap-58}}},
    {{{0x1.f6c3f7df5bbb7p-1, 0x1.8561ce9d5ef5bp-56},
      {0x1.83366e89c64c6p-3, -0x1.192952df10db8p-57}}},
    {{{0x1.f70f6434b7eb7p-1, 0x1.1775df66f0ec4p-56},
      {0x1.7d0a7bbd2cb1cp-3, -0x1.cf900f27c58efp-57}}},
    {{{0x1.f7599a3a12077p-1, 0x1.84f31d743195cp-55},
      {0x1.76dd9de50bf31p-3, 0x1.1d5eeec501b2fp-57}}},
    {{{0x1.f7a299c1a322ap-1, 0x1.6e7190c94899ep-56},
      {0x1.70afd8d08c4ffp-3, 0x1.260c3f1369484p-57}}},
    {{{0x1.f7ea629e63d6ep-1, 0x1.ba92d57ebfeddp-55},
      {0x1.6a81304f64ab2p-3, 0x1.f0cd73fb5d8d4p-58}}},
    {{{0x1.f830f4a40c60cp-1, 0x1.8528676925128p-57},
      {0x1.6451a831d830dp-3, 0x1.ad16031a34d50p-58}}},
    {{{0x1.f8764fa714ba9p-1, 0x1.ab256778ffcb6p-56},
      {0x1.5e214448b3fc6p-3, 0x1.531ff779ddac6p-57}}},
    {{{0x1.f8ba737cb4b78p-1, -0x1.da71f96d5a49cp-55},
      {0x1.57f008654cbdep-3, 0x1.908c95c4c9118p-58}}},
    {{{0x1.f8fd5ffae41dbp-1, -0x1.8cfd77fd970d2p-56},
      {0x1.51bdf8597c5f2p-3, -0x1.9f9976af04aa5p-61}}},
    {{{0x1.f93f14f85ac08p-1, -0x1.cfd153e9a9c1ap-55},
      {0x1.4b8b17f79fa88p-3, 0x1.b534fe588f0d0p-57}}},
    {{{0x1.f97f924c9099bp-1, -0x1.e2ae0eea5963bp-55},
      {0x1.45576b1293e5ap-3, -0x1.285a24119f7b1p-58}}},
    {{{0x1.f9bed7cfbde29p-1, -0x1.b35b1f9bcf70bp-56},
      {0x1.3f22f57db4893p-3, 0x1.bfe7ff2274956p-59}}},
    {{{0x1.f9fce55adb2c8p-1, 0x1.f2a06fab9f9d1p-56},
      {0x1.38edbb0cd8d14p-3, -0x1.198c21fbf7718p-57}}},
    {{{0x1.fa39bac7a1791p-1, -0x1.94f388f1b4e1ep-57},
      {0x1.32b7bf94516a7p-3, 0x1.2a24e2431ef29p-57}}},
    {{{0x1.fa7557f08a517p-1, -0x1.7a0a8ca13571fp-55},
      {0x1.2c8106e8e613ap-3, 0x1.13000a89a11e0p-58}}},
    {{{0x1.faafbcb0cfddcp-1, -0x1.e349cb4d3e866p-55},
      {0x1.264994dfd3409p-3, 0x1.a744ce26f39c0p-57}}},
    {{{0x1.fae8e8e46cfbbp-1, -0x1.3a9e414732d97p-56},
      {0x1.20116d4ec7bcfp-3, -0x1.242c8e1053452p-57}}},
    {{{0x1.fb20dc681d54dp-1, -0x1.ff148ec7c5fafp-55},
      {0x1.19d8940be24e7p-3, 0x1.e8dcdca90cc74p-58}}},
    {{{0x1.fb5797195d741p-1, 0x1.1bfac7397cc08p-56},
      {0x1.139f0cedaf577p-3, -0x1.523434d1b3cfap-57}}},
    {{{0x1.fb8d18d66adb7p-1, -0x1.d0b66224cce2ep-56},
      {0x1.0d64dbcb26786p-3, -0x1.713a562132055p-58}}},
    {{{0x1.fbc1617e44186p-1, -0x1.58ec496dc4ecbp-59},
      {0x1.072a047ba831dp-3, 0x1.19db1f70118cap-58}}},
    {{{0x1.fbf470f0a8d88p-1, -0x1.6bb200d1d70b7p-55},
      {0x1.00ee8ad6fb85bp-3, 0x1.673eac8308f11p-58}}},
    {{{0x1.fc26470e19fd3p-1, 0x1.1ec8668ecaceep-55},
      {0x1.f564e56a9730ep-4, 0x1.a2704729ae56dp-59}}},
    {{{0x1.fc56e3b7d9af6p-1, -0x1.03ff7a673d3bdp-56},
      {0x1.e8eb7fde4aa3fp-4, -0x1.23758f2d5bb8bp-58}}},
    {{{0x1.fc8646cfeb721p-1, 0x1.3143dc43a9b9dp-55},
      {0x1.dc70ecbae9fc9p-4, 0x1.2fda2d73295eep-60}}},
    {{{0x1.fcb4703914354p-1, 0x1.126aa7d51b25cp-55},
      {0x1.cff533b307dc1p-4, 0x1.8feeb8f9c3334p-59}}},
    {{{0x1.fce15fd6da67bp-1, -0x1.5dd6f830d4c09p-56},
      {0x1.c3785c79ec2d5p-4, -0x1.4f39df133fb21p-61}}},
    {{{0x1.fd0d158d86087p-1, 0x1.9705a7b864883p-55},
      {0x1.b6fa6ec38f64cp-4, 0x1.db5d943691f09p-58}}},
    {{{0x1.fd37914220b84p-1, 0x1.52e9d7b772791p-55},
      {0x1.aa7b724495c03p-4, 0x1.e5399ba0967b8p-58}}},
    {{{0x1.fd60d2da75c9ep-1, 0x1.36dedb314f0ebp-58},
      {0x1.9dfb6eb24a85cp-4, 0x1.e96b47b8c44e6p-59}}},
    {{{0x1.fd88da3d12526p-1, -0x1.87df6378811c7p-55},
      {0x1.917a6bc29b42cp-4, -0x1.e2718d26ed688p-60}}},
    {{{0x1.fdafa7514538cp-1, 0x1.d97c45ca4d398p-59},
      {0x1.84f8712c130a1p-4, -0x1.e626ebafe374ep-58}}},
    {{{0x1.fdd539ff1f456p-1, -0x1.ab13cbbec1781p-56},
      {0x1.787586a5d5b21p-4, 0x1.5f7589f083399p-58}}},
    {{{0x1.fdf9922f73307p-1, 0x1.a5e0abd3a9b65p-56},
      {0x1.6bf1b3e79b129p-4, -0x1.14b6da0876500p-58}}},
    {{{0x1.fe1cafcbd5b09p-1, 0x1.a23e3202a884ep-57},
      {0x1.5f6d00a9aa419p-4, -0x1.f4022d03f6c9ap-59}}},
    {{{0x1.fe3e92be9d886p-1, 0x1.afeb2e264d46bp-57},
      {0x1.52e774a4d4d0ap-4, 0x1.b2edf18c730cbp-60}}},
    {{{0x1.fe5f3af2e3940p-1, 0x1.b213f18c9cf17p-55},
      {0x1.4661179272096p-4, -0x1.4b109f2406c4cp-58}}},
    {{{0x1.fe7ea85482d60p-1, 0x1.34b085c1828f7p-56},
      {0x1.39d9f12c5a299p-4, 0x1.1287ff27ae554p-62}}},
    {{{0x1.fe9cdad01883ap-1, 0x1.521ecd0c67e35p-57},
      {0x1.2d52092ce19f6p-4, -0x1.9a088a8bf6b2cp-59}}},
    {{{0x1.feb9d2530410fp-1, 0x1.9d429eeda9bb9p-58},
      {0x1.20c9674ed444dp-4, -0x1.f9d48faba7974p-58}}},
    {{{0x1.fed58ecb673c4p-1, -0x1.e6e462a7ae686p-56},
      {0x1.1440134d709b3p-4, -0x1.fec446daea6adp-58}}},
    {{{0x1.fef0102826191p-1, 0x1.3c3ea4f30addap-56},
      {0x1.07b614e463064p-4, -0x1.384f8c3ee7605p-58}}},
    {{{0x1.ff095658e71adp-1, 0x1.01a8ce18a4b9ep-55},
      {0x1.f656e79f820e0p-5, -0x1.2e1ebe392bffep-61}}},
    {{{0x1.ff21614e131edp-1, -0x1.de692a1673530p-55},
      {0x1.dd406f9808ec9p-5, 0x1.1313a4b4068bdp-62}}},
    {{{0x1.ff3830f8d575cp-1, -0x1.95e1e79d335f7p-56},
      {0x1.c428d12c0d7e3p-5, -0x1.89bc74b58c513p-60}}},
    {{{0x1.ff4dc54b1bed3p-1, -0x1.c1169ccd1e92ep-55},
      {0x1.ab101bd5f8317p-5, -0x1.65c6175c6dc68p-59}}},
    {{{0x1.ff621e3796d7ep-1, -0x1.c57bc2e24aa15p-57},
      {0x1.91f65f10dd814p-5, -0x1.912bd0d569a90p-61}}},
    {{{0x1.ff753bb1b9164p-1, -0x1.7c330129f56efp-56},
      {0x1.78dbaa5874686p-5, -0x1.4a0ef4035c29cp-60}}},
    {{{0x1.ff871dadb81dfp-1, 0x1.8b1c676208aa4p-56},
      {0x1.5fc00d290cd43p-5, 0x1.a2669a693a8e1p-59}}},
    {{{0x1.ff97c4208c014p-1, 0x1.52ab2b947e843p-57},
      {0x1.46a396ff86179p-5, 0x1.136ac00fa2da9p-61}}},
    {{{0x1.ffa72effef75dp-1, -0x1.8b4cdcdb25956p-55},
      {0x1.2d865759455cdp-5, 0x1.686f65ba93ac0p-61}}},
    {{{0x1.ffb55e425fdaep-1, 0x1.6da7ec781c225p-55},
      {0x1.14685db42c17fp-5, -0x1.2890d277cb974p-59}}},
    {{{0x1.ffc251df1d3f8p-1, 0x1.7a7d209f32d43p-56},
      {0x1.f693731d1cf01p-6, -0x1.3fe9bc66286c7p-66}}},
    {{{0x1.ffce09ce2a679p-1, -0x1.7bd62ab5ee228p-55},
      {0x1.c454f4ce53b1dp-6, -0x1.d63d7fef0e36cp-60}}},
    {{{0x1.ffd886084cd0dp-1, -0x1.1354d4556e4cbp-55},
      {0x1.92155f7a3667ep-6, -0x1.b1d63091a0130p-64}}},
    {{{0x1.ffe1c6870cb77p-1, 0x1.89aa14768323ep-55},
      {0x1.5fd4d21fab226p-6, -0x1.0c0a91c37851cp-61}}},
    {{{0x1.ffe9cb44b51a1p-1, 0x1.5b43366df6670p-56},
      {0x1.2d936bbe30efdp-6, 0x1.b5f91ee371d64p-61}}},
    {{{0x1.fff0943c53bd1p-1, -0x1.47399f361d158p-55},
      {0x1.f6a296ab997cbp-7, -0x1.f2943d8fe7033p-61}}},
    {{{0x1.fff62169b92dbp-1, 0x1.5dda3c81fbd0dp-55},
      {0x1.921d1fcdec784p-7, 0x1.9878ebe836d9dp-61}}},
    {{{0x1.fffa72c978c4fp-1, -0x1.22cb000328f91p-55},
      {0x1.2d96b0e509703p-7, -0x1.1e9131ff52dc9p-63}}},
    {{{0x1.fffd8858e8a92p-1, 0x1.359c71883bcf7p-55},
      {0x1.921f0fe670071p-8, 0x1.ab967fe6b7a9bp-64}}},
    {{{0x1.ffff621621d02p-1, -0x1.6acfcebc82813p-56},
      {0x1.921f8becca4bap-9, 0x1.2ba407bcab5b2p-63}}},
    {{{0x1.0000000000000p+0, 0.0}, {0.0, 0.0}}},
};

// Taylor coefficients 1/n! (with their signs), as double-doubles where the terms they
// weigh are large enough for the low part to matter.
constexpr DoubleDouble kMinusInverse3 = {-0x1.5555555555555p-3, -0x1.5555555555555p-57};
constexpr DoubleDouble kInverse5 = {0x1.1111111111111p-7, 0x1.1111111111111p-63};
constexpr double kMinusInverse7 = -0x1.a01a01a01a01ap-13;
constexpr double kInverse9 = 0x1.71de3a556c734p-19;
constexpr double kMinusInverse11 = -0x1.ae64567f544e4p-26;
constexpr DoubleDouble kMinusInverse2 = {-0.5, 0.0};
constexpr DoubleDouble kInverse4 = {0x1.5555555555555p-5, 0x1.5555555555555p-59};
constexpr double kMinusInverse6 = -0x1.6c16c16c16c17p-10;
constexpr double kInverse8 = 0x1.a01a01a01a01ap-16;
constexpr double kMinusInverse10 = -0x1.27e4fb7789f5cp-22;
constexpr double kInverse12 = 0x1.1eed8eff8d898p-29;

// Rounds hi + lo to a double when every value within `relativeError` of it, and
// `absoluteError` more, rounds the same way; false otherwise. `lo` may be far larger
// than an ulp of `hi` (the quick stage's is up to 2^-19 of it): the bounds then cover
// the rounding of lo plus or minus the error, under 2^-72 of hi.
inline bool RoundSurely(DoubleDouble value, double relativeError, double absoluteError,
                        double& rounded) {
  const double error = __builtin_fabs(value.hi) * relativeError + absoluteError;
  // Rounding is monotonic, so the two ends of the interval decide for all of it.
  const double above = value.hi + (value.lo + error);
  const double below = value.hi + (value.lo - error);
  rounded = above;
  return above == below;
}

// Sine and cosine of a + q pi/2 from those of a. Selected through tables rather than
// branches, since the quarter turn is as good as random from one call to the next.
inline SineCosine Turn(SineCosine a, std::uint32_t quarterTurns) {
  const double pair[2] = {a.sine, a.cosine};
  constexpr double kSign[4] = {1.0, 1.0, -1.0, -1.0};
  const std::uint32_t q = quarterTurns & 3;
  return {pair[q & 1] * kSign[q], pair[(q + 1) & 1] * kSign[(q + 1) & 3]};
}

// Sine and cosine of steps pi/1024 + r, for |r| up to a little over pi/2048, in
// double-double arithmetic: under 2^-100 relative error beyond what r's own error
// brings. False when either cannot be rounded with certainty, given that r is off by
// up to `absoluteError`.
bool DoubleDoubleSinCos(std::uint32_t steps, DoubleDouble r, double absoluteError,
                        SineCosine& result) {
  // Measured below 2^-103 with the coarser table of pi/256 steps; the bound leaves a
  // factor of 250.
  constexpr double kDoubleDoubleRelativeError = 0x1p-95;

  // sin r = r (1 + z) and cos r = 1 + w with small z and w. The highest terms only need
  // double precision.
  DoubleDouble r2 = TwoProduct(r.hi, r.hi);
  r2.lo += 2.0 * r.hi * r.lo;
  r2 = FastTwoSum(r2.hi, r2.lo);
  const double x2 = r2.hi;

  const double sineTail = x2 * (kMinusInverse7 + x2 * (kInverse9 + x2 * kMinusInverse11));
  DoubleDouble z = Add(kInverse5, {sineTail, 0.0});
  z = Add(kMinusInverse3, Multiply(z, r2));
  z = Multiply(z, r2);
  const DoubleDouble sineR = Add(r, Multiply(r, z));

  const double cosineTail =
      x2 * (kMinusInverse6 + x2 * (kInverse8 + x2 * (kMinusInverse10 + x2 * kInverse12)));
  DoubleDouble w = Add(kInverse4, {cosineTail, 0.0});
  w = Add(kMinusInverse2, Multiply(w, r2));
  w = Multiply(w, r2);

  // sin(a + r) = sin a + (sin a * w + cos a * sin r), cos(a + r) likewise, for the step
  // a within the quarter turn; then the quarter turns.
  const std::uint32_t withinQuarter = steps & (kQuarterSteps - 1);
  const DoubleDouble sineA = kStepValues[withinQuarter].value[0];
  const DoubleDouble cosineA = kStepValues[withinQuarter].value[1];
  const DoubleDouble sine = Add(sineA, Add(Multiply(cosineA, sineR), Multiply(sineA, w)));
  const DoubleDouble cosine =
      Add(cosineA, Add(Multiply(cosineA, w), Negate(Multiply(sineA, sineR))));

  double roundedSine = 0.0;
  double roundedCosine = 0.0;
  if (!RoundSurely(sine, kDoubleDoubleRelativeError, absoluteError, roundedSine) ||
      !RoundSurely(cosine, kDoubleDoubleRelativeError, absoluteError, roundedCosine)) {
    return false;
  }
  result = Turn({roundedSine, roundedCosine}, steps >> 9);
  return true;
}

// ---------------------------------------------------------------------------------------
// The short reduction of the quick and the close stage

// Angles up to this bound take the quick stage; the reductions' products stay exact.
constexpr double kQuickLimit = 0x1p13;
constexpr double kInverseStep = 0x1.45f306dc9c883p+8;  // 1024 / pi
// Rounds a nonnegative double below 2^51 to a whole number, kept in the low bits.
constexpr double kRoundingShift = 0x1.8p52;
// How far the short reductions' remainder may be from the exact one: under 2^-134 plus
// 2^-104 of the remainder (the latter is left to the stages' relative bounds).
constexpr double kReductionError = 0x1p-132;

// An angle as a whole number of table steps and a remainder r = r.hi + r.lo, not
// normalised, |r| at most a little over pi/2048.
struct NearStep {
  std::uint32_t steps;  // modulo a full turn
  DoubleDouble r;
};

// The nearest whole number of steps to an angle of at most kQuickLimit, as a double and
// in the low bits of `shifted`.
struct StepCount {
  double k;
  std::uint32_t steps;
};
inline StepCount StepsOf(double shifted) {
  return {shifted - kRoundingShift,
          static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(shifted)) & 2047u};
}

// Without fused multiply-add: pi/1024 in four parts, the first three of 31 bits each, so
// that k times any of them is exact for k < 2^22 (k is below 2^21.4 here). The first
// difference is exact (both terms are multiples of 2^-62 or more and the difference is
// below 2^-9), the next two are kept exactly, and the sum of their errors is exact
// (multiples of 2^-104 below 2^-61); only k times the last part and the last
// difference are rounded.
struct PortableArithmetic {
  static NearStep Reduce(double angle) {
    constexpr double kStepPart1 = 0x1.921fb544p-9;
    constexpr double kStepPart2 = 0x1.0b4611a4p-43;
    constexpr double kStepPart3 = 0x1.13198a2cp-74;
    constexpr double kStepPart4 = 0x1.01b839a25204ap-105;
    const StepCount count = StepsOf(angle * kInverseStep + kRoundingShift);
    const double k = count.k;
    const DoubleDouble first = TwoSum(angle - k * kStepPart1, -(k * kStepPart2));
    const DoubleDouble second = TwoSum(first.hi, -(k * kStepPart3));
    return {count.steps, {second.hi, (first.lo + second.lo) - k * kStepPart4}};
  }
  static DoubleDouble Product(double a, double b) { return TwoProduct(a, b); }
  static double MultiplyAdd(double a, double b, double c) { return a * b + c; }
};

// With fused multiply-add: pi/1024 in three doubles. angle - k P1 is exact in one fused
// operation (a multiple of 2^-62 or more below 2^-9), k P2 is split exactly, and only
// k P3 and the low part's sums are rounded.
struct FusedArithmetic {
  [[gnu::always_inline]] static NearStep Reduce(double angle) {
    constexpr double kStepPart1 = 0x1.921fb54442d18p-9;
    constexpr double kStepPart2 = 0x1.1a62633145c07p-63;
    constexpr double kStepPart3 = -0x1.f1976b7ed8fbcp-119;
    const StepCount count = StepsOf(__builtin_fma(angle, kInverseStep, kRoundingShift));
    const double k = count.k;
    const double r0 = __builtin_fma(-k, kStepPart1, angle);
    const DoubleDouble p = Product(k, kStepPart2);
    const DoubleDouble s = TwoSum(r0, -p.hi);
    return {count.steps, {s.hi, __builtin_fma(-k, kStepPart3, s.lo - p.lo)}};
  }
  [[gnu::always_inline]] static DoubleDouble Product(double a, double b) {
    const double product = a * b;
    return {product, __builtin_fma(a, b, -product)};
  }
  [[gnu::always_inline]] static double MultiplyAdd(double a, double b, double c) {
    return __builtin_fma(a, b, c);
  }
};

// ---------------------------------------------------------------------------------------
// Quick stage

// Its result may be off by this fraction of itself: measured below 2^-70, the bound
// leaves a factor of 16, and covers the rounding of lo plus or minus the error in
// RoundSurely.
constexpr double kQuickRelativeError = 0x1p-66;

// 1 for a positive sign, -1 for a negative one.
constexpr double kUnitOfSign[2] = {1.0, -1.0};

// Sine and cosine of an angle whose magnitude is in [2^-27, kQuickLimit], or false when
// either cannot be rounded with certainty. Inlined into one function per arithmetic.
template <typename Arithmetic>
[[gnu::always_inline]] inline bool QuickSinCosWith(double angle, SineCosine& result) {
  using A = Arithmetic;
  const NearStep near = A::Reduce(__builtin_fabs(angle));

  // The angle's magnitude is q quarter turns, j steps and r: its sine is s u(t + r) and
  // its cosine c u'(t + r) for t = j steps, with u = sin, cos, sin, cos and the signs
  // s = +, +, -, - and c = +, -, -, + for q = 0 to 3. With a = u(t) and b = u'(t) from
  // the table and p = r, -r, r, -r, the sine is s (a + b p + a w + b p z) (sin r = r + r z,
  // cos r = 1 + w) and the cosine c (b - a p + b w - a p z). So the turn costs a choice
  // of table entries and signs, out of the way of the remainder's arithmetic.
  const std::uint32_t quarter = (near.steps >> 9) & 3;
  const std::uint32_t withinQuarter = near.steps & (kQuarterSteps - 1);
  // a is the sine of t for an even q and its cosine for an odd one, b the other.
  const std::uint32_t odd = quarter & 1;
  const DoubleDouble a = kStepValues[withinQuarter].value[odd];
  const DoubleDouble b = kStepValues[withinQuarter].value[odd ^ 1];
  // The signs as factors of 1 or -1 (exact), applied in floating point: moving a value
  // to the integer unit and back to flip its sign bit takes longer.
  const double p = near.r.hi * kUnitOfSign[odd];
  const double pLow = near.r.lo * kUnitOfSign[odd];
  const double sineSign = kUnitOfSign[(quarter >> 1) ^ (angle < 0 ? 1u : 0u)];
  const double cosineSign = kUnitOfSign[((quarter + 1) >> 1) & 1];

  // The products by p kept exact. |a| is 0 or about twice |b p| or more, and |b|
  // twice |a p| (t being below a quarter turn): the head sums are exact.
  const DoubleDouble bp = A::Product(b.hi, p);
  const DoubleDouble ap = A::Product(a.hi, p);
  const DoubleDouble sineHead = FastTwoSum(a.hi, bp.hi);
  const DoubleDouble cosineHead = FastTwoSum(b.hi, -ap.hi);
  // The heads' low parts come last: they wait for the heads.
  double sineTail = A::MultiplyAdd(b.hi, pLow, b.lo * p) + (a.lo + bp.lo);
  double cosineTail = A::MultiplyAdd(-a.hi, pLow, -(a.lo * p)) + (b.lo - ap.lo);

  // Close to a table point (as every angle of a tooth count that is a power of two up
  // to 128 is), w and p z are below 2^-80 and left out; otherwise both are small
  // enough for doubles, their few terms summed in pairs to shorten the chain.
  constexpr double kNearStep = 0x1p-40;
  if (!(p < kNearStep && p > -kNearStep)) {
    const double p2 = p * p;
    const double p4 = p2 * p2;
    const double z = A::MultiplyAdd(p4, A::MultiplyAdd(p2, kMinusInverse7, kInverse5.hi),
                                    p2 * kMinusInverse3.hi);
    const double w = A::MultiplyAdd(p4, A::MultiplyAdd(p2, kMinusInverse6, kInverse4.hi),
                                    p2 * kMinusInverse2.hi);
    const double pz = p * z;
    sineTail += A::MultiplyAdd(a.hi, w, b.hi * pz);
    cosineTail += A::MultiplyAdd(b.hi, w, -(a.hi * pz));
  }
  sineTail += sineHead.lo;
  cosineTail += cosineHead.lo;

  double sine = 0.0;
  double cosine = 0.0;
  const bool sineSure =
      RoundSurely({sineHead.hi, sineTail}, kQuickRelativeError, kReductionError, sine);
  const bool cosineSure =
      RoundSurely({cosineHead.hi, cosineTail}, kQuickRelativeError, kReductionError, cosine);
  result = {sine * sineSign, cosine * cosineSign};
  return sineSure && cosineSure;
}

// Whether the processor runs fused multiply-add (libgcc's check includes the operating
// system's support for the registers it uses). Decided once, when the module loads.
bool DetectFusedMultiplyAdd() {
  __builtin_cpu_init();  // may run before the runtime's own initialisers
  return __builtin_cpu_supports("fma") != 0;
}
const bool kFusedMultiplyAdd = DetectFusedMultiplyAdd();

// ---------------------------------------------------------------------------------------
// Close stage

// The quick stage's angles again, in double-double precision from the same reduction.
bool CloseSinCos(double angle, SineCosine& result) {
  const NearStep near = PortableArithmetic::Reduce(angle);
  return DoubleDoubleSinCos(near.steps, TwoSum(near.r.hi, near.r.lo), kReductionError, result);
}

// ---------------------------------------------------------------------------------------
// Reduced stage

// Sine and cosine of a positive finite angle of at least 2^-27 from its exact reduction,
// or false when either cannot be rounded with certainty from double-double precision.
bool ReducedSinCos(double angle, SineCosine& result) {
  const Reduction reduction = Reduce(angle, kTableStepsLog2);

  // The remainder in steps as a double-double from its top 106 bits (ample after the
  // leading zeros of an angle close to a step), then in radians.
  const int lead = LeadingBit(reduction.remainder);
  const double top = static_cast<double>(FixedBits(reduction.remainder, lead - 52, 53));
  const double next = static_cast<double>(FixedBits(reduction.remainder, lead - 105, 53));
  const double last = static_cast<double>(FixedBits(reduction.remainder, lead - 158, 53));
  const int scale = lead - 52 - kFixedFractionBits;
  const DoubleDouble fraction = {top * PowerOfTwo(scale),
                                 next * PowerOfTwo(scale - 53) + last * PowerOfTwo(scale - 106)};
  DoubleDouble r = Multiply(fraction, kTableStep);
  if (reduction.negative) r = Negate(r);
  return DoubleDoubleSinCos(reduction.steps, r, 0.0, result);
}

// ---------------------------------------------------------------------------------------
// Exact path

// pi/2 in the fixed-point format.
constexpr Fixed kHalfPi = {{0x1C6809BB, 0xA29410F3, 0x76273644, 0x04177D4C, 0x14CF98E8, 0x52049C11,
                            0x01B839A2, 0x898CC517, 0x42D18469, 0x921FB544, 0x00000001}};

// a * b, truncated to the fixed-point format.
Fixed MultiplyFixed(const Fixed& a, const Fixed& b) {
  constexpr int kLimbs = kFixedFractionLimbs + 1;
  std::uint32_t product[2 * kLimbs] = {};
  for (int i = 0; i < kLimbs; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j < kLimbs; ++j) {
      const std::uint64_t sum = std::uint64_t{a.limb[i]} * b.limb[j] + product[i + j] + carry;
      product[i + j] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
    product[i + kLimbs] = static_cast<std::uint32_t>(carry);
  }
  Fixed result{};
  for (int i = 0; i < kLimbs; ++i) result.limb[i] = product[i + kFixedFractionLimbs];
  return result;
}

// value / divisor, truncated; returns whether the quotient is nonzero.
bool DivideFixed(Fixed& value, std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  bool nonzero = false;
  for (int i = kFixedFractionLimbs; i >= 0; --i) {
    const std::uint64_t current = (remainder << 32) | value.limb[i];
    value.limb[i] = static_cast<std::uint32_t>(current / divisor);
    remainder = current % divisor;
    nonzero = nonzero || value.limb[i] != 0;
  }
  return nonzero;
}

// sum += term, or sum -= term when `subtract`; the result stays nonnegative here.
void Accumulate(Fixed& sum, const Fixed& term, bool subtract) {
  std::uint64_t carry = 0;
  for (int i = 0; i <= kFixedFractionLimbs; ++i) {
    const std::uint64_t next = subtract ? std::uint64_t{sum.limb[i]} - term.limb[i] - carry
                                        : std::uint64_t{sum.limb[i]} + term.limb[i] + carry;
    sum.limb[i] = static_cast<std::uint32_t>(next);
    carry = subtract ? next >> 63 : next >> 32;
  }
}

// The alternating Taylor series sum of (-1)^n r^(2n + first) / (2n + first)!, first 0 for
// the cosine and 1 for the sine, until its terms vanish in the format.
Fixed TaylorFixed(const Fixed& r, std::uint32_t first) {
  const Fixed r2 = MultiplyFixed(r, r);
  Fixed term{};
  if (first == 0) {
    term.limb[kFixedFractionLimbs] = 1;
  } else {
    term = r;
  }
  Fixed sum = term;
  bool subtract = true;
  for (std::uint32_t n = first + 1;; n += 2) {
    term = MultiplyFixed(term, r2);
    if (!DivideFixed(term, n * (n + 1))) break;
    Accumulate(sum, term, subtract);
    subtract = !subtract;
  }
  return sum;
}

// A nonzero fixed-point value rounded to the nearest double, ties to even.
double RoundFixed(const Fixed& value) {
  const int lead = LeadingBit(value);
  std::uint64_t mantissa = FixedBits(value, lead - 52, 53);
  const int roundPosition = lead - 53;
  const bool roundBit = FixedBits(value, roundPosition, 1) != 0;
  bool sticky = false;
  for (int i = 0; 32 * i < roundPosition; ++i) {
    const int width = roundPosition - 32 * i < 32 ? roundPosition - 32 * i : 32;
    sticky = sticky || FixedBits(value, 32 * i, width) != 0;
  }
  if (roundBit && (sticky || (mantissa & 1) != 0)) ++mantissa;  // 2^53 is still exact
  return static_cast<double>(mantissa) * PowerOfTwo(lead - 52 - kFixedFractionBits);
}

}  // namespace

// Sine and cosine of a positive finite angle of at least 2^-27, correctly rounded from
// their exact bits. Slow; the fallback of SinCos, and its reference in tests.
SineCosine SinCosByFixedPoint(double angle) {
  constexpr int kQuarterStepsLog2 = 2;
  const Reduction reduction = Reduce(angle, kQuarterStepsLog2);
  const Fixed r = MultiplyFixed(reduction.remainder, kHalfPi);
  const double sineR = RoundFixed(TaylorFixed(r, 1)) * (reduction.negative ? -1.0 : 1.0);
  const double cosineR = RoundFixed(TaylorFixed(r, 0));
  return Turn({sineR, cosineR}, reduction.steps);
}

namespace {

// Every angle the quick stage leaves, or that is outside its range: the later stages in
// turn. `stage` (when not null) learns which one settled the angle.
[[gnu::noinline]] SineCosine SinCosBeyondQuick(double angle, SinCosStage* stage) {
  const auto settledBy = [stage](SinCosStage which) {
    if (stage != nullptr) *stage = which;
  };
  const double magnitude = angle < 0 ? -angle : angle;
  if (!(magnitude <= 0x1.fffffffffffffp+1023)) {  // NaN, infinity
    settledBy(SinCosStage::kShortcut);
    return {angle - angle, angle - angle};
  }
  // Below 2^-27 the next Taylor terms are under half an ulp: sin x rounds to x, cos x to 1.
  if (magnitude < 0x1p-27) {
    settledBy(SinCosStage::kShortcut);
    return {angle, 1.0};
  }
  SineCosine result{};
  if (magnitude <= kQuickLimit && CloseSinCos(magnitude, result)) {
    settledBy(SinCosStage::kClose);
  } else if (ReducedSinCos(magnitude, result)) {
    settledBy(SinCosStage::kReduced);
  } else {
    settledBy(SinCosStage::kFixedPoint);
    result = SinCosByFixedPoint(magnitude);
  }
  if (angle < 0) result.sine = -result.sine;
  return result;
}

inline bool InQuickRange(double angle) {
  const double magnitude = __builtin_fabs(angle);
  return magnitude >= 0x1p-27 && magnitude <= kQuickLimit;
}

// SinCos with one arithmetic: the quick stage inlined, the rest called.
template <typename Arithmetic>
[[gnu::always_inline]] inline SineCosine SinCosWith(double angle) {
  SineCosine result;
  if (InQuickRange(angle) && QuickSinCosWith<Arithmetic>(angle, result)) return result;
  return SinCosBeyondQuick(angle, nullptr);
}

SineCosine SinCosPortable(double angle) { return SinCosWith<PortableArithmetic>(angle); }

[[gnu::target("fma")]] SineCosine SinCosFused(double angle) {
  return SinCosWith<FusedArithmetic>(angle);
}

// The quick stage alone, for tracing.
bool QuickSinCosPortable(double angle, SineCosine& result) {
  return QuickSinCosWith<PortableArithmetic>(angle, result);
}

[[gnu::target("fma")]] bool QuickSinCosFused(double angle, SineCosine& result) {
  return QuickSinCosWith<FusedArithmetic>(angle, result);
}

}  // namespace

SineCosine SinCos(double angle) {
  return kFusedMultiplyAdd ? SinCosFused(angle) : SinCosPortable(angle);
}

bool FusedMultiplyAddAvailable() { return kFusedMultiplyAdd; }

SineCosine SinCosTraced(double angle, SinCosArithmetic arithmetic, SinCosStage& stage) {
  SineCosine result;
  const bool fused = arithmetic == SinCosArithmetic::kFused;
  if (InQuickRange(angle) &&
      (fused ? QuickSinCosFused(angle, result) : QuickSinCosPortable(angle, result))) {
    stage = SinCosStage::kQuick;
    return result;
  }
  return SinCosBeyondQuick(angle, &stage);
}

}  // namespace torvik
