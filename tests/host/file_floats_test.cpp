// SPDX-License-Identifier: MIT
// Whether a file's floats keep a solid, and the sizes a host is told to use instead.
#include "mesh/file_floats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pair/file_sizes.h"

namespace torvik::mesh {
namespace {

// A tetrahedron with its corner at the origin, its faces turned outwards.
Mesh Tetrahedron() {
  return {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
          {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}}};
}

TEST(FileFloats, EachFaultOfTheRoundedSolidIsFound) {
  Mesh nearTwins = Tetrahedron();
  nearTwins.vertices[3] = {1 + 1e-9, 0, 0};  // a float apart from corner 1 by nothing
  // Three corners on a line but for a step no float of their size holds.
  const Mesh sliver{{{1, 1, 0}, {2, 2 + 1e-8, 0}, {3, 3, 0}}, {{0, 1, 2}}};
  struct FloatsCase {
    const char* what;
    Mesh mesh;
    double radial;
    double axial;
    FileFloats kept;
  };
  const FloatsCase cases[] = {
      {"a solid at its size", Tetrahedron(), 1, 1, FileFloats::kKept},
      {"a solid scaled on its axis alone", Tetrahedron(), 50, 0.25, FileFloats::kKept},
      {"the smallest normal floats", Tetrahedron(), 0x1p-126, 0x1p-126, FileFloats::kKept},
      {"the largest floats", Tetrahedron(), 3.4e38, 3.4e38, FileFloats::kKept},
      {"a corner beyond the floats", Tetrahedron(), 1, 3.5e38, FileFloats::kBeyondRange},
      {"a size beyond the doubles", Tetrahedron(), 1e300, 1e300, FileFloats::kBeyondRange},
      {"two vertices a float apart by nothing", nearTwins, 1, 1, FileFloats::kMerged},
      {"an axis flattened to zero", Tetrahedron(), 50, 1e-308, FileFloats::kMerged},
      {"a size below every float", Tetrahedron(), 1e-46, 1e-46, FileFloats::kMerged},
      // Rounded onto a line at every size: the shape's own sliver, no size's fault.
      {"a sliver thinner than its rounding", sliver, 1, 1, FileFloats::kKept},
      {"a sliver at another size", sliver, 3e-7, 3e-7, FileFloats::kKept},
      {"subnormal corners still apart", Tetrahedron(), 1e-39, 1e-39, FileFloats::kSubnormal},
      {"a size just below the normal floats", Tetrahedron(), 0x1p-127, 0x1p-127,
       FileFloats::kSubnormal},
  };
  for (const FloatsCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckFileFloats(c.mesh, c.radial, c.axial), c.kept);
  }
}

// The two ends of "use a NAME from LOW to HIGH mm" in `message`.
bool RangeOf(const std::string& message, const std::string& name, double& low, double& high) {
  const std::size_t at = message.find("use a " + name + " from ");
  if (at == std::string::npos) return false;
  const std::string tail = message.substr(at + name.size() + 12);
  return std::sscanf(tail.c_str(), "%lf to %lf mm", &low, &high) == 2;
}

TEST(FileFloats, ASizeThatLosesTheSolidIsNamedWithTheRangeThatKeepsIt) {
  const Mesh solid = Tetrahedron();
  const pair::SizeNames names{"--scale", "--width"};
  // The tetrahedron's own unit is a millimetre: its factors are its sizes.
  EXPECT_EQ(pair::FileSizeProblem({{&solid}, 50, 50, 50, 50, 0}, names), std::nullopt);

  const auto small = pair::FileSizeProblem({{&solid}, 1e-46, 1e-46, 1e-46, 1e-46, 0}, names);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->rfind("the tip radius of 1e-46 mm is too small for a file's floats to keep "
                         "the solid: two of its vertices would fall on one point; use a --scale",
                         0),
            0u)
      << *small;
  double low = 0;
  double high = 0;
  ASSERT_TRUE(RangeOf(*small, "--scale", low, high)) << *small;
  // From the smallest normal float to the largest float, each end inside the range.
  EXPECT_EQ(CheckFileFloats(solid, low, low), FileFloats::kKept) << low;
  EXPECT_NE(CheckFileFloats(solid, low / 2, low / 2), FileFloats::kKept) << low;
  EXPECT_EQ(CheckFileFloats(solid, high, high), FileFloats::kKept) << high;
  EXPECT_NE(CheckFileFloats(solid, high * 2, high * 2), FileFloats::kKept) << high;

  // A width that flattens the axis alone is the width's fault, and its range is the axis's.
  const auto flat = pair::FileSizeProblem({{&solid}, 50, 1e-308, 50, 50, 1e-308}, names);
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->rfind("the width of 1e-308 mm is too small", 0), 0u) << *flat;
  ASSERT_TRUE(RangeOf(*flat, "--width", low, high)) << *flat;
  EXPECT_EQ(CheckFileFloats(solid, 50, low), FileFloats::kKept) << low;
  EXPECT_NE(CheckFileFloats(solid, 50, low / 2), FileFloats::kKept) << low;

  const auto large = pair::FileSizeProblem({{&solid}, 1e39, 1e39, 1e39, 1e39, 0}, names);
  ASSERT_TRUE(large);
  EXPECT_EQ(large->rfind("the tip radius of 1e+39 mm is too large", 0), 0u) << *large;

  // A solid that no size keeps says so, and offers no range.
  Mesh twins = Tetrahedron();
  twins.vertices[3] = {1 + 1e-9, 0, 0};
  const auto never = pair::FileSizeProblem({{&twins}, 1, 1, 1, 1, 0}, names);
  ASSERT_TRUE(never);
  EXPECT_NE(never->find("two of its vertices would fall on one point, at any size"),
            std::string::npos)
      << *never;
  EXPECT_EQ(never->find("use a"), std::string::npos) << *never;
}

}  // namespace
}  // namespace torvik::mesh
