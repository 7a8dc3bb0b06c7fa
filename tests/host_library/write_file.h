// SPDX-License-Identifier: MIT
// TorvikWriteFile of the library beside the test executable, for the tests of every
// platform (write_file_test.cpp) and of one (<platform>/write_file_*_test.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/host_library/host_library.h"

namespace torvik::test {

using WriteFileFunction = int (*)(const TorvikPathChar* path, const void* bytes, size_t size,
                                  int32_t* systemError, char* reason, size_t reasonSize);
WriteFileFunction WriteFileExport();

struct Written {
  int result;
  int32_t code;
  std::string reason;
};

// One call with a reason buffer of TORVIK_SETTINGS_FILE_REASON_SIZE bytes.
Written WriteFile(const std::filesystem::path& target, const std::string& bytes);

// A folder of the test's own, `name` under the scratch directory, made empty.
std::filesystem::path WriteFolder(const std::string& name);

// The names in `folder`, sorted; the bytes of `file`.
std::vector<std::filesystem::path> Names(const std::filesystem::path& folder);
std::string Contents(const std::filesystem::path& file);
std::vector<std::filesystem::path> Sorted(std::vector<std::filesystem::path> names);

}  // namespace torvik::test
