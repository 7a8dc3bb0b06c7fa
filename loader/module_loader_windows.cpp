// SPDX-License-Identifier: MIT
#include <windows.h>

#include <string>

#include "loader/library_seam.h"
#include "loader/module_loader.h"

namespace torvik::loader {
namespace {

// The system's text for `code` in UTF-8, with the number beside it.
std::string ErrorText(DWORD code) {
  std::string text = "error " + std::to_string(code);
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  if (length > 0 && message != nullptr) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, message, static_cast<int>(length), nullptr, 0,
                                          nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, message, static_cast<int>(length), utf8.data(), bytes, nullptr,
                        nullptr);
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r')) utf8.pop_back();
    text += ": " + utf8;
  }
  if (message != nullptr) LocalFree(message);
  return text;
}

}  // namespace

namespace platform {

void* OpenLibrary(const std::filesystem::path& file, std::string& reason) {
  const HMODULE library = LoadLibraryW(file.c_str());
  if (library == nullptr) reason = ErrorText(GetLastError());
  return library;
}

ExportAddress FindExport(void* library, const char* name) {
  // Through the generic function pointer: FARPROC and the export's type differ.
  return reinterpret_cast<ExportAddress>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace platform

std::filesystem::path ExecutableDirectory() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::filesystem::current_path();
    if (length < buffer.size()) {
      buffer.resize(length);
      return std::filesystem::path(buffer).parent_path();
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace torvik::loader
