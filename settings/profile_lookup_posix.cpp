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

namespace torvik {

namespace {
constexpr std::size_t kChunkBytes = 64 * 1024;
}  // namespace

struct ProfileLookupState {
  IniReading reading;
  std::array<unsigned char, kChunkBytes> chunk;
};

namespace {

void AppendUtf8(std::string& out, uint32_t codePoint) {
  auto put = [&out](uint32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

// The file name open() takes for the host's UTF-16 path. False for an empty path
// and for a lone surrogate, which names no file: encoding it anyway (or as U+FFFD)
// could open some other file.
bool FileNameOf(const std::u16string& path, std::string& name) {
  if (path.empty()) return false;
  // The usual path is all ASCII: its leading ASCII run is copied in one go, unit for
  // byte, and only what follows is encoded unit by unit.
  std::size_t ascii = 0;
  while (ascii < path.size() && path[ascii] < 0x80) ++ascii;
  name.resize(ascii);
  for (std::size_t i = 0; i < ascii; ++i) name[i] = static_cast<char>(path[i]);
  if (ascii == path.size()) return true;
  name.reserve(ascii + (path.size() - ascii) * 3);
  for (std::size_t i = ascii; i < path.size(); ++i) {
    const uint32_t unit = path[i];
    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 == path.size()) return false;
      const uint32_t low = path[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) return false;
      AppendUtf8(name, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
      ++i;
    } else {
      AppendUtf8(name, unit);
    }
  }
  return true;
}

struct OpenFile {
  int fd;
  ~OpenFile() { close(fd); }
};

// A regular file with something in it and no more than the module reads.
bool IsSettingsFileCandidate(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_size > 0 &&
         static_cast<uint64_t>(info.st_size) <= kMaxSettingsFileBytes;
}

// Feeds the file's bytes to the reading, up to the size fstat gives (a file that
// grows meanwhile is not followed). Only a regular file of at most
// kMaxSettingsFileBytes is read; anything else is no file. What the name stands for
// is looked at before it is opened, so that a FIFO or device (whose very open may
// have an effect) is never opened, and the opened file must be that same file: only
// a device swapped in between the two steps can be opened, and it is then closed
// unread. O_NONBLOCK keeps such an open from waiting for a FIFO's writer. A read
// error also counts as no file rather than a file cut at some byte. A relative name
// is taken from the current directory.
void ReadFile(const std::string& name, ProfileLookupState& state) {
  struct stat named {};
  if (stat(name.c_str(), &named) != 0 || !IsSettingsFileCandidate(named)) return;
  int fd;
  do {
    fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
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

ProfileLookup::ProfileLookup(const std::u16string& path, std::span<const std::u16string_view> keys)
    : path_(path), keys_(keys) {}

ProfileLookup::~ProfileLookup() = default;

std::u16string_view ProfileLookup::Value(std::u16string_view key) {
  if (state_ == nullptr) {
    auto state = std::make_unique_for_overwrite<ProfileLookupState>();  // chunk left raw
    StartIniReading(state->reading, keys_);
    std::string name;
    if (FileNameOf(path_, name)) ReadFile(name, *state);
    FinishIniReading(state->reading);
    state_ = std::move(state);
  }
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) return IniValue(state_->reading, i);
  }
  return {};
}

}  // namespace torvik
