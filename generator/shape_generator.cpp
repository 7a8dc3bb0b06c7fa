// placeholder
#include "generator/shape_generator.h"
namespace torvik {
void ShapeGenerator(std::byte*, const ShapeSettings&, GeneratorCounters&) {}
}  // namespace torvik
