// What the page shows beside the view, as one JSON object: the header the module
// wrote, the settings it found and how it reads them, the mesh's facts and the
// host's warnings.
#pragma once

#include <string>

#include "host/export_mesh.h"
#include "host/grid.h"
#include "host/mesh.h"
#include "host/settings_text.h"

namespace torvik::web {

struct PageGeneration {
  std::string pluginName;
  host::SettingValues found;  // the Setup values the module finds in the settings file
  const host::Grid* grid = nullptr;
  const host::Mesh* mesh = nullptr;
  const host::MeshMeasures* measures = nullptr;
  double tipRadiusMillimetres = host::kDefaultTipRadiusMillimetres;
};

// {"header":{...},"settings":[{"key","text","value","default"}...],"closed":..,
//  "openReason":"..","vertices":..,"triangles":..,"volume":..,"size":[x,y,z],
//  "warnings":[".."]}; lengths in millimetres, the volume in cubic millimetres.
std::string PageReport(const PageGeneration& generation);

}  // namespace torvik::web
