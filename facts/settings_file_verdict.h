// SPDX-License-Identifier: MIT
// What a host tells its user of a settings file the module would not read, on every
// platform: the verdict and its reason. Each platform's check (settings_file_check.h
// on POSIX, the hosts' library on Windows) decides by that module's own rules and
// words the parts the platforms share through these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace torvik::facts {

enum class SettingsFileVerdict {
  kRead,          // the module reads this file
  kNameNotGiven,  // the module cannot be given the name: it would open another one, or none
  kNotRegular,    // a directory, FIFO, device or socket: the module never opens it
  kEmpty,         // no byte: the module reads no setting from it
  kTooLarge,      // more than kMaxSettingsFileBytes: the module takes it for no file at all
};

struct SettingsFileCheck {
  SettingsFileVerdict verdict = SettingsFileVerdict::kRead;
  // Why the module does not read the file, to follow "settings file PATH: "; empty for
  // kRead. "it is a FIFO, and the module reads only regular files".
  std::string reason;
};

// The empty path, which names no file on any platform.
SettingsFileCheck EmptySettingsFileName();

// A file that is not a regular file, `kind` saying what it is ("a directory").
SettingsFileCheck NotRegularSettingsFile(std::string_view kind);

// A regular file of `size` bytes: kRead, kEmpty or kTooLarge by IsSettingsFileSize.
SettingsFileCheck CheckSettingsFileSize(uint64_t size);

}  // namespace torvik::facts
