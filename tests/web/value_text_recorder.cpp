// SPDX-License-Identifier: MIT
// Stands in for the conversion rules under the value_text fuzz target's corpus
// replay: each call goes on to the real rules (the same sources, compiled a second
// time under the namespace torvik_recorded) and its text and result are written to
// stdout, one line per call:
//   integer <units> <value | ->
//   decimal <separator> <units> <bits | ->
// where a text is written unit by unit: a printable ASCII character other than '%'
// and '{' as itself, any other unit as %XXXX, a run of eight or more equal units as
// {XXXX*count}, and an empty text as "{}"; a double is its 16 hex digits. The WebAssembly build
// reads the lines back and must give the same results for the same texts.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "settings/value_text.h"

namespace torvik_recorded {
std::optional<int32_t> ReadInteger(std::u16string_view text);
bool ReadFlag(std::u16string_view text, bool current);
std::optional<double> ReadDecimal(std::u16string_view text, char16_t separator);
}  // namespace torvik_recorded

namespace {

constexpr std::size_t kShortestRun = 8;

std::string Units(std::u16string_view text) {
  if (text.empty()) return "{}";
  std::string out;
  char token[32];
  for (std::size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    std::size_t run = 1;
    while (i + run < text.size() && text[i + run] == c) ++run;
    if (run >= kShortestRun) {
      std::snprintf(token, sizeof token, "{%04X*%zu}", static_cast<unsigned>(c), run);
      out += token;
      i += run;
      continue;
    }
    if (c > 0x20 && c < 0x7F && c != u'%' && c != u'{') {
      out.push_back(static_cast<char>(c));
    } else {
      std::snprintf(token, sizeof token, "%%%04X", static_cast<unsigned>(c));
      out += token;
    }
    ++i;
  }
  return out;
}

}  // namespace

namespace torvik {

std::optional<int32_t> ReadInteger(std::u16string_view text) {
  const std::optional<int32_t> value = torvik_recorded::ReadInteger(text);
  if (value) {
    std::printf("integer %s %d\n", Units(text).c_str(), *value);
  } else {
    std::printf("integer %s -\n", Units(text).c_str());
  }
  return value;
}

bool ReadFlag(std::u16string_view text, bool current) {
  return torvik_recorded::ReadFlag(text, current);
}

std::optional<double> ReadDecimal(std::u16string_view text, char16_t separator) {
  const std::optional<double> value = torvik_recorded::ReadDecimal(text, separator);
  if (value) {
    std::printf("decimal %04X %s %016llX\n", static_cast<unsigned>(separator), Units(text).c_str(),
                static_cast<unsigned long long>(std::bit_cast<uint64_t>(*value)));
  } else {
    std::printf("decimal %04X %s -\n", static_cast<unsigned>(separator), Units(text).c_str());
  }
  return value;
}

}  // namespace torvik
