// SPDX-License-Identifier: MIT
// Whether a path names a settings file the module reads, by the POSIX module's own
// rules (settings/settings_file_posix.h): the host's path, turned into the UTF-16 the
// host hands the module and back into the name the module opens, is the same name,
// and what it names is a regular file of 1 to kMaxSettingsFileBytes bytes. A host
// asks this before it reads a settings file or hands it on, so that it never reports
// settings the module does not read; the command line ends its run on any other
// verdict. The web page, which reads no file by name, asks the size rule
// (IsSettingsFileSize) alone.
#pragma once

#include <sys/stat.h>

#include <string_view>

#include "facts/settings_file_verdict.h"

namespace torvik::facts {

// The name part alone: whether the module, handed `name` (the bytes open() takes) as
// the command line hands it on, through Utf8ToUtf16, opens `name` itself. On Linux
// that is every non-empty UTF-8 name, and no other.
SettingsFileCheck CheckSettingsFileName(std::string_view name);

// The whole check of `name` with `status`, from stat of the name or fstat of the
// descriptor opened from it: the name first, then what kind of file it is, then its
// size.
SettingsFileCheck CheckSettingsFile(std::string_view name, const struct stat& status);

}  // namespace torvik::facts
