// SPDX-License-Identifier: MIT
// The separator is the radix character of LC_NUMERIC in the user's default locale,
// as the environment names it (LC_ALL, then LC_NUMERIC, then LANG), read into a
// locale object of its own so the process's locale is never changed.
#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <string_view>

#include "settings/decimal_separator.h"

namespace torvik {
namespace {

constexpr char16_t kFallbackSeparator = u'.';

// The one UTF-16 unit that `text` encodes in well-formed UTF-8, or the fallback
// for an empty text, more than one character, or a character outside the BMP.
char16_t SingleUnitOf(std::string_view text) {
  if (text.empty()) return kFallbackSeparator;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  uint32_t codePoint = 0;
  uint32_t smallest = 0;
  if (lead < 0x80) {
    length = 1;
    codePoint = lead;
  } else if (lead >= 0xC0 && lead < 0xE0) {
    length = 2;
    codePoint = lead & 0x1Fu;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3;
    codePoint = lead & 0x0Fu;
    smallest = 0x800;
  } else {
    return kFallbackSeparator;  // four-byte forms lie outside the BMP
  }
  if (text.size() != length) return kFallbackSeparator;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0u) != 0x80u) return kFallbackSeparator;
    codePoint = (codePoint << 6) | (byte & 0x3Fu);
  }
  if (codePoint < smallest || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return kFallbackSeparator;
  }
  return static_cast<char16_t>(codePoint);
}

char16_t UserDecimalSeparator() {
  const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (numeric == static_cast<locale_t>(nullptr)) return kFallbackSeparator;
  const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
  const char16_t separator = radix == nullptr ? kFallbackSeparator : SingleUnitOf(radix);
  freelocale(numeric);
  return separator;
}

// Taken while the library is being loaded, and never again.
const char16_t gSeparator = UserDecimalSeparator();

}  // namespace

char16_t DecimalSeparator() { return gSeparator; }

}  // namespace torvik
