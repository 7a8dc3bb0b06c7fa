// SPDX-License-Identifier: MIT
#include "facts/settings_text.h"

#include <algorithm>

#include "facts/depth_text.h"
#include "facts/unicode_text.h"

namespace torvik::facts {
namespace {

// The file's text as UTF-8, its byte order mark removed. A NUL unit of UTF-16 stays a
// NUL byte, and an odd last byte is a unit of its own, as the module reads them.
std::string AsUtf8(std::string_view bytes) {
  const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (starts("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  const bool little = starts("\xFF\xFE");
  if (!little && !starts("\xFE\xFF")) return std::string(bytes);
  std::u16string units;
  for (std::size_t k = 2; k < bytes.size(); k += 2) {
    const auto first = static_cast<unsigned char>(bytes[k]);
    if (k + 1 == bytes.size()) {
      units.push_back(first);
      break;
    }
    const auto second = static_cast<unsigned char>(bytes[k + 1]);
    units.push_back(static_cast<char16_t>(little ? first | (second << 8) : (first << 8) | second));
  }
  std::string text;
  for (std::size_t from = 0; from <= units.size();) {
    const std::size_t nul = std::min(units.find(u'\0', from), units.size());
    text += Utf16ToUtf8(units.substr(from, nul - from).c_str());
    if (nul < units.size()) text += '\0';
    from = nul + 1;
  }
  return text;
}

}  // namespace

SettingValues ReadSetupValues(std::string_view bytes) { return ReadSetupLines(AsUtf8(bytes)); }

std::string SetupFileText(const SettingValues& values) {
  std::string text = "[Setup]\n";
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    if (values[k]) text += std::string(kSettingKeys[k]) + "=" + *values[k] + "\n";
  }
  return text;
}

std::string SettingsFileText(const ModuleSettings& settings) {
  SettingValues values;
  values[kAspectRateKey] = std::to_string(settings.aspectRate);
  values[kTypeKey] = std::to_string(settings.type);
  values[kCountKey] = std::to_string(settings.count);
  values[kDepthKey] = DepthText(settings.depth);
  values[kCrystalKey] = settings.crystal ? "1" : "0";
  values[kBigHoleKey] = settings.bigHole ? "1" : "0";
  return SetupFileText(values);
}

}  // namespace torvik::facts
