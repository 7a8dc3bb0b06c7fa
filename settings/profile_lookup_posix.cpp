// SPDX-License-Identifier: MIT
// The module's own lookup: the first Value call reads the whole file once, through
// the line-walking core, and every bound key is served from that one reading.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

#include "settings/ini_reader.h"
#include "settings/profile_lookup.h"
#include "settings/settings_file_limit.h"
#include "settings/settings_file_posix.h"
#include "settings/short_path.h"

namespace torvik {

namespace {
constexpr std::size_t kChunkBytes = 64 * 1024;
}  // namespace

struct ProfileLookupState {
  IniReading reading;
  std::array<unsigned char, kChunkBytes> chunk;
};

namespace {

struct OpenFile {
  int fd;
  ~OpenFile() { close(fd); }
};

// Feeds the file's bytes to the reading, up to the size fstat gives (a file that
// grows meanwhile is not followed). Only a regular file of at most
// kMaxSettingsFileBytes is read; anything else is no file. What the name stands for
// is looked at before it is opened, so that a FIFO or device (whose very open may
// have an effect) is never opened, and the opened file must be that same file: only
// a device swapped in between the two steps can be opened, and it is then closed
// unread. O_NONBLOCK keeps such an open from waiting for a FIFO's writer. A read
// error also counts as no file rather than a file cut at some byte. A relative name
// is taken from the current directory.
void ReadFile(const char* name, ProfileLookupState& state) {
  struct stat named {};
  if (stat(name, &named) != 0 || !IsSettingsFileCandidate(named)) return;
  int fd;
  do {
    fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return;
  const OpenFile file{fd};

  struct stat info {};
  if (fstat(file.fd, &info) != 0 || !IsSettingsFileCandidate(info) || info.st_dev != named.st_dev ||
      info.st_ino != named.st_ino) {
    return;
  }
  auto left = static_cast<uint64_t>(info.st_size);
  while (left > 0 && !IniReadingSettled(state.reading)) {
    const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(left, kChunkBytes));
    const ssize_t got = read(file.fd, state.chunk.data(), want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      StartIniReading(state.reading, state.reading.keys);
      return;
    }
    if (got == 0) return;  // the file shrank
    FeedIniReading(state.reading, std::span<const unsigned char>(state.chunk.data(),
                                                                 static_cast<std::size_t>(got)));
    left -= static_cast<uint64_t>(got);
  }
}

}  // namespace

// The one reading of the module: calls never overlap, so one lookup at a time uses it,
// and it lives in the module's storage rather than on the host's heap or stack.
constinit ProfileLookupState gLookupState{};

namespace {

// The whole reading of a lookup, made at its first Value call; kept apart from the
// calls that only hand out what it found. The file name is made on the stack for a
// path of up to kShortPathUnits units, on the heap for a longer one.
[[gnu::noinline]] void ReadLookup(std::u16string_view path,
                                  std::span<const std::u16string_view> keys,
                                  ProfileLookupState& state) {
  StartIniReading(state.reading, keys);
  std::array<char, FileNameBytes(kShortPathUnits)> shortName;
  std::unique_ptr<char[]> longName;
  char* name = shortName.data();
  if (path.size() > kShortPathUnits) {
    longName = std::make_unique_for_overwrite<char[]>(FileNameBytes(path.size()));
    name = longName.get();
  }
  if (FileNameOf(path, name)) ReadFile(name, state);
  FinishIniReading(state.reading);
}

}  // namespace

ProfileLookup::ProfileLookup(std::u16string_view path, std::span<const std::u16string_view> keys)
    : path_(path), keys_(keys.first(std::min(keys.size(), kMaxLookupKeys))) {}

ProfileLookup::~ProfileLookup() = default;

std::u16string_view ProfileLookup::Value(std::u16string_view key) {
  const auto bound = std::find(keys_.begin(), keys_.end(), key);
  return ValueAt(static_cast<std::size_t>(bound - keys_.begin()));
}

std::u16string_view ProfileLookup::ValueAt(std::size_t keyIndex) {
  if (state_ == nullptr) {
    ReadLookup(path_, keys_, gLookupState);
    state_ = &gLookupState;
  }
  return IniValue(state_->reading, keyIndex);
}

}  // namespace torvik
