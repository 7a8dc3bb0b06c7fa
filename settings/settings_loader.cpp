#include "settings/settings_loader.h"

#include <array>
#include <string_view>

#include "settings/profile_lookup.h"
#include "settings/value_text.h"

namespace torvik {
namespace {

constexpr std::array<std::u16string_view, 6> kKeys = {u"AspectRate", u"Type",    u"Count",
                                                      u"Depth",      u"Crystal", u"BigHole"};

}  // namespace

void SettingsLoader(std::u16string_view path, ShapeSettings& settings, char16_t separator) {
  settings.AspectRate = 0;
  settings.Type = 0;
  settings.Count = 32;
  settings.Depth = 20.0;
  settings.Crystal = false;

  ProfileLookup lookup(path, kKeys);
  settings.AspectRate = ReadInteger(lookup.Value(kKeys[0])).value_or(settings.AspectRate);
  settings.Type = ReadInteger(lookup.Value(kKeys[1])).value_or(settings.Type);
  settings.Count = ReadInteger(lookup.Value(kKeys[2])).value_or(settings.Count);
  settings.Depth = ReadDecimal(lookup.Value(kKeys[3]), separator).value_or(settings.Depth);
  settings.Crystal = ReadFlag(lookup.Value(kKeys[4]), settings.Crystal);
  settings.BigHole = ReadFlag(lookup.Value(kKeys[5]), settings.BigHole);
}

}  // namespace torvik
