// placeholder
#include "settings/profile_lookup.h"
namespace torvik {
struct ProfileLookupState {};
ProfileLookup::ProfileLookup(const std::u16string& path, std::span<const std::u16string_view> keys)
    : path_(path), keys_(keys) {}
ProfileLookup::~ProfileLookup() = default;
std::u16string_view ProfileLookup::Value(std::u16string_view) { return {}; }
}  // namespace torvik
