// SPDX-License-Identifier: MIT
// What the page shows beside the view, as one JSON object: the header the module
// wrote, the settings it found and how it read them, the mesh's facts and the host's
// warnings. The one place the page's facts and warnings come from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "facts/setting_keys.h"
#include "mesh/export_mesh.h"
#include "mesh/grid.h"
#include "mesh/mesh.h"
#include "mesh/outline.h"
#include "pair/pair.h"
#include "settings/shape_settings.h"

namespace torvik::web {

inline constexpr std::size_t kSettingCount = 6;
inline constexpr std::array<std::u16string_view, kSettingCount> kSettingKeys = {
    u"AspectRate", u"Type", u"Count", u"Depth", u"Crystal", u"BigHole"};

// How the page's messages name the two sizes: its fields.
inline constexpr pair::SizeNames kPageSizes{"TipRadius", "Width"};

struct PageGeneration {
  std::string pluginName;
  facts::SettingValues sent;  // the Setup values in the settings file, as the host reads them
  ShapeSettings read{};       // what the module's own loader made of the file, from a fresh start
  const mesh::Grid* grid = nullptr;
  const mesh::Mesh* mesh = nullptr;
  const mesh::MeshMeasures* measures = nullptr;
  const mesh::Outline* outline = nullptr;
  double tipRadiusMillimetres = mesh::kDefaultTipRadiusMillimetres;
  double widthMillimetres = 0;  // the face width; 0 keeps the module's proportions
  // The mate asked for (0: none), and either the pair made, or why there is none.
  int64_t mateCount = 0;
  const pair::Pair* pair = nullptr;
  std::string mateRefusal;
  // Why the outlines' tool paths cannot be made for the kerf asked for; "" when they can.
  std::string kerfProblem;
};

// {"header":{"pluginName","closedProfile","rowCount","columnCount",
//  "line"}: the fields, and the header line torvik --info prints;
//  "settings":[{"key","text","value"}...],"closed","openReason","advice","writable",
//  "vertices","triangles","volume","size":[x,y,z],"warnings":[...],
//  "outline":{"problem","warning"}}: "text" is null
// for a key the file does not set; "advice" says why the surface is empty, open or
// cannot be written and what to change ("" when none); "writable" is false when the
// host makes no file of it (points not finite or beyond floats, or no triangle);
// "pair" is null without a mate, else {"count","refusal"} when there is none, or
// {"count","ratio","centreDistance","phase","engagement","clearance","missedMotion",
// "poses","heights","proven","depth","mateTip","mirrored","mateDepth","info"}: lengths in
// millimetres, the phase in radians, the engagement a share of the depth, "info" the
// lines torvik --info prints about the pair;
// "warnings" are the host's on the value texts; "outline" says why the host writes no
// SVG or DXF of it ("problem", "" when it writes them) and what a flat cut of it is not
// ("warning", "" for the spur wheels). Lengths in millimetres, the volume in cubic
// millimetres.
std::string PageReport(const PageGeneration& generation);

// Why the host makes no file of the generation's grid (its points, or no triangle), as
// torvik says it, or nothing when it makes one.
std::optional<std::string> WheelRefusal(const PageGeneration& generation);

// One value text of the page's URL query, read as the command line reads a --set
// value: the text as the module finds it in the settings file written from it
// (surrounding blanks and quotes gone), then by the module's rule for the key, whose
// name is matched in any case. {"key","read","value","warning"}: "key" is the
// setting's own spelling, or null (and nothing else) for a name the module does not
// have; "value" is what the module holds after reading the text, its default when
// it does not read it; "warning" is the host's warning for a text not read, as
// torvik prints it, or "".
std::string QueryValueReport(std::string_view key, std::string_view text);

// One text of the page's own fields (TipRadius, Width, Mate; `name` in any case), read
// by the rule torvik reads --scale, --width and --mate by (facts/part_values.h), with
// the page's none for a blank or 0 Width or Mate: {"key","read","value","rule"}, "key"
// the field's spelling, or null (and nothing else) for a name that is no field of the
// page's; "value" 0 when not read; "rule" what a text must be, worded to follow "not ".
std::string PageFieldReport(std::string_view name, std::string_view text);

// Why the module does not read a settings file of `size` bytes, in the module's own
// rule (settings/settings_file_limit.h), worded to follow "not read: ": "it is
// 2,147,483,648 bytes, larger than the 16 MiB (16,777,216 bytes) the module reads".
// "" for a size the module reads.
std::string SettingsFileSizeProblem(uint64_t size);

}  // namespace torvik::web
