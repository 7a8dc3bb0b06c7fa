// SPDX-License-Identifier: MIT
// The platform seam for reading an initialisation file: section "Setup", one value
// text per key. On Windows each lookup is one GetPrivateProfileStringW call and the
// release makes the closing WritePrivateProfileStringW; elsewhere the module's own
// reader follows the same conventions, reading the file once for all keys.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace torvik {

// Longest value text a lookup returns, in UTF-16 code units (a 2048-unit buffer
// with its terminating NUL); the module's own reader keeps as many (ini_lines.h).
inline constexpr std::size_t kMaxValueLength = 2047;

// Most keys one lookup is bound to: the module reads six.
inline constexpr std::size_t kMaxLookupKeys = 8;

struct ProfileLookupState;  // defined by each platform's implementation

class ProfileLookup {
 public:
  // Binds to `path` for the keys in `keys` (all looked up in section "Setup"; the
  // first kMaxLookupKeys of them). `path` is followed by a NUL unit in memory. Touches no
  // file and does not fail for a bad or missing path. `path` and the key texts must
  // outlive the lookup. One lookup at a time: its working state is the module's own
  // storage, reused by the next lookup.
  ProfileLookup(std::u16string_view path, std::span<const std::u16string_view> keys);
  ~ProfileLookup();
  ProfileLookup(const ProfileLookup&) = delete;
  ProfileLookup& operator=(const ProfileLookup&) = delete;

  // Value text of `key`, one of the bound keys: at most kMaxValueLength units,
  // empty for a missing file, section or key. Valid until the next Value call or
  // the lookup's end. Allocates nothing for a path of up to kShortPathUnits units
  // (short_path.h); throws std::bad_alloc only.
  std::u16string_view Value(std::u16string_view key);

  // Value(keys[keyIndex]) of the bound keys without naming the key: empty for an index
  // past them.
  std::u16string_view ValueAt(std::size_t keyIndex);

 private:
  std::u16string_view path_;
  std::span<const std::u16string_view> keys_;
  ProfileLookupState* state_ = nullptr;  // the module's reading, once this lookup made it
};

}  // namespace torvik
