// The radix character of LC_NUMERIC in the user's default locale, as the
// environment names it (LC_ALL, then LC_NUMERIC, then LANG): what the module reads
// at load on this platform. Read into a locale object of its own, so the process's
// locale is left alone.
#include <langinfo.h>
#include <locale.h>

#include <string>

#include "cli/decimal_separator.h"
#include "facts/unicode_text.h"

namespace torvik::cli {

char16_t ModuleDecimalSeparator() {
  constexpr char16_t kFallback = u'.';
  const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (numeric == static_cast<locale_t>(nullptr)) return kFallback;
  const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
  const std::u16string units = facts::Utf8ToUtf16(radix == nullptr ? "" : radix);
  freelocale(numeric);
  const bool single =
      units.size() == 1 && units[0] != u'\uFFFD' && !(units[0] >= 0xD800 && units[0] < 0xE000);
  return single ? units[0] : kFallback;
}

}  // namespace torvik::cli
