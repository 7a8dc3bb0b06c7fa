// SPDX-License-Identifier: MIT
// The C interface of the hosts' library: arguments checked, verdicts turned into the
// header's codes, the reason copied into the caller's buffer. Nothing here throws out
// of the library: a failure to allocate becomes a verdict too.
#include "torvik/torvik_host.h"

#include <new>

#include "facts/unicode_text.h"
#include "host/settings_file_seam.h"

namespace torvik::host {
namespace {

using facts::SettingsFileVerdict;
using platform::Looked;

int CodeOf(const platform::SettingsFileLook& look) {
  switch (look.looked) {
    case Looked::kMissing:
      return TORVIK_SETTINGS_FILE_MISSING;
    case Looked::kFailed:
      return TORVIK_SETTINGS_FILE_UNREADABLE;
    case Looked::kChecked:
      break;
  }
  switch (look.check.verdict) {
    case SettingsFileVerdict::kRead:
      return TORVIK_SETTINGS_FILE_READ;
    case SettingsFileVerdict::kNameNotGiven:
      return TORVIK_SETTINGS_FILE_NAME_NOT_GIVEN;
    case SettingsFileVerdict::kNotRegular:
      return TORVIK_SETTINGS_FILE_NOT_REGULAR;
    case SettingsFileVerdict::kEmpty:
      return TORVIK_SETTINGS_FILE_EMPTY;
    case SettingsFileVerdict::kTooLarge:
      return TORVIK_SETTINGS_FILE_TOO_LARGE;
  }
  return TORVIK_SETTINGS_FILE_UNREADABLE;
}

}  // namespace
}  // namespace torvik::host

extern "C" TORVIK_HOST_API int TorvikCheckSettingsFile(const TorvikPathChar* path, char* reason,
                                                       size_t reasonSize) {
  using namespace torvik::host;
  if (path == nullptr || (reason == nullptr && reasonSize != 0)) {
    return TORVIK_SETTINGS_FILE_BAD_ARGUMENT;
  }
  try {
    const platform::SettingsFileLook look = platform::LookAtSettingsFile(path);
    torvik::facts::CopyCutUtf8(look.check.reason, reason, reasonSize);
    return CodeOf(look);
  } catch (const std::bad_alloc&) {
    torvik::facts::CopyCutUtf8("there is no memory left to look at it", reason, reasonSize);
    return TORVIK_SETTINGS_FILE_UNREADABLE;
  }
}
