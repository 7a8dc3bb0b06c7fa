// Writing a profile point from its angle's cosine and sine, radius and height.
#pragma once

#include <cstddef>
#include <cstdint>

#include "torvik/mesh_buffer.h"

namespace torvik {

// Point (row, column) := (radius * cosine, radius * sine, z). Inline: it is the
// innermost step of every row, a few multiplications and one store.
inline void PutPolarPoint(std::byte* buffer, int32_t row, int32_t column, double cosine,
                          double sine, double radius, double z) {
  StorePoint(buffer, row, column, MeshPoint{radius * cosine, radius * sine, z});
}

}  // namespace torvik
