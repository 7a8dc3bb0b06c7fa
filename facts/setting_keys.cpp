#include "facts/setting_keys.h"

namespace torvik::facts {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (LowerAscii(a[k]) != LowerAscii(b[k])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::size_t> SettingIndex(std::string_view name) {
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    if (SameName(name, kSettingKeys[k])) return k;
  }
  return std::nullopt;
}

}  // namespace torvik::facts
