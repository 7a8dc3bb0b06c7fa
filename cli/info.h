// SPDX-License-Identifier: MIT
// The plain-text report that --info prints.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/module_call.h"
#include "facts/setting_keys.h"
#include "facts/value_checks.h"
#include "mesh/export_mesh.h"
#include "mesh/mesh.h"
#include "sizes/wheel_sizes.h"

namespace torvik::cli {

// The header of the grid in one line: "Torvik,6: ClosedProfile 0, RowCount 65, ...".
std::string HeaderLine(const Generation& generation);

// The report's opening: module, header, and the settings as sent, with the
// module's default where none was sent or the text is not read.
std::string InfoHead(const std::filesystem::path& moduleFile, const Generation& generation,
                     const facts::SettingValues& sent, const facts::SettingsReading& reading);

// The rest of the report: mesh counts, closedness, the face pairs that cross (when
// the surface was checked), volume and area in millimetres for a tip radius of
// `tipRadiusMillimetres`, and the bounding box of `filed`, the surface as the STL, OBJ
// and PLY files hold it, turned so that `up` is up (--up).
// With a face width (`widthMillimetres` above 0) the axis has its own scale (`scale`,
// the files' scale of the shape), which a line of its own gives and the volume follows.
std::string InfoSurface(const mesh::Mesh& mesh, const mesh::MeshMeasures& measures,
                        std::optional<int64_t> crossingPairs, double tipRadiusMillimetres,
                        double widthMillimetres, const parts::WheelScale& scale,
                        const mesh::ExportMesh& filed, mesh::UpAxis up);

// In place of InfoSurface when the grid cannot be made into a file.
std::string InfoGridProblem(const std::string& problem);

}  // namespace torvik::cli
