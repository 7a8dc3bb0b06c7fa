// SPDX-License-Identifier: MIT
// The names of the module's eight shapes, by Type, as a host shows them to its user
// (in lower case, to stand inside a sentence). Header-only, so that every host's
// build has them without a source of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace torvik::facts {

inline constexpr std::array<std::string_view, 8> kShapeNames = {
    "spur disc",    "helical disc",     "herringbone disc", "spur ring",
    "helical ring", "herringbone ring", "toothed band",     "toothed wire"};

// The name of the shape `type` makes, or nothing for a Type that is no profile.
constexpr std::string_view ShapeName(int32_t type) {
  return type >= 0 && type < static_cast<int32_t>(kShapeNames.size())
             ? kShapeNames[static_cast<std::size_t>(type)]
             : std::string_view();
}

}  // namespace torvik::facts
