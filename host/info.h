// The plain-text report that --info prints.
#pragma once

#include <filesystem>
#include <string>

#include "host/mesh.h"
#include "host/module_call.h"
#include "host/settings_text.h"

namespace torvik::host {

// The header of the grid in one line: "Torvik,6: ClosedProfile 0, RowCount 65, ...".
std::string HeaderLine(const Generation& generation);

// One line on the mesh: counts and whether it is closed.
std::string MeshLine(const Mesh& mesh, const MeshMeasures& measures);

// The full report: module, header, the settings as sent (defaults where none was
// sent), mesh counts, closedness, volume and bounding box in millimetres for a tip
// radius of `tipRadiusMillimetres`.
std::string InfoText(const std::filesystem::path& moduleFile, const Generation& generation,
                     const SettingValues& sent, const Mesh& mesh, const MeshMeasures& measures,
                     double tipRadiusMillimetres);

}  // namespace torvik::host
