// SPDX-License-Identifier: MIT
// Profile points from their angle's cosine and sine, radius and height.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "generator/sine_cosine.h"
#include "torvik/mesh_buffer.h"

namespace torvik {

// A point's X and Y as one pair of doubles, in the vector type that GCC and Clang share,
// so that a polar point's two products are one multiplication and its X and Y one store.
// Lane by lane the arithmetic is that of two doubles: the same operations, the same bits.
using PlanePair = double __attribute__((vector_size(16)));

// A profile point on its way to the buffer.
struct ProfilePoint {
  PlanePair xy;
  double z;
};

// (radius * cosine, radius * sine, z): every profile point is made here, including the
// points of radius 0 on the axis, whose X and Y keep the signs of the cosine and sine.
// `radii` holds the radius in both lanes.
inline ProfilePoint PolarPoint(const SineCosine& angle, const PlanePair& radii, double z) {
  return ProfilePoint{PlanePair{angle.cosine, angle.sine} * radii, z};
}

inline ProfilePoint PolarPoint(const SineCosine& angle, double radius, double z) {
  return PolarPoint(angle, PlanePair{radius, radius}, z);
}

// Point (row, column) := point: X and Y, then Z.
inline void StoreProfilePoint(std::byte* buffer, int32_t row, int32_t column,
                              const ProfilePoint& point) {
  std::byte* const at = buffer + PointOffset(row, column);
  std::memcpy(at, &point.xy, sizeof point.xy);
  std::memcpy(at + sizeof point.xy, &point.z, sizeof point.z);
}

// Points (row, column) := a and (row, column + 1) := b, their 48 bytes as three 16-byte
// stores (a's X and Y; a's Z and b's X; b's Y and Z) rather than four of 16 and 8.
inline void StoreProfilePointPair(std::byte* buffer, int32_t row, int32_t column,
                                  const ProfilePoint& a, const ProfilePoint& b) {
  std::byte* const at = buffer + PointOffset(row, column);
  const PlanePair middle{a.z, b.xy[0]};
  const PlanePair last{b.xy[1], b.z};
  std::memcpy(at, &a.xy, sizeof a.xy);
  std::memcpy(at + sizeof a.xy, &middle, sizeof middle);
  std::memcpy(at + 2 * sizeof a.xy, &last, sizeof last);
}

}  // namespace torvik
