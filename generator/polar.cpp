#include "generator/polar.h"

#include "plugin/mesh_buffer.h"

namespace torvik {

void PutPolarPoint(std::byte* buffer, int32_t row, int32_t column, double cosine, double sine,
                   double radius, double z) {
  StorePoint(buffer, row, column, MeshPoint{radius * cosine, radius * sine, z});
}

}  // namespace torvik
