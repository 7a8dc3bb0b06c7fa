// SPDX-License-Identifier: MIT
// Which module file torvik loads when --module names none.
#pragma once

#include <filesystem>

namespace torvik::cli {

// Torvik.kvp beside the executable in `executableDirectory` (a build tree, an unpacked
// folder) when there is one there, else the installed one: <prefix>/bin/torvik loads
// <prefix>/lib/<multiarch>/torvik/Torvik.kvp. When neither is there, the one beside the
// executable, which the error then names.
std::filesystem::path DefaultModuleFile(const std::filesystem::path& executableDirectory);

}  // namespace torvik::cli
