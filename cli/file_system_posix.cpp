// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cli/file_system.h"
#include "facts/settings_file_check.h"
#include "facts/unicode_text.h"
#include "host/file_writer.h"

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

// ---- Settings files -------------------------------------------------------------

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

bool ReadSettingsFile(const std::filesystem::path& file, const std::string& shown,
                      std::string& bytes, std::string& error) {
  const std::string name = file.string();
  const auto cannotUse = [&](const facts::SettingsFileCheck& check) {
    error = "cannot use settings file " + facts::PrintableUtf8(shown) + ": " + check.reason;
    return false;
  };
  const auto cannotRead = [&](const std::string& reason) {
    error = "cannot read settings file " + facts::PrintableUtf8(shown) + ": " + reason;
    return false;
  };
  const facts::SettingsFileCheck nameCheck = facts::CheckSettingsFileName(name);
  if (nameCheck.verdict != facts::SettingsFileVerdict::kRead) return cannotUse(nameCheck);

  struct stat named {};
  if (stat(name.c_str(), &named) != 0) return cannotRead(std::strerror(errno));
  if (const auto check = facts::CheckSettingsFile(name, named);
      check.verdict != facts::SettingsFileVerdict::kRead) {
    return cannotUse(check);
  }
  Descriptor opened;
  do {
    opened.fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (opened.fd < 0 && errno == EINTR);
  if (opened.fd < 0) return cannotRead(std::strerror(errno));

  struct stat info {};
  if (fstat(opened.fd, &info) != 0) return cannotRead(std::strerror(errno));
  if (info.st_dev != named.st_dev || info.st_ino != named.st_ino) {
    return cannotRead("another file took its name while it was being opened");
  }
  if (const auto check = facts::CheckSettingsFile(name, info);
      check.verdict != facts::SettingsFileVerdict::kRead) {
    return cannotUse(check);
  }
  // The size the status gave, at most kMaxSettingsFileBytes: a file that grows
  // meanwhile is not followed, one that shrinks is read to its end (as the module does).
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = read(opened.fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return cannotRead(std::strerror(errno));
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return true;
}

// ---- The anonymous settings copy ------------------------------------------------

AnonymousFile::~AnonymousFile() { Close(); }

AnonymousFile::AnonymousFile(AnonymousFile&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
  other.path_.clear();
}

AnonymousFile& AnonymousFile::operator=(AnonymousFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
    other.path_.clear();
  }
  return *this;
}

void AnonymousFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  path_.clear();
}

bool AnonymousFile::Make(std::string_view content, std::string& error) {
  Close();
  int fd = memfd_create("torvik-settings", MFD_CLOEXEC);
  if (fd < 0) {
    std::error_code ignored;
    std::filesystem::path directory = std::filesystem::temp_directory_path(ignored);
    if (directory.empty()) directory = "/tmp";
    fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  }
  if (fd < 0) {
    error = std::string("cannot create a temporary settings file: ") + std::strerror(errno);
    return false;
  }
  fd_ = fd;
  if (!WriteAll(fd_, content)) {
    error = std::string("cannot write the temporary settings file: ") + std::strerror(errno);
    Close();
    return false;
  }
  path_ = "/proc/self/fd/" + std::to_string(fd_);
  // The module opens the file by this name: it must be this very file.
  struct stat held {};
  struct stat named {};
  if (fstat(fd_, &held) != 0 || stat(path_.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
      held.st_ino != named.st_ino) {
    error = "cannot hand the module a temporary settings file: " + path_.string() +
            " does not open it (is /proc mounted?)";
    Close();
    return false;
  }
  return true;
}

// ---- Output files and the signals that must not leave them --------------------

namespace {

// The signals that end the process by default and that a user or system sends to
// stop a run; SIGXFSZ is ignored instead (IgnoreFileSizeSignal).
constexpr int kCleanedSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE};

// What the handler reads: set before the handlers are installed and cleared after
// they are taken away, so never written while a handler can run.
host::files::PendingFile* gFiles = nullptr;
std::size_t gFileCount = 0;

sigset_t CleanedSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kCleanedSignals) sigaddset(&set, signal);
  return set;
}

// The cleaned signals blocked in this thread while it lives, so that a name and its
// file come and go together as the handler sees them.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    const sigset_t set = CleanedSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// Async-signal-safe only: unlinkat, sigaction, raise, sigprocmask.
extern "C" void RemoveTemporariesAndStop(int signal) {
  for (std::size_t k = 0; k < gFileCount; ++k) {
    const host::files::PendingFile& file = gFiles[k];
    if (file.named != 0) unlinkat(static_cast<int>(file.folder), file.shortName, 0);
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);  // pending while the handler runs; delivered once it is unblocked
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

std::string CannotWrite(const std::filesystem::path& target, const host::files::WriteError& error) {
  return "cannot write " + target.string() + ": " + error.reason;
}

}  // namespace

struct OutputFiles::State {
  std::vector<std::filesystem::path> targets;
  std::unique_ptr<host::files::PendingFile[]> files;  // at one address for the handler
  std::vector<bool> written;
  std::vector<std::pair<int, struct sigaction>> previous;  // the handlers replaced
  host::files::Start start = host::files::Start::kUnnamed;

  // Removes what there is of the file of target `k`.
  void Remove(std::size_t k) {
    const SignalsBlocked blocked;
    host::files::Close(files[k]);
    written[k] = false;
  }
};

OutputFiles::OutputFiles(std::vector<std::filesystem::path> targets, host::files::Start start)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.targets = std::move(targets);
  s.start = start;
  s.files = std::make_unique<host::files::PendingFile[]>(s.targets.size());
  s.written.assign(s.targets.size(), false);
  // What killed runs left beside the targets, once for each folder.
  std::vector<std::filesystem::path> folders;
  for (const std::filesystem::path& target : s.targets) {
    std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
    host::files::RemoveLeftovers(folder);
    folders.push_back(std::move(folder));
  }
  gFiles = s.files.get();
  gFileCount = s.targets.size();
  std::atomic_signal_fence(std::memory_order_seq_cst);
  for (const int signal : kCleanedSignals) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;  // as nohup and the shell left it
    struct sigaction cleanup {};
    cleanup.sa_handler = RemoveTemporariesAndStop;
    cleanup.sa_mask = CleanedSignalSet();  // one cleanup at a time
    sigaction(signal, &cleanup, &current);
    s.previous.emplace_back(signal, current);
  }
}

OutputFiles::~OutputFiles() {
  State& s = *state_;
  for (std::size_t k = 0; k < s.targets.size(); ++k) s.Remove(k);
  for (const auto& [signal, action] : s.previous) sigaction(signal, &action, nullptr);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gFiles = nullptr;
  gFileCount = 0;
}

bool OutputFiles::Write(std::size_t k, std::string_view bytes, std::string& error) {
  State& s = *state_;
  host::files::WriteError failed;
  bool opened;
  {
    const SignalsBlocked blocked;
    opened = host::files::Open(s.targets[k], s.files[k], failed, s.start);
  }
  if (!opened || !host::files::Write(s.files[k], bytes.data(), bytes.size(), failed)) {
    s.Remove(k);
    error = CannotWrite(s.targets[k], failed);
    return false;
  }
  s.written[k] = true;
  return true;
}

bool OutputFiles::Commit(std::string& error) {
  State& s = *state_;
  const std::size_t count = s.targets.size();
  host::files::WriteError failed;
  // Every file named before any is renamed: a write the file system reports late fails
  // the run while every target is still as it was.
  for (std::size_t k = 0; k < count; ++k) {
    if (!s.written[k]) continue;
    bool linked;
    {
      const SignalsBlocked blocked;
      linked = host::files::Link(s.files[k], failed);
    }
    if (!linked) {
      for (std::size_t rest = 0; rest < count; ++rest) s.Remove(rest);
      error = CannotWrite(s.targets[k], failed);
      return false;
    }
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (!s.written[k]) continue;
    bool renamed;
    {
      const SignalsBlocked blocked;
      renamed = host::files::Rename(s.files[k], failed);
    }
    if (!renamed) {
      for (std::size_t rest = k; rest < count; ++rest) s.Remove(rest);
      error = CannotWrite(s.targets[k], failed);
      return false;
    }
    s.Remove(k);  // renamed: only its descriptors are left to close
  }
  return true;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

// ---- Checks -------------------------------------------------------------------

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

}  // namespace torvik::cli
