// The C entry that the configurator page calls. The module's core is linked in and
// called through its own export, as a host calls it; the settings file lies in the
// in-memory file system, where the module's own reader finds it as on disk. Results
// of the last generation stay here until the next one; the page reads them through
// the pointers and sizes below, which stay valid until the next call of this entry.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/export_mesh.h"
#include "host/grid.h"
#include "host/mesh.h"
#include "host/output_format.h"
#include "host/settings_text.h"
#include "plugin/torvik_plugin.h"
#include "web/page_report.h"

namespace torvik::web {
namespace {

struct Session {
  host::Grid grid;
  host::Mesh mesh;
  host::MeshMeasures measures;
  host::ExportMesh exported;
  std::string report;
  std::string file;
};

Session gSession;

std::string PluginName() {
  std::string name;
  for (const char16_t* unit = PluginNameKV7(); *unit != u'\0'; ++unit) {
    name.push_back(static_cast<char>(*unit));  // the name is ASCII
  }
  return name;
}

bool ReadFileBytes(const char* path, std::string& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  std::fclose(file);
  return true;
}

void CallModule(const std::u16string& path, std::vector<unsigned char>& buffer) {
  const char16_t* pathVariable = path.c_str();
  buffer.assign(host::kMeshBufferBytes, 0);
  PluginExecKV7(&pathVariable, buffer.data());
}

// Paths are the page's own, ASCII.
std::u16string Widen(const char* text) {
  std::u16string out;
  for (; *text != '\0'; ++text) out.push_back(static_cast<char16_t>(*text));
  return out;
}

constexpr char kFreshStatePath[] = "/tmp/torvik-fresh-state.ini";

// A file that leaves BigHole unset gets the value the previous call left. The
// command line runs a freshly loaded module, which holds false; one call with
// BigHole=0 first gives this long-lived module the same state.
void ResetHeldState(std::vector<unsigned char>& buffer) {
  std::FILE* file = std::fopen(kFreshStatePath, "wb");
  if (file == nullptr) return;
  std::fputs("[Setup]\nBigHole=0\n", file);
  std::fclose(file);
  CallModule(Widen(kFreshStatePath), buffer);
}

}  // namespace
}  // namespace torvik::web

using torvik::web::gSession;

extern "C" {

// Generates from the settings file at `settingsPath` and keeps the grid, the mesh
// and the page's report. Returns 1, or 0 when the grid read back is unusable.
EMSCRIPTEN_KEEPALIVE int TorvikGenerate(const char* settingsPath, double tipRadiusMillimetres) {
  static std::vector<unsigned char> buffer;
  torvik::web::PageGeneration page;
  page.pluginName = torvik::web::PluginName();
  page.tipRadiusMillimetres = tipRadiusMillimetres;
  std::string bytes;
  if (torvik::web::ReadFileBytes(settingsPath, bytes)) page.found = torvik::host::ReadSetupValues(bytes);
  const std::size_t bigHole = 5;
  if (!page.found[bigHole]) torvik::web::ResetHeldState(buffer);

  torvik::web::CallModule(torvik::web::Widen(settingsPath), buffer);
  std::string error;
  if (!torvik::host::ReadGrid(buffer.data(), gSession.grid, error)) {
    gSession.report = "{\"error\":\"" + error + "\"}";
    return 0;
  }
  gSession.mesh = torvik::host::GridToMesh(gSession.grid);
  gSession.measures = torvik::host::Measure(gSession.mesh);
  gSession.exported = torvik::host::MakeExportMesh(gSession.mesh, tipRadiusMillimetres);
  page.grid = &gSession.grid;
  page.mesh = &gSession.mesh;
  page.measures = &gSession.measures;
  gSession.report = torvik::web::PageReport(page);
  return 1;
}

// The report of the last generation, JSON, NUL-terminated.
EMSCRIPTEN_KEEPALIVE const char* TorvikReport() { return gSession.report.c_str(); }

// Positions in millimetres, three floats per vertex, as the files carry them.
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

// Makes the last generation's file in `format` (0 STL, 1 OBJ, 2 PLY, 3 GLB, 4 3MF):
// the bytes torvik writes. Returns its size; TorvikFileData points at it.
EMSCRIPTEN_KEEPALIVE int TorvikMakeFile(int format) {
  using torvik::host::MeshFormat;
  static constexpr MeshFormat kFormats[] = {MeshFormat::kStl, MeshFormat::kObj, MeshFormat::kPly,
                                            MeshFormat::kGlb, MeshFormat::kThreeMf};
  if (format < 0 || format >= static_cast<int>(std::size(kFormats))) return 0;
  gSession.file = torvik::host::MeshFileBytes(kFormats[format], gSession.exported,
                                              torvik::web::PluginName());
  return static_cast<int>(gSession.file.size());
}
EMSCRIPTEN_KEEPALIVE const char* TorvikFileData() { return gSession.file.data(); }

}  // extern "C"
