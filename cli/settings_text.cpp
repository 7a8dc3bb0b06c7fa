#include "cli/settings_text.h"

#include "cli/module_call.h"

namespace torvik::cli {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (LowerAscii(a[k]) != LowerAscii(b[k])) return false;
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// The file's text as UTF-8, its byte order mark removed.
std::string AsUtf8(std::string_view bytes) {
  const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (starts("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  const bool little = starts("\xFF\xFE");
  if (!little && !starts("\xFE\xFF")) return std::string(bytes);
  std::u16string units;
  for (std::size_t k = 2; k + 1 < bytes.size(); k += 2) {
    const auto first = static_cast<unsigned char>(bytes[k]);
    const auto second = static_cast<unsigned char>(bytes[k + 1]);
    units.push_back(static_cast<char16_t>(little ? first | (second << 8) : (first << 8) | second));
  }
  return Utf16ToUtf8(units.c_str());
}

}  // namespace

std::optional<std::size_t> SettingIndex(std::string_view name) {
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    if (SameName(name, kSettingKeys[k])) return k;
  }
  return std::nullopt;
}

SettingValues ReadSetupValues(std::string_view bytes) {
  const std::string text = AsUtf8(bytes);
  SettingValues values;
  enum { kBefore, kInside, kAfter } section = kBefore;
  std::size_t at = 0;
  while (at < text.size() && section != kAfter) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = Trim(std::string_view(text).substr(at, end - at));
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      if (close == std::string_view::npos) continue;  // no header: the section goes on
      const bool isSetup = SameName(Trim(line.substr(1, close - 1)), "Setup");
      if (section == kInside) {
        section = kAfter;
      } else if (isSetup) {
        section = kInside;
      }
      continue;
    }
    const std::size_t equals = line.find('=');
    if (section != kInside || equals == std::string_view::npos) continue;
    const std::optional<std::size_t> index = SettingIndex(Trim(line.substr(0, equals)));
    if (!index || values[*index]) continue;
    std::string_view value = Trim(line.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    values[*index] = std::string(value);
  }
  return values;
}

std::string SetupFileText(const SettingValues& values) {
  std::string text = "[Setup]\n";
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    if (values[k]) text += std::string(kSettingKeys[k]) + "=" + *values[k] + "\n";
  }
  return text;
}

}  // namespace torvik::cli
