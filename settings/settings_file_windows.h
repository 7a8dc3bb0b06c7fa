// SPDX-License-Identifier: MIT
// What the module on Windows makes of the settings path a host gives it: where the
// profile calls look for a bare name, what the system says of the file, and the
// attributes and size the module gives a file to those calls for. The module's own
// lookup (profile_lookup_windows.cpp) and the hosts' check of a settings file
// (host/settings_file_check_windows.cpp) both use these, so that a host tells its
// user exactly what the module does.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "settings/settings_file_limit.h"

namespace torvik {

// A name with no directory or drive part, which the profile call looks for in the
// Windows directory rather than in the current one.
inline bool IsBareName(std::u16string_view path) {
  if (path.size() >= 2 && path[1] == u':') return false;
  for (const char16_t unit : path) {
    if (unit == u'\\' || unit == u'/') return false;
  }
  return true;
}

// What a file's attributes and size say: a file (not a directory, not a device) with
// something in it and no more than the module reads. An empty file holds no value,
// so it is no loss to pass it by.
inline bool IsSettingsFileCandidate(DWORD attributes, uint64_t size) {
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) return false;
  return IsSettingsFileSize(size);
}

struct SettingsFileDescription {
  DWORD attributes = 0;
  uint64_t size = 0;
};

namespace settings_file_detail {

inline uint64_t SizeOf(DWORD high, DWORD low) { return (uint64_t{high} << 32) | low; }

// A symbolic link's own attributes say nothing of its target's size: the target is
// opened without any access to its data (so no read is started on it) and described
// from the handle.
inline bool DescribeBehindLink(const wchar_t* name, SettingsFileDescription& description) {
  const HANDLE file = CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool described = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  description = {info.dwFileAttributes, SizeOf(info.nFileSizeHigh, info.nFileSizeLow)};
  return described;
}

}  // namespace settings_file_detail

// The attributes and size of the file `name` (NUL-terminated) stands for, after a
// symbolic link to a file, without opening any file's data. False when the system
// cannot describe it (a missing file, most devices), with its last error set by the
// call that failed. Allocates nothing.
inline bool DescribeSettingsFile(const wchar_t* name, SettingsFileDescription& description) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (GetFileAttributesExW(name, GetFileExInfoStandard, &data) == 0) return false;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return settings_file_detail::DescribeBehindLink(name, description);
  }
  description = {data.dwFileAttributes,
                 settings_file_detail::SizeOf(data.nFileSizeHigh, data.nFileSizeLow)};
  return true;
}

}  // namespace torvik
