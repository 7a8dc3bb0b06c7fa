// SPDX-License-Identifier: MIT
// The hosts' library's texts and numbers: the facts' own words (facts/), written whole
// into the caller's buffer or not at all, the contract's geometry numbers, the grid's
// shape and the shapes' names. Nothing here throws out of the library: a failure to
// allocate becomes TORVIK_HOST_NO_MEMORY.
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "facts/depth_text.h"
#include "facts/option_rules.h"
#include "facts/settings_text.h"
#include "facts/shape_names.h"
#include "facts/surface_facts.h"
#include "facts/value_checks.h"
#include "torvik/torvik_host.h"
#include "torvik/torvik_plugin.h"

namespace torvik::host {
namespace {

// No text yet in the caller's buffer: the empty text when there is a byte for it.
void ClearText(char* text, std::size_t textSize) {
  if (textSize > 0) text[0] = '\0';
}

// `made` with its NUL into the caller's `text` of `textSize` bytes, or, when it does
// not fit, the empty text there and TORVIK_HOST_TOO_SMALL.
int PutText(const std::string& made, char* text, std::size_t textSize) {
  if (made.size() >= textSize) {
    ClearText(text, textSize);
    return TORVIK_HOST_TOO_SMALL;
  }
  std::memcpy(text, made.c_str(), made.size() + 1);
  return TORVIK_HOST_OK;
}

// The text `make` makes, put as PutText puts it; TORVIK_HOST_NO_MEMORY with the empty
// text when there is no memory to make it.
template <typename Make>
int MakeText(const Make& make, char* text, std::size_t textSize) {
  try {
    return PutText(make(), text, textSize);
  } catch (const std::bad_alloc&) {
    ClearText(text, textSize);
    return TORVIK_HOST_NO_MEMORY;
  }
}

// The caller's settings as the facts take them; the reserved field is not read.
facts::ModuleSettings SettingsOf(const TorvikWheelSettings& s) {
  return {s.aspectRate, s.type, s.count, s.depth, s.crystal != 0, s.bigHole != 0};
}

}  // namespace
}  // namespace torvik::host

using torvik::host::MakeText;
using torvik::host::SettingsOf;

extern "C" TORVIK_HOST_API const char* TorvikHostResultText(int result) {
  switch (result) {
    case TORVIK_HOST_OK:
      return "done";
    case TORVIK_HOST_BAD_ARGUMENT:
      return "an argument the hosts' library does not take (a null pointer, a depth that is "
             "not finite, a negative count of triangles or edges)";
    case TORVIK_HOST_TOO_SMALL:
      return "the text does not fit in the buffer it was given";
    case TORVIK_HOST_NO_MEMORY:
      return "out of memory";
    case TORVIK_HOST_WRITE_FAILED:
      return "the system refused to write the file";
    default:
      return "unknown result";
  }
}

extern "C" TORVIK_HOST_API int TorvikDepthText(double depth, char* text, size_t textSize) {
  if (text == nullptr || !std::isfinite(depth)) return TORVIK_HOST_BAD_ARGUMENT;
  return MakeText([&] { return torvik::facts::DepthText(depth); }, text, textSize);
}

extern "C" TORVIK_HOST_API int TorvikSettingsFileText(const TorvikWheelSettings* settings,
                                                      char* text, size_t textSize) {
  if (settings == nullptr || text == nullptr || !std::isfinite(settings->depth)) {
    return TORVIK_HOST_BAD_ARGUMENT;
  }
  return MakeText([&] { return torvik::facts::SettingsFileText(SettingsOf(*settings)); }, text,
                  textSize);
}

extern "C" TORVIK_HOST_API int TorvikSurfaceAdvice(const TorvikWheelSettings* settings,
                                                   int64_t triangles, int64_t boundaryEdges,
                                                   int64_t badEdges, char* text, size_t textSize) {
  if (settings == nullptr || text == nullptr || !std::isfinite(settings->depth) || triangles < 0 ||
      boundaryEdges < 0 || badEdges < 0) {
    return TORVIK_HOST_BAD_ARGUMENT;
  }
  const torvik::facts::SurfaceSummary surface{
      triangles, triangles > 0 && boundaryEdges == 0 && badEdges == 0, boundaryEdges, badEdges};
  return MakeText(
      [&] { return torvik::facts::SurfaceAdvice(SettingsOf(*settings), surface).value_or(""); },
      text, textSize);
}

static_assert(TORVIK_USES_UP_FILE == torvik::facts::kUpFile &&
              TORVIK_USES_GLB_FILE == torvik::facts::kGlbFile &&
              TORVIK_USES_3MF_FILE == torvik::facts::kThreeMfFile &&
              TORVIK_USES_OUTLINE_FILE == torvik::facts::kOutlineFile &&
              TORVIK_USES_PREVIEW == torvik::facts::kPreview &&
              TORVIK_USES_INFO == torvik::facts::kInfo &&
              TORVIK_USES_MATE == torvik::facts::kMate &&
              TORVIK_USES_SETTINGS == torvik::facts::kSettings &&
              TORVIK_USES_WIDTH == torvik::facts::kWidth &&
              TORVIK_USES_ALL == torvik::facts::kEveryCommandUse);

extern "C" TORVIK_HOST_API int TorvikOptionWarning(const char* option, uint32_t uses, char* text,
                                                   size_t textSize) {
  if (option == nullptr || text == nullptr || (uses & ~TORVIK_USES_ALL) != 0) {
    return TORVIK_HOST_BAD_ARGUMENT;
  }
  return MakeText([&] { return torvik::facts::InapplicableWarning(option, uses).value_or(""); },
                  text, textSize);
}

extern "C" TORVIK_HOST_API int TorvikGetModuleGeometry(TorvikModuleGeometry* geometry) {
  if (geometry == nullptr) return TORVIK_HOST_BAD_ARGUMENT;
  *geometry = {TORVIK_OUTER_RADIUS, TORVIK_BOTTOM_Z, TORVIK_TOP_Z, TORVIK_DEPTH_UNITS,
               TORVIK_AXIS_DEPTH};
  return TORVIK_HOST_OK;
}

extern "C" TORVIK_HOST_API int TorvikGetGridShape(const TorvikWheelSettings* settings,
                                                  TorvikGridShape* shape) {
  if (settings == nullptr || shape == nullptr) return TORVIK_HOST_BAD_ARGUMENT;
  // The Depth is not read, so any value, a NaN too, gives the shape.
  const torvik::facts::GridShape made = torvik::facts::ShapeOfGrid(SettingsOf(*settings));
  *shape = {made.rowCount,     made.computedRows,   made.rowsPerTurn,
            made.closingTeeth, made.closes ? 1 : 0, 0};
  return TORVIK_HOST_OK;
}

extern "C" TORVIK_HOST_API const char* TorvikTypeName(int32_t type) {
  // The titles are string literals: their data() ends in a NUL.
  return torvik::facts::IsShapeType(type) ? torvik::facts::ShapeTitle(type).data() : nullptr;
}
