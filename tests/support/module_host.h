// SPDX-License-Identifier: MIT
// What the module tests share: the module loaded once per process, a host-like
// buffer prefilled with a marker pattern, settings files in a private directory, and
// reading points back by byte offset, on the tests' own copy of the layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "loader/module_loader.h"
#include "tests/support/buffer_layout.h"

namespace torvik::test {

using layout::kBufferBytes;
using layout::kHeaderBytes;
using layout::kPointBytes;
using layout::kRowBytes;

struct Point {
  double x;
  double y;
  double z;
};

using Bytes = std::vector<unsigned char>;

// The marker byte a fresh host buffer holds at `offset`: a pattern no module write
// produces by chance in a whole point.
unsigned char MarkerByte(std::size_t offset);

// A buffer of kBufferBytes filled with the marker pattern.
Bytes MarkerBuffer();

std::size_t PointOffset(int row, int column);
Point ReadPoint(const Bytes& buffer, int row, int column);
int32_t ReadInt32(const Bytes& buffer, std::size_t offset);
inline int ClosedProfile(const Bytes& buffer) { return buffer[0]; }
inline int32_t RowCount(const Bytes& buffer) { return ReadInt32(buffer, 4); }
inline int32_t ColumnCount(const Bytes& buffer) { return ReadInt32(buffer, 8); }

// Bitwise equality of two points (so -0.0 and 0.0 differ, and NaNs compare).
bool SameBits(const Point& a, const Point& b);

// The module beside the test executable, loaded once for the process.
const loader::LoadedModule& Module();

// A private directory for this process's settings files.
const std::filesystem::path& ScratchDirectory();

// Writes `contents` (bytes as given) to `name` in the scratch directory.
std::filesystem::path WriteSettingsFile(std::string_view contents,
                                        const std::string& name = "settings.ini");

// The path as the host passes it: UTF-16 code units of the platform's file name.
std::u16string HostPath(const std::filesystem::path& file);

// One call of PluginExecKV7 with the given path text (null allowed) on `buffer`.
void RunWithPath(const char16_t* path, Bytes& buffer,
                 const loader::LoadedModule& module = Module());

// One call with a settings file holding `contents`, on a fresh marker buffer.
Bytes RunWithSettings(std::string_view contents, const loader::LoadedModule& module = Module());

}  // namespace torvik::test
