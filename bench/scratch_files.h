// SPDX-License-Identifier: MIT
// Files the benchmarks read: written once at start-up into a private directory under
// the system's temporary directory, removed when the process ends.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace torvik::bench {

// The process's private directory, created on first use.
const std::filesystem::path& ScratchDirectory();

// Writes `contents` as given to `name` in the scratch directory and returns its path.
// Throws std::runtime_error when the file cannot be written.
std::filesystem::path WriteScratchFile(const std::string& name, std::string_view contents);

// A typical settings file: section "Setup" with all six keys.
std::string SettingsText(int aspectRate, int type, int count);

// About `size` bytes of other sections and key lines, ending with the "Setup" section
// of `setup`, so that a reader must walk the whole file to find it.
std::string LargeSettingsText(std::size_t size, std::string_view setup);

}  // namespace torvik::bench
