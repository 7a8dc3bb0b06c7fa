// SPDX-License-Identifier: MIT
// The C entry that the configurator page calls. The module's core is linked in and
// called through its own export, as a host calls it; the settings file lies in the
// in-memory file system, where the module's own reader finds it as on disk. The last
// generation's results stay here; the pointers and sizes handed out stay valid until
// the next call of this entry.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "facts/settings_text.h"
#include "facts/shape_names.h"
#include "facts/unicode_text.h"
#include "facts/value_checks.h"
#include "mesh/bore.h"
#include "mesh/export_mesh.h"
#include "mesh/grid.h"
#include "mesh/mesh.h"
#include "mesh/outline.h"
#include "mesh/outline_files.h"
#include "mesh/outline_offset.h"
#include "mesh/output_format.h"
#include "pair/pair.h"
#include "parts/fit.h"
#include "parts/mate.h"
#include "parts/placement.h"
#include "settings/decimal_separator.h"
#include "settings/settings_file_limit.h"
#include "settings/settings_loader.h"
#include "sizes/wheel_sizes.h"
#include "torvik/torvik_plugin.h"
#include "web/page_report.h"

namespace torvik::web {
namespace {

struct Session {
  mesh::Grid grid;
  mesh::Mesh mesh;
  mesh::MeshMeasures measures;
  mesh::ExportMesh exported;
  mesh::Outline outline;
  double tipRadiusMillimetres = mesh::kDefaultTipRadiusMillimetres;
  std::string report;
  std::string file;
  std::string answer;  // the last answer of the entry's questions below
  // The mate, when one was asked for and made: the pair as torvik --mate makes it, and
  // the mate's mesh in millimetres about its own axis (mirrored, not turned) for the view.
  std::optional<pair::Pair> pair;
  std::string mateRefusal;
  mesh::ExportMesh mateExported;
  mesh::Outline mateOutline;
  // The outlines' drawing for the kerf asked for (the tool paths), or nothing where the
  // outline or the kerf makes none.
  std::optional<mesh::OutlineDrawing> drawing;
  // The shaft bores the page asks for (TorvikSetBores; "" for none), and why the
  // wheel's cannot be made ("" when it can or none is asked for): then no file is made.
  std::string bore;
  std::string mateBore;
  std::string boreRefusal;
};

Session gSession;
std::vector<unsigned char> gBuffer;

constexpr char kFreshStatePath[] = "/tmp/torvik-fresh-state.ini";
constexpr char kMateSettingsPath[] = "/tmp/torvik-mate.ini";
constexpr char kGridQuestionPath[] = "/tmp/torvik-grid-question.ini";

std::string PluginName() { return facts::Utf16ToUtf8(PluginNameKV7()); }

// The outlines' drawing of the session's wheel (and mate) with the tool paths for a beam
// `kerf` mm wide, as torvik --kerf draws them: why there is none in `problem` when the
// kerf is what prevents it ("" when the outline itself makes none: the report says why).
std::optional<mesh::OutlineDrawing> KerfDrawing(double kerf, std::string& problem) {
  problem.clear();
  if (gSession.outline.open || gSession.outline.outer.empty()) return std::nullopt;
  const mesh::Outline& mate = gSession.mateOutline;
  if (gSession.pair && (mate.open || mate.outer.empty())) return std::nullopt;
  mesh::OutlineDrawing drawing =
      gSession.pair
          ? pair::PairOutlineDrawing(*gSession.pair, gSession.outline, mate, false, false)
          : mesh::OutlineDrawing{
                {mesh::ScaleOutline(gSession.outline, gSession.tipRadiusMillimetres)}, false};
  if (const auto refused = mesh::CompensateKerf(drawing, kerf)) {
    problem = *refused;
    return std::nullopt;
  }
  return drawing;
}

// The bytes of the file at `path`, none when the module would not read it: the host
// reads what the module reads, so that it never shows texts the module did not see.
std::string FileBytes(const char* path) {
  std::string bytes;
  struct stat info {};
  if (stat(path, &info) != 0 || !S_ISREG(info.st_mode) ||
      !IsSettingsFileSize(static_cast<uint64_t>(info.st_size))) {
    return bytes;
  }
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return bytes;
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  std::fclose(file);
  return bytes;
}

void CallModule(const std::u16string& path) {
  const char16_t* pathVariable = path.c_str();
  gBuffer.assign(mesh::kMeshBufferBytes, 0);  // a fresh buffer, as the command line hands over
  PluginExecKV7(&pathVariable, gBuffer.data());
}

// A file without a readable BigHole gets what the previous call left. The command
// line runs a freshly loaded module, which holds false; a call with BigHole=0 first
// gives this long-lived module the same state.
void ResetHeldState() {
  std::FILE* file = std::fopen(kFreshStatePath, "wb");
  if (file == nullptr) return;
  std::fputs("[Setup]\nBigHole=0\n", file);
  std::fclose(file);
  CallModule(facts::Utf8ToUtf16(kFreshStatePath));
}

// The Setup values of the file as the command line reads them, and what the module's
// own loader makes of the file in a freshly loaded module.
void ReadSettings(const char* path, PageGeneration& page) {
  page.sent = facts::ReadSetupValues(FileBytes(path));
  page.read = ShapeSettings{};
  SettingsLoader(facts::Utf8ToUtf16(path), page.read, DecimalSeparator());
}

// The mate of `mateCount` teeth beside the wheel just generated, as torvik --mate makes
// it: refused for the same reasons, its settings file holding every key (so that
// nothing is left to what the wheel's call left in the module), then meshed, placed
// and proven. Fills gSession.pair, or gSession.mateRefusal with the reason.
void MakeMate(const PageGeneration& page, const parts::WheelScale& scale, int64_t mateCount,
              const parts::Fit& fit, const mesh::Mesh& solid) {
  const facts::SettingsReading reading = facts::ReadSettings(page.sent, u'.');
  if (const auto refusal = parts::MateRefusal(reading.settings, mateCount)) {
    gSession.mateRefusal = *refusal;
    return;
  }
  if (const auto wheel = WheelRefusal(page)) {
    gSession.mateRefusal = "the wheel has no file: " + *wheel;
    return;
  }
  pair::Pair pair;
  pair.firstSettings = reading.settings;
  pair.firstScale = scale;
  pair.plan = parts::PlanMate(reading.settings, scale, static_cast<int32_t>(mateCount));
  // The page's fields read only fits torvik takes; a caller of the entry may pass any.
  if (const auto problem = parts::FitValueProblem(fit)) {
    gSession.mateRefusal = *problem;
    return;
  }
  pair.fit = fit;
  std::FILE* file = std::fopen(kMateSettingsPath, "wb");
  if (file == nullptr) {
    gSession.mateRefusal = "the mate's settings file could not be written";
    return;
  }
  std::fputs(facts::SetupFileText(pair::MateSettingValues(pair.plan)).c_str(), file);
  std::fclose(file);
  CallModule(facts::Utf8ToUtf16(kMateSettingsPath));
  mesh::Grid mateGrid;
  std::string error;
  if (!mesh::ReadGrid(gBuffer.data(), mateGrid, error)) {
    gSession.mateRefusal = "the mate's grid is unusable: " + error;
    return;
  }
  // Placed by the teeth alone, as torvik places it; the bores go through after.
  if (const auto problem = pair::MateProblem(pair, solid, mateGrid, kPageSizes)) {
    gSession.mateRefusal = *problem;
    return;
  }
  pair.firstMesh = gSession.mesh;
  gSession.mateOutline = mesh::GridOutline(mateGrid);
  if (!gSession.mateBore.empty()) {
    std::string why;
    const std::optional<mesh::BoreShape> shape = mesh::ParseBore(gSession.mateBore, why);
    const auto problem = shape ? pair::BoreMate(pair, mateGrid, *shape) : std::optional(why);
    if (problem) {
      gSession.mateRefusal = "the mate's bore " + gSession.mateBore + ": " + *problem;
      return;
    }
    gSession.mateOutline = mesh::BoredOutline(gSession.mateOutline, *shape, pair.plan.scale.radial);
  }
  gSession.mateExported = mesh::ScaledExportMesh(
      parts::PlacedMesh(pair.mateMesh, {pair.plan.scale, pair.plan.mirrored, 0, 0}), 1, 1);
  gSession.pair = std::move(pair);
}

// The wheel's bore (gSession.bore) through gSession.mesh and its outline, as torvik
// --bore makes it; the reason into gSession.boreRefusal when it cannot be made, and
// then the mesh stays as the module made it, for the view alone.
void BoreWheel(const PageGeneration& page, double radial) {
  gSession.boreRefusal.clear();
  if (gSession.bore.empty()) return;
  std::string why;
  const std::optional<mesh::BoreShape> shape = mesh::ParseBore(gSession.bore, why);
  if (!shape) {
    gSession.boreRefusal = "malformed bore " + gSession.bore + ": " + why;
    return;
  }
  const facts::SettingsReading reading = facts::ReadSettings(page.sent, u'.');
  std::optional<mesh::Mesh> bored =
      mesh::BoredWheel(reading.settings.type, gSession.grid, gSession.mesh, *shape, radial, why);
  if (!bored) {
    gSession.boreRefusal = "bore " + gSession.bore + ": " + why;
    return;
  }
  gSession.mesh = std::move(*bored);
  gSession.outline = mesh::BoredOutline(gSession.outline, *shape, radial);
}

struct GridSize {
  int32_t rows = 0;
  int32_t columns = 0;
};

// The grid the module makes for `aspectRate`, from the header of a call of the module
// itself; 0 x 0 when it writes no usable grid. The last generation's results stay.
GridSize GridOf(int32_t aspectRate) {
  std::FILE* file = std::fopen(kGridQuestionPath, "wb");
  if (file == nullptr) return {};
  facts::SettingValues values;
  values[facts::kAspectRateKey] = std::to_string(aspectRate);
  std::fputs(facts::SetupFileText(values).c_str(), file);
  std::fclose(file);
  CallModule(facts::Utf8ToUtf16(kGridQuestionPath));
  mesh::Grid grid;
  std::string error;
  if (!mesh::ReadGrid(gBuffer.data(), grid, error)) return {};
  return {grid.rowCount, grid.columnCount};
}

}  // namespace
}  // namespace torvik::web

using torvik::web::gSession;

extern "C" {

// Generates from the settings file at `settingsPath` (in the in-memory file system)
// with the files' tip radius and face width in millimetres (a width of 0 keeps the
// module's proportions) and, unless `mateCount` is 0, the mate of that many teeth with
// the fit of `clearance` and `backlash` mm (as torvik's --clearance and --backlash), and
// the outlines as the tool paths of a beam `kerfMillimetres` wide (0: the parts, as
// torvik's --kerf), and keeps the grid, the meshes, the outlines' drawing and the page's
// report. Returns 1, or 0 when the grid read back is unusable.
EMSCRIPTEN_KEEPALIVE int TorvikGenerateFitKerf(const char* settingsPath,
                                               double tipRadiusMillimetres, double widthMillimetres,
                                               double mateCount, double clearance, double backlash,
                                               double kerfMillimetres) {
  using namespace torvik;
  const std::u16string path = facts::Utf8ToUtf16(settingsPath);
  web::PageGeneration page;
  page.pluginName = web::PluginName();
  page.tipRadiusMillimetres = tipRadiusMillimetres;
  page.widthMillimetres = widthMillimetres;
  web::ReadSettings(settingsPath, page);
  if (!page.read.BigHole) web::ResetHeldState();  // the file leaves a fresh module's false

  gSession.pair.reset();
  gSession.mateRefusal.clear();
  gSession.mateExported = {};
  gSession.mateOutline = {};
  gSession.drawing.reset();
  web::CallModule(path);
  std::string error;
  if (!mesh::ReadGrid(web::gBuffer.data(), gSession.grid, error)) {
    gSession.report = "{\"error\":\"unusable grid\"}";
    gSession.outline = {};  // no outline file of an earlier wheel
    return 0;
  }
  const mesh::Mesh solid = mesh::GridToMesh(gSession.grid);
  const parts::WheelScale scale =
      parts::ScaleOf(tipRadiusMillimetres, widthMillimetres, page.read.Type);
  gSession.mesh = solid;
  gSession.outline = mesh::GridOutline(gSession.grid);
  web::BoreWheel(page, scale.radial);
  gSession.measures = mesh::Measure(gSession.mesh);
  gSession.exported = mesh::ScaledExportMesh(gSession.mesh, scale.radial, scale.axial);
  gSession.tipRadiusMillimetres = tipRadiusMillimetres;
  page.grid = &gSession.grid;
  page.mesh = &gSession.mesh;
  page.measures = &gSession.measures;
  page.outline = &gSession.outline;
  // A count the page cannot hold as an integer is below 1 or beyond every grid alike.
  const int64_t count = mateCount >= -1e18 && mateCount <= 1e18 ? static_cast<int64_t>(mateCount)
                        : mateCount > 0                         ? int64_t{1} << 62
                                                                : -1;
  if (count != 0) web::MakeMate(page, scale, count, {clearance, backlash}, solid);
  page.mateCount = count;
  page.pair = gSession.pair ? &*gSession.pair : nullptr;
  page.mateRefusal = gSession.mateRefusal;
  gSession.drawing = web::KerfDrawing(kerfMillimetres, page.kerfProblem);
  gSession.report = web::PageReport(page);
  return 1;
}

// The same with the outlines of the parts themselves.
EMSCRIPTEN_KEEPALIVE int TorvikGenerateFit(const char* settingsPath, double tipRadiusMillimetres,
                                           double widthMillimetres, double mateCount,
                                           double clearance, double backlash) {
  return TorvikGenerateFitKerf(settingsPath, tipRadiusMillimetres, widthMillimetres, mateCount,
                               clearance, backlash, 0);
}

// The same with the pair standing as near as can be proven (--clearance and --backlash
// 0), as before the fit's fields.
EMSCRIPTEN_KEEPALIVE int TorvikGenerateParts(const char* settingsPath, double tipRadiusMillimetres,
                                             double widthMillimetres, double mateCount) {
  return TorvikGenerateFit(settingsPath, tipRadiusMillimetres, widthMillimetres, mateCount, 0, 0);
}

// The same for the wheel alone at the module's proportions.
EMSCRIPTEN_KEEPALIVE int TorvikGenerate(const char* settingsPath, double tipRadiusMillimetres) {
  return TorvikGenerateParts(settingsPath, tipRadiusMillimetres, 0, 0);
}

// The shaft bores of the next generations, torvik's --bore and --mate-bore (UTF-8,
// NUL-terminated; "" for none). Kept until the next call.
EMSCRIPTEN_KEEPALIVE void TorvikSetBores(const char* bore, const char* mateBore) {
  gSession.bore = bore == nullptr ? "" : bore;
  gSession.mateBore = mateBore == nullptr ? "" : mateBore;
}

// Why the last generation's bore could not be made, as torvik says it after "torvik: "
// ("bore 90: the bore reaches ..."), NUL-terminated; "" when it was made or none was
// asked for. With a reason, TorvikMakeFile makes no file.
EMSCRIPTEN_KEEPALIVE const char* TorvikBoreRefusal() { return gSession.boreRefusal.c_str(); }

// The last generation's report, JSON, NUL-terminated.
EMSCRIPTEN_KEEPALIVE const char* TorvikReport() { return gSession.report.c_str(); }

// Positions in millimetres, three floats per vertex, the same floats the files carry.
EMSCRIPTEN_KEEPALIVE const float* TorvikPositions() {
  return gSession.exported.positions.empty() ? nullptr : gSession.exported.positions[0].data();
}
EMSCRIPTEN_KEEPALIVE int TorvikVertexCount() {
  return static_cast<int>(gSession.exported.positions.size());
}

// Three vertex indices per triangle, counter-clockwise seen from outside.
EMSCRIPTEN_KEEPALIVE const uint32_t* TorvikIndices() {
  return gSession.exported.triangles.empty() ? nullptr : gSession.exported.triangles[0].data();
}
EMSCRIPTEN_KEEPALIVE int TorvikTriangleCount() {
  return static_cast<int>(gSession.exported.triangles.size());
}

// The mate's mesh in millimetres about its own axis, mirrored when of the opposite hand
// but not turned (the view stands it at the centre distance and turns it from its
// phase), as the positions and indices above; none without a pair.
EMSCRIPTEN_KEEPALIVE const float* TorvikMatePositions() {
  return gSession.mateExported.positions.empty() ? nullptr
                                                 : gSession.mateExported.positions[0].data();
}
EMSCRIPTEN_KEEPALIVE int TorvikMateVertexCount() {
  return static_cast<int>(gSession.mateExported.positions.size());
}
EMSCRIPTEN_KEEPALIVE const uint32_t* TorvikMateIndices() {
  return gSession.mateExported.triangles.empty() ? nullptr
                                                 : gSession.mateExported.triangles[0].data();
}
EMSCRIPTEN_KEEPALIVE int TorvikMateTriangleCount() {
  return static_cast<int>(gSession.mateExported.triangles.size());
}

// Makes the last generation's file in `format` (0 STL, 1 OBJ, 2 PLY, 3 GLB, 4 3MF; 5 SVG
// and 6 DXF, its outline), the bytes torvik writes for it (with the mate: torvik
// --mate's, the two meshed; with a kerf: torvik --kerf's). Returns its size;
// TorvikFileData points at it. Any other format, and an outline whose loops do not
// close or whose kerf no path takes (the report's outline problem), make no file: 0,
// and the last file stays as it was.
EMSCRIPTEN_KEEPALIVE int TorvikMakeFile(int format) {
  if (!gSession.boreRefusal.empty()) return 0;  // torvik --bore writes nothing either
  using torvik::mesh::MeshFormat;
  using torvik::mesh::OutlineFormat;
  static constexpr MeshFormat kFormats[] = {MeshFormat::kStl, MeshFormat::kObj, MeshFormat::kPly,
                                            MeshFormat::kGlb, MeshFormat::kThreeMf};
  static constexpr OutlineFormat kOutlineFormats[] = {OutlineFormat::kSvg, OutlineFormat::kDxf};
  const int outline = format - static_cast<int>(std::size(kFormats));
  if (outline >= 0 && outline < static_cast<int>(std::size(kOutlineFormats))) {
    if (!gSession.drawing) return 0;
    gSession.file = torvik::mesh::OutlineFileBytes(kOutlineFormats[outline], *gSession.drawing,
                                                   torvik::web::PluginName());
    return static_cast<int>(gSession.file.size());
  }
  if (format < 0 || format >= static_cast<int>(std::size(kFormats))) return 0;
  if (gSession.pair) {
    const torvik::pair::PlacedPair placed = torvik::pair::PlacePair(*gSession.pair, false);
    gSession.file =
        torvik::pair::PairFileBytes(kFormats[format], *gSession.pair, placed,
                                    torvik::mesh::UpAxis::kZ, torvik::web::PluginName());
  } else {
    gSession.file =
        torvik::mesh::MeshFileBytes(kFormats[format], gSession.exported, torvik::web::PluginName());
  }
  return static_cast<int>(gSession.file.size());
}
EMSCRIPTEN_KEEPALIVE const char* TorvikFileData() { return gSession.file.data(); }

// Why the module does not read a settings file of `size` bytes (a File's size, whole
// and at most 2^53), NUL-terminated, or "" when it reads it: the module's own rule,
// asked before the page reads a byte of the file.
EMSCRIPTEN_KEEPALIVE const char* TorvikSettingsFileSizeProblem(double size) {
  constexpr double kBeyond = 18446744073709551616.0;  // 2^64
  if (!(size >= 0.0)) {
    gSession.answer = "its size is not a number of bytes";
  } else {
    const uint64_t bytes =
        size >= kBeyond ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(size);
    gSession.answer = torvik::web::SettingsFileSizeProblem(bytes);
  }
  return gSession.answer.c_str();
}

// What the module makes of `text` (UTF-8) as the value of the setting `key`, the way
// the command line reads a --set value; JSON, NUL-terminated (web/page_report.h,
// QueryValueReport).
EMSCRIPTEN_KEEPALIVE const char* TorvikQueryValue(const char* key, const char* text) {
  gSession.answer = torvik::web::QueryValueReport(key, text);
  return gSession.answer.c_str();
}

// What the page makes of `text` (UTF-8, `textBytes` long, NULs and all) as the value
// of its own field `name` (TipRadius, Width or Mate, in any case), as torvik reads
// --scale, --width and --mate; JSON, NUL-terminated (web/page_report.h,
// PageFieldReport).
EMSCRIPTEN_KEEPALIVE const char* TorvikPageFieldValue(const char* name, const char* text,
                                                      int32_t textBytes) {
  gSession.answer = torvik::web::PageFieldReport(
      name, std::string_view(text, static_cast<std::size_t>(std::max(textBytes, 0))));
  return gSession.answer.c_str();
}

// How long the wheel takes to turn once when the page plays it, in seconds: the turn
// of the pair's GLB animation, so that both show the same motion.
EMSCRIPTEN_KEEPALIVE double TorvikPageTurnSeconds() { return torvik::pair::kTurnSeconds; }

// The settings file for one call of the module with these six settings, every key
// written (BigHole too), NUL-terminated: the text of the hosts' library's
// TorvikSettingsFileText, Depth as digits and an exponent that the module reads alike
// in every locale. The flags are on when not 0. "" for a Depth that is not finite.
EMSCRIPTEN_KEEPALIVE const char* TorvikPageSettingsFileText(int32_t aspectRate, int32_t type,
                                                            int32_t count, double depth,
                                                            int32_t crystal, int32_t bigHole) {
  if (!std::isfinite(depth)) {
    gSession.answer.clear();
    return gSession.answer.c_str();
  }
  gSession.answer =
      torvik::facts::SettingsFileText({aspectRate, type, count, depth, crystal != 0, bigHole != 0});
  return gSession.answer.c_str();
}

// What the page shows of the module itself, JSON, NUL-terminated:
// {"geometry":{"outerRadius","bottomZ","topZ","depthUnits","axisDepth"},
//  "grids":[{"aspectRate","rows","columns"}...],"shapes":[{"type","name"}...]}: the
// module's geometry in its own units (as the hosts' library's TorvikGetModuleGeometry
// gives it), the grid of AspectRate 1 and of every other AspectRate (0), as the module
// writes them, and the shapes' names by Type. The grids come from calls of the module,
// which leave the last generation's results as they were.
EMSCRIPTEN_KEEPALIVE const char* TorvikPageModuleFacts() {
  using torvik::facts::NumberText;
  std::string out = "{\"geometry\":{\"outerRadius\":" + NumberText(TORVIK_OUTER_RADIUS);
  out += ",\"bottomZ\":" + NumberText(TORVIK_BOTTOM_Z);
  out += ",\"topZ\":" + NumberText(TORVIK_TOP_Z);
  out += ",\"depthUnits\":" + NumberText(TORVIK_DEPTH_UNITS);
  out += ",\"axisDepth\":" + NumberText(TORVIK_AXIS_DEPTH) + "}";
  out += ",\"grids\":[";
  for (const int32_t aspectRate : {1, 0}) {
    const torvik::web::GridSize grid = torvik::web::GridOf(aspectRate);
    out += std::string(aspectRate == 1 ? "" : ",") +
           "{\"aspectRate\":" + std::to_string(aspectRate) +
           ",\"rows\":" + std::to_string(grid.rows) +
           ",\"columns\":" + std::to_string(grid.columns) + "}";
  }
  out += "],\"shapes\":[";
  for (std::size_t type = 0; type < torvik::facts::kShapeNames.size(); ++type) {
    // The names are lower-case words: nothing in them needs a JSON escape.
    out += (type == 0 ? "{\"type\":" : ",{\"type\":") + std::to_string(type) + ",\"name\":\"" +
           std::string(torvik::facts::kShapeNames[type]) + "\"}";
  }
  gSession.answer = out + "]}";
  return gSession.answer.c_str();
}

}  // extern "C"
