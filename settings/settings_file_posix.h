// SPDX-License-Identifier: MIT
// What the module on POSIX makes of the settings path a host gives it: the name that
// open() gets for the UTF-16 path, and the file status it reads a file for. The
// module's own lookup (profile_lookup_posix.cpp) and the hosts' check of a settings
// file (facts/settings_file_check.h) both use these, so that a host tells its user
// exactly what the module does.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/settings_file_limit.h"

namespace torvik {

namespace settings_file_detail {

// Writes the UTF-8 form of `codePoint` at `out` and returns the byte after it.
inline char* PutUtf8(char* out, uint32_t codePoint) {
  auto put = [&out](uint32_t byte) { *out++ = static_cast<char>(byte); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
  return out;
}

}  // namespace settings_file_detail

// At most three bytes of UTF-8 a unit (a surrogate pair's four bytes stand for two
// units), and the NUL.
inline constexpr std::size_t FileNameBytes(std::size_t units) { return 3 * units + 1; }

// The file name open() takes for the host's UTF-16 path, NUL-terminated, into `name`
// (FileNameBytes(path.size()) bytes). False for an empty path and for a lone
// surrogate, which names no file: encoding it anyway (or as U+FFFD) could open some
// other file.
inline bool FileNameOf(std::u16string_view path, char* name) {
  if (path.empty()) return false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const uint32_t unit = path[i];
    if (unit < 0x80) {
      *name++ = static_cast<char>(unit);  // the usual path is all ASCII
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return false;
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 == path.size()) return false;
      const uint32_t low = path[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) return false;
      name =
          settings_file_detail::PutUtf8(name, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
      ++i;
    } else {
      name = settings_file_detail::PutUtf8(name, unit);
    }
  }
  *name = '\0';
  return true;
}

// A regular file with something in it and no more than the module reads: the status
// (stat of the name, then fstat of the opened file) the module reads a file for.
inline bool IsSettingsFileCandidate(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_size >= 0 &&
         IsSettingsFileSize(static_cast<uint64_t>(info.st_size));
}

}  // namespace torvik
