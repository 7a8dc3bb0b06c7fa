// SPDX-License-Identifier: MIT
// The few file operations the host needs that the standard library lacks: checking
// that a file can be made, reading a settings file as the module reads it, files
// that appear complete or not at all and never outlive the run, and a private
// settings file that has no name on disk.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_writer.h"

namespace torvik::cli {

// Whether a file can be made at `target`: its directory exists, is a directory the
// user may write into, and `target` is not a directory. Returns false with
// "cannot write TARGET: REASON" in `error` otherwise. Touches nothing.
bool CheckWritable(const std::filesystem::path& target, std::string& error);

// Reads the settings file `file` into `bytes` as the module reads it: only when
// facts::CheckSettingsFile passes for its name and for what the name stands for
// (looked at before the open, so that a FIFO or device is never opened), opened
// without waiting (O_NONBLOCK), the opened file the same file and still passing, and
// then at most the size its status gave (so never more than kMaxSettingsFileBytes).
// Returns false with one line in `error` otherwise, naming the file as `shown`:
// "cannot use settings file SHOWN: REASON" when the module would not read it,
// "cannot read settings file SHOWN: REASON" when the system says no.
bool ReadSettingsFile(const std::filesystem::path& file, const std::string& shown,
                      std::string& bytes, std::string& error);

// A private file with no name in any directory, open for as long as this lives: a
// memfd, or an O_TMPFILE file in the temporary directory where memfd_create is not
// available. `path` (/proc/self/fd/N) opens it, for the module. Closing it, or the end
// of the process however it ends, frees it; there is never a name to remove.
class AnonymousFile {
 public:
  AnonymousFile() = default;
  ~AnonymousFile();
  AnonymousFile(AnonymousFile&& other) noexcept;
  AnonymousFile& operator=(AnonymousFile&& other) noexcept;
  AnonymousFile(const AnonymousFile&) = delete;
  AnonymousFile& operator=(const AnonymousFile&) = delete;

  // Makes the file, holding `content`, and checks that `path` opens that same file.
  // Returns false with one line in `error` otherwise; the object is then closed.
  bool Make(std::string_view content, std::string& error);

  const std::filesystem::path& path() const { return path_; }
  void Close();

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

// The files of one run, all or none, written by host/file_writer.h: each without a
// name where the file system allows it, else under a short name beside its target
// (".torvik-tmp-PID-XXXXXX", which fits beside a name of any length). Commit gives every
// file its short name, then renames each onto its target, so a target is never
// partial; a replaced regular file keeps its permissions. Leftovers of killed runs in
// the targets' folders are removed on construction. One OutputFiles at a time.
//
// No temporary file outlives the process but by SIGKILL (or a crash) while it has its
// short name, and the next run writing in that folder removes that one. Handlers are
// installed for SIGHUP, SIGINT, SIGQUIT, SIGTERM and SIGPIPE (each one the process did
// not start with ignored): such a signal unlinks the short names that exist at that
// moment (files are named, renamed and removed with those signals blocked, so the
// handler's view is always exact), then ends the process by the signal's default
// action, so that its exit status tells the signal. A target already renamed stays: it
// is complete. The destructor removes what was not renamed and puts the previous
// handlers back.
class OutputFiles {
 public:
  // `start` kNamed takes the short-name fallback from the start, for tests.
  explicit OutputFiles(std::vector<std::filesystem::path> targets,
                       host::files::Start start = host::files::Start::kUnnamed);
  ~OutputFiles();
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // Writes `bytes` as the temporary file of targets[k], with the permissions the
  // target has if it is a regular file, else those a newly made file normally gets. On
  // failure nothing of it is left and `error` says "cannot write TARGET: REASON".
  bool Write(std::size_t k, std::string_view bytes, std::string& error);

  // Names every written file, then renames each onto its target, in order. On a
  // failure the files not yet renamed are removed and `error` says why.
  bool Commit(std::string& error);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Makes a write() past the file size limit (ulimit -f) fail with EFBIG, which the
// writers report ("File too large"), instead of ending the process by SIGXFSZ without
// a word and with a partial temporary file.
void IgnoreFileSizeSignal();

}  // namespace torvik::cli
