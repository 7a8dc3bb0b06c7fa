// SPDX-License-Identifier: MIT
// The settings step of a call: fixed starting values, then the six keys of the
// settings file's "Setup" section read over them.
#pragma once

#include <string_view>

#include "settings/shape_settings.h"

namespace torvik {

// Resets every setting but BigHole, then reads AspectRate, Type, Count, Depth,
// Crystal and BigHole in that order, each converted with the field's current value
// as its default and stored before the next lookup. Reports nothing; a missing file
// or an unreadable value leaves the default. Only std::bad_alloc leaves it, with the
// fields read so far kept. `path` is followed by a NUL unit in memory.
void SettingsLoader(std::u16string_view path, ShapeSettings& settings, char16_t separator);

}  // namespace torvik
