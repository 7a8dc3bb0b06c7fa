// The few file operations the host needs that the standard library lacks: a file
// that appears complete or not at all, and a private temporary file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace torvik::cli {

// Writes `bytes` to a new file beside `target`, then renames it onto `target`. On any
// failure the temporary file is removed, `target` is left as it was, and `error`
// says why. The file gets the permissions a newly created file normally gets.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string& error);

// Creates a new file readable only by its owner in the temporary directory, holding
// `content`, and puts its path into `made`. The caller removes it.
bool WriteTemporaryFile(std::string_view content, std::filesystem::path& made, std::string& error);

}  // namespace torvik::cli
