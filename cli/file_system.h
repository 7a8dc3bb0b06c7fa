// The few file operations the host needs that the standard library lacks: checking
// that a file can be made, files that appear complete or not at all, and a private
// temporary file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace torvik::cli {

// Whether a file can be made at `target`: its directory exists, is a directory the
// user may write into, and `target` is not a directory. Returns false with
// "cannot write TARGET: REASON" in `error` otherwise. Touches nothing.
bool CheckWritable(const std::filesystem::path& target, std::string& error);

// A complete file under a temporary name beside its target, not yet renamed.
struct PendingFile {
  std::filesystem::path target;
  std::filesystem::path temporary;
};

// Writes `bytes` to a new file beside `target` and describes it in `pending`. On any
// failure nothing is left behind and `error` says why. The file gets the
// permissions a newly created file normally gets.
bool WritePending(const std::filesystem::path& target, std::string_view bytes, PendingFile& pending,
                  std::string& error);

// Renames a pending file onto its target. On failure the temporary file is removed
// and `error` says why.
bool CommitPending(const PendingFile& pending, std::string& error);

// Removes a pending file's temporary file.
void DiscardPending(const PendingFile& pending);

// Creates a new file readable only by its owner in the temporary directory, holding
// `content`, and puts its path into `made`. The caller removes it.
bool WriteTemporaryFile(std::string_view content, std::filesystem::path& made, std::string& error);

}  // namespace torvik::cli
