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

using Rounded = std::array<float, 3>;

// Room for the rounding of the arithmetic that bounds the rounding.
constexpr double kSafety = 2;

Vertex Widened(const Rounded& p) { return {p[0], p[1], p[2]}; }

Vertex Plus(const Vertex& a, const Vertex& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// How far each coordinate of a corner moved when it was rounded.
Vertex RoundingOf(const Vertex& exact, const Rounded& rounded) {
  return {std::fabs(rounded[0] - exact.x), std::fabs(rounded[1] - exact.y),
          std::fabs(rounded[2] - exact.z)};
}

// The most the rounding of the corners can move `normal` = u x v along itself: the sum
// over its components of |n_i| times the most that component can change when each
// coordinate of u and v moves by at most du and dv.
double NormalMoves(const Vertex& normal, const Vertex& u, const Vertex& v, const Vertex& du,
                   const Vertex& dv) {
  const auto change = [](double uj, double uk, double vj, double vk, double duj, double duk,
                         double dvj, double dvk) {
    return duj * std::fabs(vk) + std::fabs(uj) * dvk + duj * dvk + duk * std::fabs(vj) +
           std::fabs(uk) * dvj + duk * dvj;
  };
  return std::fabs(normal.x) * change(u.y, u.z, v.y, v.z, du.y, du.z, dv.y, dv.z) +
         std::fabs(normal.y) * change(u.z, u.x, v.z, v.x, du.z, du.x, dv.z, dv.x) +
         std::fabs(normal.z) * change(u.x, u.y, v.x, v.y, du.x, du.y, dv.x, dv.y);
}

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
    const Vertex a = exact[t[0]];
    const Vertex u = Minus(exact[t[1]], a);
    const Vertex v = Minus(exact[t[2]], a);
    const Vertex exactNormal = Cross(u, v);
    const Vertex ra = Widened(rounded[t[0]]);
    const Vertex roundedNormal =
        Cross(Minus(Widened(rounded[t[1]]), ra), Minus(Widened(rounded[t[2]]), ra));
    if (Dot(exactNormal, roundedNormal) > 0) continue;
    // A sliver thinner than the rounding of its corners can turn at every size: it is
    // the shape's, not the size's, and is left to the mesh's own rules. Any other
    // triangle that turns is the floats' fault.
    const Vertex da = RoundingOf(exact[t[0]], rounded[t[0]]);
    const Vertex du = Plus(RoundingOf(exact[t[1]], rounded[t[1]]), da);
    const Vertex dv = Plus(RoundingOf(exact[t[2]], rounded[t[2]]), da);
    if (Dot(exactNormal, exactNormal) > kSafety * NormalMoves(exactNormal, u, v, du, dv)) {
      return FileFloats::kTurned;
    }
  }
  return subnormal ? FileFloats::kSubnormal : FileFloats::kKept;
}

}  // namespace torvik::mesh
