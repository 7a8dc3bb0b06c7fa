// SPDX-License-Identifier: MIT
// Each lookup is one GetPrivateProfileStringW call, made only for a path that names a
// file the call can be given safely: the call reads the whole file into memory, so a
// file of gigabytes would cost the host seconds and gigabytes per key, and past 2 GiB
// crash it; and it would open a device as readily as a file.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "settings/profile_lookup.h"
#include "settings/settings_file_windows.h"

namespace torvik {

// Longest key name a lookup asks for; the module's keys are a few letters.
constexpr std::size_t kMaxKeyLength = 63;

// Room for the longest value text and its NUL, and the key made NUL-terminated for
// the call.
struct ProfileLookupState {
  std::array<char16_t, kMaxValueLength + 1> value;
  std::array<char16_t, kMaxKeyLength + 1> key;
};

// The one lookup state of the module: calls never overlap, so one lookup at a time
// uses it, and it lives in the module's storage rather than on the host's heap.
constinit ProfileLookupState gLookupState{};

namespace {

// Windows' wide characters are UTF-16 code units too.
const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
wchar_t* Wide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }

// The longest name of one directory entry; no file has a longer bare name.
constexpr std::size_t kMaxNameLength = 255;

// Whether the profile call may be given `path`: it names, as that call finds it, a
// file that IsSettingsFileCandidate accepts. Anything the system cannot describe (a
// missing file, most devices) is no file. Allocates nothing, so the destructor can
// ask too.
bool MayReadProfile(std::u16string_view path) {
  std::array<wchar_t, MAX_PATH + 1 + kMaxNameLength + 1> inWindowsDirectory;
  const wchar_t* name = Wide(path.data());  // NUL-terminated
  if (IsBareName(path)) {
    if (path.size() > kMaxNameLength) return false;
    const UINT directory = GetWindowsDirectoryW(inWindowsDirectory.data(), MAX_PATH + 1);
    if (directory == 0 || directory > MAX_PATH) return false;
    inWindowsDirectory[directory] = L'\\';
    for (std::size_t i = 0; i <= path.size(); ++i) {
      inWindowsDirectory[directory + 1 + i] = static_cast<wchar_t>(path.data()[i]);
    }
    name = inWindowsDirectory.data();
  }
  SettingsFileDescription file;
  return DescribeSettingsFile(name, file) && IsSettingsFileCandidate(file.attributes, file.size);
}

}  // namespace

ProfileLookup::ProfileLookup(std::u16string_view path, std::span<const std::u16string_view> keys)
    : path_(path), keys_(keys.first(std::min(keys.size(), kMaxLookupKeys))) {}

// Section, key and value all absent: the system lets go of whatever it keeps of the
// file. Nothing is written; the result does not matter. The call opens and loads the
// file like a lookup does, so it is made only for a file a lookup may be given.
ProfileLookup::~ProfileLookup() {
  if (MayReadProfile(path_)) {
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, Wide(path_.data()));
  }
}

// One GetPrivateProfileStringW per call, with an empty default: its count is the
// length of the value text, at most kMaxValueLength (a longer value is cut there).
// The path is looked at afresh before each call, since the file may change between
// two keys; a path the call may not be given gives the empty text of a missing file.
std::u16string_view ProfileLookup::Value(std::u16string_view key) {
  state_ = &gLookupState;
  if (key.size() > kMaxKeyLength || !MayReadProfile(path_)) return {};
  std::copy(key.begin(), key.end(), state_->key.begin());
  state_->key[key.size()] = u'\0';
  const DWORD length =
      GetPrivateProfileStringW(L"Setup", Wide(state_->key.data()), L"", Wide(state_->value.data()),
                               static_cast<DWORD>(state_->value.size()), Wide(path_.data()));
  return {state_->value.data(), length};
}

std::u16string_view ProfileLookup::ValueAt(std::size_t keyIndex) {
  if (keyIndex >= keys_.size()) return {};
  return Value(keys_[keyIndex]);
}

}  // namespace torvik
