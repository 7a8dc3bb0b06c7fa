// What the module tests share: the module loaded once per process, a host-like
// buffer prefilled with a marker pattern, settings files in a private directory, and
// reading points back by byte offset. The layout constants are written out here on
// their own, not taken from the module's sources, so a layout fault shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/module_loader.h"

namespace torvik::test {

inline constexpr std::size_t kHeaderBytes = 432;
inline constexpr std::size_t kRowBytes = 6168;  // 257 slots of 24 bytes
inline constexpr std::size_t kPointBytes = 24;
inline constexpr std::size_t kBufferBytes = 796104;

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
const LoadedModule& Module();

// A private directory for this process's settings files.
const std::filesystem::path& ScratchDirectory();

// Writes `contents` (bytes as given) to `name` in the scratch directory.
std::filesystem::path WriteSettingsFile(std::string_view contents,
                                        const std::string& name = "settings.ini");

// The path as the host passes it: UTF-16 code units of the platform's file name.
std::u16string HostPath(const std::filesystem::path& file);

// One call of PluginExecKV7 with the given path text (null allowed) on `buffer`.
void RunWithPath(const char16_t* path, Bytes& buffer, const LoadedModule& module = Module());

// One call with a settings file holding `contents`, on a fresh marker buffer.
Bytes RunWithSettings(std::string_view contents, const LoadedModule& module = Module());

}  // namespace torvik::test
