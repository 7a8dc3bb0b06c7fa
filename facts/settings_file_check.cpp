// SPDX-License-Identifier: MIT
#include "facts/settings_file_check.h"

#include <cstdint>
#include <memory>
#include <string>

#include "facts/unicode_text.h"
#include "settings/settings_file_posix.h"

namespace torvik::facts {
namespace {

// "a FIFO", "a directory": what a file that is not a regular file is.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a file of another kind";
}

}  // namespace

SettingsFileCheck CheckSettingsFileName(std::string_view name) {
  if (name.empty()) return EmptySettingsFileName();
  const std::u16string path = Utf8ToUtf16(std::string(name));
  const auto opened = std::make_unique<char[]>(FileNameBytes(path.size()));
  if (FileNameOf(path, opened.get()) && std::string_view(opened.get()) == name) return {};
  return {SettingsFileVerdict::kNameNotGiven,
          "its path is not UTF-8, and the module is given paths as UTF-16: it would look for "
          "another name (rename the file or its directory)"};
}

SettingsFileCheck CheckSettingsFile(std::string_view name, const struct stat& status) {
  SettingsFileCheck check = CheckSettingsFileName(name);
  if (check.verdict != SettingsFileVerdict::kRead || IsSettingsFileCandidate(status)) return check;
  if (!S_ISREG(status.st_mode)) return NotRegularSettingsFile(KindOf(status.st_mode));
  return CheckSettingsFileSize(status.st_size <= 0 ? 0 : static_cast<uint64_t>(status.st_size));
}

}  // namespace torvik::facts
