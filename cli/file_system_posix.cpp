#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cli/file_system.h"

namespace torvik::cli {
namespace {

// Writes all of `bytes` to `fd`, retrying short writes.
bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// mkstemp on `pattern` (ending in XXXXXX); returns the descriptor or -1, and the
// name it chose in `made`.
int MakeUnique(const std::string& pattern, std::filesystem::path& made) {
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd >= 0) made = name.data();
  return fd;
}

}  // namespace

bool CheckWritable(const std::filesystem::path& target, std::string& error) {
  const std::filesystem::path directory =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const auto fail = [&](int code) {
    error = "cannot write " + target.string() + ": " + std::strerror(code);
    return false;
  };
  struct stat status;
  if (stat(directory.c_str(), &status) != 0) return fail(errno);
  if (!S_ISDIR(status.st_mode)) return fail(ENOTDIR);
  if (access(directory.c_str(), W_OK | X_OK) != 0) return fail(errno);
  if (stat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return fail(EISDIR);
  return true;
}

bool WritePending(const std::filesystem::path& target, std::string_view bytes, PendingFile& pending,
                  std::string& error) {
  const std::filesystem::path directory =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  pending = {target, {}};
  const int fd = MakeUnique(
      (directory / ("." + target.filename().string() + ".tmp-XXXXXX")).string(), pending.temporary);
  if (fd < 0) {
    error = "cannot write " + target.string() + ": " + std::strerror(errno);
    return false;
  }
  // mkstemp makes the file private; an output file gets the usual mode instead.
  const mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, static_cast<mode_t>(0666 & ~mask)) == 0 && WriteAll(fd, bytes);
  int saved = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    unlink(pending.temporary.c_str());
    error = "cannot write " + target.string() + ": " + std::strerror(saved);
  }
  return ok;
}

bool CommitPending(const PendingFile& pending, std::string& error) {
  if (std::rename(pending.temporary.c_str(), pending.target.c_str()) == 0) return true;
  const int saved = errno;
  unlink(pending.temporary.c_str());
  error = "cannot write " + pending.target.string() + ": " + std::strerror(saved);
  return false;
}

void DiscardPending(const PendingFile& pending) { unlink(pending.temporary.c_str()); }

bool WriteTemporaryFile(std::string_view content, std::filesystem::path& made, std::string& error) {
  std::error_code ignored;
  std::filesystem::path directory = std::filesystem::temp_directory_path(ignored);
  if (directory.empty()) directory = "/tmp";
  const int fd = MakeUnique((directory / "torvik-settings-XXXXXX").string(), made);
  if (fd < 0) {
    error = std::string("cannot create a temporary settings file: ") + std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, content);
  int saved = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    unlink(made.c_str());
    error = std::string("cannot write the temporary settings file: ") + std::strerror(saved);
  }
  return ok;
}

}  // namespace torvik::cli
