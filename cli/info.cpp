// SPDX-License-Identifier: MIT
#include "cli/info.h"

#include "facts/header_line.h"
#include "facts/info_facts.h"
#include "mesh/export_mesh.h"
#include "pair/info_lines.h"
#include "sizes/wheel_sizes.h"

namespace torvik::cli {
namespace {

using pair::Fixed;

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

}  // namespace

std::string HeaderLine(const Generation& generation) {
  const mesh::Grid& grid = generation.grid;
  return facts::HeaderLine(generation.pluginName, grid.closedProfile, grid.rowCount,
                           grid.columnCount);
}

std::string InfoHead(const std::filesystem::path& moduleFile, const Generation& generation,
                     const facts::SettingValues& sent, const facts::SettingsReading& reading) {
  std::string text = "module    " + moduleFile.string() + "\n";
  text += "header    " + HeaderLine(generation) + "\n";
  text += "settings  as sent to the module (\"default\": not sent, the module's own value)\n";
  for (const facts::SettingLine& setting : facts::SettingLines(sent, reading)) {
    std::string value = Padded(setting.value, 10);
    if (!setting.note.empty() && value.size() == setting.value.size()) value += ' ';
    text += "          " + Padded(setting.key, 11) + "= " + value + setting.note + "\n";
  }
  return text;
}

std::string InfoSurface(const mesh::Mesh& mesh, const mesh::MeshMeasures& measures,
                        std::optional<int64_t> crossingPairs, double tipRadiusMillimetres,
                        double widthMillimetres, const parts::WheelScale& scale,
                        const mesh::ExportMesh& filed, mesh::UpAxis up) {
  const double factor = scale.radial;
  std::string text = "mesh      " + pair::MeshLine(mesh, measures) + "\n";
  text += "crossings " + facts::SelfIntersectionText(crossingPairs) + "\n";
  text += "scale     tip radius " + Fixed(tipRadiusMillimetres, 3) + " mm (" + Fixed(factor, 6) +
          " mm per module unit)\n";
  if (widthMillimetres > 0) {
    text += "width     " + Fixed(widthMillimetres, 3) + " mm along the axis (" +
            Fixed(scale.axial, 6) + " mm per module unit)\n";
  }
  text += "volume    " + Fixed(measures.volume * factor * factor * scale.axial, 3) + " mm^3" +
          (measures.closed ? "" : " (open surface: not a solid's volume)") + "\n";
  text += "area      " + Fixed(measures.area * factor * factor, 3) + " mm^2\n";
  // The box of the coordinates the files hold (all zero for no point at all).
  mesh::Position low{0, 0, 0};
  mesh::Position high{0, 0, 0};
  for (std::size_t k = 0; k < filed.positions.size(); ++k) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      const float value = filed.positions[k][axis];
      if (k == 0 || value < low[axis]) low[axis] = value;
      if (k == 0 || value > high[axis]) high[axis] = value;
    }
  }
  text += "bounds    x " + Fixed(low[0], 3) + " .. " + Fixed(high[0], 3) + ", y " +
          Fixed(low[1], 3) + " .. " + Fixed(high[1], 3) + ", z " + Fixed(low[2], 3) + " .. " +
          Fixed(high[2], 3) + " mm (" + (up == mesh::UpAxis::kY ? "Y" : "Z") + " up)\n";
  return text;
}

std::string InfoGridProblem(const std::string& problem) {
  return "mesh      not made: " + problem + "\n";
}

}  // namespace torvik::cli
