// The platform seam for reading an initialisation file: section "Setup", one value
// text per key. On Windows each lookup is one GetPrivateProfileStringW call and the
// release makes the closing WritePrivateProfileStringW; elsewhere the module's own
// reader follows the same conventions, reading the file once for all keys.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace torvik {

// Longest value text a lookup returns, in UTF-16 code units (a 2048-unit buffer
// with its terminating NUL); the module's own reader keeps as many (ini_lines.h).
inline constexpr std::size_t kMaxValueLength = 2047;

struct ProfileLookupState;  // defined by each platform's implementation

class ProfileLookup {
 public:
  // Binds to `path` for the keys in `keys` (all looked up in section "Setup").
  // Touches no file and does not fail for a bad or missing path. `path` and the
  // key texts must outlive the lookup.
  ProfileLookup(const std::u16string& path, std::span<const std::u16string_view> keys);
  ~ProfileLookup();
  ProfileLookup(const ProfileLookup&) = delete;
  ProfileLookup& operator=(const ProfileLookup&) = delete;

  // Value text of `key`, one of the bound keys: at most kMaxValueLength units,
  // empty for a missing file, section or key. Valid until the next Value call or
  // the lookup's end. Throws std::bad_alloc only.
  std::u16string_view Value(std::u16string_view key);

 private:
  const std::u16string& path_;
  std::span<const std::u16string_view> keys_;
  std::unique_ptr<ProfileLookupState> state_;
};

}  // namespace torvik
