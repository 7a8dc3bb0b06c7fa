// SPDX-License-Identifier: MIT
// The settings reader's core fed arbitrary and generated files.
//
// Every file is read two ways: as the module reads it, through the byte-level fast
// paths (FeedIniReading), and unit by unit with none of them
// (FeedIniReadingUnitByUnit). The fast paths only stand in for walking each unit, so
// both must give the same value for every key: a fast path that disagrees with the
// walker is found here.
//
// Option byte, bit 0 set: the rest is the file, as bytes. Whatever it holds, the
// values must not depend on how the bytes are cut into chunks: one chunk, chunks of
// sizes drawn from the input, and (for short files) single bytes all agree with the
// reading unit by unit, and no value is longer than 2047 units.
//
// Bit 0 clear: the rest describes an ASCII file line by line (headers, headers
// without "]" or with more than one, comments, key lines with blanks, quotes, NULs
// and long values, names without "=", junk), which
// is written in the encoding of bits 1-2 (UTF-8, UTF-8 with BOM, UTF-16LE with BOM,
// UTF-16BE with BOM) with the line ends of each line's choosing. The hosts' line
// model (facts/setup_lines.h) reads the same ASCII text, and the reader, both ways,
// must give the same value for every key.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_view_literals;

#include "facts/setup_lines.h"
#include "fuzz/fuzz_check.h"
#include "settings/ini_reader.h"

namespace {

constexpr std::array<std::u16string_view, 6> kKeys = {u"AspectRate", u"Type",    u"Count",
                                                      u"Depth",      u"Crystal", u"BigHole"};
constexpr std::size_t kValueLimit = torvik::kMaxValueLength;

struct Values {
  std::array<std::u16string, kKeys.size()> text;
  bool operator==(const Values&) const = default;
};

// How a reading is fed: FeedIniReading or FeedIniReadingUnitByUnit.
using Feed = void (*)(torvik::IniReading&, std::span<const unsigned char>);

// Reads `file` through the core, cut into chunks whose sizes come from `sizes`
// (cycled; 0 means the whole rest at once), each chunk fed by `feed`.
Values ReadInChunks(std::span<const unsigned char> file, std::span<const std::size_t> sizes,
                    Feed feed = torvik::FeedIniReading) {
  torvik::IniReading reading;
  torvik::StartIniReading(reading, kKeys);
  std::size_t at = 0;
  for (std::size_t n = 0; at < file.size(); ++n) {
    const std::size_t want = sizes.empty() || sizes[n % sizes.size()] == 0
                                 ? file.size() - at
                                 : std::min(sizes[n % sizes.size()], file.size() - at);
    feed(reading, file.subspan(at, want));
    at += want;
  }
  torvik::FinishIniReading(reading);
  Values values;
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    values.text[i] = std::u16string(torvik::IniValue(reading, i));
  }
  return values;
}

std::string Printable(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text.substr(0, 80)) {
    out.push_back(unit >= 0x20 && unit < 0x7F ? static_cast<char>(unit) : '?');
  }
  return out + (text.size() > 80 ? "...(" + std::to_string(text.size()) + " units)" : "");
}

void CheckSame(const Values& got, const Values& expected, const char* how) {
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    TORVIK_FUZZ_CHECK(got.text[i] == expected.text[i], "%s: key %zu reads \"%s\", expected \"%s\"",
                      how, i, Printable(got.text[i]).c_str(), Printable(expected.text[i]).c_str());
  }
}

// --- The line model: the host's reading of a settings file's text ---------------

Values ModelRead(const std::string& text) {
  const torvik::facts::SettingValues model = torvik::facts::ReadSetupLines(text);
  Values values;
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    const std::string value = model[k].value_or("").substr(0, kValueLimit);
    values.text[k] = std::u16string(value.begin(), value.end());
  }
  return values;
}

// --- The file generator ---------------------------------------------------------

struct Source {
  const uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool Empty() const { return at >= size; }
  uint8_t Next() { return at < size ? data[at++] : 0; }
};

constexpr std::array<std::string_view, 12> kSectionNames = {
    "Setup", "setup",  "SETUP",  " Setup ", "\tSeTuP",    "Other",
    "",      "Setup2", "Set up", "Setup]",  "Setup\0x"sv, "\vSetup\x1A"};
constexpr std::array<std::string_view, 16> kKeyNames = {
    "AspectRate", "Type",  "Count",    "Depth", "Crystal",  "BigHole", "aspectrate", "COUNT",
    "Typ",        "Types", "Big Hole", "",      " depth\t", "[Type",   "Count\0x"sv, "Type \0"sv};
constexpr std::array<std::string_view, 19> kFragments = {
    "1", "-12", "0x1F", "$FF", "20.5", " ",     "\t",   "\"", "'",   "=",
    ";", "[",   "]",    "abc", "1e3",  "  7  ", "\0"sv, "\f", "\x1A"};

std::string Value(Source& source) {
  std::string value;
  const int pieces = source.Next() % 6;
  for (int i = 0; i < pieces; ++i) {
    const uint8_t pick = source.Next();
    if (pick >= 0xF0) {
      // A long run that crosses the value limit and the stored head.
      const std::size_t length = 2040u + (pick & 0x0Fu) + (pick == 0xFF ? 3000u : 0u);
      value.append(length, static_cast<char>('a' + (pick & 7)));
    } else {
      value += std::string(kFragments[pick % kFragments.size()]);
    }
  }
  return value;
}

std::string GenerateFile(Source& source) {
  std::string text;
  while (!source.Empty()) {
    const uint8_t shape = source.Next();
    const uint8_t pick = source.Next();
    switch (shape % 8) {
      case 0:
        text += "[" + std::string(kSectionNames[pick % kSectionNames.size()]) + "]";
        if ((pick & 0x80) != 0) text += (pick & 0x40) != 0 ? " trailing ]" : " trailing ; junk";
        break;
      case 1:
        text += "[" + std::string(kSectionNames[pick % kSectionNames.size()]);
        break;
      case 2:
        text += (pick & 1) != 0 ? "  ; Type=3" : ";comment";
        break;
      case 3:
      case 4:
        text += (pick & 0x40) != 0 ? " \t" : "";
        text += std::string(kKeyNames[pick % kKeyNames.size()]);
        text += (pick & 0x80) != 0 ? " = " : "=";
        text += Value(source);
        break;
      case 5:
        text += (pick & 1) != 0 ? "   " : "";
        break;
      case 6:
        text += std::string(kKeyNames[pick % kKeyNames.size()]);  // no "=": an empty value
        break;
      case 7:
        text += (pick & 1) != 0 ? "Count" + std::string(1, '\0') : "";  // a long name after a NUL
        text += std::string(250 + (pick % 9), 'K') + "=1";
        break;
    }
    static constexpr std::array<const char*, 3> kLineEnds = {"\n", "\r\n", "\r"};
    text += kLineEnds[(shape >> 3) % 3];
  }
  return text;
}

std::vector<unsigned char> Encode(const std::string& text, int encoding) {
  std::vector<unsigned char> bytes;
  if (encoding == 1) bytes = {0xEF, 0xBB, 0xBF};
  if (encoding == 2) bytes = {0xFF, 0xFE};
  if (encoding == 3) bytes = {0xFE, 0xFF};
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (encoding == 2) bytes.insert(bytes.end(), {byte, 0});
    if (encoding == 3) bytes.insert(bytes.end(), {0, byte});
    if (encoding < 2) bytes.push_back(byte);
  }
  return bytes;
}

std::vector<std::size_t> ChunkSizes(const uint8_t* data, std::size_t size) {
  std::vector<std::size_t> sizes;
  uint32_t state = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) state = (state ^ data[i]) * 16777619u;
  for (int i = 0; i < 16; ++i) {
    state = state * 1103515245u + 12345u;
    sizes.push_back(1 + (state >> 16) % ((i % 4 == 0) ? 5000 : 7));
  }
  return sizes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const uint8_t options = data[0];
  const std::vector<std::size_t> sizes = ChunkSizes(data, size);
  const std::vector<std::size_t> singleBytes = {1};

  if ((options & 1) != 0) {
    const std::span<const unsigned char> file(data + 1, size - 1);
    const Values walked = ReadInChunks(file, {}, torvik::FeedIniReadingUnitByUnit);
    for (const std::u16string& value : walked.text) {
      TORVIK_FUZZ_CHECK(value.size() <= kValueLimit, "a value of %zu units", value.size());
    }
    CheckSame(ReadInChunks(file, {}), walked, "fast paths, one chunk");
    CheckSame(ReadInChunks(file, sizes), walked, "fast paths, drawn chunks");
    if (file.size() <= 4096) {
      CheckSame(ReadInChunks(file, singleBytes), walked, "fast paths, single bytes");
    }
    return 0;
  }

  Source source{data + 1, size - 1};
  const std::string text = GenerateFile(source);
  const std::vector<unsigned char> file = Encode(text, (options >> 1) & 3);
  const Values expected = ModelRead(text);
  CheckSame(ReadInChunks(file, {}, torvik::FeedIniReadingUnitByUnit), expected,
            "generated file, unit by unit");
  CheckSame(ReadInChunks(file, {}), expected, "generated file, one chunk");
  CheckSame(ReadInChunks(file, sizes), expected, "generated file, drawn chunks");
  return 0;
}
