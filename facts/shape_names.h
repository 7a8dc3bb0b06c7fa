// SPDX-License-Identifier: MIT
// The names of the module's eight shapes, by Type, as a host shows them to its user:
// in lower case to stand inside a sentence, and with a capital to stand alone (a menu
// item, a label). Header-only, so that every host's build has them without a source
// of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace torvik::facts {

inline constexpr std::array<std::string_view, 8> kShapeNames = {
    "spur disc",    "helical disc",     "herringbone disc", "spur ring",
    "helical ring", "herringbone ring", "toothed band",     "toothed wire"};

// Each a string literal, so that data() is a NUL-terminated text a C interface can
// hand out as it is.
inline constexpr std::array<std::string_view, 8> kShapeTitles = {
    "Spur disc",    "Helical disc",     "Herringbone disc", "Spur ring",
    "Helical ring", "Herringbone ring", "Toothed band",     "Toothed wire"};

namespace shape_names_detail {
// Whether each title is its name with the first letter a capital, so that the two
// lists cannot drift apart.
constexpr bool TitlesAreCapitalisedNames() {
  for (std::size_t k = 0; k < kShapeNames.size(); ++k) {
    const std::string_view name = kShapeNames[k];
    const std::string_view title = kShapeTitles[k];
    if (name.empty() || title.size() != name.size() || name[0] < 'a' || name[0] > 'z' ||
        title[0] != name[0] - 'a' + 'A' || title.substr(1) != name.substr(1)) {
      return false;
    }
  }
  return true;
}
}  // namespace shape_names_detail
static_assert(shape_names_detail::TitlesAreCapitalisedNames());

// Whether `type` is the Type of one of the eight shapes.
constexpr bool IsShapeType(int32_t type) {
  return type >= 0 && type < static_cast<int32_t>(kShapeNames.size());
}

// The name of the shape `type` makes, or nothing for a Type that is no profile.
constexpr std::string_view ShapeName(int32_t type) {
  return IsShapeType(type) ? kShapeNames[static_cast<std::size_t>(type)] : std::string_view();
}

// The same with a capital, for a name that stands alone.
constexpr std::string_view ShapeTitle(int32_t type) {
  return IsShapeType(type) ? kShapeTitles[static_cast<std::size_t>(type)] : std::string_view();
}

}  // namespace torvik::facts
