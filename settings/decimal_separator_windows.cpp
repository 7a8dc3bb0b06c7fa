// SPDX-License-Identifier: MIT
#include <windows.h>

#include "settings/decimal_separator.h"
#include "settings/decimal_separator_snapshot.h"

namespace torvik {
namespace {

// The separator as the module's entry point saw it at process attach. Zero-filled at
// load, so a module whose entry point has not run yet (or code linked outside the
// module, such as the unit tests) reads the point.
struct SeparatorSnapshot {
  bool taken;
  char16_t separator;
};
constinit SeparatorSnapshot gSnapshot{};

}  // namespace

// Called once by the module's entry point at process attach, after the loading
// thread's locale has been set to the user's default. Room for one character and its
// NUL: a separator of more than one unit makes the call fail, and the point stands in.
void TakeDecimalSeparatorSnapshot() {
  wchar_t text[2] = {};
  const int written = GetLocaleInfoW(GetThreadLocale(), LOCALE_SDECIMAL, text, 2);
  gSnapshot.separator = written > 0 ? static_cast<char16_t>(text[0]) : u'.';
  gSnapshot.taken = true;
}

char16_t DecimalSeparator() { return gSnapshot.taken ? gSnapshot.separator : u'.'; }

}  // namespace torvik
