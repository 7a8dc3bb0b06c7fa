// Profile points from their angle's cosine and sine, radius and height.
#pragma once

#include <cstddef>
#include <cstdint>

#include "generator/angle_table.h"
#include "torvik/mesh_buffer.h"

namespace torvik {

// (radius * cosine, radius * sine, z): every profile point is made here, including the
// points of radius 0 on the axis, whose X and Y keep the signs of the cosine and sine.
inline MeshPoint PolarPoint(const CosineSine& angle, double radius, double z) {
  return MeshPoint{radius * angle.cosine, radius * angle.sine, z};
}

// Point (row, column) := PolarPoint(angle, radius, z).
inline void PutPolarPoint(std::byte* buffer, int32_t row, int32_t column, const CosineSine& angle,
                          double radius, double z) {
  StorePoint(buffer, row, column, PolarPoint(angle, radius, z));
}

}  // namespace torvik
