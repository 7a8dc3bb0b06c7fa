// SPDX-License-Identifier: MIT
#include "mesh/file_floats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "mesh/vector_math.h"

namespace torvik::mesh {
namespace {

// Beyond this a double rounds to an infinite float: the largest float plus half of
// its last step.
const double kFloatOverflow = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);

using Rounded = std::array<float, 3>;

Vertex Widened(const Rounded& p) { return {p[0], p[1], p[2]}; }

}  // namespace

FileFloats CheckFileFloats(const Mesh& mesh, double radialFactor, double axialFactor) {
  std::vector<Vertex> exact;
  std::vector<Rounded> rounded;
  bool subnormal = false;
  exact.reserve(mesh.vertices.size());
  rounded.reserve(mesh.vertices.size());
  for (const Vertex& v : mesh.vertices) {
    const Vertex scaled{v.x * radialFactor, v.y * radialFactor, v.z * axialFactor};
    for (const double c : {scaled.x, scaled.y, scaled.z}) {
      if (!(std::fabs(c) < kFloatOverflow)) return FileFloats::kBeyondRange;
    }
    exact.push_back(scaled);
    const Rounded r{static_cast<float>(scaled.x), static_cast<float>(scaled.y),
                    static_cast<float>(scaled.z)};
    for (const float c : r) subnormal = subnormal || std::fpclassify(c) == FP_SUBNORMAL;
    // A double below half the smallest subnormal rounds to zero, its size lost.
    for (int k = 0; k < 3; ++k) {
      const double c = k == 0 ? scaled.x : k == 1 ? scaled.y : scaled.z;
      subnormal = subnormal || (c != 0 && r[static_cast<std::size_t>(k)] == 0);
    }
    rounded.push_back(r);
  }
  // Equal floats compare equal whatever their sign of zero, as readers compare them.
  std::vector<uint32_t> order(rounded.size());
  std::iota(order.begin(), order.end(), 0U);
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return rounded[a] < rounded[b]; });
  for (std::size_t k = 1; k < order.size(); ++k) {
    if (rounded[order[k - 1]] == rounded[order[k]]) return FileFloats::kMerged;
  }
  for (const Triangle& t : mesh.triangles) {
    const Vertex exactNormal =
        Cross(Minus(exact[t[1]], exact[t[0]]), Minus(exact[t[2]], exact[t[0]]));
    const Vertex a = Widened(rounded[t[0]]);
    const Vertex roundedNormal =
        Cross(Minus(Widened(rounded[t[1]]), a), Minus(Widened(rounded[t[2]]), a));
    if (!(Dot(exactNormal, roundedNormal) > 0)) return FileFloats::kTurned;
  }
  return subnormal ? FileFloats::kSubnormal : FileFloats::kKept;
}

}  // namespace torvik::mesh
