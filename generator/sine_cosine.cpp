// The module's own sine and cosine, correctly rounded for every finite angle, from double
// and integer arithmetic only: no long double, no fused multiply-add, no C library. The
// same bits therefore come out of every compiler, platform and floating-point unit that
// rounds to nearest.
//
// Three paths of rising precision, each tried only when the one before cannot decide the
// rounding:
// - quick: angles up to 2^13 reduced modulo pi/256 with a four-part pi/256, sin and cos
//   of the nearest multiple of pi/256 from a table of double-doubles, corrected with
//   short polynomials of the remainder; about 2^-66 relative error. It settles all but
//   about one angle in a hundred.
// - double-double: the remainder from an exact integer reduction with the bits of 1/pi
//   (any finite angle), the same table, double-double polynomials; under 2^-103. It
//   settles all but a few angles in 2^40.
// - exact: the same reduction modulo pi/2 and Taylor series in 320-bit fixed point,
//   rounded from the exact bits.
// Each inexact path tests whether every value within its error bound rounds to the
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
// Shared by the quick and the double-double path

// pi / 256, the table's step (512 steps to a full turn).
constexpr int kTableStepsLog2 = 9;
constexpr DoubleDouble kTableStep = {0x1.921fb54442d18p-7, 0x1.1a62633145c07p-61};

// sin(j pi / 256) for j = 0 .. 128, each rounded to a double-double; cos(j pi / 256) is
// entry 128 - j.
constexpr DoubleDouble kSineOfStep[129] = {
    {0.0, 0.0},
    {0x1.921d1fcdec784p-7, 0x1.9878ebe836d9dp-61},
    {0x1.92155f7a3667ep-6, -0x1.b1d63091a0130p-64},
    {0x1.2d865759455cdp-5, 0x1.686f65ba93ac0p-61},
    {0x1.91f65f10dd814p-5, -0x1.912bd0d569a90p-61},
    {0x1.f656e79f820e0p-5, -0x1.2e1ebe392bffep-61},
    {0x1.2d52092ce19f6p-4, -0x1.9a088a8bf6b2cp-59},
    {0x1.5f6d00a9aa419p-4, -0x1.f4022d03f6c9ap-59},
    {0x1.917a6bc29b42cp-4, -0x1.e2718d26ed688p-60},
    {0x1.c3785c79ec2d5p-4, -0x1.4f39df133fb21p-61},
    {0x1.f564e56a9730ep-4, 0x1.a2704729ae56dp-59},
    {0x1.139f0cedaf577p-3, -0x1.523434d1b3cfap-57},
    {0x1.2c8106e8e613ap-3, 0x1.13000a89a11e0p-58},
    {0x1.45576b1293e5ap-3, -0x1.285a24119f7b1p-58},
    {0x1.5e214448b3fc6p-3, 0x1.531ff779ddac6p-57},
    {0x1.76dd9de50bf31p-3, 0x1.1d5eeec501b2fp-57},
    {0x1.8f8b83c69a60bp-3, -0x1.26d19b9ff8d82p-57},
    {0x1.a82a025b00451p-3, -0x1.87905ffd084adp-57},
    {0x1.c0b826a7e4f63p-3, -0x1.af1439e521935p-62},
    {0x1.d934fe5454311p-3, 0x1.75b92277107adp-57},
    {0x1.f19f97b215f1bp-3, -0x1.42deef11da2c4p-57},
    {0x1.04fb80e37fdaep-2, -0x1.412cdb72583ccp-63},
    {0x1.111d262b1f677p-2, 0x1.824c20ab7aa9ap-56},
    {0x1.1d3443f4cdb3ep-2, -0x1.720d41c13519ep-57},
    {0x1.294062ed59f06p-2, -0x1.5d28da2c4612dp-56},
    {0x1.35410c2e18152p-2, -0x1.3cb002f96e062p-56},
    {0x1.4135c94176601p-2, 0x1.0c97c4afa2518p-56},
    {0x1.4d1e24278e76ap-2, 0x1.2417218792858p-57},
    {0x1.58f9a75ab1fddp-2, -0x1.efdc0d58cf620p-62},
    {0x1.64c7ddd3f27c6p-2, 0x1.10d2b4a664121p-58},
    {0x1.7088530fa459fp-2, -0x1.44b19e0864c5dp-56},
    {0x1.7c3a9311dcce7p-2, 0x1.9a3f21ef3e8d9p-62},
    {0x1.87de2a6aea963p-2, -0x1.72cedd3d5a610p-57},
    {0x1.9372a63bc93d7p-2, 0x1.684319e5ad5b1p-57},
    {0x1.9ef7943a8ed8ap-2, 0x1.6da81290bdbabp-57},
    {0x1.aa6c82b6d3fcap-2, -0x1.d5f106ee5ccf7p-56},
    {0x1.b5d1009e15cc0p-2, 0x1.5b362cb974183p-57},
    {0x1.c1249d8011ee7p-2, -0x1.813aabb515206p-56},
    {0x1.cc66e9931c45ep-2, 0x1.6850e59c37f8fp-58},
    {0x1.d79775b86e389p-2, 0x1.550ec87bc0575p-56},
    {0x1.e2b5d3806f63bp-2, 0x1.e0d891d3c6841p-58},
    {0x1.edc1952ef78d6p-2, -0x1.dd0f7c33edee6p-56},
    {0x1.f8ba4dbf89abap-2, -0x1.2ec1fc1b776b8p-60},
    {0x1.01cfc874c3eb7p-1, -0x1.34a35e7c2368cp-56},
    {0x1.073879922ffeep-1, -0x1.a5a014347406cp-55},
    {0x1.0c9704d5d898fp-1, -0x1.8d3d7de6ee9b2p-55},
    {0x1.11eb3541b4b23p-1, -0x1.ef23b69abe4f1p-55},
    {0x1.1734d63dedb49p-1, -0x1.7eef2ccc50575p-55},
    {0x1.1c73b39ae68c8p-1, 0x1.b25dd267f6600p-55},
    {0x1.21a799933eb59p-1, -0x1.3a7b177c68fb2p-55},
    {0x1.26d054cdd12dfp-1, -0x1.5da743ef3770cp-55},
    {0x1.2bedb25faf3eap-1, -0x1.14981c796ee46p-58},
    {0x1.30ff7fce17035p-1, -0x1.efcc626f74a6fp-57},
    {0x1.36058b10659f3p-1, -0x1.1fcb3a35857e7p-55},
    {0x1.3affa292050b9p-1, 0x1.e3e25e3954964p-56},
    {0x1.3fed9534556d4p-1, 0x1.36916608c5061p-55},
    {0x1.44cf325091dd6p-1, 0x1.8076a2cfdc6b3p-57},
    {0x1.49a449b9b0939p-1, -0x1.27ee16d719b94p-55},
    {0x1.4e6cabbe3e5e9p-1, 0x1.3c293edceb327p-57},
    {0x1.5328292a35596p-1, -0x1.a12eb89da0257p-56},
    {0x1.57d69348ceca0p-1, -0x1.75720992bfbb2p-55},
    {0x1.5c77bbe65018cp-1, 0x1.069ea9c0bc32ap-55},
    {0x1.610b7551d2cdfp-1, -0x1.251b352ff2a37p-56},
    {0x1.6591925f0783dp-1, 0x1.c3d64fbf5de23p-55},
    {0x1.6a09e667f3bcdp-1, -0x1.bdd3413b26456p-55},
    {0x1.6e74454eaa8afp-1, -0x1.dbc03c84e226ep-55},
    {0x1.72d0837efff96p-1, 0x1.0d4ef0f1d915cp-55},
    {0x1.771e75f037261p-1, 0x1.5cfce8d84068fp-56},
    {0x1.7b5df226aafafp-1, -0x1.0f537acdf0ad7p-56},
    {0x1.7f8ece3571771p-1, -0x1.9c8d8ce93c917p-55},
    {0x1.83b0e0bff976ep-1, -0x1.6f420f8ea3475p-56},
    {0x1.87c400fba2ebfp-1, -0x1.2dabc0c3f64cdp-55},
    {0x1.8bc806b151741p-1, -0x1.2c5e12ed1336dp-55},
    {0x1.8fbcca3ef940dp-1, -0x1.6dfa99c86f2f1p-57},
    {0x1.93a22499263fbp-1, 0x1.3d419a920df0bp-55},
    {0x1.9777ef4c7d742p-1, -0x1.15479a240665ep-55},
    {0x1.9b3e047f38741p-1, -0x1.30ee286712474p-55},
    {0x1.9ef43ef29af94p-1, 0x1.b1dfcb60445c2p-56},
    {0x1.a29a7a0462782p-1, -0x1.128bb015df175p-56},
    {0x1.a63091b02fae2p-1, -0x1.e911152248d10p-56},
    {0x1.a9b66290ea1a3p-1, 0x1.9f630e8b6dac8p-60},
    {0x1.ad2bc9e21d511p-1, -0x1.47fbe07bea548p-55},
    {0x1.b090a58150200p-1, -0x1.926da300ffccep-55},
    {0x1.b3e4d3ef55712p-1, -0x1.eb6b8bf11a493p-55},
    {0x1.b728345196e3ep-1, -0x1.bc69f324e6d61p-55},
    {0x1.ba5aa673590d2p-1, 0x1.7ea4e370753b6p-55},
    {0x1.bd7c0ac6f952ap-1, -0x1.825a732ac700ap-55},
    {0x1.c08c426725549p-1, 0x1.b157fd80e2946p-58},
    {0x1.c38b2f180bdb1p-1, -0x1.6e0b1757c8d07p-56},
    {0x1.c678b3488739bp-1, 0x1.d86cac7c5ff5bp-57},
    {0x1.c954b213411f5p-1, -0x1.2fb761e946603p-58},
    {0x1.cc1f0f3fcfc5cp-1, 0x1.e57613b68f6abp-56},
    {0x1.ced7af43cc773p-1, -0x1.e7b6bb5ab58aep-58},
    {0x1.d17e7743e35dcp-1, -0x1.101da3540130ap-58},
    {0x1.d4134d14dc93ap-1, -0x1.4ef5295d25af2p-55},
    {0x1.d696173c9e68bp-1, -0x1.e8c61c6393d55p-56},
    {0x1.d906bcf328d46p-1, 0x1.457e610231ac2p-56},
    {0x1.db6526238a09bp-1, -0x1.adee7eae69460p-56},
    {0x1.ddb13b6ccc23cp-1, 0x1.83c37c6107db3p-55},
    {0x1.dfeae622dbe2bp-1, -0x1.514ea88425567p-55},
    {0x1.e212104f686e5p-1, -0x1.014c76c126527p-55},
    {0x1.e426a4b2bc17ep-1, 0x1.a873889744882p-55},
    {0x1.e6288ec48e112p-1, -0x1.16b56f2847754p-57},
    {0x1.e817bab4cd10dp-1, -0x1.d0afe686b5e0ap-56},
    {0x1.e9f4156c62ddap-1, 0x1.760b1e2e3f81ep-55},
    {0x1.ebbd8c8df0b74p-1, 0x1.c6c8c615e7277p-56},
    {0x1.ed740e7684963p-1, 0x1.e82c791f59cc2p-56},
    {0x1.ef178a3e473c2p-1, 0x1.6310a67fe774fp-55},
    {0x1.f0a7efb9230d7p-1, 0x1.52c7adc6b4989p-56},
    {0x1.f2252f7763adap-1, -0x1.20cb81c8d94abp-55},
    {0x1.f38f3ac64e589p-1, -0x1.d7bafb51f72e6p-56},
    {0x1.f4e603b0b2f2dp-1, -0x1.8ee01e695ac05p-56},
    {0x1.f6297cff75cb0p-1, 0x1.562172a361fd3p-56},
    {0x1.f7599a3a12077p-1, 0x1.84f31d743195cp-55},
    {0x1.f8764fa714ba9p-1, 0x1.ab256778ffcb6p-56},
    {0x1.f97f924c9099bp-1, -0x1.e2ae0eea5963bp-55},
    {0x1.fa7557f08a517p-1, -0x1.7a0a8ca13571fp-55},
    {0x1.fb5797195d741p-1, 0x1.1bfac7397cc08p-56},
    {0x1.fc26470e19fd3p-1, 0x1.1ec8668ecaceep-55},
    {0x1.fce15fd6da67bp-1, -0x1.5dd6f830d4c09p-56},
    {0x1.fd88da3d12526p-1, -0x1.87df6378811c7p-55},
    {0x1.fe1cafcbd5b09p-1, 0x1.a23e3202a884ep-57},
    {0x1.fe9cdad01883ap-1, 0x1.521ecd0c67e35p-57},
    {0x1.ff095658e71adp-1, 0x1.01a8ce18a4b9ep-55},
    {0x1.ff621e3796d7ep-1, -0x1.c57bc2e24aa15p-57},
    {0x1.ffa72effef75dp-1, -0x1.8b4cdcdb25956p-55},
    {0x1.ffd886084cd0dp-1, -0x1.1354d4556e4cbp-55},
    {0x1.fff62169b92dbp-1, 0x1.5dda3c81fbd0dp-55},
    {0x1.0000000000000p+0, 0.0},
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

// Rounds hi + lo to a double when every value within `relativeError` of it rounds the
// same way; false otherwise.
bool RoundSurely(DoubleDouble value, double relativeError, double& rounded) {
  const DoubleDouble v = FastTwoSum(value.hi, value.lo);
  const double error = (v.hi < 0 ? -v.hi : v.hi) * relativeError;
  // Rounding is monotonic, so the two ends of the interval decide for all of it.
  if (v.hi + (v.lo + error) != v.hi || v.hi + (v.lo - error) != v.hi) return false;
  rounded = v.hi;
  return true;
}

// Sine and cosine of a + q pi/2 from those of a. Selected through tables rather than
// branches, since the quarter turn is as good as random from one call to the next.
inline SineCosine Turn(SineCosine a, std::uint32_t quarterTurns) {
  const double pair[2] = {a.sine, a.cosine};
  constexpr double kSign[4] = {1.0, 1.0, -1.0, -1.0};
  const std::uint32_t q = quarterTurns & 3;
  return {pair[q & 1] * kSign[q], pair[(q + 1) & 1] * kSign[(q + 1) & 3]};
}

// ---------------------------------------------------------------------------------------
// Quick path

// Angles up to this bound take the quick path; the reduction's products stay exact.
constexpr double kQuickLimit = 0x1p13;
constexpr double kInverseStep = 0x1.45f306dc9c883p+6;  // 256 / pi
// pi / 256 in four parts, the first three of 32 bits each, so that k times any of them is
// exact for k < 2^21.
constexpr double kStepPart1 = 0x1.921fb544p-7;
constexpr double kStepPart2 = 0x1.0b4611a6p-41;
constexpr double kStepPart3 = 0x1.3198a2ep-76;
constexpr double kStepPart4 = 0x1.b839a252049c1p-111;
// Rounds a nonnegative double below 2^51 to a whole number, kept in the low bits.
constexpr double kRoundingShift = 0x1.8p52;
// Below this remainder the reduction's absolute error is no longer small against it.
constexpr double kQuickSmallestRemainder = 0x1p-60;
// Its result may be off by this fraction of itself: measured below 2^-65.6, the bound
// leaves a factor of 25.
constexpr double kQuickRelativeError = 0x1p-61;

// Sine and cosine of an angle in [2^-27, kQuickLimit] to about 2^-66 relative error, or
// false when either cannot be rounded with certainty from that.
bool QuickSinCos(double angle, SineCosine& result) {
  // x - k pi/256 with the remainder as a double-double. The first difference is exact
  // (both terms are multiples of ulp(angle) or 2^-38, and the difference is below 2^-7),
  // the next two are kept exactly, and only k times the last part is rounded. The
  // remainder is left unnormalised: its high part is ready three additions earlier.
  const double shifted = angle * kInverseStep + kRoundingShift;
  const auto steps = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(shifted)) & 511u;
  const double k = shifted - kRoundingShift;
  const DoubleDouble first = TwoSum(angle - k * kStepPart1, -(k * kStepPart2));
  const DoubleDouble second = TwoSum(first.hi, -(k * kStepPart3));
  const DoubleDouble r = {second.hi, (first.lo + second.lo) - k * kStepPart4};
  if ((r.hi < 0 ? -r.hi : r.hi) < kQuickSmallestRemainder) return false;

  // sin r = r + r z and cos r = 1 + w; both corrections are small enough for doubles.
  const double r2 = r.hi * r.hi;
  const double z =
      r2 * (kMinusInverse3.hi + r2 * (kInverse5.hi + r2 * (kMinusInverse7 + r2 * kInverse9)));
  const double w =
      r2 * (kMinusInverse2.hi + r2 * (kInverse4.hi + r2 * (kMinusInverse6 + r2 * kInverse8)));
  const double rz = r.hi * z;

  // sin(a + r) = sin a + cos a r + (sin a w + cos a r z), and alike for the cosine, with
  // the products by r kept exact.
  const std::uint32_t withinQuarter = steps & 127;
  const DoubleDouble sineA = kSineOfStep[withinQuarter];
  const DoubleDouble cosineA = kSineOfStep[128 - withinQuarter];
  const DoubleDouble cosineAR = TwoProduct(cosineA.hi, r.hi);
  const DoubleDouble sineAR = TwoProduct(sineA.hi, r.hi);
  const DoubleDouble sineHead = TwoSum(sineA.hi, cosineAR.hi);
  const double sineTail =
      sineHead.lo + (sineA.lo + (cosineAR.lo + cosineA.hi * r.lo + cosineA.lo * r.hi) +
                     (sineA.hi * w + cosineA.hi * rz));
  const DoubleDouble cosineHead = TwoSum(cosineA.hi, -sineAR.hi);
  const double cosineTail =
      cosineHead.lo + (cosineA.lo - (sineAR.lo + sineA.hi * r.lo + sineA.lo * r.hi) +
                       (cosineA.hi * w - sineA.hi * rz));

  double roundedSine = 0.0;
  double roundedCosine = 0.0;
  if (!RoundSurely({sineHead.hi, sineTail}, kQuickRelativeError, roundedSine) ||
      !RoundSurely({cosineHead.hi, cosineTail}, kQuickRelativeError, roundedCosine)) {
    return false;
  }
  result = Turn({roundedSine, roundedCosine}, steps >> 7);
  return true;
}

// ---------------------------------------------------------------------------------------
// Double-double path

// Its result may be off by this fraction of itself: measured below 2^-103, the bound
// leaves a factor of 250.
constexpr double kDoubleDoubleRelativeError = 0x1p-95;

// Sine and cosine of a positive finite angle of at least 2^-27, or false when either
// cannot be rounded with certainty from double-double precision.
bool DoubleDoubleSinCos(double angle, SineCosine& result) {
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

  // |r| <= pi/512: sin r = r (1 + z) and cos r = 1 + w with small z and w. The highest
  // terms only need double precision.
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
  const std::uint32_t withinQuarter = reduction.steps & 127;
  const DoubleDouble sineA = kSineOfStep[withinQuarter];
  const DoubleDouble cosineA = kSineOfStep[128 - withinQuarter];
  const DoubleDouble sine = Add(sineA, Add(Multiply(cosineA, sineR), Multiply(sineA, w)));
  const DoubleDouble cosine =
      Add(cosineA, Add(Multiply(cosineA, w), Negate(Multiply(sineA, sineR))));

  double roundedSine = 0.0;
  double roundedCosine = 0.0;
  if (!RoundSurely(sine, kDoubleDoubleRelativeError, roundedSine) ||
      !RoundSurely(cosine, kDoubleDoubleRelativeError, roundedCosine)) {
    return false;
  }
  result = Turn({roundedSine, roundedCosine}, reduction.steps >> 7);
  return true;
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

SineCosine SinCos(double angle) {
  const double magnitude = angle < 0 ? -angle : angle;
  if (!(magnitude <= 0x1.fffffffffffffp+1023)) return {angle - angle, angle - angle};  // NaN, inf
  // Below 2^-27 the next Taylor terms are under half an ulp: sin x rounds to x, cos x to 1.
  if (magnitude < 0x1p-27) return {angle, 1.0};
  SineCosine result{};
  if (!(magnitude <= kQuickLimit && QuickSinCos(magnitude, result)) &&
      !DoubleDoubleSinCos(magnitude, result)) {
    result = SinCosByFixedPoint(magnitude);
  }
  if (angle < 0) result.sine = -result.sine;
  return result;
}

}  // namespace torvik
