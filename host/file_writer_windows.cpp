// SPDX-License-Identifier: MIT
// The Windows side of the file writer: a short name made exclusively (CREATE_NEW),
// held open without FILE_SHARE_DELETE while it is written so that no one removes it,
// and MoveFileExW onto the target. Windows has no file without a name.
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "host/file_writer.h"

namespace torvik::host::files {
namespace {

constexpr int kNameTries = 100;

// The errno value nearest to a Windows error, so that every host reads one kind.
int ErrnoOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
      return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

bool FailWith(WriteError& error, int code) {
  error.code = code;
  error.reason = std::strerror(code);
  return false;
}

bool Fail(WriteError& error, DWORD code) { return FailWith(error, ErrnoOf(code)); }

HANDLE HandleOf(const PendingFile& file) { return reinterpret_cast<HANDLE>(file.file); }

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(L".");
}

std::filesystem::path ShortPath(const PendingFile& file) {
  return FolderOf(file.target) / file.shortName;
}

// Whether the process `pid` has ended: no such process, or one that has exited and is
// kept only by a handle. A process of another user that cannot be opened is alive.
bool ProcessEnded(std::uint32_t pid) {
  const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

}  // namespace

bool Open(const std::filesystem::path& target, PendingFile& file, WriteError& error, Start) {
  Close(file);
  file.target = target;
  if (target.empty()) return FailWith(error, ENOENT);
  if (!target.has_filename()) return FailWith(error, EISDIR);
  const std::filesystem::path folder = FolderOf(target);
  const DWORD folderAttributes = GetFileAttributesW(folder.c_str());
  if (folderAttributes == INVALID_FILE_ATTRIBUTES) return Fail(error, GetLastError());
  if ((folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return FailWith(error, ENOTDIR);
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    MakeShortName(GetCurrentProcessId(), file.shortName);
    // No FILE_SHARE_DELETE: while this handle is open, a later writer cannot remove it.
    const HANDLE handle = CreateFileW(ShortPath(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      file.file = reinterpret_cast<std::intptr_t>(handle);
      file.named = 1;
      return true;
    }
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) return Fail(error, code);
  }
  return Fail(error, ERROR_FILE_EXISTS);
}

bool Write(PendingFile& file, const void* bytes, std::size_t size, WriteError& error) {
  const char* data = static_cast<const char*>(bytes);
  std::size_t done = 0;
  constexpr std::size_t kMostPerCall = 1u << 30;  // WriteFile takes a DWORD
  while (done < size) {
    const DWORD chunk = static_cast<DWORD>(size - done < kMostPerCall ? size - done : kMostPerCall);
    DWORD wrote = 0;
    if (!WriteFile(HandleOf(file), data + done, chunk, &wrote, nullptr)) {
      return Fail(error, GetLastError());
    }
    done += wrote;
  }
  return true;
}

bool Link(PendingFile& file, WriteError& error) {
  // The rename needs the file closed; the short name stays until the rename, and the
  // writer's live process id keeps it from a later writer meanwhile.
  const HANDLE handle = HandleOf(file);
  file.file = -1;
  if (!CloseHandle(handle)) return Fail(error, GetLastError());
  return true;
}

bool Rename(PendingFile& file, WriteError& error) {
  if (!MoveFileExW(ShortPath(file).c_str(), file.target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Fail(error, GetLastError());
  }
  file.named = 0;
  return true;
}

void Close(PendingFile& file) {
  if (file.file != -1) CloseHandle(HandleOf(file));
  file.file = -1;
  if (file.named != 0) DeleteFileW(ShortPath(file).c_str());
  file.named = 0;
  file.unnamed = false;
}

std::size_t RemoveLeftovers(const std::filesystem::path& folder) {
  WIN32_FIND_DATAW found{};
  std::wstring prefixed(kShortNamePrefix, kShortNamePrefix + sizeof kShortNamePrefix - 1);
  const std::filesystem::path pattern = folder / (prefixed + L'*');
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  std::size_t removed = 0;
  do {
    std::uint32_t pid = 0;
    if (!IsShortName(found.cFileName, pid)) continue;
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
      continue;
    }
    // Two signs of a dead writer: its process has ended, and the file is not held open
    // (DeleteFileW fails on a file opened without FILE_SHARE_DELETE).
    if (!ProcessEnded(pid)) continue;
    if (DeleteFileW((folder / found.cFileName).c_str())) ++removed;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return removed;
}

}  // namespace torvik::host::files
