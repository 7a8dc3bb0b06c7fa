// SPDX-License-Identifier: MIT
// The Windows look: the attributes and size the Windows module gives a file to its
// profile calls for (settings/settings_file_windows.h), with the path as the host
// hands it to the module. The name is never opened for its data.
#include <windows.h>

#include <cwchar>
#include <string>
#include <string_view>

#include "host/settings_file_seam.h"
#include "settings/settings_file_windows.h"

namespace torvik::host::platform {

SettingsFileLook LookAtSettingsFile(const wchar_t* path) {
  const std::u16string_view units(reinterpret_cast<const char16_t*>(path), std::wcslen(path));
  if (units.empty()) return {Looked::kChecked, facts::EmptySettingsFileName()};
  if (IsBareName(units)) {
    return {Looked::kChecked,
            {facts::SettingsFileVerdict::kNameNotGiven,
             "it is a bare file name, which the module looks for in the Windows directory "
             "rather than the current one (give it with its directory, as .\\NAME)"}};
  }
  SettingsFileDescription file;
  if (!DescribeSettingsFile(path, file)) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      return {Looked::kMissing, {{}, "it does not exist"}};
    }
    return {Looked::kFailed,
            {{}, "the system cannot describe it (error " + std::to_string(error) + ")"}};
  }
  if (IsSettingsFileCandidate(file.attributes, file.size)) return {};
  if ((file.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {Looked::kChecked, facts::NotRegularSettingsFile("a directory")};
  }
  if ((file.attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
    return {Looked::kChecked, facts::NotRegularSettingsFile("a device")};
  }
  return {Looked::kChecked, facts::CheckSettingsFileSize(file.size)};
}

}  // namespace torvik::host::platform
