// SPDX-License-Identifier: MIT
// The module's entry point, called by the C run-time start-up once it has relocated
// the image and run the static initialisers.

#include <windows.h>

#include "settings/decimal_separator_snapshot.h"

namespace __gnu_cxx {
// The C++ runtime's own release of what it allocates once per process (the
// exception-handling emergency pool among them); its headers do not declare it.
void __freeres() noexcept;
}  // namespace __gnu_cxx

// At process attach the loading thread gets the user's default locale and the decimal
// separator is read from it, once for as long as the module stays loaded. Thread
// attach and detach do nothing. Every notification succeeds.
//
// At process detach by FreeLibrary (`reserved` null) the C++ runtime linked into the
// image gives back its per-process heap blocks, which would otherwise stay in the
// host's heap after the image is gone, once per load. No code of the module runs
// after this notification. When the whole process ends (`reserved` not null) nothing
// is freed: other threads may have been stopped anywhere, and the heap goes anyway.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    SetThreadLocale(LOCALE_USER_DEFAULT);
    torvik::TakeDecimalSeparatorSnapshot();
  } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    __gnu_cxx::__freeres();
  }
  return TRUE;
}
