// SPDX-License-Identifier: MIT
// TorvikWriteFile: the file writer (host/file_writer.h) behind the C interface, for the
// hosts that reach C alone. Nothing throws out of it: a failure to allocate is
// TORVIK_HOST_NO_MEMORY, with nothing left in the folder.
#include <new>

#include "facts/unicode_text.h"
#include "host/file_writer.h"
#include "torvik/torvik_host.h"

extern "C" TORVIK_HOST_API int TorvikWriteFile(const TorvikPathChar* path, const void* bytes,
                                               size_t size, int32_t* systemError, char* reason,
                                               size_t reasonSize) {
  if (path == nullptr || (bytes == nullptr && size != 0) ||
      (reason == nullptr && reasonSize != 0)) {
    return TORVIK_HOST_BAD_ARGUMENT;
  }
  if (systemError != nullptr) *systemError = 0;
  torvik::facts::CopyCutUtf8("", reason, reasonSize);
  try {
    torvik::host::files::WriteError error;
    if (torvik::host::files::WriteWhole(std::filesystem::path(path), bytes, size, error)) {
      return TORVIK_HOST_OK;
    }
    if (systemError != nullptr) *systemError = error.code;
    torvik::facts::CopyCutUtf8(error.reason, reason, reasonSize);
    return TORVIK_HOST_WRITE_FAILED;
  } catch (...) {  // only an allocation can fail in here
    return TORVIK_HOST_NO_MEMORY;
  }
}
