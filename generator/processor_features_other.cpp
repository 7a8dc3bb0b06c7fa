// SPDX-License-Identifier: MIT
#include "generator/processor_features.h"

namespace torvik {

// A processor the module has no feature test for computes with the portable arithmetic,
// which gives the same correctly rounded results.
bool ProcessorHasFusedMultiplyAdd() { return false; }

}  // namespace torvik
