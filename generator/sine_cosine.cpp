// Placeholder until the module's own routine lands.
#include "generator/sine_cosine.h"

#include <cmath>

namespace torvik {

SineCosine SinCos(double angle) { return {std::sin(angle), std::cos(angle)}; }

}  // namespace torvik
