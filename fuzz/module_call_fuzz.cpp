// SPDX-License-Identifier: MIT
// The whole call, as a host makes it: PluginExecKV7 with a settings file on a host
// buffer that has a no-access page right before byte 0 or right at byte 796104.
//
// Option byte, bit 0 set: the rest is the settings file, as bytes. Bit 0 clear: the
// rest is split at "\n" into value texts for AspectRate, Type, Count, Depth, Crystal
// and BigHole (in that order), written as key lines of a "Setup" section with CR LF
// line ends. Bit 1 chooses the guard placement.
//
// Properties: the call returns; the header is one of the two grids; every byte the
// call may not write still holds the marker pattern (the slack included); every
// coordinate of the grid is finite (host contents that a call copies or averages are
// marker words, which are finite too).
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/grid_checks.h"
#include "fuzz/guarded_buffer.h"
#include "torvik/torvik_plugin.h"

namespace {

using torvik::fuzz::GuardedBuffer;
using torvik::fuzz::GuardPlacement;

struct Scratch {
  std::string file;
  std::u16string path;
  GuardedBuffer buffers[2];
};

Scratch& TheScratch() {
  static Scratch scratch = [] {
    Scratch s;
    const char* directory = std::getenv("TMPDIR");
    s.file = std::string(directory != nullptr ? directory : "/tmp") + "/torvik-fuzz-XXXXXX";
    const int fd = mkstemp(s.file.data());
    if (fd < 0) {
      std::perror("mkstemp");
      std::abort();
    }
    close(fd);
    s.path.assign(s.file.begin(), s.file.end());
    s.buffers[0] = torvik::fuzz::MapGuardedBuffer(GuardPlacement::kHeadAtGuard);
    s.buffers[1] = torvik::fuzz::MapGuardedBuffer(GuardPlacement::kTailAtGuard);
    std::atexit([] { unlink(TheScratch().file.c_str()); });
    return s;
  }();
  return scratch;
}

std::string SettingsFile(const uint8_t* data, std::size_t size) {
  static constexpr const char* kKeys[] = {"AspectRate", "Type",    "Count",
                                          "Depth",      "Crystal", "BigHole"};
  std::string file = "[Setup]\r\n";
  std::size_t at = 0;
  for (const char* key : kKeys) {
    if (at > size) break;
    std::size_t end = at;
    while (end < size && data[end] != '\n') ++end;
    file += std::string(key) + "=" +
            std::string(reinterpret_cast<const char*>(data + at), end - at) + "\r\n";
    at = end + 1;
  }
  return file;
}

void WriteFile(const std::string& name, const std::string& contents) {
  FILE* out = std::fopen(name.c_str(), "wb");
  TORVIK_FUZZ_CHECK(out != nullptr, "cannot write %s", name.c_str());
  std::fwrite(contents.data(), 1, contents.size(), out);
  std::fclose(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Scratch& scratch = TheScratch();
  const uint8_t options = data[0];
  WriteFile(scratch.file, (options & 1) != 0
                              ? std::string(reinterpret_cast<const char*>(data + 1), size - 1)
                              : SettingsFile(data + 1, size - 1));

  GuardedBuffer& buffer = scratch.buffers[(options >> 1) & 1];
  const char16_t* pathVariable = scratch.path.c_str();
  PluginExecKV7(&pathVariable, buffer.bytes);

  const torvik::fuzz::GridShape shape = torvik::fuzz::HeaderShape(buffer.bytes);
  TORVIK_FUZZ_CHECK(shape.rowCount != 0, "header %02X %02X %02X %02X %02X %02X %02X %02X %02X",
                    unsigned(buffer.bytes[0]), unsigned(buffer.bytes[4]), unsigned(buffer.bytes[5]),
                    unsigned(buffer.bytes[6]), unsigned(buffer.bytes[7]), unsigned(buffer.bytes[8]),
                    unsigned(buffer.bytes[9]), unsigned(buffer.bytes[10]),
                    unsigned(buffer.bytes[11]));
  const std::ptrdiff_t stray =
      torvik::fuzz::FirstStrayByte(buffer.bytes, torvik::fuzz::MarkerPattern(), shape);
  TORVIK_FUZZ_CHECK(stray < 0, "byte %td outside the %d x %d grid was written", stray,
                    shape.rowCount, shape.columnCount);
  TORVIK_FUZZ_CHECK(torvik::fuzz::SlackIntact(buffer), "a byte beside the buffer was written");
  const std::ptrdiff_t nonFinite = torvik::fuzz::FirstNonFinite(buffer.bytes, shape);
  TORVIK_FUZZ_CHECK(nonFinite < 0, "the coordinate at byte %td is not finite", nonFinite);
  torvik::fuzz::FillMarker(buffer);
  return 0;
}
