// Writing a profile point from its angle's cosine and sine, radius and height.
#pragma once

#include <cstddef>
#include <cstdint>

namespace torvik {

// Point (row, column) := (radius * cosine, radius * sine, z).
void PutPolarPoint(std::byte* buffer, int32_t row, int32_t column, double cosine, double sine,
                   double radius, double z);

}  // namespace torvik
