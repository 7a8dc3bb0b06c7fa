// SPDX-License-Identifier: MIT
// The POSIX side of the file writer: O_TMPFILE and linkat on Linux where the file
// system has them, else a short name made exclusively; flock marks a live writer.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "host/file_writer.h"

namespace torvik::host::files {
namespace {

// Tries at a free short name before giving up: a clash of 6 random letters is rare.
constexpr int kNameTries = 100;

bool Fail(WriteError& error, int code) {
  error.code = code;
  error.reason = std::strerror(code);
  return false;
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

std::uint32_t ProcessId() { return static_cast<std::uint32_t>(getpid()); }

// Sets `named` after the name it vouches for is in place, as a signal handler sees it.
void MarkNamed(PendingFile& file, bool named) {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  file.named = named ? 1 : 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// An O_TMPFILE file in `folder` that linkat can give a name: without CAP_DAC_READ_SEARCH
// that takes /proc/self/fd, so a file it does not reach is no use. -1 where there is none.
int OpenUnnamed(int folder, mode_t mode) {
  const int fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  struct stat held {};
  struct stat reached {};
  if (fstat(fd, &held) == 0 && stat(ProcPath(fd).c_str(), &reached) == 0 &&
      SameFile(held, reached)) {
    return fd;
  }
  close(fd);
  return -1;
}

int OpenNamed(PendingFile& file, mode_t mode) {
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    MakeShortName(ProcessId(), file.shortName);
    const int fd = openat(static_cast<int>(file.folder), file.shortName,
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      MarkNamed(file, true);
      return fd;
    }
    if (errno != EEXIST && errno != EINTR) return -1;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool Open(const std::filesystem::path& target, PendingFile& file, WriteError& error, Start start) {
  Close(file);
  file.target = target;
  if (target.empty()) return Fail(error, ENOENT);
  if (!target.has_filename()) return Fail(error, EISDIR);
  do {
    file.folder = open(FolderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  } while (file.folder < 0 && errno == EINTR);
  if (file.folder < 0) return Fail(error, errno);
  const int folder = static_cast<int>(file.folder);

  // A regular file already there gives its permissions; anything else (nothing, a link
  // that the rename will replace) leaves a new file's. A kept mode is reached from
  // 0600, so that no one else can open the file before it has that mode.
  struct stat existing {};
  const bool keep =
      fstatat(folder, target.filename().c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(existing.st_mode);
  const mode_t createMode = keep ? 0600 : 0666;

  int fd = start == Start::kUnnamed ? OpenUnnamed(folder, createMode) : -1;
  file.unnamed = fd >= 0;
  if (fd < 0) fd = OpenNamed(file, createMode);
  if (fd < 0) {
    const int code = errno;
    Close(file);
    return Fail(error, code);
  }
  file.file = fd;
  // Held until the file is renamed or gone: a later writer that finds the short name
  // leaves it while the lock is held. A file system without locks leaves the process id
  // alone to tell, and a leftover there is never removed.
  flock(fd, LOCK_EX);
  if (keep) {
    if (existing.st_uid != geteuid() || existing.st_gid != getegid()) {
      (void)fchown(fd, existing.st_uid, existing.st_gid);  // kept where the user may
    }
    if (fchmod(fd, existing.st_mode & 0777) != 0) {
      const int code = errno;
      Close(file);
      return Fail(error, code);
    }
  }
  return true;
}

bool Write(PendingFile& file, const void* bytes, std::size_t size, WriteError& error) {
  const char* data = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t wrote = write(static_cast<int>(file.file), data + done, size - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return Fail(error, errno);
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

bool Link(PendingFile& file, WriteError& error) {
  // A file system that writes back late (NFS) reports a failed write at close: a
  // duplicate closed now tells it, while the file stays open and locked.
  const int duplicate = dup(static_cast<int>(file.file));
  if (duplicate < 0) return Fail(error, errno);
  if (close(duplicate) != 0 && errno != EINTR) return Fail(error, errno);
  if (!file.unnamed) return true;

  const int folder = static_cast<int>(file.folder);
  const int fd = static_cast<int>(file.file);
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    MakeShortName(ProcessId(), file.shortName);
    int linked = linkat(fd, "", folder, file.shortName, AT_EMPTY_PATH);
    if (linked != 0 && (errno == ENOENT || errno == EPERM)) {
      // AT_EMPTY_PATH needs CAP_DAC_READ_SEARCH; /proc/self/fd reaches the file without it.
      linked = linkat(AT_FDCWD, ProcPath(fd).c_str(), folder, file.shortName, AT_SYMLINK_FOLLOW);
    }
    if (linked == 0) {
      MarkNamed(file, true);
      return true;
    }
    if (errno != EEXIST && errno != EINTR) return Fail(error, errno);
  }
  return Fail(error, EEXIST);
}

bool Rename(PendingFile& file, WriteError& error) {
  const int folder = static_cast<int>(file.folder);
  const std::filesystem::path name = file.target.filename();
  int renamed;
  do {
    renamed = renameat(folder, file.shortName, folder, name.c_str());
  } while (renamed != 0 && errno == EINTR);
  if (renamed != 0) return Fail(error, errno);
  MarkNamed(file, false);
  return true;
}

void Close(PendingFile& file) {
  if (file.named != 0) unlinkat(static_cast<int>(file.folder), file.shortName, 0);
  MarkNamed(file, false);
  if (file.file >= 0) close(static_cast<int>(file.file));
  if (file.folder >= 0) close(static_cast<int>(file.folder));
  file.file = -1;
  file.folder = -1;
  file.unnamed = false;
}

std::size_t RemoveLeftovers(const std::filesystem::path& folder) {
  const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return 0;
  DIR* entries = fdopendir(directory);
  if (entries == nullptr) {
    close(directory);
    return 0;
  }
  std::size_t removed = 0;
  while (const dirent* entry = readdir(entries)) {
    std::uint32_t pid = 0;
    if (!IsShortName(entry->d_name, pid) || pid > INT32_MAX) continue;
    // First sign: no process has that id (EPERM is one of another user's). A reused id
    // keeps the file until that process ends too.
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    // Second sign: no process holds the file's lock, which a writer takes before the
    // file has a name (in another pid namespace, or on another machine, the id says
    // nothing of its writer).
    const int fd =
        openat(directory, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    struct stat named {};
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(directory, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(held, named) && unlinkat(directory, entry->d_name, 0) == 0) {
      ++removed;
    }
    close(fd);
  }
  closedir(entries);
  return removed;
}

}  // namespace torvik::host::files
