#include "settings/ini_reader.h"

#include <array>

namespace torvik {

void StartIniReading(IniReading& reading, std::span<const std::u16string_view> keys) {
  reading.keys = keys;
  StartIniDecoding(reading.decoding);
  StartIniLines(reading.lines, keys);
}

void FeedIniReading(IniReading& reading, std::span<const unsigned char> bytes) {
  std::array<char16_t, kMaxUnitsPerByte> units;
  std::size_t at = DecideIniEncoding(reading.decoding, bytes);
  while (at < bytes.size() && !IniReadingSettled(reading)) {
    if (IniBytesAreAsciiTransparent(reading.decoding)) {
      at = WalkIniBytes(reading.lines, bytes, at);
      if (at == bytes.size()) return;
    }
    const std::size_t count = DecodeIniByte(reading.decoding, bytes[at++], units);
    for (std::size_t i = 0; i < count; ++i) WalkIniUnit(reading.lines, units[i]);
  }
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
