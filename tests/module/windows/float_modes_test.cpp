// SPDX-License-Identifier: MIT
// Loading, calling and unloading the module leave the calling thread's x87 control
// word and SSE control and status register as the host set them, whatever they are.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/module/windows/fresh_module.h"

namespace torvik::test {
namespace {

struct Case {
  const char* name;
  FloatModes modes;
};

const Case kCases[] = {
    // The start-up words of a Wine thread and of a Windows thread.
    {"x87 default", {0x037F, 0x1F80}},
    {"53-bit x87", {0x027F, 0x1F80}},
    // Directed rounding in both units.
    {"toward zero", {0x0F7F, 0x7F80}},
    {"down, divide unmasked", {0x0272, 0x3D80}},
    // Flush-to-zero, denormals-are-zero, rounding up.
    {"FTZ DAZ up", {0x037F, 0xDFC0}},
    // Sticky SSE exception flags already raised by the host.
    {"flags raised", {0x027F, 0x1FBF}},
};

// A call that parses a decimal and computes a full grid of polar points.
constexpr const char* kSettings =
    "[Setup]\nAspectRate=0\nType=4\nCount=12\nDepth=12.5\nCrystal=0\nBigHole=1\n";

TEST(FloatModes, LoadingAndUnloadingLeaveBothUnitsAsTheyWere) {
  int copy = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = CopyOfModule("load-" + std::to_string(copy++) + ".kvp");
    const FloatModes own = CurrentFloatModes();

    SetFloatModes(c.modes);
    std::string error;
    loader::LoadedModule module = loader::LoadModule(file, error);
    const FloatModes afterLoad = CurrentFloatModes();
    loader::UnloadModule(module);
    const FloatModes afterUnload = CurrentFloatModes();
    SetFloatModes(own);

    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(afterLoad.x87, c.modes.x87);
    EXPECT_EQ(afterLoad.mxcsr, c.modes.mxcsr);
    EXPECT_EQ(afterUnload.x87, c.modes.x87);
    EXPECT_EQ(afterUnload.mxcsr, c.modes.mxcsr);
  }
}

TEST(FloatModes, CallLeavesTheControlSettingsAsTheyWere) {
  const std::u16string path = HostPath(WriteSettingsFile(kSettings, "float-modes.ini"));
  Bytes reference = MarkerBuffer();
  RunWithPath(path.c_str(), reference);

  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Bytes buffer = MarkerBuffer();
    const FloatModes own = CurrentFloatModes();

    SetFloatModes(c.modes);
    RunWithPath(path.c_str(), buffer);
    const FloatModes afterCall = CurrentFloatModes();
    SetFloatModes(own);

    EXPECT_EQ(afterCall.x87, c.modes.x87);
    // Flags raised before the call may be found cleared; the control bits may not change.
    EXPECT_EQ(afterCall.mxcsr & kMxcsrControlBits, c.modes.mxcsr & kMxcsrControlBits);
    // The module computes in its own mode, so the host's mode does not show in the grid.
    EXPECT_TRUE(buffer == reference);
  }
}

}  // namespace
}  // namespace torvik::test
