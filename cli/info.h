// The plain-text report that --info prints.
#pragma once

#include <filesystem>
#include <string>

#include "cli/module_call.h"
#include "cli/settings_text.h"
#include "mesh/mesh.h"

namespace torvik::cli {

// The header of the grid in one line: "Torvik,6: ClosedProfile 0, RowCount 65, ...".
std::string HeaderLine(const Generation& generation);

// One line on the mesh: counts and whether it is closed.
std::string MeshLine(const mesh::Mesh& mesh, const mesh::MeshMeasures& measures);

// The full report: module, header, the settings as sent (defaults where none was
// sent), mesh counts, closedness, volume and bounding box in millimetres for a tip
// radius of `tipRadiusMillimetres`.
std::string InfoText(const std::filesystem::path& moduleFile, const Generation& generation,
                     const SettingValues& sent, const mesh::Mesh& mesh,
                     const mesh::MeshMeasures& measures, double tipRadiusMillimetres);

}  // namespace torvik::cli
