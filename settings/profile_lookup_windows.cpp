#include <windows.h>

#include <array>

#include "settings/profile_lookup.h"

namespace torvik {

// Room for the longest value text and its NUL, and the key made NUL-terminated for
// the call. Allocated on the first lookup, so that binding never fails and the
// closing call in the destructor always runs once the lookup exists.
struct ProfileLookupState {
  std::array<char16_t, kMaxValueLength + 1> value;
  std::u16string key;
};

namespace {

// Windows' wide characters are UTF-16 code units too.
const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
wchar_t* Wide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }

}  // namespace

ProfileLookup::ProfileLookup(const std::u16string& path, std::span<const std::u16string_view> keys)
    : path_(path), keys_(keys) {}

// Section, key and value all absent: the system lets go of whatever it keeps of the
// file. Nothing is written; the result does not matter.
ProfileLookup::~ProfileLookup() {
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, Wide(path_.c_str()));
}

// One GetPrivateProfileStringW per call, with an empty default: its count is the
// length of the value text, at most kMaxValueLength (a longer value is cut there).
std::u16string_view ProfileLookup::Value(std::u16string_view key) {
  if (state_ == nullptr) state_ = std::make_unique<ProfileLookupState>();
  state_->key.assign(key);
  const DWORD length =
      GetPrivateProfileStringW(L"Setup", Wide(state_->key.c_str()), L"", Wide(state_->value.data()),
                               static_cast<DWORD>(state_->value.size()), Wide(path_.c_str()));
  return {state_->value.data(), length};
}

}  // namespace torvik
