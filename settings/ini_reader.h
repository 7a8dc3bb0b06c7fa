// SPDX-License-Identifier: MIT
// The module's own initialisation-file reader, where the platform has no lookup of
// its own: bytes go in chunk by chunk, the value texts of a few bound keys in
// section "Setup" come out, read as the platform lookup reads them. It touches no
// file; the platform wrapper feeds it what it reads. Its two halves: ini_decoding.h
// turns bytes into UTF-16 code units (the BOM, UTF-8, UTF-16), ini_lines.h walks the
// units' lines (the rules of the file's text are written there).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "settings/ini_decoding.h"
#include "settings/ini_lines.h"

namespace torvik {

// Working state of one reading: its two halves, each with its own functions.
struct IniReading {
  std::span<const std::u16string_view> keys;
  IniDecoding decoding;
  IniLines lines;
};

// Prepares `reading`, fresh or used before, for a new file with the value texts of
// `keys` (section "Setup"; at most kMaxIniKeys ASCII names) to find; `keys` must
// outlive it.
void StartIniReading(IniReading& reading, std::span<const std::u16string_view> keys);

// Feeds the next bytes of the file; a chunk may end anywhere, inside a character
// or between CR and LF. Does nothing once the reading is settled. UTF-8 text goes
// through the byte-level fast paths (ini_fast_paths.h).
void FeedIniReading(IniReading& reading, std::span<const unsigned char> bytes);

// The same reading with no fast path: each byte is decoded on its own and each unit
// walked. Slower, and otherwise the same to the last unit: the reference that the
// reader's fuzz target holds FeedIniReading to.
void FeedIniReadingUnitByUnit(IniReading& reading, std::span<const unsigned char> bytes);

// Ends the file: an unfinished character is decoded and the last line ends.
void FinishIniReading(IniReading& reading);

// True when no further byte can change a value: every key is found or the first
// "Setup" section has ended. The wrapper may stop reading then.
bool IniReadingSettled(const IniReading& reading);

// Value text of keys[keyIndex] as read so far, at most kMaxValueLength units: empty
// when not found. Final after FinishIniReading or once settled.
inline std::u16string_view IniValue(const IniReading& reading, std::size_t keyIndex) {
  if (keyIndex >= reading.lines.keys.size()) return {};
  return {reading.lines.valueUnits[keyIndex].data(), reading.lines.valueLengths[keyIndex]};
}

}  // namespace torvik
