// SPDX-License-Identifier: MIT
#include "generator/sine_cosine.h"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace torvik {

namespace {

constexpr double kFullTurn = 6.283185307179586;

// The reference: sine and cosine in 113-bit precision, rounded once to double.
SineCosine Reference(double angle) {
  const auto wide = static_cast<__float128>(angle);
  return {static_cast<double>(sinq(wide)), static_cast<double>(cosq(wide))};
}

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

std::string Describe(double angle, double got, double want, const char* what) {
  char text[160];
  std::snprintf(text, sizeof text, "%s(%a) = %a, correctly rounded %a", what, angle, got, want);
  return text;
}

// Compares a routine with the reference over `angles`, bit for bit; names the first
// few mismatches and returns how many angles disagreed.
template <typename Routine>
int CountMismatchesOf(const std::vector<double>& angles, Routine routine) {
  int mismatches = 0;
  for (const double angle : angles) {
    const SineCosine got = routine(angle);
    const SineCosine want = Reference(angle);
    const bool sineOk = SameBits(got.sine, want.sine);
    const bool cosineOk = SameBits(got.cosine, want.cosine);
    if (sineOk && cosineOk) continue;
    if (++mismatches <= 10) {
      ADD_FAILURE() << (sineOk ? "" : Describe(angle, got.sine, want.sine, "sin") + " ")
                    << (cosineOk ? "" : Describe(angle, got.cosine, want.cosine, "cos"));
    }
  }
  return mismatches;
}

// The correctness tests run once with each arithmetic of the quick stage (SinCos itself
// uses the fused one where the processor has it), and SinCos is checked to give the
// same bits as the arithmetic it chose.
class SinCosWith : public testing::TestWithParam<SinCosArithmetic> {
 protected:
  void SetUp() override {
    if (GetParam() == SinCosArithmetic::kFused && !FusedMultiplyAddAvailable()) {
      GTEST_SKIP() << "this processor has no fused multiply-add";
    }
  }

  // Mismatches with the reference over `angles`; counts the stages that settled them.
  int CountMismatches(const std::vector<double>& angles) {
    const SinCosArithmetic arithmetic = GetParam();
    const bool chosen = (arithmetic == SinCosArithmetic::kFused) == FusedMultiplyAddAvailable();
    int differences = 0;
    const int mismatches = CountMismatchesOf(angles, [&](double angle) {
      SinCosStage stage{};
      const SineCosine traced = SinCosTraced(angle, arithmetic, stage);
      ++stages_[static_cast<std::size_t>(stage)];
      if (chosen) {
        const SineCosine plain = SinCos(angle);
        if (!SameBits(plain.sine, traced.sine) || !SameBits(plain.cosine, traced.cosine)) {
          ++differences;
        }
      }
      return traced;
    });
    EXPECT_EQ(differences, 0) << "SinCos and SinCosTraced disagree";
    return mismatches;
  }

  int Settled(SinCosStage stage) const { return stages_[static_cast<std::size_t>(stage)]; }

 private:
  std::array<int, 5> stages_{};
};

std::string ArithmeticName(const testing::TestParamInfo<SinCosArithmetic>& param) {
  return param.param == SinCosArithmetic::kFused ? "Fused" : "Portable";
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, SinCosWith,
                         testing::Values(SinCosArithmetic::kPortable, SinCosArithmetic::kFused),
                         ArithmeticName);

// Uniform doubles in [low, high) from a fixed seed; mt19937_64 is the same engine on
// every standard library, and the mapping to doubles is spelled out here.
std::vector<double> UniformAngles(std::uint64_t seed, int count, double low, double high) {
  std::mt19937_64 engine(seed);
  std::vector<double> angles;
  for (int i = 0; i < count; ++i) {
    const double unit = static_cast<double>(engine() >> 11) * 0x1p-53;
    angles.push_back(low + unit * (high - low));
  }
  return angles;
}

// Angles of random sign with random exponents in [lowExponent, highExponent) and random
// mantissas: every binade in the range is covered as densely as every other.
std::vector<double> AnglesOverBinades(std::uint64_t seed, int count, int lowExponent,
                                      int highExponent) {
  std::mt19937_64 engine(seed);
  const auto span = static_cast<std::uint64_t>(highExponent - lowExponent);
  std::vector<double> angles;
  for (int i = 0; i < count; ++i) {
    const std::uint64_t bits = engine();
    const std::uint64_t biased =
        static_cast<std::uint64_t>(1023 + lowExponent) + (bits >> 12) % span;
    const std::uint64_t sign = (bits & 1) << 63;
    angles.push_back(std::bit_cast<double>(sign | (biased << 52) | (engine() >> 12)));
  }
  return angles;
}

// Every angle the generator forms for tooth count `count`: the row angle (i / T) 2pi of
// each computed row and those one half and one tooth further on, the bore facet angles
// ((i div 4) + 0.375) / count 2pi and the turned ones one tooth further on.
void AddGeneratorAngles(std::int32_t count, std::vector<double>& angles) {
  constexpr std::int32_t kMostRows = 129;
  const auto toothCycle = static_cast<std::int32_t>(4u * static_cast<std::uint32_t>(count));
  if (toothCycle <= 0) return;  // every row is then a copy of row 0: no angle is formed
  const std::int32_t rows = toothCycle < kMostRows ? toothCycle : kMostRows;
  for (std::int32_t i = 0; i < rows + 4; ++i) {  // i + 2 and i + 4 included
    angles.push_back(static_cast<double>(i) / static_cast<double>(toothCycle) * kFullTurn);
  }
  for (std::int32_t tooth = 0; tooth <= (rows - 1) / 4 + 1; ++tooth) {  // + 1.375 included
    angles.push_back((static_cast<double>(tooth) + 0.375) / static_cast<double>(count) * kFullTurn);
  }
}

TEST_P(SinCosWith, EveryGeneratorAngleIsCorrectlyRounded) {
  std::vector<double> angles;
  for (std::int32_t count = 1; count <= 4096; ++count) AddGeneratorAngles(count, angles);
  // Tooth counts whose 4 x count wraps in 32 bits to a small positive cycle.
  for (const std::int32_t count : {1073741825, 1073741826, 1073741856, 1073741857}) {
    AddGeneratorAngles(count, angles);
  }
  // The wire's section angles (j 2pi) / (columns - 1).
  for (const int columns : {9, 17}) {
    for (int j = 0; j < columns; ++j) {
      angles.push_back(static_cast<double>(j) * kFullTurn / static_cast<double>(columns - 1));
    }
  }
  ASSERT_GT(angles.size(), 600000u);
  EXPECT_EQ(CountMismatches(angles), 0) << "of " << angles.size() << " angles";
}

// One call's worth of angles, named for the failure messages.
struct AngleGroup {
  std::string name;
  std::vector<double> angles;
};

// The angles of every tooth cycle T up to 2048: (k / T) 2pi for k up to T + 4 (the
// turned angle of a last row), the bore corners (t + 0.375) / Count 2pi of every tooth
// for each Count up to 512, and the doubles within 3 ulps of each table point
// j pi/1024 and of each multiple of pi/256 of a turn. Every angle a power-of-two Count
// up to 128 forms lies within rounding error of such a point.
const std::vector<AngleGroup>& SweepGroups() {
  static const std::vector<AngleGroup> groups = [] {
    std::vector<AngleGroup> made;
    constexpr int kLargestCycle = 2048;
    for (int cycle = 1; cycle <= kLargestCycle; ++cycle) {
      AngleGroup group{"rows of T = " + std::to_string(cycle), {}};
      for (int k = 0; k <= cycle + 4; ++k) {
        group.angles.push_back(static_cast<double>(k) / static_cast<double>(cycle) * kFullTurn);
      }
      made.push_back(std::move(group));
    }
    for (int count = 1; 4 * count <= kLargestCycle; ++count) {
      AngleGroup group{"bore corners of Count = " + std::to_string(count), {}};
      for (int tooth = 0; tooth <= count + 1; ++tooth) {
        group.angles.push_back((static_cast<double>(tooth) + 0.375) / static_cast<double>(count) *
                               kFullTurn);
      }
      made.push_back(std::move(group));
    }
    for (const int steps : {2048, 512}) {
      AngleGroup group{"around " + std::to_string(steps) + " points of a turn", {}};
      for (int j = 1; j <= steps; ++j) {
        double below = static_cast<double>(j) / static_cast<double>(steps) * kFullTurn;
        double above = below;
        group.angles.push_back(below);
        for (int ulps = 0; ulps < 3; ++ulps) {
          below = std::nextafter(below, 0.0);
          above = std::nextafter(above, 100.0);
          group.angles.push_back(below);
          group.angles.push_back(above);
        }
      }
      made.push_back(std::move(group));
    }
    return made;
  }();
  return groups;
}

TEST_P(SinCosWith, SweepOfGeneratorAnglesIsCorrectlyRoundedAndQuick) {
  std::size_t total = 0;
  int exactReductions = 0;
  for (const AngleGroup& group : SweepGroups()) {
    SCOPED_TRACE(group.name);
    const int before = Settled(SinCosStage::kReduced) + Settled(SinCosStage::kFixedPoint);
    EXPECT_EQ(CountMismatches(group.angles), 0) << "of " << group.angles.size() << " angles";
    const int reduced = Settled(SinCosStage::kReduced) + Settled(SinCosStage::kFixedPoint) - before;
    // The exact reduction costs more than ten quick pairs: once a call at most.
    EXPECT_LE(reduced, 1);
    exactReductions += reduced;
    total += group.angles.size();
  }
  EXPECT_GT(total, 2250000u);
  RecordProperty("settled_by_close_stage", Settled(SinCosStage::kClose));
  RecordProperty("settled_by_exact_reduction", exactReductions);
}

TEST_P(SinCosWith, RandomAnglesAreCorrectlyRounded) {
  std::vector<double> angles = UniformAngles(20240601, 300000, -16.0, 16.0);
  const std::vector<double> small = AnglesOverBinades(7, 100000, -30, 4);
  angles.insert(angles.end(), small.begin(), small.end());
  EXPECT_EQ(CountMismatches(angles), 0) << "of " << angles.size() << " angles";
  // A few in a thousand are left to the double-double stage: it is checked here too.
  EXPECT_GT(Settled(SinCosStage::kClose), 0);
  EXPECT_GT(Settled(SinCosStage::kQuick), 290000);
}

TEST_P(SinCosWith, AnglesOfAnyMagnitudeAreCorrectlyRounded) {
  std::vector<double> angles = AnglesOverBinades(11, 50000, 4, 1024);
  // Close to multiples of pi/2, where most of the angle cancels in the reduction.
  for (const double close : {6381956970095103.0 * 0x1p797, 0x1.921fb54442d18p+0 * 0x1p1000,
                             0x1.921fb54442d18p+10, 355.0, 103993.0, 0x1.fffffffffffffp+1023}) {
    angles.push_back(close);
    angles.push_back(-close);
  }
  // The largest angles of the short reductions, whose products must stay exact, and
  // either side of where they end.
  const std::vector<double> largestQuick = UniformAngles(13, 100000, 4096.0, 8192.0);
  angles.insert(angles.end(), largestQuick.begin(), largestQuick.end());
  for (const double edge : {std::nextafter(8192.0, 0.0), 8192.0, std::nextafter(8192.0, 1e4)}) {
    angles.push_back(edge);
  }
  EXPECT_EQ(CountMismatches(angles), 0) << "of " << angles.size() << " angles";
  EXPECT_GT(Settled(SinCosStage::kReduced), 45000);
}

TEST_P(SinCosWith, AnglesNearMultiplesOfAQuarterTurnAreCorrectlyRounded) {
  // The doubles around k pi/2 and k pi/256, a few ulps either way: the remainder of the
  // reduction there is all the result has.
  std::vector<double> angles;
  for (int k = 1; k <= 1400; ++k) {
    for (const double step : {0x1.921fb54442d18p+0, 0x1.921fb54442d18p-7}) {
      if (step > 1.0 && k > 16) continue;
      double below = static_cast<double>(k) * step;
      double above = below;
      angles.push_back(below);
      for (int ulps = 0; ulps < 3; ++ulps) {
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, 100000.0);
        angles.push_back(below);
        angles.push_back(above);
      }
    }
  }
  EXPECT_EQ(CountMismatches(angles), 0) << "of " << angles.size() << " angles";
}

TEST_P(SinCosWith, AnglesJustOffTablePointsAreCorrectlyRounded) {
  // Within 2^-40 of a table point k pi/1024 the quick stage leaves out the polynomial
  // terms of the remainder, there below 2^-80 of the result; further out it needs them.
  // Angles 1.37 x 2^-e either side of every table point of a turn, from e = 31, where
  // the terms reach about 2^-62 of the result (far beyond the stage's error bound), to
  // e = 41, inside the cut-off: a cut-off moved outwards misrounds some of them.
  constexpr double kTableStep = kFullTurn / 2048.0;
  constexpr double kOffset = 1.37;
  for (int exponent = 31; exponent <= 41; ++exponent) {
    SCOPED_TRACE("k pi/1024 +- 1.37 x 2^-" + std::to_string(exponent));
    const double offset = std::ldexp(kOffset, -exponent);
    std::vector<double> angles;
    for (int k = 1; k <= 2048; ++k) {
      const double point = static_cast<double>(k) * kTableStep;
      angles.push_back(point - offset);
      angles.push_back(point + offset);
    }
    EXPECT_EQ(CountMismatches(angles), 0) << "of " << angles.size() << " angles";
  }
}

TEST(SinCos, ExactPathIsCorrectlyRounded) {
  std::vector<double> angles = UniformAngles(3, 4000, 0x1p-27, 16.0);
  const std::vector<double> wide = AnglesOverBinades(5, 2000, -27, 1024);
  for (const double angle : wide) angles.push_back(angle < 0 ? -angle : angle);
  EXPECT_EQ(CountMismatchesOf(angles, SinCosByFixedPoint), 0)
      << "of " << angles.size() << " angles";
}

TEST(SinCos, SpecialValues) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double angle;
    double sine;
    double cosine;
  };
  const Case cases[] = {
      // Zero keeps its sign in the sine.
      {"zero", 0.0, 0.0, 1.0},
      {"negative zero", -0.0, -0.0, 1.0},
      // Below 2^-27, sin x rounds to x and cos x to 1.
      {"tiny", 1e-300, 1e-300, 1.0},
      {"negative tiny", -1e-300, -1e-300, 1.0},
      {"smallest subnormal", 0x1p-1074, 0x1p-1074, 1.0},
      {"negative subnormal", -0x1.8p-1060, -0x1.8p-1060, 1.0},
      {"largest shortcut angle", 0x1.fffffffffffffp-28, 0x1.fffffffffffffp-28, 1.0},
      // sin(double(pi)) is pi - double(pi) to first order.
      {"pi", 3.141592653589793, 1.2246467991473532e-16, -1.0},
      {"minus pi", -3.141592653589793, -1.2246467991473532e-16, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SineCosine result = SinCos(c.angle);
    EXPECT_TRUE(SameBits(result.sine, c.sine)) << result.sine;
    EXPECT_TRUE(SameBits(result.cosine, c.cosine)) << result.cosine;
  }
  for (const double angle : {std::numeric_limits<double>::quiet_NaN(), kInfinity, -kInfinity}) {
    SCOPED_TRACE(angle);
    const SineCosine result = SinCos(angle);
    EXPECT_TRUE(std::isnan(result.sine));
    EXPECT_TRUE(std::isnan(result.cosine));
  }
}

TEST(SinCos, TurnedAngleOfTheHelicalDisc) {
  // One tooth of 32 on, the angle 4 / 128 of a turn: the tip points at radius
  // 0.9921875 lie at about (0.973122895400080, 0.193566178875377).
  const SineCosine result = SinCos(4.0 / 128.0 * kFullTurn);
  EXPECT_NEAR(0.9921875 * result.cosine, 0.973122895400080, 1e-15);
  EXPECT_NEAR(0.9921875 * result.sine, 0.193566178875377, 1e-15);
  const SineCosine half = SinCos(2.0 / 128.0 * kFullTurn);  // its half angle
  EXPECT_NEAR(2.0 * half.sine * half.cosine, result.sine, 2e-16);
}

}  // namespace
}  // namespace torvik
