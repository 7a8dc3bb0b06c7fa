// SPDX-License-Identifier: MIT
// Files that appear whole under their names or not at all, for every host of ours: the
// command line links these procedures, and the hosts' library gives them to the Python
// package as TorvikWriteFile. One .cpp per platform implements the file calls
// (file_writer_posix.cpp, file_writer_windows.cpp); file_writer.cpp the rest.
//
// A file is written without a name where the file system allows it (Linux O_TMPFILE),
// else under a short name of ours beside its target, and renamed onto the target once
// complete. Whatever name the target has, the temporary one fits beside it. The only
// file a killed writer can leave is one of those short names (".torvik-tmp-PID-XXXXXX",
// the writer's process id in it): the next writer in that folder removes such a file
// once its writer is dead by two signs, the process id names no process and no process
// holds the file (a lock on POSIX, an open handle that denies deletion on Windows).
//
// A target that is already a regular file keeps its permission bits (600 stays 600) and,
// where the user may give it, its owner and group; a new one gets what any new file of
// the user's gets (0666 less the umask, the folder's default ACL).
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace torvik::host::files {

// Room for the short name with its NUL: ".torvik-tmp-" (12), a process id of at most 10
// digits, "-" and 6 letters or digits.
inline constexpr std::size_t kShortNameSize = 32;
inline constexpr char kShortNamePrefix[] = ".torvik-tmp-";
inline constexpr std::size_t kShortNameRandomLength = 6;

// Why a step failed: the system's error as an errno value (on Windows the nearest one),
// and its text, in English, to follow "cannot write TARGET: ".
struct WriteError {
  int code = 0;
  std::string reason;
};

// How a pending file starts.
enum class Start {
  kUnnamed,  // without a name where the file system can, else as kNamed
  kNamed,    // under its short name from the start (the fallback, forced: for tests)
};

// One file on its way to its target. Lives at one address from Open to Close, so that a
// signal handler may read `shortName` and `named` (the command line's OutputFiles does).
struct PendingFile {
  std::filesystem::path target;
  // The short name, NUL-terminated, in the target's folder; which file it names is
  // told by `named`.
  std::filesystem::path::value_type shortName[kShortNameSize] = {};
  volatile std::sig_atomic_t named = 0;  // 1 while shortName names this file
  std::intptr_t file = -1;               // the open file: a descriptor, or a HANDLE
  std::intptr_t folder = -1;             // POSIX: the target's folder, opened
  bool unnamed = false;                  // begun without a name (O_TMPFILE)
};

// Removes from `folder` every file of our short-name pattern whose writer is dead (see
// above), and nothing else; what cannot be looked at is left. Returns how many it removed.
std::size_t RemoveLeftovers(const std::filesystem::path& folder);

// Whether `name` is of our short-name pattern; its writer's process id into `pid`.
bool IsShortName(const std::filesystem::path::value_type* name, std::uint32_t& pid);

// Writes into `name` (kShortNameSize units) a short name of the process `pid`, with
// fresh random letters.
void MakeShortName(std::uint32_t pid, std::filesystem::path::value_type* name);

// Begins `file` for `target`, with the mode (and owner) the target will have. On failure
// `file` holds nothing and `error` says why.
bool Open(const std::filesystem::path& target, PendingFile& file, WriteError& error,
          Start start = Start::kUnnamed);

// Appends `size` bytes to the file.
bool Write(PendingFile& file, const void* bytes, std::size_t size, WriteError& error);

// Gives an unnamed file its short name (a file begun named has it already), after
// checking that what was written reached the file system. From here until Rename or
// Close, a killed process leaves this one file.
bool Link(PendingFile& file, WriteError& error);

// Renames the linked file onto its target; after it, the short name names nothing.
bool Rename(PendingFile& file, WriteError& error);

// Removes the file's short name if it still has one, and closes it: whatever was not
// renamed is gone. Safe to call on a file that holds nothing, and more than once.
void Close(PendingFile& file);

// The whole of it for one file: leftovers beside the target removed, then Open, Write,
// Link, Rename, Close. On failure nothing of this call is left in the folder.
bool WriteWhole(const std::filesystem::path& target, const void* bytes, std::size_t size,
                WriteError& error, Start start = Start::kUnnamed);

}  // namespace torvik::host::files
