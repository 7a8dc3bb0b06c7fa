// SPDX-License-Identifier: MIT
// The platform seam for what the processor offers the module's arithmetic: whether it
// runs fused multiply-add, and the attribute that lets one function use it while the
// rest of the module is built for the baseline processor.
#pragma once

namespace torvik {

// True when the processor (and the operating system, for its registers) runs fused
// multiply-add. Cheap enough to call once per call of the module, not per angle.
bool ProcessorHasFusedMultiplyAdd();

}  // namespace torvik

#if defined(__x86_64__) || defined(__i386__)
#define TORVIK_FUSED_MULTIPLY_ADD_TARGET [[gnu::target("fma")]]
#else
#define TORVIK_FUSED_MULTIPLY_ADD_TARGET  // never chosen: ProcessorHasFusedMultiplyAdd is false
#endif
