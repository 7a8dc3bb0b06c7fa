// SPDX-License-Identifier: MIT
// What every platform's file writer shares: the short names and the whole write.
#include "host/file_writer.h"

#include <chrono>
#include <random>

namespace torvik::host::files {
namespace {

using Unit = std::filesystem::path::value_type;

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::uint32_t kLetterCount = sizeof kLetters - 1;
constexpr std::size_t kMostPidDigits = 10;  // 4294967295
constexpr std::size_t kPrefixLength = sizeof kShortNamePrefix - 1;

bool IsLetter(Unit unit) {
  return (unit >= Unit('a') && unit <= Unit('z')) || (unit >= Unit('0') && unit <= Unit('9'));
}

// A generator per thread, seeded once: the letters only make a clash unlikely, and a
// clash is met by another try (the name is taken exclusively).
std::uint32_t RandomNumber() {
  thread_local std::mt19937 generator = [] {
    std::seed_seq::result_type seed = 0;
    try {
      seed = std::random_device()();
    } catch (...) {
      // No source of entropy: the clock is enough for letters that need not be secret.
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::seed_seq sequence{seed, static_cast<std::uint32_t>(now),
                           static_cast<std::uint32_t>(static_cast<std::uint64_t>(now) >> 32)};
    return std::mt19937(sequence);
  }();
  return static_cast<std::uint32_t>(generator());
}

}  // namespace

void MakeShortName(std::uint32_t pid, Unit* name) {
  std::size_t at = 0;
  for (std::size_t k = 0; k < kPrefixLength; ++k) name[at++] = Unit(kShortNamePrefix[k]);
  char digits[kMostPidDigits];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + pid % 10);
    pid /= 10;
  } while (pid != 0);
  while (count > 0) name[at++] = Unit(digits[--count]);
  name[at++] = Unit('-');
  for (std::size_t k = 0; k < kShortNameRandomLength; ++k) {
    name[at++] = Unit(kLetters[RandomNumber() % kLetterCount]);
  }
  name[at] = Unit(0);
}

bool IsShortName(const Unit* name, std::uint32_t& pid) {
  for (std::size_t k = 0; k < kPrefixLength; ++k) {
    if (name[k] != Unit(kShortNamePrefix[k])) return false;
  }
  const Unit* at = name + kPrefixLength;
  // A process id as MakeShortName writes it: decimal, no leading zero, not 0.
  if (*at < Unit('1') || *at > Unit('9')) return false;
  std::uint64_t value = 0;
  std::size_t digits = 0;
  for (; *at >= Unit('0') && *at <= Unit('9'); ++at) {
    if (++digits > kMostPidDigits) return false;
    value = value * 10 + static_cast<std::uint64_t>(*at - Unit('0'));
  }
  if (value > UINT32_MAX || *at != Unit('-')) return false;
  ++at;
  for (std::size_t k = 0; k < kShortNameRandomLength; ++k) {
    if (!IsLetter(at[k])) return false;
  }
  if (at[kShortNameRandomLength] != Unit(0)) return false;
  pid = static_cast<std::uint32_t>(value);
  return true;
}

bool WriteWhole(const std::filesystem::path& target, const void* bytes, std::size_t size,
                WriteError& error, Start start) {
  RemoveLeftovers(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."));
  struct Closed {  // also when an allocation throws on the way
    PendingFile file;
    ~Closed() { Close(file); }
  } closed;
  PendingFile& file = closed.file;
  return Open(target, file, error, start) && Write(file, bytes, size, error) && Link(file, error) &&
         Rename(file, error);
}

}  // namespace torvik::host::files
