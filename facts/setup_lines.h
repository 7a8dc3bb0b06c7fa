// SPDX-License-Identifier: MIT
// The values of a settings file's Setup section, read from the file's text as the
// module reads them: the hosts' model of the module's reader, which the command line
// and the page read a file with. Header-only, so that the reader's fuzz target can
// hold the module's reader to the same model without linking a host.
//
//   line    = blanks ( "[" any             section header when the line holds a "]"
//                    | ";" any             comment
//                    | name [ "=" value ]  key line; with no "=" the value is empty
//                    )
//   blanks  = { SP | TAB | VT | FF | SUB } trimmed around names and values
//
// Lines end at LF, CR LF or CR. A header's name runs to the line's last "]"; only the
// first [Setup] section counts and any later header ends it; in it the first line of
// a key wins. A name or a value ends at its first NUL, keeping the blanks before it.
// Names match case-insensitively in ASCII letters; a value then loses one pair of
// surrounding quotes.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "facts/setting_keys.h"

namespace torvik::facts {

namespace setup_lines {

inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A';
}

inline char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

inline std::string_view CutAtNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace setup_lines

// `a` and `b` are the same name, ASCII letters compared case-insensitively.
inline bool SameSettingName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (setup_lines::LowerAscii(a[k]) != setup_lines::LowerAscii(b[k])) return false;
  }
  return true;
}

// The Setup values of `text`, a settings file's text in UTF-8 without its BOM.
inline SettingValues ReadSetupLines(std::string_view text) {
  using setup_lines::CutAtNul;
  using setup_lines::Trim;
  SettingValues values;
  bool inSetup = false;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(at, end - at));
    at = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const std::size_t close = line.rfind(']');
      if (close == std::string_view::npos) continue;  // no header: the section goes on
      if (inSetup) break;
      inSetup = SameSettingName(CutAtNul(Trim(line.substr(1, close - 1))), "Setup");
      continue;
    }
    if (!inSetup) continue;
    const std::size_t equals = line.find('=');
    const std::string_view name = CutAtNul(Trim(line.substr(0, equals)));
    std::string_view value =
        equals == std::string_view::npos ? "" : CutAtNul(Trim(line.substr(equals + 1)));
    for (std::size_t k = 0; k < kSettingCount; ++k) {
      if (!SameSettingName(name, kSettingKeys[k])) continue;
      if (values[k]) break;
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      values[k] = std::string(value);
      break;
    }
  }
  return values;
}

}  // namespace torvik::facts
