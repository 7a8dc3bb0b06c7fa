// SPDX-License-Identifier: MIT
// The mesh library as a host reaches it through its C interface: meshes of the real
// module's buffers, the blocks it hands out and takes back, the files' positions and
// bytes, and arguments it must refuse without touching memory it was not given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/host_library/library_export.h"
#include "tests/support/module_host.h"
#include "torvik/torvik_mesh.h"
#include "torvik/torvik_plugin.h"

namespace torvik::test {
namespace {

const auto meshFromBuffer = MeshFunction<decltype(TorvikMeshFromBuffer)>("TorvikMeshFromBuffer");
const auto gridToMesh = MeshFunction<decltype(TorvikGridToMesh)>("TorvikGridToMesh");
const auto freeMesh = MeshFunction<decltype(TorvikFreeMesh)>("TorvikFreeMesh");
const auto measureMesh = MeshFunction<decltype(TorvikMeasureMesh)>("TorvikMeasureMesh");
const auto smoothingShows =
    MeshFunction<decltype(TorvikMeshSmoothingShows)>("TorvikMeshSmoothingShows");
const auto meshPositions = MeshFunction<decltype(TorvikMeshPositions)>("TorvikMeshPositions");
const auto formatOf = MeshFunction<decltype(TorvikMeshFormatOf)>("TorvikMeshFormatOf");
const auto fileBytes = MeshFunction<decltype(TorvikMeshFileBytes)>("TorvikMeshFileBytes");
const auto meshPositionsSized =
    MeshFunction<decltype(TorvikMeshPositionsSized)>("TorvikMeshPositionsSized");
const auto fileBytesSized =
    MeshFunction<decltype(TorvikMeshFileBytesSized)>("TorvikMeshFileBytesSized");
const auto freeFile = MeshFunction<decltype(TorvikFreeMeshFile)>("TorvikFreeMeshFile");
const auto resultText = MeshFunction<decltype(TorvikMeshResultText)>("TorvikMeshResultText");
const auto outlineFileBytes =
    MeshFunction<decltype(TorvikMeshOutlineFileBytes)>("TorvikMeshOutlineFileBytes");
const auto gridOutlineFileBytes =
    MeshFunction<decltype(TorvikGridOutlineFileBytes)>("TorvikGridOutlineFileBytes");
const auto outlineFileBytesKerf =
    MeshFunction<decltype(TorvikMeshOutlineFileBytesKerf)>("TorvikMeshOutlineFileBytesKerf");
const auto gridOutlineFileBytesKerf =
    MeshFunction<decltype(TorvikGridOutlineFileBytesKerf)>("TorvikGridOutlineFileBytesKerf");

// A closed box as a grid: five rows around the Z axis (the last repeats the first),
// four columns from the bottom centre up the side to the top centre.
std::vector<double> BoxGrid() {
  const double corners[5][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
  std::vector<double> points;
  for (const auto& corner : corners) {
    const double column[4][3] = {
        {0, 0, -1}, {corner[0], corner[1], -1}, {corner[0], corner[1], 1}, {0, 0, 1}};
    for (const auto& point : column) points.insert(points.end(), point, point + 3);
  }
  return points;
}

struct MeshCopy {
  std::vector<double> vertices;
  std::vector<uint32_t> triangles;
  bool operator==(const MeshCopy&) const = default;
};

// The library's mesh copied out, and given back.
MeshCopy TakeMesh(TorvikMesh* mesh) {
  MeshCopy copy{{mesh->vertices, mesh->vertices + 3 * mesh->vertexCount},
                {mesh->triangles, mesh->triangles + 3 * mesh->triangleCount}};
  freeMesh(mesh);
  return copy;
}

std::string TakeFile(TorvikMeshFile* file) {
  std::string bytes(reinterpret_cast<const char*>(file->bytes), file->size);
  freeFile(file);
  return bytes;
}

TEST(MeshLibrary, ABoxGridGivesAClosedMeshItsMeasuresAndGivesItBack) {
  const std::vector<double> points = BoxGrid();
  TorvikMesh* mesh = nullptr;
  ASSERT_EQ(gridToMesh(5, 4, points.data(), &mesh), TORVIK_MESH_OK);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount, 10u);    // the two centres and the eight corners
  EXPECT_EQ(mesh->triangleCount, 16u);  // two per side and two per corner of each cap
  TorvikMeshMeasures measures{};
  ASSERT_EQ(measureMesh(mesh->vertices, mesh->vertexCount, mesh->triangles, mesh->triangleCount,
                        &measures),
            TORVIK_MESH_OK);
  EXPECT_EQ(measures.closed, 1);
  EXPECT_EQ(measures.eulerCharacteristic, 2);
  EXPECT_DOUBLE_EQ(measures.volume, 8.0);
  EXPECT_DOUBLE_EQ(measures.area, 24.0);
  EXPECT_EQ(measures.low[2], -1.0);
  EXPECT_EQ(measures.high[0], 1.0);
  freeMesh(mesh);
  freeMesh(nullptr);

  ASSERT_EQ(gridToMesh(0, 0, nullptr, &mesh), TORVIK_MESH_OK);  // no grid: an empty mesh
  EXPECT_EQ(mesh->vertexCount, 0u);
  EXPECT_EQ(mesh->triangleCount, 0u);
  freeMesh(mesh);
}

// The module's buffer, read by the library at any alignment, gives the mesh of the
// points a host reads back from it.
TEST(MeshLibrary, TheModulesBufferGivesTheMeshOfItsPointsAtAnyAlignment) {
  const char* const settings[] = {
      "[Setup]\nAspectRate=1\nType=4\nCount=32\n",
      "[Setup]\nAspectRate=0\nType=2\nCount=12\nCrystal=1\n",
      "[Setup]\nAspectRate=1\nType=7\nCount=40\n",  // open
      "[Setup]\nType=0\nCount=0\n",                 // no face
  };
  for (const char* text : settings) {
    SCOPED_TRACE(text);
    const Bytes buffer = RunWithSettings(text);
    const int32_t rows = RowCount(buffer);
    const int32_t columns = ColumnCount(buffer);
    std::vector<double> points;
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        const Point p = ReadPoint(buffer, row, column);
        points.insert(points.end(), {p.x, p.y, p.z});
      }
    }
    TorvikMesh* fromPoints = nullptr;
    ASSERT_EQ(gridToMesh(rows, columns, points.data(), &fromPoints), TORVIK_MESH_OK);
    const MeshCopy expected = TakeMesh(fromPoints);

    for (const std::size_t shift : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
      std::vector<unsigned char> moved(buffer.size() + shift);
      std::memcpy(moved.data() + shift, buffer.data(), buffer.size());
      TorvikMesh* fromBuffer = nullptr;
      ASSERT_EQ(meshFromBuffer(moved.data() + shift, buffer.size(), &fromBuffer), TORVIK_MESH_OK);
      EXPECT_EQ(TakeMesh(fromBuffer), expected) << "shifted by " << shift;
    }
  }
}

TEST(MeshLibrary, ABufferThatIsNotTheModulesIsRefused) {
  const Bytes good = RunWithSettings("[Setup]\nAspectRate=1\nType=0\nCount=24\n");
  struct Header {
    const char* what;
    int32_t rows;
    int32_t columns;
  };
  const Header headers[] = {
      {"no rows", 0, 9},
      {"negative rows", -1, 9},
      {"more rows than it holds", 130, 9},
      {"no columns", 129, 0},
      {"more columns than a row holds", 129, 258},
  };
  for (const Header& h : headers) {
    SCOPED_TRACE(h.what);
    Bytes buffer = good;
    std::memcpy(buffer.data() + 4, &h.rows, 4);
    std::memcpy(buffer.data() + 8, &h.columns, 4);
    TorvikMesh* mesh = reinterpret_cast<TorvikMesh*>(&buffer);  // must be set to null
    EXPECT_EQ(meshFromBuffer(buffer.data(), buffer.size(), &mesh), TORVIK_MESH_NOT_A_GRID);
    EXPECT_EQ(mesh, nullptr);
  }
  Bytes notFinite = good;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::memcpy(notFinite.data() + PointOffset(5, 2) + 8, &nan, sizeof nan);
  TorvikMesh* mesh = nullptr;
  EXPECT_EQ(meshFromBuffer(notFinite.data(), notFinite.size(), &mesh), TORVIK_MESH_NOT_FINITE);
  EXPECT_EQ(meshFromBuffer(good.data(), TORVIK_MESH_MODULE_BUFFER_SIZE - 1, &mesh),
            TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(meshFromBuffer(nullptr, TORVIK_MESH_MODULE_BUFFER_SIZE, &mesh),
            TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(meshFromBuffer(good.data(), good.size(), nullptr), TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(mesh, nullptr);
}

TEST(MeshLibrary, BadGridsAndMeshesGetTheirCodeAndNoMesh) {
  std::vector<double> points = BoxGrid();
  std::vector<double> notFinite = points;
  notFinite[7] = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> infinite = points;
  infinite[0] = -std::numeric_limits<double>::infinity();
  struct GridCase {
    const char* what;
    int32_t rows;
    int32_t columns;
    const double* points;
    int result;
  };
  const GridCase grids[] = {
      {"null points", 5, 4, nullptr, TORVIK_MESH_BAD_ARGUMENT},
      {"negative rows", -1, 4, points.data(), TORVIK_MESH_BAD_ARGUMENT},
      {"more rows than a buffer holds", TORVIK_MESH_MAX_ROWS + 1, 1, points.data(),
       TORVIK_MESH_BAD_ARGUMENT},
      {"more columns than a row holds", 1, TORVIK_MESH_MAX_COLUMNS + 1, points.data(),
       TORVIK_MESH_BAD_ARGUMENT},
      {"a NaN point", 5, 4, notFinite.data(), TORVIK_MESH_NOT_FINITE},
      {"an infinite point", 5, 4, infinite.data(), TORVIK_MESH_NOT_FINITE},
  };
  for (const GridCase& c : grids) {
    SCOPED_TRACE(c.what);
    TorvikMesh* mesh = reinterpret_cast<TorvikMesh*>(&points);  // must be set to null
    EXPECT_EQ(gridToMesh(c.rows, c.columns, c.points, &mesh), c.result);
    EXPECT_EQ(mesh, nullptr);
  }
  EXPECT_EQ(gridToMesh(5, 4, points.data(), nullptr), TORVIK_MESH_BAD_ARGUMENT);

  const double vertices[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const double nanVertex[] = {0, 0, 0, 1, 0, 0, 0, std::nan(""), 0};
  const uint32_t triangle[] = {0, 1, 2};
  const uint32_t outside[] = {0, 1, 3};
  TorvikMeshMeasures measures{};
  EXPECT_EQ(measureMesh(vertices, 3, outside, 1, &measures), TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(measureMesh(nanVertex, 3, triangle, 1, &measures), TORVIK_MESH_NOT_FINITE);
  EXPECT_EQ(measureMesh(nullptr, 3, triangle, 1, &measures), TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(measureMesh(vertices, 3, nullptr, 1, &measures), TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(measureMesh(vertices, 3, triangle, 1, nullptr), TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(measureMesh(vertices, 3, triangle, 1, &measures), TORVIK_MESH_OK);
  EXPECT_EQ(measures.closed, 0);
  EXPECT_EQ(measures.boundaryEdges, 3);
}

// Smoothing shows only across edges that join faces of two planes at a small angle:
// the spur disc's facets all meet at sharp edges or in one plane, a bore or a round
// wire's do not.
TEST(MeshLibrary, SmoothingShowsWhereFacesMeetAtSmallAnglesOutOfOnePlane) {
  const auto shows = [](const MeshCopy& mesh, double angle) {
    int32_t answer = -1;
    EXPECT_EQ(smoothingShows(mesh.vertices.data(), mesh.vertices.size() / 3, mesh.triangles.data(),
                             mesh.triangles.size() / 3, angle, &answer),
              TORVIK_MESH_OK);
    return answer;
  };
  const auto moduleMesh = [](const char* settings) {
    const Bytes buffer = RunWithSettings(settings);
    TorvikMesh* mesh = nullptr;
    EXPECT_EQ(meshFromBuffer(buffer.data(), buffer.size(), &mesh), TORVIK_MESH_OK);
    return TakeMesh(mesh);
  };
  const double kThirtyDegrees = 0.5235987755982988;
  const std::vector<double> points = BoxGrid();
  TorvikMesh* mesh = nullptr;
  ASSERT_EQ(gridToMesh(5, 4, points.data(), &mesh), TORVIK_MESH_OK);
  const MeshCopy box = TakeMesh(mesh);
  EXPECT_EQ(shows(box, kThirtyDegrees), 0);  // right angles and flat caps
  EXPECT_EQ(shows(box, 3.141592653589793), 1);
  struct Shape {
    const char* settings;
    int32_t shows;
  };
  const Shape shapes[] = {
      {"[Setup]\nAspectRate=0\nType=0\nCount=16\n", 0},
      {"[Setup]\nAspectRate=1\nType=0\nCount=24\n", 0},
      {"[Setup]\nAspectRate=1\nType=4\nCount=32\n", 1},
      {"[Setup]\nAspectRate=1\nType=3\nCount=24\nBigHole=1\n", 1},
      {"[Setup]\nAspectRate=0\nType=7\nCount=16\n", 1},
  };
  for (const Shape& shape : shapes) {
    EXPECT_EQ(shows(moduleMesh(shape.settings), kThirtyDegrees), shape.shows) << shape.settings;
  }
  int32_t answer = 0;
  for (double angle : {-0.1, 3.2, std::nan("")}) {
    EXPECT_EQ(smoothingShows(box.vertices.data(), 10, box.triangles.data(), 16, angle, &answer),
              TORVIK_MESH_BAD_ARGUMENT)
        << angle;
  }
  EXPECT_EQ(smoothingShows(box.vertices.data(), 10, box.triangles.data(), 16, 0.5, nullptr),
            TORVIK_MESH_BAD_ARGUMENT);
}

// Scaled so that the module's tip radius becomes the one asked for, turned to the
// axis asked for, rounded to float once.
TEST(MeshLibrary, PositionsAreScaledTurnedAndRoundedAsTheFilesCarryThem) {
  const double vertices[] = {0.9921875, 0, -0.49609375, 0.1, 0.2, 0.3};  // a tip, half a tip down
  float z[6];
  ASSERT_EQ(meshPositions(vertices, 2, 50.0, TORVIK_MESH_UP_Z, z, 6), TORVIK_MESH_OK);
  EXPECT_EQ(z[0], 50.0f);
  EXPECT_EQ(z[2], -25.0f);
  EXPECT_EQ(z[3], static_cast<float>(0.1 * (50.0 / 0.9921875)));
  float y[6];
  ASSERT_EQ(meshPositions(vertices, 2, 50.0, TORVIK_MESH_UP_Y, y, 6), TORVIK_MESH_OK);
  const float turned[6] = {z[0], z[2], -z[1], z[3], z[5], -z[4]};  // (x, y, z) to (x, z, -y)
  for (int k = 0; k < 6; ++k) EXPECT_EQ(y[k], turned[k]) << k;
  EXPECT_FALSE(std::signbit(y[2])) << "the turn makes no -0";

  float out[6];
  for (double radius : {0.0, -1.0, std::nan(""), HUGE_VAL, 1e300}) {
    EXPECT_EQ(meshPositions(vertices, 2, radius, TORVIK_MESH_UP_Z, out, 6),
              TORVIK_MESH_OUT_OF_RANGE)
        << radius;
  }
  EXPECT_EQ(meshPositions(vertices, 2, 50.0, 2, out, 6), TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(meshPositions(vertices, 2, 50.0, TORVIK_MESH_UP_Z, nullptr, 6),
            TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(meshPositions(nullptr, 0, 50.0, TORVIK_MESH_UP_Z, nullptr, 0), TORVIK_MESH_OK);
}

// The floats are written into room the caller names, all of them or none: a capacity
// one float short is refused before anything is written, and an exact one is filled
// to its end and not a float beyond.
TEST(MeshLibrary, PositionsStayWithinTheCapacityGiven) {
  const double vertices[] = {0.9921875, 0, -0.49609375, 0.1, 0.2, 0.3};
  constexpr float kCanary = -12345.0f;
  struct CapacityCase {
    size_t capacity;
    int result;
  };
  const CapacityCase cases[] = {{0, TORVIK_MESH_BAD_ARGUMENT},
                                {5, TORVIK_MESH_BAD_ARGUMENT},
                                {6, TORVIK_MESH_OK},
                                {SIZE_MAX, TORVIK_MESH_OK}};
  for (const CapacityCase& c : cases) {
    for (bool sized : {false, true}) {
      SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << (sized ? " sized" : ""));
      float out[8];
      std::fill(std::begin(out), std::end(out), kCanary);
      const int result =
          sized ? meshPositionsSized(vertices, 2, 50.0, 8.0, TORVIK_MESH_UP_Z, out, c.capacity)
                : meshPositions(vertices, 2, 50.0, TORVIK_MESH_UP_Z, out, c.capacity);
      EXPECT_EQ(result, c.result);
      const int written = result == TORVIK_MESH_OK ? 6 : 0;
      for (int k = 0; k < 8; ++k) EXPECT_EQ(out[k] == kCanary, k >= written) << k;
    }
  }
  // No vertex writes nothing, into any room or none.
  float one = kCanary;
  EXPECT_EQ(meshPositions(vertices, 0, 50.0, TORVIK_MESH_UP_Z, &one, 0), TORVIK_MESH_OK);
  EXPECT_EQ(meshPositionsSized(nullptr, 0, 50.0, 8.0, TORVIK_MESH_UP_Y, nullptr, 3),
            TORVIK_MESH_OK);
  EXPECT_EQ(one, kCanary);
}

// A face width takes the module's faces, at -0.9921875 and 1.0, to that many
// millimetres apart and leaves the radius to the tip radius; 0 keeps the proportions,
// the positions and files of the functions without a width, bit for bit.
TEST(MeshLibrary, AFaceWidthScalesTheAxisAlone) {
  const double vertices[] = {0.9921875, 0, -0.9921875, 0.1, -0.2, 1.0};  // a tip on the bottom face
  float sized[6];
  ASSERT_EQ(meshPositionsSized(vertices, 2, 50.0, 8.0, TORVIK_MESH_UP_Z, sized, 6), TORVIK_MESH_OK);
  EXPECT_EQ(sized[0], 50.0f);
  EXPECT_EQ(sized[4], static_cast<float>(-0.2 * (50.0 / 0.9921875)));
  EXPECT_EQ(sized[5] - sized[2], 8.0f);
  EXPECT_EQ(sized[5], static_cast<float>(1.0 * (8.0 / 1.9921875)));
  float turned[6];
  ASSERT_EQ(meshPositionsSized(vertices, 2, 50.0, 8.0, TORVIK_MESH_UP_Y, turned, 6),
            TORVIK_MESH_OK);
  EXPECT_EQ(turned[1], sized[2]);
  EXPECT_EQ(turned[2], -sized[1]);

  float plain[6], unsized[6];
  ASSERT_EQ(meshPositions(vertices, 2, 12.5, TORVIK_MESH_UP_Y, plain, 6), TORVIK_MESH_OK);
  ASSERT_EQ(meshPositionsSized(vertices, 2, 12.5, 0, TORVIK_MESH_UP_Y, unsized, 6), TORVIK_MESH_OK);
  EXPECT_EQ(std::memcmp(plain, unsized, sizeof plain), 0);

  const std::vector<double> points = BoxGrid();
  TorvikMesh* mesh = nullptr;
  ASSERT_EQ(gridToMesh(5, 4, points.data(), &mesh), TORVIK_MESH_OK);
  const MeshCopy box = TakeMesh(mesh);
  const auto bytes = [&](int32_t format, double width) {
    TorvikMeshFile* file = nullptr;
    EXPECT_EQ(fileBytesSized(box.vertices.data(), box.vertices.size() / 3, box.triangles.data(),
                             box.triangles.size() / 3, format, 12.5, width, TORVIK_MESH_UP_Z,
                             "Torvik,6", &file),
              TORVIK_MESH_OK);
    return file == nullptr ? std::string() : TakeFile(file);
  };
  for (int32_t format = TORVIK_MESH_FORMAT_STL; format <= TORVIK_MESH_FORMAT_3MF; ++format) {
    SCOPED_TRACE(format);
    TorvikMeshFile* file = nullptr;
    ASSERT_EQ(
        fileBytes(box.vertices.data(), box.vertices.size() / 3, box.triangles.data(),
                  box.triangles.size() / 3, format, 12.5, TORVIK_MESH_UP_Z, "Torvik,6", &file),
        TORVIK_MESH_OK);
    const std::string proportioned = TakeFile(file);
    EXPECT_EQ(bytes(format, 0), proportioned);
    EXPECT_NE(bytes(format, 3.0), proportioned);
  }

  float out[6];
  for (double width : {-1.0, -0.0 - 1e-300, std::nan(""), HUGE_VAL, 1e300}) {
    SCOPED_TRACE(width);
    EXPECT_EQ(meshPositionsSized(vertices, 2, 50.0, width, TORVIK_MESH_UP_Z, out, 6),
              TORVIK_MESH_OUT_OF_RANGE);
    TorvikMeshFile* file = reinterpret_cast<TorvikMeshFile*>(&file);  // must be set to null
    EXPECT_EQ(fileBytesSized(box.vertices.data(), box.vertices.size() / 3, box.triangles.data(),
                             box.triangles.size() / 3, TORVIK_MESH_FORMAT_STL, 50.0, width,
                             TORVIK_MESH_UP_Z, nullptr, &file),
              TORVIK_MESH_OUT_OF_RANGE);
    EXPECT_EQ(file, nullptr);
  }
  EXPECT_EQ(meshPositionsSized(vertices, 2, 0.0, 8.0, TORVIK_MESH_UP_Z, out, 6),
            TORVIK_MESH_OUT_OF_RANGE);
  EXPECT_EQ(meshPositionsSized(vertices, 2, 50.0, 8.0, 2, out, 6), TORVIK_MESH_BAD_ARGUMENT);
}

TEST(MeshLibrary, TheFormatIsTheExtensionsInAnyCase) {
  const std::pair<const char*, int32_t> names[] = {
      {"wheel.stl", TORVIK_MESH_FORMAT_STL},
      {"a/b.c.Obj", TORVIK_MESH_FORMAT_OBJ},
      {"a\\b.PLY", TORVIK_MESH_FORMAT_PLY},
      {"wheel.glb", TORVIK_MESH_FORMAT_GLB},
      {"wheel.3MF", TORVIK_MESH_FORMAT_3MF},
      {"part.svg", TORVIK_MESH_FORMAT_SVG},
      {"part.DXF", TORVIK_MESH_FORMAT_DXF},
      {"part.dwg", -1},
      {".stl", -1},
      {"wheel.stl/x", -1},
      {"wheel.", -1},
      {"wheel.png", -1},
      {"wheel", -1},
      {"", -1},
      {"w\xff\xfe.stl", TORVIK_MESH_FORMAT_STL},
  };
  for (const auto& [name, format] : names) EXPECT_EQ(formatOf(name), format) << name;
  EXPECT_EQ(formatOf(nullptr), -1);
}

TEST(MeshLibrary, FilesFollowTheUpAxisWhereTheirFormatLetsThem) {
  const std::vector<double> points = BoxGrid();
  TorvikMesh* mesh = nullptr;
  ASSERT_EQ(gridToMesh(5, 4, points.data(), &mesh), TORVIK_MESH_OK);
  const MeshCopy box = TakeMesh(mesh);
  const auto bytes = [&](int32_t format, int32_t up) {
    TorvikMeshFile* file = nullptr;
    EXPECT_EQ(fileBytes(box.vertices.data(), box.vertices.size() / 3, box.triangles.data(),
                        box.triangles.size() / 3, format, 12.5, up, "Torvik,6", &file),
              TORVIK_MESH_OK);
    return file == nullptr ? std::string() : TakeFile(file);
  };
  for (int32_t format = TORVIK_MESH_FORMAT_STL; format <= TORVIK_MESH_FORMAT_3MF; ++format) {
    SCOPED_TRACE(format);
    const std::string zUp = bytes(format, TORVIK_MESH_UP_Z);
    EXPECT_FALSE(zUp.empty());
    const bool followsUp = format != TORVIK_MESH_FORMAT_GLB && format != TORVIK_MESH_FORMAT_3MF;
    EXPECT_EQ(bytes(format, TORVIK_MESH_UP_Y) != zUp, followsUp);
  }
  EXPECT_EQ(bytes(TORVIK_MESH_FORMAT_STL, TORVIK_MESH_UP_Z).substr(0, 19), "binary STL Torvik,6");
  EXPECT_NE(bytes(TORVIK_MESH_FORMAT_OBJ, TORVIK_MESH_UP_Z).find("Torvik,6"), std::string::npos);
}

TEST(MeshLibrary, SizesTooSmallForTheFloatsToKeepTheSolidMakeNoFile) {
  const std::vector<double> points = BoxGrid();
  TorvikMesh* mesh = nullptr;
  ASSERT_EQ(gridToMesh(5, 4, points.data(), &mesh), TORVIK_MESH_OK);
  const MeshCopy box = TakeMesh(mesh);
  const struct {
    const char* what;
    double tipRadius;
    double width;
    int result;
  } cases[] = {
      {"a tip radius that rounds every corner to zero", 1e-46, 0, TORVIK_MESH_COLLAPSED},
      {"a tip radius among the subnormal floats", 1e-40, 0, TORVIK_MESH_COLLAPSED},
      {"a width that flattens the axis", 50, 1e-308, TORVIK_MESH_COLLAPSED},
      {"a tip radius that flattens the radius alone", 1e-300, 8, TORVIK_MESH_COLLAPSED},
      {"the smallest sizes of normal floats", 1e-37, 1e-37, TORVIK_MESH_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t format = TORVIK_MESH_FORMAT_STL; format <= TORVIK_MESH_FORMAT_3MF; ++format) {
      TorvikMeshFile* file = reinterpret_cast<TorvikMeshFile*>(&file);
      EXPECT_EQ(fileBytesSized(box.vertices.data(), box.vertices.size() / 3, box.triangles.data(),
                               box.triangles.size() / 3, format, c.tipRadius, c.width,
                               TORVIK_MESH_UP_Z, nullptr, &file),
                c.result)
          << format;
      if (c.result == TORVIK_MESH_OK) {
        ASSERT_NE(file, nullptr);
        freeFile(file);
      } else {
        EXPECT_EQ(file, nullptr);
      }
    }
  }
}

TEST(MeshLibrary, NoCommentCanEndAHeaderLineOrAddOne) {
  const std::vector<double> points = BoxGrid();
  TorvikMesh* mesh = nullptr;
  ASSERT_EQ(gridToMesh(5, 4, points.data(), &mesh), TORVIK_MESH_OK);
  const MeshCopy box = TakeMesh(mesh);
  const auto bytes = [&](int32_t format, const std::string& comment) {
    TorvikMeshFile* file = nullptr;
    EXPECT_EQ(
        fileBytes(box.vertices.data(), box.vertices.size() / 3, box.triangles.data(),
                  box.triangles.size() / 3, format, 50, TORVIK_MESH_UP_Z, comment.c_str(), &file),
        TORVIK_MESH_OK);
    return file == nullptr ? std::string() : TakeFile(file);
  };
  const std::string injected = "Torvik\nend_header\r\nf 1 2 999999\n\tx\x7f";
  // PLY: the header's lines are the format's own, the comment on one of them.
  const std::string ply = bytes(TORVIK_MESH_FORMAT_PLY, injected);
  const std::string header = ply.substr(0, ply.find("end_header\n"));
  EXPECT_EQ(std::count(header.begin(), header.end(), '\n'), 10) << header;
  EXPECT_EQ(header.find('\r'), std::string::npos);
  EXPECT_NE(header.find("comment Torvik end_header  f 1 2 999999  x \n"), std::string::npos)
      << header;
  // OBJ: one comment line, and no face but the box's.
  const std::string obj = bytes(TORVIK_MESH_FORMAT_OBJ, injected);
  EXPECT_EQ(obj.rfind("# Torvik end_header  f 1 2 999999  x \n# units: millimetres\n", 0), 0u)
      << obj.substr(0, 80);
  EXPECT_EQ(obj.find("999999\n"), std::string::npos);
  // STL: a header of 80 bytes, cut before a character that does not fit whole.
  std::string wide;
  for (int k = 0; k < 40; ++k) wide += "\xC3\xA9";  // é, two bytes each
  const std::string stl = bytes(TORVIK_MESH_FORMAT_STL, wide);
  const std::string stlHeader = stl.substr(0, 80);
  // "binary STL " is 11 bytes: 34 whole é fill 68 more, and the 35th would end past 80.
  EXPECT_EQ(stlHeader, "binary STL " + wide.substr(0, 68) + " ");
}

TEST(MeshLibrary, AFileThatCannotBeMadeGetsItsCodeAndNoBytes) {
  const double vertices[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const uint32_t triangle[] = {0, 1, 2};
  const uint32_t outside[] = {0, 1, 3};
  struct FileCase {
    const char* what;
    const double* vertices;
    const uint32_t* triangles;
    size_t triangleCount;
    int32_t format;
    double tipRadius;
    int32_t up;
    int result;
  };
  const double kHuge = 1e38;  // the box's corner at 1e38 / 0.9921875 mm leaves the floats
  const FileCase cases[] = {
      {"no triangle", vertices, triangle, 0, TORVIK_MESH_FORMAT_STL, 50, 0, TORVIK_MESH_EMPTY},
      {"a triangle naming no vertex", vertices, outside, 1, TORVIK_MESH_FORMAT_OBJ, 50, 0,
       TORVIK_MESH_BAD_ARGUMENT},
      {"an unknown format", vertices, triangle, 1, 5, 50, 0, TORVIK_MESH_BAD_ARGUMENT},
      {"a negative format", vertices, triangle, 1, -1, 50, 0, TORVIK_MESH_BAD_ARGUMENT},
      {"an unknown up axis", vertices, triangle, 1, TORVIK_MESH_FORMAT_PLY, 50, 7,
       TORVIK_MESH_BAD_ARGUMENT},
      {"a tip radius of 0", vertices, triangle, 1, TORVIK_MESH_FORMAT_GLB, 0, 0,
       TORVIK_MESH_OUT_OF_RANGE},
      {"a NaN tip radius", vertices, triangle, 1, TORVIK_MESH_FORMAT_3MF, std::nan(""), 0,
       TORVIK_MESH_OUT_OF_RANGE},
      {"coordinates beyond the floats", vertices, triangle, 1, TORVIK_MESH_FORMAT_STL, kHuge * 4, 0,
       TORVIK_MESH_OUT_OF_RANGE},
      {"null vertices", nullptr, triangle, 1, TORVIK_MESH_FORMAT_STL, 50, 0,
       TORVIK_MESH_BAD_ARGUMENT},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    TorvikMeshFile* file = reinterpret_cast<TorvikMeshFile*>(&file);  // must be set to null
    EXPECT_EQ(fileBytes(c.vertices, 3, c.triangles, c.triangleCount, c.format, c.tipRadius, c.up,
                        nullptr, &file),
              c.result);
    EXPECT_EQ(file, nullptr);
  }
  EXPECT_EQ(fileBytes(vertices, 3, triangle, 1, TORVIK_MESH_FORMAT_STL, 50, 0, nullptr, nullptr),
            TORVIK_MESH_BAD_ARGUMENT);
  freeFile(nullptr);
}

// A ring of square section as a grid: five rows around the Z axis (the last repeats
// the first) at the corners of a square, each row's cross-section a loop of
// `section` points of (radius from the axis, z) through the corners' directions.
std::vector<double> SquareRingGrid(const std::vector<std::pair<double, double>>& section,
                                   int rows = 5) {
  const double corners[5][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
  std::vector<double> points;
  for (int row = 0; row < rows; ++row) {
    for (const auto& [radius, z] : section) {
      points.insert(points.end(), {corners[row][0] * radius, corners[row][1] * radius, z});
    }
  }
  return points;
}

// The closed LWPOLYLINEs of a DXF, each as its points, read by group pairs.
std::vector<std::vector<std::pair<double, double>>> DxfLoops(const std::string& dxf) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::size_t at = 0;
  while (at < dxf.size()) {
    const std::size_t codeEnd = dxf.find('\n', at);
    const std::size_t valueEnd = dxf.find('\n', codeEnd + 1);
    std::string code = dxf.substr(at, codeEnd - at);
    code.erase(0, code.find_first_not_of(' '));
    pairs.emplace_back(code, dxf.substr(codeEnd + 1, valueEnd - codeEnd - 1));
    at = valueEnd + 1;
  }
  std::vector<std::vector<std::pair<double, double>>> loops;
  bool inPolyline = false;
  for (const auto& [code, value] : pairs) {
    if (code == "0") {
      inPolyline = value == "LWPOLYLINE";
      if (inPolyline) loops.emplace_back();
    } else if (inPolyline && code == "10") {
      loops.back().emplace_back(std::stod(value), 0.0);
    } else if (inPolyline && code == "20") {
      loops.back().back().second = std::stod(value);
    }
  }
  return loops;
}

double ShoelaceArea(const std::vector<std::pair<double, double>>& loop) {
  double twice = 0;
  for (std::size_t k = 0; k < loop.size(); ++k) {
    const auto& [x0, y0] = loop[k];
    const auto& [x1, y1] = loop[(k + 1) % loop.size()];
    twice += x0 * y1 - x1 * y0;
  }
  return twice / 2;
}

// The loops' points are the rows' outermost and innermost points of the top face,
// or of the whole row where its top is one point; the outer loop runs
// counter-clockwise and the inner one clockwise, so their areas add up to the part's.
// At the module's own tip radius the file's millimetres are the grid's units.
TEST(MeshLibrary, AnOutlineTakesEachRowsTopFaceOrWithoutOneItsExtremes) {
  const std::vector<std::pair<double, double>> square = {{1, -1}, {2, -1}, {2, 1}, {1, 1}, {1, -1}};
  const std::vector<std::pair<double, double>> round = {
      {1.5, -1}, {2, 0}, {1.5, 1}, {1, 0}, {1.5, -1}};
  // A flat top with its inner and outer edge at one height, but the outermost point
  // of the row below it: the top face decides.
  const std::vector<std::pair<double, double>> overhang = {
      {1, -1}, {3, -1}, {2, 1}, {1, 1}, {1, -1}};
  struct Case {
    const char* what;
    std::vector<double> points;
    int32_t closedProfile;
    std::vector<double> areas;
  };
  const Case cases[] = {
      {"a ring of square section", SquareRingGrid(square), 1, {16, -4}},
      {"its section as a disc's: no inner loop", SquareRingGrid(square), 0, {16}},
      {"a round section without a flat top", SquareRingGrid(round), 1, {16, -4}},
      {"an overhang below the top face", SquareRingGrid(overhang), 1, {16, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TorvikMeshFile* file = nullptr;
    ASSERT_EQ(gridOutlineFileBytes(5, 5, c.closedProfile, c.points.data(), TORVIK_MESH_FORMAT_DXF,
                                   TORVIK_OUTER_RADIUS, 0, nullptr, &file),
              TORVIK_MESH_OK);
    const auto loops = DxfLoops(TakeFile(file));
    ASSERT_EQ(loops.size(), c.areas.size());
    for (std::size_t k = 0; k < loops.size(); ++k) {
      EXPECT_EQ(loops[k].size(), 4u) << "the closing row is not a point of its own";
      EXPECT_DOUBLE_EQ(ShoelaceArea(loops[k]), c.areas[k]) << k;
    }
  }
  // Four rows do not come back to the first: no part.
  const std::vector<double> open = SquareRingGrid(square, 4);
  TorvikMeshFile* file = reinterpret_cast<TorvikMeshFile*>(&file);
  EXPECT_EQ(
      gridOutlineFileBytes(4, 5, 1, open.data(), TORVIK_MESH_FORMAT_SVG, 50, 0, nullptr, &file),
      TORVIK_MESH_OPEN_OUTLINE);
  EXPECT_EQ(file, nullptr);
}

// The module's buffer gives the same file as its points, at any alignment; the SVG and
// the DXF hold the same loops, and the flag adds the annotations alone.
TEST(MeshLibrary, TheModulesBufferGivesItsOutlineFiles) {
  const Bytes buffer = RunWithSettings("[Setup]\nAspectRate=1\nType=3\nCount=16\nBigHole=0\n");
  std::vector<double> points;
  for (int row = 0; row < RowCount(buffer); ++row) {
    for (int column = 0; column < ColumnCount(buffer); ++column) {
      const Point p = ReadPoint(buffer, row, column);
      points.insert(points.end(), {p.x, p.y, p.z});
    }
  }
  const auto fromBuffer = [&](const unsigned char* at, int32_t format, uint32_t flags) {
    TorvikMeshFile* file = nullptr;
    EXPECT_EQ(outlineFileBytes(at, buffer.size(), format, 50, flags, "Torvik,6", &file),
              TORVIK_MESH_OK);
    return file == nullptr ? std::string() : TakeFile(file);
  };
  for (const int32_t format : {TORVIK_MESH_FORMAT_SVG, TORVIK_MESH_FORMAT_DXF}) {
    SCOPED_TRACE(format);
    const std::string plain = fromBuffer(buffer.data(), format, 0);
    TorvikMeshFile* file = nullptr;
    ASSERT_EQ(gridOutlineFileBytes(RowCount(buffer), ColumnCount(buffer), ClosedProfile(buffer),
                                   points.data(), format, 50, 0, "Torvik,6", &file),
              TORVIK_MESH_OK);
    EXPECT_EQ(TakeFile(file), plain);
    Bytes moved(buffer.size() + 3);
    std::memcpy(moved.data() + 3, buffer.data(), buffer.size());
    EXPECT_EQ(fromBuffer(moved.data() + 3, format, 0), plain);
    EXPECT_NE(plain.find("Torvik,6"), std::string::npos);
    const std::string annotated = fromBuffer(buffer.data(), format, TORVIK_MESH_OUTLINE_ANNOTATE);
    const char* const group = format == TORVIK_MESH_FORMAT_SVG ? "annotations" : "ANNOTATIONS";
    EXPECT_EQ(plain.find(group), std::string::npos);
    EXPECT_NE(annotated.find(group), std::string::npos);
    EXPECT_NE(annotated.find("16 teeth"), std::string::npos);
  }
  const auto loops = DxfLoops(fromBuffer(buffer.data(), TORVIK_MESH_FORMAT_DXF, 0));
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_EQ(loops[0].size(), 64u);  // four rows a tooth
  EXPECT_EQ(loops[1].size(), 16u);  // the faceted bore: a corner a tooth
  EXPECT_GT(ShoelaceArea(loops[0]), 0);
  EXPECT_LT(ShoelaceArea(loops[1]), 0);
}

TEST(MeshLibrary, AnOutlineThatCannotBeMadeGetsItsCodeAndNoBytes) {
  const Bytes ring = RunWithSettings("[Setup]\nAspectRate=1\nType=3\nCount=16\n");
  const Bytes half = RunWithSettings("[Setup]\nType=3\n");  // 32 teeth in 65 rows
  // Count 0 in a zeroed buffer, as torvik hands it over: every row a copy of row 0,
  // which the module leaves as it found it.
  Bytes none(ring.size(), 0);
  std::memcpy(none.data(), ring.data(), 12);
  Bytes notFinite = ring;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::memcpy(notFinite.data() + PointOffset(7, 3), &nan, sizeof nan);
  Bytes notAGrid = ring;
  const int32_t rows = 0;
  std::memcpy(notAGrid.data() + 4, &rows, sizeof rows);
  struct Case {
    const char* what;
    const Bytes* buffer;
    std::size_t size;
    int32_t format;
    double tipRadius;
    uint32_t flags;
    int result;
  };
  const std::size_t size = ring.size();
  const Case cases[] = {
      {"an open wheel", &half, size, TORVIK_MESH_FORMAT_SVG, 50, 0, TORVIK_MESH_OPEN_OUTLINE},
      {"no teeth", &none, size, TORVIK_MESH_FORMAT_DXF, 50, 0, TORVIK_MESH_EMPTY},
      {"a NaN point", &notFinite, size, TORVIK_MESH_FORMAT_SVG, 50, 0, TORVIK_MESH_NOT_FINITE},
      {"no grid", &notAGrid, size, TORVIK_MESH_FORMAT_DXF, 50, 0, TORVIK_MESH_NOT_A_GRID},
      {"a short buffer", &ring, size - 1, TORVIK_MESH_FORMAT_SVG, 50, 0, TORVIK_MESH_BAD_ARGUMENT},
      {"a mesh format", &ring, size, TORVIK_MESH_FORMAT_STL, 50, 0, TORVIK_MESH_BAD_ARGUMENT},
      {"an unknown format", &ring, size, 7, 50, 0, TORVIK_MESH_BAD_ARGUMENT},
      {"an unknown flag", &ring, size, TORVIK_MESH_FORMAT_SVG, 50, 2, TORVIK_MESH_BAD_ARGUMENT},
      {"a tip radius of 0", &ring, size, TORVIK_MESH_FORMAT_DXF, 0, 0, TORVIK_MESH_OUT_OF_RANGE},
      {"an infinite tip radius", &ring, size, TORVIK_MESH_FORMAT_DXF, HUGE_VAL, 0,
       TORVIK_MESH_OUT_OF_RANGE},
      {"points beyond the floats", &ring, size, TORVIK_MESH_FORMAT_SVG, 1e39, 0,
       TORVIK_MESH_OUT_OF_RANGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TorvikMeshFile* file = reinterpret_cast<TorvikMeshFile*>(&file);  // must be set to null
    EXPECT_EQ(
        outlineFileBytes(c.buffer->data(), c.size, c.format, c.tipRadius, c.flags, nullptr, &file),
        c.result);
    EXPECT_EQ(file, nullptr);
  }
  EXPECT_EQ(outlineFileBytes(ring.data(), size, TORVIK_MESH_FORMAT_SVG, 50, 0, nullptr, nullptr),
            TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(outlineFileBytes(nullptr, size, TORVIK_MESH_FORMAT_SVG, 50, 0, nullptr, nullptr),
            TORVIK_MESH_BAD_ARGUMENT);
  TorvikMeshFile* file = nullptr;
  EXPECT_EQ(gridOutlineFileBytes(5, 5, 1, nullptr, TORVIK_MESH_FORMAT_SVG, 50, 0, nullptr, &file),
            TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(gridOutlineFileBytes(TORVIK_MESH_MAX_ROWS + 1, 1, 1, nullptr, TORVIK_MESH_FORMAT_SVG,
                                 50, 0, nullptr, &file),
            TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(gridOutlineFileBytes(0, 0, 0, nullptr, TORVIK_MESH_FORMAT_DXF, 50, 0, nullptr, &file),
            TORVIK_MESH_EMPTY);
  EXPECT_EQ(file, nullptr);
}

// --kerf's tool paths: a kerf of 0 is the plain file, a kerf moves the loops and the
// notes state it, the buffer and the points agree; a kerf no path takes gets its code and
// torvik's reason, cut short to the caller's room, and no file.
TEST(MeshLibrary, AKerfGivesTheToolPathOrItsReason) {
  const Bytes buffer = RunWithSettings("[Setup]\nAspectRate=1\nType=3\nCount=16\nBigHole=1\n");
  std::vector<double> points;
  for (int row = 0; row < RowCount(buffer); ++row) {
    for (int column = 0; column < ColumnCount(buffer); ++column) {
      const Point p = ReadPoint(buffer, row, column);
      points.insert(points.end(), {p.x, p.y, p.z});
    }
  }
  char reason[256] = "unchanged";
  const auto withKerf = [&](double kerf, uint32_t flags, int expected) {
    TorvikMeshFile* file = nullptr;
    EXPECT_EQ(outlineFileBytesKerf(buffer.data(), buffer.size(), TORVIK_MESH_FORMAT_DXF, 50, kerf,
                                   flags, nullptr, &file, reason, sizeof reason),
              expected);
    return file == nullptr ? std::string() : TakeFile(file);
  };
  TorvikMeshFile* file = nullptr;
  ASSERT_EQ(outlineFileBytes(buffer.data(), buffer.size(), TORVIK_MESH_FORMAT_DXF, 50,
                             TORVIK_MESH_OUTLINE_ANNOTATE, nullptr, &file),
            TORVIK_MESH_OK);
  EXPECT_EQ(withKerf(0, TORVIK_MESH_OUTLINE_ANNOTATE, TORVIK_MESH_OK), TakeFile(file));
  EXPECT_STREQ(reason, "");

  const std::string cut = withKerf(0.5, TORVIK_MESH_OUTLINE_ANNOTATE, TORVIK_MESH_OK);
  EXPECT_NE(cut.find("kerf 0.5 mm: the lines are the beam's path, 0.25 mm off the part"),
            std::string::npos);
  EXPECT_NE(cut.find("tip diameter 100 mm"), std::string::npos);  // the part's, not the path's
  const auto loops = DxfLoops(cut);
  ASSERT_EQ(loops.size(), 2u);
  double farthest = 0;
  for (const auto& [x, y] : loops[0]) farthest = std::max(farthest, std::hypot(x, y));
  EXPECT_NEAR(farthest, 50.25, 0.005);  // on the arc round the tip, or a chord of it
  ASSERT_EQ(gridOutlineFileBytesKerf(RowCount(buffer), ColumnCount(buffer), ClosedProfile(buffer),
                                     points.data(), TORVIK_MESH_FORMAT_DXF, 50, 0.5,
                                     TORVIK_MESH_OUTLINE_ANNOTATE, nullptr, &file, nullptr, 0),
            TORVIK_MESH_OK);
  EXPECT_EQ(TakeFile(file), cut);

  EXPECT_EQ(withKerf(60, 0, TORVIK_MESH_KERF_TOO_WIDE), "");
  EXPECT_STREQ(reason,
               "the kerf of 60 mm closes the bore of 58.89 mm: the beam is wider than it, and "
               "its path finds no room inside");
  char short_[12];
  EXPECT_EQ(outlineFileBytesKerf(buffer.data(), buffer.size(), TORVIK_MESH_FORMAT_SVG, 50, 60, 0,
                                 nullptr, &file, short_, sizeof short_),
            TORVIK_MESH_KERF_TOO_WIDE);
  EXPECT_STREQ(short_, "the kerf of");
  EXPECT_EQ(file, nullptr);
  for (const double kerf :
       {-0.1, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(kerf);
    EXPECT_EQ(withKerf(kerf, 0, TORVIK_MESH_OUT_OF_RANGE), "");
    EXPECT_STREQ(reason, "");
  }
}

TEST(MeshLibrary, EveryResultHasAText) {
  const int results[] = {TORVIK_MESH_OK,         TORVIK_MESH_BAD_ARGUMENT,
                         TORVIK_MESH_NO_MEMORY,  TORVIK_MESH_NOT_A_GRID,
                         TORVIK_MESH_NOT_FINITE, TORVIK_MESH_OUT_OF_RANGE,
                         TORVIK_MESH_EMPTY,      TORVIK_MESH_OPEN_OUTLINE,
                         TORVIK_MESH_COLLAPSED,  TORVIK_MESH_KERF_TOO_WIDE};
  std::vector<std::string> texts;
  for (int result : results) {
    texts.emplace_back(resultText(result));
    EXPECT_NE(texts.back(), "unknown result") << result;
  }
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end()) << "two share a text";
  EXPECT_STREQ(resultText(-1), "unknown result");
  EXPECT_STREQ(resultText(99), "unknown result");
}

}  // namespace
}  // namespace torvik::test
