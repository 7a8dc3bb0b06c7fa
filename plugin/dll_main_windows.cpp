// The module's entry point, called by the C run-time start-up once it has relocated
// the image and run the static initialisers.

#include <windows.h>

namespace torvik {
void TakeDecimalSeparatorSnapshot();  // settings/decimal_separator_windows.cpp
}  // namespace torvik

// At process attach the loading thread gets the user's default locale and the decimal
// separator is read from it, once for as long as the module stays loaded. Thread
// attach and detach and process detach do nothing. Every notification succeeds.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    SetThreadLocale(LOCALE_USER_DEFAULT);
    torvik::TakeDecimalSeparatorSnapshot();
  }
  return TRUE;
}
