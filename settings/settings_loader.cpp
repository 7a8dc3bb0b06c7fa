// SPDX-License-Identifier: MIT
#include "settings/settings_loader.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "settings/profile_lookup.h"
#include "settings/value_text.h"

namespace torvik {
namespace {

// The keys in the order they are read; each is asked for by its place.
enum KeyIndex : std::size_t { kAspectRate, kType, kCount, kDepth, kCrystal, kBigHole, kKeyCount };
constexpr std::array<std::u16string_view, kKeyCount> kKeys = {
    u"AspectRate", u"Type", u"Count", u"Depth", u"Crystal", u"BigHole"};

}  // namespace

void SettingsLoader(std::u16string_view path, ShapeSettings& settings, char16_t separator) {
  settings.AspectRate = 0;
  settings.Type = 0;
  settings.Count = kDefaultCount;
  settings.Depth = kDefaultDepth;
  settings.Crystal = false;

  ProfileLookup lookup(path, kKeys);
  settings.AspectRate = ReadInteger(lookup.ValueAt(kAspectRate)).value_or(settings.AspectRate);
  settings.Type = ReadInteger(lookup.ValueAt(kType)).value_or(settings.Type);
  settings.Count = ReadInteger(lookup.ValueAt(kCount)).value_or(settings.Count);
  settings.Depth = ReadDecimal(lookup.ValueAt(kDepth), separator).value_or(settings.Depth);
  settings.Crystal = ReadFlag(lookup.ValueAt(kCrystal), settings.Crystal);
  settings.BigHole = ReadFlag(lookup.ValueAt(kBigHole), settings.BigHole);
}

}  // namespace torvik
