// SPDX-License-Identifier: MIT
// The mesh library behind its C interface: the caller's arrays checked, then copied
// into the C++ mesh library's records, and what it makes handed out as blocks that
// the library alone frees. Nothing here is geometry of its own: the meshes and the
// outlines are mesh/'s, as the command line and the page make them.
#include "torvik/torvik_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "mesh/bore.h"
#include "mesh/export_mesh.h"
#include "mesh/file_floats.h"
#include "mesh/grid.h"
#include "mesh/mesh.h"
#include "mesh/outline.h"
#include "mesh/outline_files.h"
#include "mesh/outline_offset.h"
#include "mesh/output_format.h"
#include "mesh/smooth_shading.h"
#include "mesh_library/mesh_arrays.h"
#include "sizes/wheel_sizes.h"
#include "torvik/torvik_plugin.h"

static_assert(TORVIK_MESH_MODULE_BUFFER_SIZE == TORVIK_MESH_BUFFER_SIZE);
static_assert(TORVIK_MESH_MAX_ROWS == TORVIK_MAX_ROW_COUNT);
static_assert(TORVIK_MESH_MAX_COLUMNS == TORVIK_ROW_STRIDE);
static_assert(TORVIK_MESH_DEFAULT_TIP_RADIUS == torvik::mesh::kDefaultTipRadiusMillimetres);
static_assert(sizeof(uint32_t) == sizeof(torvik::mesh::Triangle::value_type));
// TorvikMeshFormatOf walks the codes from STL to DXF: the outline formats follow the
// mesh formats without a gap.
static_assert(TORVIK_MESH_FORMAT_SVG == TORVIK_MESH_FORMAT_3MF + 1 &&
              TORVIK_MESH_FORMAT_DXF == TORVIK_MESH_FORMAT_SVG + 1);

namespace torvik::mesh_library {
namespace {

// x, y and z of each vertex the files carry.
constexpr std::size_t kFloatsPerPosition = 3;
static_assert(sizeof(torvik::mesh::Position) == kFloatsPerPosition * sizeof(float));

// The largest angle between two faces' normals, in radians: pi.
constexpr double kHalfTurn = TORVIK_FULL_TURN / 2;

using mesh::kFloatOverflow;

// A tip radius the files can be scaled to: positive and finite.
bool UsableTipRadius(double tipRadius) { return std::isfinite(tipRadius) && tipRadius > 0; }

std::optional<mesh::UpAxis> UpAxisOf(int32_t up) {
  if (up == TORVIK_MESH_UP_Z) return mesh::UpAxis::kZ;
  if (up == TORVIK_MESH_UP_Y) return mesh::UpAxis::kY;
  return std::nullopt;
}

std::optional<mesh::MeshFormat> FormatOf(int32_t format) {
  switch (format) {
    case TORVIK_MESH_FORMAT_STL:
      return mesh::MeshFormat::kStl;
    case TORVIK_MESH_FORMAT_OBJ:
      return mesh::MeshFormat::kObj;
    case TORVIK_MESH_FORMAT_PLY:
      return mesh::MeshFormat::kPly;
    case TORVIK_MESH_FORMAT_GLB:
      return mesh::MeshFormat::kGlb;
    case TORVIK_MESH_FORMAT_3MF:
      return mesh::MeshFormat::kThreeMf;
    default:
      return std::nullopt;
  }
}

std::optional<mesh::OutlineFormat> OutlineFormatOf(int32_t format) {
  if (format == TORVIK_MESH_FORMAT_SVG) return mesh::OutlineFormat::kSvg;
  if (format == TORVIK_MESH_FORMAT_DXF) return mesh::OutlineFormat::kDxf;
  return std::nullopt;
}

// The caller's vertex and triangle arrays, checked as every C library checks them:
// TORVIK_MESH_OK when they can be read as a mesh.
int MeshArraysResult(const double* vertices, std::size_t vertexCount, const uint32_t* triangles,
                     std::size_t triangleCount) {
  switch (CheckMeshArrays(vertices, vertexCount, triangles, triangleCount)) {
    case MeshArrays::kUsable:
      return TORVIK_MESH_OK;
    case MeshArrays::kNotFinite:
      return TORVIK_MESH_NOT_FINITE;
    case MeshArrays::kBadArgument:
      break;
  }
  return TORVIK_MESH_BAD_ARGUMENT;
}

// Whether every coordinate, scaled by its axis's factor, stays within the float range.
bool FitsFloats(const double* vertices, std::size_t vertexCount, const parts::WheelScale& scale) {
  for (std::size_t k = 0; k < 3 * vertexCount; ++k) {
    const double factor = k % 3 == 2 ? scale.axial : scale.radial;
    if (!(std::fabs(vertices[k] * factor) < kFloatOverflow)) return false;
  }
  return true;
}

// The Type the functions without one size a width for: one whose width spans the
// wheel's faces, which every Type but the band's and the wire's shares.
constexpr int32_t kFacesType = 0;

// The checks every function that scales shares: the tip radius and the width along the
// axis of a shape of `type` (0 for the module's proportions), and that no scaled
// coordinate leaves the float range. The scale is the command line's (parts::ScaleOf),
// so that the files are its files.
int CheckScaling(const double* vertices, std::size_t vertexCount, double tipRadius, double width,
                 int32_t type, parts::WheelScale& scale) {
  if (!UsableTipRadius(tipRadius) || !std::isfinite(width) || width < 0)
    return TORVIK_MESH_OUT_OF_RANGE;
  scale = parts::ScaleOf(tipRadius, width, type);
  if (!FitsFloats(vertices, vertexCount, scale)) return TORVIK_MESH_OUT_OF_RANGE;
  return TORVIK_MESH_OK;
}

// Whether a file's floats keep the solid of `mesh` at `scale`, as a result.
int FileFloatsResult(const mesh::Mesh& mesh, const parts::WheelScale& scale) {
  switch (mesh::CheckFileFloats(mesh, scale.radial, scale.axial)) {
    case mesh::FileFloats::kKept:
      return TORVIK_MESH_OK;
    case mesh::FileFloats::kBeyondRange:
      return TORVIK_MESH_OUT_OF_RANGE;
    default:
      return TORVIK_MESH_COLLAPSED;
  }
}

// The made mesh as one handed-out block set, given back by TorvikFreeMesh.
int HandOut(const mesh::Mesh& made, TorvikMesh** out) {
  double* vertices = nullptr;
  uint32_t* triangles = nullptr;
  try {
    vertices = new double[3 * made.vertices.size()];
    triangles = new uint32_t[3 * made.triangles.size()];
    *out = new TorvikMesh{vertices, made.vertices.size(), triangles, made.triangles.size()};
  } catch (const std::bad_alloc&) {
    delete[] vertices;
    delete[] triangles;
    return TORVIK_MESH_NO_MEMORY;
  }
  StoreMesh(made, vertices, triangles);
  return TORVIK_MESH_OK;
}

bool FiniteGrid(const mesh::Grid& grid) {
  for (const mesh::GridPoint& p : grid.points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  }
  return true;
}

int MeshOfGrid(const mesh::Grid& grid, TorvikMesh** out) {
  if (!FiniteGrid(grid)) return TORVIK_MESH_NOT_FINITE;
  return HandOut(mesh::GridToMesh(grid), out);
}

// Bytes made here as one handed-out file, given back by TorvikFreeMeshFile.
int HandOutFile(const std::string& made, TorvikMeshFile** file) {
  unsigned char* bytes = nullptr;
  try {
    bytes = new unsigned char[made.size()];
    std::memcpy(bytes, made.data(), made.size());
    *file = new TorvikMeshFile{bytes, made.size()};
    return TORVIK_MESH_OK;
  } catch (const std::bad_alloc&) {
    delete[] bytes;
    return TORVIK_MESH_NO_MEMORY;
  }
}

// Where a kerf's reason goes: the caller's text of `capacity` bytes, or nowhere.
struct ReasonText {
  char* text = nullptr;
  size_t capacity = 0;
  void Write(const std::string& reason) const {
    if (text == nullptr || capacity == 0) return;
    const size_t length = std::min(reason.size(), capacity - 1);
    std::memcpy(text, reason.data(), length);
    text[length] = '\0';
  }
};

// A width on a shape that takes none, refused with torvik's reason: TORVIK_MESH_OK when
// the width can be given.
int WidthResult(double width, int32_t type, const ReasonText& reason) {
  if (!(width > 0)) return TORVIK_MESH_OK;
  const std::optional<std::string> refusal = parts::WidthRefusal(type);
  if (!refusal) return TORVIK_MESH_OK;
  reason.Write(*refusal);
  return TORVIK_MESH_NO_WIDTH;
}

// The outline file of a grid read in, by the checks the mesh files pass too: finite
// points, a tip radius that keeps them within the float range; then the kerf's paths.
int OutlineFileOfGrid(const mesh::Grid& grid, mesh::OutlineFormat format, double tipRadius,
                      double kerf, uint32_t flags, const char* comment, TorvikMeshFile** file,
                      const ReasonText& reason, const mesh::BoreShape* bore = nullptr) {
  if (!FiniteGrid(grid)) return TORVIK_MESH_NOT_FINITE;
  if (!UsableTipRadius(tipRadius) || mesh::KerfValueProblem(kerf)) return TORVIK_MESH_OUT_OF_RANGE;
  const double factor = tipRadius / mesh::kModuleTipRadius;
  const parts::WheelScale scale{factor, factor};  // an outline has no axis to size
  for (const mesh::GridPoint& p : grid.points) {
    const double coordinates[3] = {p.x, p.y, p.z};
    if (!FitsFloats(coordinates, 1, scale)) return TORVIK_MESH_OUT_OF_RANGE;
  }
  mesh::Outline outline = mesh::GridOutline(grid);
  if (outline.outer.empty()) return TORVIK_MESH_EMPTY;
  if (outline.open) return TORVIK_MESH_OPEN_OUTLINE;
  if (bore != nullptr) outline = mesh::BoredOutline(outline, *bore, factor);
  mesh::OutlineDrawing drawing{{mesh::ScaleOutline(outline, tipRadius)},
                               (flags & TORVIK_MESH_OUTLINE_ANNOTATE) != 0};
  if (const auto problem = mesh::CompensateKerf(drawing, kerf)) {
    reason.Write(*problem);
    return TORVIK_MESH_KERF_TOO_WIDE;
  }
  return HandOutFile(
      mesh::OutlineFileBytes(format, drawing, comment == nullptr ? std::string() : comment), file);
}

// An outline file's arguments other than the grid: TORVIK_MESH_OK when they can be used.
int CheckOutlineArguments(int32_t format, uint32_t flags, TorvikMeshFile** file) {
  if (file == nullptr) return TORVIK_MESH_BAD_ARGUMENT;
  *file = nullptr;
  if (!OutlineFormatOf(format) || (flags & ~TORVIK_MESH_OUTLINE_ANNOTATE) != 0)
    return TORVIK_MESH_BAD_ARGUMENT;
  return TORVIK_MESH_OK;
}

// Whether a grid of the caller's points fits the module's buffer and names its points.
bool GridArgumentsFit(int32_t rowCount, int32_t columnCount, const double* points) {
  if (rowCount < 0 || rowCount > TORVIK_MESH_MAX_ROWS || columnCount < 0 ||
      columnCount > TORVIK_MESH_MAX_COLUMNS) {
    return false;
  }
  return points != nullptr || rowCount == 0 || columnCount == 0;
}

// The grid of rowCount x columnCount of the caller's points (x, y, z each, row after
// row), which GridArgumentsFit has accepted.
torvik::mesh::Grid GridOfPoints(int32_t rowCount, int32_t columnCount, bool closedProfile,
                                const double* points) {
  const std::size_t count =
      static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(columnCount);
  torvik::mesh::Grid grid;
  grid.closedProfile = closedProfile;
  grid.rowCount = rowCount;
  grid.columnCount = columnCount;
  grid.points.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    grid.points[k] = {points[3 * k], points[3 * k + 1], points[3 * k + 2]};
  }
  return grid;
}

// The grid of a buffer the module filled, as the host handed it over.
int GridOfBuffer(const void* buffer, size_t bufferSize, torvik::mesh::Grid& grid) {
  if (buffer == nullptr || bufferSize < TORVIK_MESH_MODULE_BUFFER_SIZE)
    return TORVIK_MESH_BAD_ARGUMENT;
  std::string error;
  if (!torvik::mesh::ReadGrid(static_cast<const unsigned char*>(buffer), grid, error))
    return TORVIK_MESH_NOT_A_GRID;
  return TORVIK_MESH_OK;
}

}  // namespace
}  // namespace torvik::mesh_library

using namespace torvik::mesh_library;  // NOLINT(google-build-using-namespace): this file's own

extern "C" TORVIK_MESH_API int TorvikMeshFromBuffer(const void* buffer, size_t bufferSize,
                                                    TorvikMesh** mesh) {
  if (mesh == nullptr) return TORVIK_MESH_BAD_ARGUMENT;
  *mesh = nullptr;
  try {
    torvik::mesh::Grid grid;
    const int read = GridOfBuffer(buffer, bufferSize, grid);
    if (read != TORVIK_MESH_OK) return read;
    return MeshOfGrid(grid, mesh);
  } catch (const std::bad_alloc&) {
    return TORVIK_MESH_NO_MEMORY;
  }
}

extern "C" TORVIK_MESH_API int TorvikGridToMesh(int32_t rowCount, int32_t columnCount,
                                                const double* points, TorvikMesh** mesh) {
  if (mesh == nullptr) return TORVIK_MESH_BAD_ARGUMENT;
  *mesh = nullptr;
  if (!GridArgumentsFit(rowCount, columnCount, points)) return TORVIK_MESH_BAD_ARGUMENT;
  try {
    return MeshOfGrid(GridOfPoints(rowCount, columnCount, false, points), mesh);
  } catch (const std::bad_alloc&) {
    return TORVIK_MESH_NO_MEMORY;
  }
}

extern "C" TORVIK_MESH_API void TorvikFreeMesh(TorvikMesh* mesh) {
  if (mesh == nullptr) return;
  delete[] mesh->vertices;
  delete[] mesh->triangles;
  delete mesh;
}

extern "C" TORVIK_MESH_API int TorvikMeasureMesh(const double* vertices, size_t vertexCount,
                                                 const uint32_t* triangles, size_t triangleCount,
                                                 TorvikMeshMeasures* measures) {
  if (measures == nullptr) return TORVIK_MESH_BAD_ARGUMENT;
  const int checked = MeshArraysResult(vertices, vertexCount, triangles, triangleCount);
  if (checked != TORVIK_MESH_OK) return checked;
  try {
    const torvik::mesh::MeshMeasures m =
        torvik::mesh::Measure(CopyMesh(vertices, vertexCount, triangles, triangleCount));
    *measures = TorvikMeshMeasures{};
    measures->closed = m.closed ? 1 : 0;
    measures->edgeCount = m.edgeCount;
    measures->eulerCharacteristic = m.eulerCharacteristic;
    measures->boundaryEdges = m.boundaryEdges;
    measures->badEdges = m.badEdges;
    measures->volume = m.volume;
    measures->area = m.area;
    const torvik::mesh::Bounds& b = m.bounds;
    const double low[3] = {b.low.x, b.low.y, b.low.z};
    const double high[3] = {b.high.x, b.high.y, b.high.z};
    for (int i = 0; i < 3; ++i) {
      measures->low[i] = low[i];
      measures->high[i] = high[i];
    }
    return TORVIK_MESH_OK;
  } catch (const std::bad_alloc&) {
    return TORVIK_MESH_NO_MEMORY;
  }
}

extern "C" TORVIK_MESH_API int TorvikMeshSmoothingShows(const double* vertices, size_t vertexCount,
                                                        const uint32_t* triangles,
                                                        size_t triangleCount, double sharpAngle,
                                                        int32_t* shows) {
  if (shows == nullptr || !(sharpAngle >= 0 && sharpAngle <= kHalfTurn))
    return TORVIK_MESH_BAD_ARGUMENT;
  const int checked = MeshArraysResult(vertices, vertexCount, triangles, triangleCount);
  if (checked != TORVIK_MESH_OK) return checked;
  try {
    *shows = torvik::mesh::SmoothingShows(CopyMesh(vertices, vertexCount, triangles, triangleCount),
                                          sharpAngle)
                 ? 1
                 : 0;
    return TORVIK_MESH_OK;
  } catch (const std::bad_alloc&) {
    return TORVIK_MESH_NO_MEMORY;
  }
}

extern "C" TORVIK_MESH_API int TorvikMeshPositionsOfType(const double* vertices, size_t vertexCount,
                                                         int32_t type, double tipRadius,
                                                         double width, int32_t up, float* positions,
                                                         size_t positionCapacity, char* reason,
                                                         size_t reasonCapacity) {
  const ReasonText text{reason, reasonCapacity};
  text.Write("");
  const std::optional<torvik::mesh::UpAxis> axis = UpAxisOf(up);
  if (!axis || !OutputFits(positions, positionCapacity, vertexCount, kFloatsPerPosition))
    return TORVIK_MESH_BAD_ARGUMENT;
  const int checked = MeshArraysResult(vertices, vertexCount, nullptr, 0);
  if (checked != TORVIK_MESH_OK) return checked;
  torvik::parts::WheelScale scale;
  const int scaling = CheckScaling(vertices, vertexCount, tipRadius, width, type, scale);
  if (scaling != TORVIK_MESH_OK) return scaling;
  const int widthGiven = WidthResult(width, type, text);
  if (widthGiven != TORVIK_MESH_OK) return widthGiven;
  try {
    const torvik::mesh::ExportMesh exported = torvik::mesh::ScaledExportMesh(
        CopyMesh(vertices, vertexCount, nullptr, 0), scale.radial, scale.axial, *axis);
    if (vertexCount > 0) {
      std::memcpy(positions, exported.positions.data(),
                  vertexCount * sizeof(torvik::mesh::Position));
    }
    return TORVIK_MESH_OK;
  } catch (const std::bad_alloc&) {
    return TORVIK_MESH_NO_MEMORY;
  }
}

extern "C" TORVIK_MESH_API int TorvikMeshPositionsSized(const double* vertices, size_t vertexCount,
                                                        double tipRadius, double width, int32_t up,
                                                        float* positions, size_t positionCapacity) {
  return TorvikMeshPositionsOfType(vertices, vertexCount, kFacesType, tipRadius, width, up,
                                   positions, positionCapacity, nullptr, 0);
}

extern "C" TORVIK_MESH_API int TorvikMeshPositions(const double* vertices, size_t vertexCount,
                                                   double tipRadius, int32_t up, float* positions,
                                                   size_t positionCapacity) {
  return TorvikMeshPositionsSized(vertices, vertexCount, tipRadius, 0, up, positions,
                                  positionCapacity);
}

extern "C" TORVIK_MESH_API int32_t TorvikMeshFormatOf(const char* fileName) {
  if (fileName == nullptr) return -1;
  // The extension alone decides; the name's bytes are never a path to open here.
  const std::string extension(torvik::mesh::ExtensionOf(fileName));
  const std::optional<torvik::mesh::MeshFormat> format = torvik::mesh::FormatOfExtension(extension);
  const std::optional<torvik::mesh::OutlineFormat> outline =
      torvik::mesh::OutlineFormatOfExtension(extension);
  for (int32_t code = TORVIK_MESH_FORMAT_STL; code <= TORVIK_MESH_FORMAT_DXF; ++code) {
    if ((format && FormatOf(code) == format) || (outline && OutlineFormatOf(code) == outline))
      return code;
  }
  return -1;
}

extern "C" TORVIK_MESH_API int TorvikMeshFileBytesOfType(
    const double* vertices, size_t vertexCount, const uint32_t* triangles, size_t triangleCount,
    int32_t format, int32_t type, double tipRadius, double width, int32_t up, const char* comment,
    TorvikMeshFile** file, char* reason, size_t reasonCapacity) {
  const ReasonText text{reason, reasonCapacity};
  text.Write("");
  if (file == nullptr) return TORVIK_MESH_BAD_ARGUMENT;
  *file = nullptr;
  const std::optional<torvik::mesh::MeshFormat> chosen = FormatOf(format);
  const std::optional<torvik::mesh::UpAxis> axis = UpAxisOf(up);
  if (!chosen || !axis) return TORVIK_MESH_BAD_ARGUMENT;
  const int checked = MeshArraysResult(vertices, vertexCount, triangles, triangleCount);
  if (checked != TORVIK_MESH_OK) return checked;
  torvik::parts::WheelScale scale;
  const int scaling = CheckScaling(vertices, vertexCount, tipRadius, width, type, scale);
  if (scaling != TORVIK_MESH_OK) return scaling;
  const int widthGiven = WidthResult(width, type, text);
  if (widthGiven != TORVIK_MESH_OK) return widthGiven;
  if (triangleCount == 0) return TORVIK_MESH_EMPTY;
  try {
    const torvik::mesh::UpAxis fileAxis =
        torvik::mesh::FollowsUpAxis(*chosen) ? *axis : torvik::mesh::UpAxis::kZ;
    const torvik::mesh::Mesh copied = CopyMesh(vertices, vertexCount, triangles, triangleCount);
    const int kept = FileFloatsResult(copied, scale);
    if (kept != TORVIK_MESH_OK) return kept;
    return HandOutFile(
        torvik::mesh::MeshFileBytes(
            *chosen, torvik::mesh::ScaledExportMesh(copied, scale.radial, scale.axial, fileAxis),
            comment == nullptr ? std::string() : std::string(comment)),
        file);
  } catch (const std::bad_alloc&) {
    return TORVIK_MESH_NO_MEMORY;
  }
}

extern "C" TORVIK_MESH_API int TorvikMeshFileBytesSized(const double* vertices, size_t vertexCount,
                                                        const uint32_t* triangles,
                                                        size_t triangleCount, int32_t format,
                                                        double tipRadius, double width, int32_t up,
                                                        const char* comment,
                                                        TorvikMeshFile** file) {
  return TorvikMeshFileBytesOfType(vertices, vertexCount, triangles, triangleCount, format,
                                   kFacesType, tipRadius, width, up, comment, file, nullptr, 0);
}

extern "C" TORVIK_MESH_API int TorvikMeshOutlineFileBytesKerf(const void* buffer, size_t bufferSize,
                                                              int32_t format, double tipRadius,
                                                              double kerf, uint32_t flags,
                                                              const char* comment,
                                                              TorvikMeshFile** file, char* reason,
                                                              size_t reasonCapacity) {
  const ReasonText text{reason, reasonCapacity};
  text.Write("");
  const int checked = CheckOutlineArguments(format, flags, file);
  if (checked != TORVIK_MESH_OK) return checked;
  try {
    torvik::mesh::Grid grid;
    const int read = GridOfBuffer(buffer, bufferSize, grid);
    if (read != TORVIK_MESH_OK) return read;
    return OutlineFileOfGrid(grid, *OutlineFormatOf(format), tipRadius, kerf, flags, comment, file,
                             text);
  } catch (const std::bad_alloc&) {
    return TORVIK_MESH_NO_MEMORY;
  }
}

extern "C" TORVIK_MESH_API int TorvikGridOutlineFileBytesKerf(
    int32_t rowCount, int32_t columnCount, int32_t closedProfile, const double* points,
    int32_t format, double tipRadius, double kerf, uint32_t flags, const char* comment,
    TorvikMeshFile** file, char* reason, size_t reasonCapacity) {
  const ReasonText text{reason, reasonCapacity};
  text.Write("");
  const int checked = CheckOutlineArguments(format, flags, file);
  if (checked != TORVIK_MESH_OK) return checked;
  if (!GridArgumentsFit(rowCount, columnCount, points)) return TORVIK_MESH_BAD_ARGUMENT;
  try {
    return OutlineFileOfGrid(GridOfPoints(rowCount, columnCount, closedProfile != 0, points),
                             *OutlineFormatOf(format), tipRadius, kerf, flags, comment, file, text);
  } catch (const std::bad_alloc&) {
    return TORVIK_MESH_NO_MEMORY;
  }
}

extern "C" TORVIK_MESH_API int TorvikMeshOutlineFileBytes(const void* buffer, size_t bufferSize,
                                                          int32_t format, double tipRadius,
                                                          uint32_t flags, const char* comment,
                                                          TorvikMeshFile** file) {
  return TorvikMeshOutlineFileBytesKerf(buffer, bufferSize, format, tipRadius, 0, flags, comment,
                                        file, nullptr, 0);
}

extern "C" TORVIK_MESH_API int TorvikGridOutlineFileBytes(
    int32_t rowCount, int32_t columnCount, int32_t closedProfile, const double* points,
    int32_t format, double tipRadius, uint32_t flags, const char* comment, TorvikMeshFile** file) {
  return TorvikGridOutlineFileBytesKerf(rowCount, columnCount, closedProfile, points, format,
                                        tipRadius, 0, flags, comment, file, nullptr, 0);
}

extern "C" TORVIK_MESH_API int TorvikMeshFileBytes(const double* vertices, size_t vertexCount,
                                                   const uint32_t* triangles, size_t triangleCount,
                                                   int32_t format, double tipRadius, int32_t up,
                                                   const char* comment, TorvikMeshFile** file) {
  return TorvikMeshFileBytesSized(vertices, vertexCount, triangles, triangleCount, format,
                                  tipRadius, 0, up, comment, file);
}

namespace torvik::mesh_library {
namespace {

// The reason into the caller's text of `capacity` bytes, cut to fit and terminated.
int NoBore(const std::string& why, char* reason, std::size_t capacity) {
  if (reason != nullptr && capacity > 0) {
    const std::size_t length = std::min(why.size(), capacity - 1);
    std::memcpy(reason, why.data(), length);
    reason[length] = '\0';
  }
  return TORVIK_MESH_NO_BORE;
}

// The bored mesh of the caller's grid into `bored`, or a result with the reason written.
// `radial` is millimetres per module unit across the axis.
int BoreGrid(int32_t type, const mesh::Grid& grid, const char* bore, double radial, char* reason,
             std::size_t capacity, std::optional<mesh::Mesh>& bored,
             std::optional<mesh::BoreShape>& shape) {
  if (bore == nullptr || (reason == nullptr && capacity > 0)) return TORVIK_MESH_BAD_ARGUMENT;
  if (!FiniteGrid(grid)) return TORVIK_MESH_NOT_FINITE;
  if (!UsableTipRadius(radial)) return TORVIK_MESH_OUT_OF_RANGE;
  std::string why;
  shape = mesh::ParseBore(bore, why);
  if (!shape) return NoBore(why, reason, capacity);
  bored = mesh::BoredWheel(type, grid, mesh::GridToMesh(grid), *shape, radial, why);
  if (!bored) return NoBore(why, reason, capacity);
  return TORVIK_MESH_OK;
}

}  // namespace
}  // namespace torvik::mesh_library

extern "C" TORVIK_MESH_API int TorvikGridToBoredMesh(int32_t type, int32_t rowCount,
                                                     int32_t columnCount, const double* points,
                                                     const char* bore, double radialScale,
                                                     char* reason, size_t reasonCapacity,
                                                     TorvikMesh** mesh) {
  using namespace torvik::mesh_library;
  if (mesh == nullptr) return TORVIK_MESH_BAD_ARGUMENT;
  *mesh = nullptr;
  if (!GridArgumentsFit(rowCount, columnCount, points)) return TORVIK_MESH_BAD_ARGUMENT;
  try {
    std::optional<torvik::mesh::Mesh> bored;
    std::optional<torvik::mesh::BoreShape> shape;
    const int result = BoreGrid(type, GridOfPoints(rowCount, columnCount, false, points), bore,
                                radialScale, reason, reasonCapacity, bored, shape);
    if (result != TORVIK_MESH_OK) return result;
    return HandOut(*bored, mesh);
  } catch (const std::bad_alloc&) {
    return TORVIK_MESH_NO_MEMORY;
  }
}

extern "C" TORVIK_MESH_API int TorvikGridOutlineFileBytesBoredKerf(
    int32_t type, int32_t rowCount, int32_t columnCount, const double* points, const char* bore,
    int32_t format, double tipRadius, double kerf, uint32_t flags, const char* comment,
    char* reason, size_t reasonCapacity, TorvikMeshFile** file) {
  using namespace torvik::mesh_library;
  const ReasonText text{reason, reasonCapacity};
  text.Write("");
  const int checked = CheckOutlineArguments(format, flags, file);
  if (checked != TORVIK_MESH_OK) return checked;
  if (!GridArgumentsFit(rowCount, columnCount, points)) return TORVIK_MESH_BAD_ARGUMENT;
  try {
    const torvik::mesh::Grid grid = GridOfPoints(rowCount, columnCount, false, points);
    std::optional<torvik::mesh::Mesh> bored;
    std::optional<torvik::mesh::BoreShape> shape;
    const int result = BoreGrid(type, grid, bore, tipRadius / torvik::mesh::kModuleTipRadius,
                                reason, reasonCapacity, bored, shape);
    if (result != TORVIK_MESH_OK) return result;
    return OutlineFileOfGrid(grid, *OutlineFormatOf(format), tipRadius, kerf, flags, comment, file,
                             text, &*shape);
  } catch (const std::bad_alloc&) {
    return TORVIK_MESH_NO_MEMORY;
  }
}

extern "C" TORVIK_MESH_API int TorvikGridOutlineFileBytesBored(
    int32_t type, int32_t rowCount, int32_t columnCount, const double* points, const char* bore,
    int32_t format, double tipRadius, uint32_t flags, const char* comment, char* reason,
    size_t reasonCapacity, TorvikMeshFile** file) {
  return TorvikGridOutlineFileBytesBoredKerf(type, rowCount, columnCount, points, bore, format,
                                             tipRadius, 0, flags, comment, reason, reasonCapacity,
                                             file);
}

extern "C" TORVIK_MESH_API void TorvikFreeMeshFile(TorvikMeshFile* file) {
  if (file == nullptr) return;
  delete[] file->bytes;
  delete file;
}

extern "C" TORVIK_MESH_API const char* TorvikMeshResultText(int result) {
  switch (result) {
    case TORVIK_MESH_OK:
      return "done";
    case TORVIK_MESH_BAD_ARGUMENT:
      return "an argument the mesh library does not take (a null pointer, a count out of "
             "range, a triangle naming no vertex, an unknown format or up axis)";
    case TORVIK_MESH_NO_MEMORY:
      return "out of memory";
    case TORVIK_MESH_NOT_A_GRID:
      return "the buffer holds no grid of the module's: its header's counts do not fit it";
    case TORVIK_MESH_NOT_FINITE:
      return "a point is infinite or NaN";
    case TORVIK_MESH_OUT_OF_RANGE:
      return "the tip radius is not positive and finite, the face width or the kerf is "
             "negative or not finite, or they take a coordinate beyond the float range (about "
             "3.4e+38)";
    case TORVIK_MESH_EMPTY:
      return "the surface is empty: no file of it is made";
    case TORVIK_MESH_NO_BORE:
      return "the bore is written off its grammar or the wheel cannot take it";
    case TORVIK_MESH_OPEN_OUTLINE:
      return "the outline is open: the grid's rows stop short of a full turn (more teeth than "
             "it closes), so no part can be cut from it";
    case TORVIK_MESH_COLLAPSED:
      return "the tip radius or face width is too small for a file's floats to keep the solid: "
             "two vertices would round to one, a triangle would turn, or a coordinate would "
             "fall below the normal floats (about 1.2e-38)";
    case TORVIK_MESH_NO_WIDTH:
      return "the shape takes no width along its axis: the wire's section is round";
    case TORVIK_MESH_KERF_TOO_WIDE:
      return "the kerf is too wide for the part: its tool path would close a bore or a gap "
             "between the teeth";
    default:
      return "unknown result";
  }
}
