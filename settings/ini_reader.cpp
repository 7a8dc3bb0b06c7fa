// SPDX-License-Identifier: MIT
#include "settings/ini_reader.h"

#include <array>

#include "settings/ini_fast_paths.h"

namespace torvik {
namespace {

enum class Walk : bool { kUnitByUnit, kFastPaths };

// One body for both ways of feeding, so that they differ only in the fast paths: the
// encoding decided from the chunk when it holds the file's first bytes, and the
// walking of UTF-8 bytes as they are.
template <Walk walk>
void Feed(IniReading& reading, std::span<const unsigned char> bytes) {
  std::array<char16_t, kMaxUnitsPerByte> units;
  std::size_t at = walk == Walk::kFastPaths ? DecideIniEncoding(reading.decoding, bytes) : 0;
  while (at < bytes.size() && !IniReadingSettled(reading)) {
    if constexpr (walk == Walk::kFastPaths) {
      if (IniBytesAreAsciiTransparent(reading.decoding)) {
        at = WalkIniBytes(reading.lines, bytes, at);
        if (at == bytes.size()) return;
      }
    }
    const std::size_t count = DecodeIniByte(reading.decoding, bytes[at++], units);
    for (std::size_t i = 0; i < count; ++i) WalkIniUnit(reading.lines, units[i]);
  }
}

}  // namespace

void StartIniReading(IniReading& reading, std::span<const std::u16string_view> keys) {
  reading.keys = keys;
  StartIniDecoding(reading.decoding);
  StartIniLines(reading.lines, keys);
}

void FeedIniReading(IniReading& reading, std::span<const unsigned char> bytes) {
  Feed<Walk::kFastPaths>(reading, bytes);
}

void FeedIniReadingUnitByUnit(IniReading& reading, std::span<const unsigned char> bytes) {
  Feed<Walk::kUnitByUnit>(reading, bytes);
}

void FinishIniReading(IniReading& reading) {
  if (IniReadingSettled(reading)) return;
  std::array<char16_t, kMaxUnitsPerByte> units;
  const std::size_t count = FinishIniDecoding(reading.decoding, units);
  for (std::size_t i = 0; i < count; ++i) WalkIniUnit(reading.lines, units[i]);
  FinishIniLines(reading.lines);
}

bool IniReadingSettled(const IniReading& reading) { return IniLinesSettled(reading.lines); }

}  // namespace torvik
