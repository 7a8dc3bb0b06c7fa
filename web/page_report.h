// What the page shows beside the view, as one JSON object: the header the module
// wrote, the settings it found and how it read them, the mesh's facts and the host's
// warnings. The one place the page's facts and warnings come from.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "facts/setting_keys.h"
#include "mesh/export_mesh.h"
#include "mesh/grid.h"
#include "mesh/mesh.h"
#include "settings/shape_settings.h"

namespace torvik::web {

inline constexpr std::size_t kSettingCount = 6;
inline constexpr std::array<std::u16string_view, kSettingCount> kSettingKeys = {
    u"AspectRate", u"Type", u"Count", u"Depth", u"Crystal", u"BigHole"};

struct PageGeneration {
  std::string pluginName;
  facts::SettingValues sent;  // the Setup values in the settings file, as the host reads them
  ShapeSettings read{};       // what the module's own loader made of the file, from a fresh start
  const mesh::Grid* grid = nullptr;
  const mesh::Mesh* mesh = nullptr;
  const mesh::MeshMeasures* measures = nullptr;
  double tipRadiusMillimetres = mesh::kDefaultTipRadiusMillimetres;
};

// {"header":{"pluginName","closedProfile","rowCount","columnCount"},
//  "settings":[{"key","text","value"}...],"closed","openReason","advice","writable",
//  "vertices","triangles","volume","size":[x,y,z],"warnings":[...]}: "text" is null
// for a key the file does not set; "advice" says why the surface is empty, open or
// cannot be written and what to change ("" when none); "writable" is false when the
// host makes no file of it (points not finite or beyond floats, or no triangle);
// "warnings" are the host's on the value texts. Lengths in millimetres, the volume in cubic
// millimetres.
std::string PageReport(const PageGeneration& generation);

}  // namespace torvik::web
