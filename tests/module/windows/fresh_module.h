// SPDX-License-Identifier: MIT
// What the Windows-only module tests share: a freshly loaded copy of the module (a
// file of another name, so the loader maps a new image and runs its start-up again),
// and the calling thread's floating-point control words.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/module_host.h"

namespace torvik::test {

// A copy of Torvik.kvp in the scratch directory under `name`, not yet loaded.
inline std::filesystem::path CopyOfModule(const std::string& name) {
  const std::filesystem::path copy = ScratchDirectory() / name;
  std::filesystem::copy_file(loader::ExecutableDirectory() / "Torvik.kvp", copy,
                             std::filesystem::copy_options::overwrite_existing);
  return copy;
}

// Loads `file`; a test that cannot load it fails at once.
inline loader::LoadedModule LoadOrFail(const std::filesystem::path& file) {
  std::string error;
  loader::LoadedModule module = loader::LoadModule(file, error);
  EXPECT_NE(module.handle, nullptr) << file.string() << ": " << error;
  return module;
}

inline uint16_t X87ControlWord() {
  uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

// Pending x87 exceptions are cleared first, so unmasking one cannot trap.
inline void SetX87ControlWord(uint16_t word) { asm volatile("fnclex\n\tfldcw %0" : : "m"(word)); }

inline uint32_t Mxcsr() {
  uint32_t value;
  asm volatile("stmxcsr %0" : "=m"(value));
  return value;
}

inline void SetMxcsr(uint32_t value) { asm volatile("ldmxcsr %0" : : "m"(value)); }

// Rounding, exception masks, flush-to-zero and denormals-are-zero: everything of the
// MXCSR but its six sticky exception flags.
inline constexpr uint32_t kMxcsrControlBits = 0xFFC0u;

// The thread's floating-point modes of one test row, put in force for as short a
// stretch as possible and read back at its end.
struct FloatModes {
  uint16_t x87;
  uint32_t mxcsr;
};

inline FloatModes CurrentFloatModes() { return {X87ControlWord(), Mxcsr()}; }

inline void SetFloatModes(const FloatModes& modes) {
  SetX87ControlWord(modes.x87);
  SetMxcsr(modes.mxcsr);
}

}  // namespace torvik::test
