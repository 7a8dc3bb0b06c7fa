// SPDX-License-Identifier: MIT
// The meshes of the real module's shapes: closed 2-manifolds of the right kind for
// every profile that closes, open where the grid cannot close, and the volume of a
// toothless wheel against its prism.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "cli/file_system.h"
#include "cli/module_call.h"
#include "facts/settings_text.h"
#include "loader/module_loader.h"
#include "mesh/export_mesh.h"
#include "mesh/mesh.h"
#include "mesh/self_intersection.h"

namespace torvik::cli {
namespace {

struct Shape {
  int aspectRate = 0;
  int type = 0;
  int count = 32;
  double depth = 20;
  bool crystal = false;
  bool bigHole = false;
};

std::string Describe(const Shape& s) {
  return "AspectRate " + std::to_string(s.aspectRate) + ", Type " + std::to_string(s.type) +
         ", Count " + std::to_string(s.count) + ", Depth " + std::to_string(s.depth) +
         ", Crystal " + std::to_string(s.crystal) + ", BigHole " + std::to_string(s.bigHole);
}

class ModuleMesh : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    module_ = loader::LoadModule(loader::ExecutableDirectory() / "Torvik.kvp", error);
    ASSERT_NE(module_.handle, nullptr) << error;
  }
  static void TearDownTestSuite() { loader::UnloadModule(module_); }

  // The grid of `shape`; BigHole is always written, since the module keeps it
  // from one call to the next.
  static mesh::Grid Generate(const Shape& shape) {
    facts::SettingValues values;
    values[0] = std::to_string(shape.aspectRate);
    values[1] = std::to_string(shape.type);
    values[2] = std::to_string(shape.count);
    values[3] = std::to_string(shape.depth);
    values[4] = shape.crystal ? "1" : "0";
    values[5] = shape.bigHole ? "1" : "0";
    // Through the command line's own copy, which has no name on disk: the module
    // reads it by /proc/self/fd/N.
    AnonymousFile file;
    std::string error;
    EXPECT_TRUE(file.Make(facts::SetupFileText(values), error)) << error;
    Generation generation;
    EXPECT_TRUE(cli::Generate(module_, file.path(), generation, error)) << error;
    return generation.grid;
  }

  static loader::LoadedModule module_;
};

loader::LoadedModule ModuleMesh::module_;

// Most teeth that still close the wheel: one turn takes 4 x Count computed rows.
int MostTeeth(int aspectRate, bool crystal) {
  const int rows = aspectRate == 1 ? 129 : 65;
  const int computed = crystal ? (rows - 1) / 2 + 1 : rows;
  return (computed - 1) / 4;
}

TEST_F(ModuleMesh, EveryClosingProfileIsAClosedManifold) {
  // Discs (Types 0 to 2 and negative) are spheres, the rest tori.
  const int types[] = {-3, 0, 1, 2, 3, 4, 5, 6, 7};
  for (const int aspectRate : {0, 1}) {
    for (const bool crystal : {false, true}) {
      for (const bool bigHole : {false, true}) {
        for (const int type : types) {
          const bool isRing = type >= 3 && type <= 5;
          if (bigHole && !isRing) continue;
          // The faceted bore is a polygon of Count corners, so at least 3.
          for (const int count : {3, 7, MostTeeth(aspectRate, crystal)}) {
            for (const double depth : {20.0, 0.0, 110.0}) {
              const Shape shape{aspectRate, type, count, depth, crystal, bigHole};
              SCOPED_TRACE(Describe(shape));
              const mesh::Grid grid = Generate(shape);
              const mesh::Mesh mesh = mesh::GridToMesh(grid);
              const mesh::MeshMeasures m = mesh::Measure(mesh);
              EXPECT_TRUE(m.closed)
                  << m.boundaryEdges << " boundary, " << m.badEdges << " bad edges";
              EXPECT_EQ(m.eulerCharacteristic, type <= 2 ? 2 : 0);
              EXPECT_GT(m.volume, 0);
            }
          }
        }
      }
    }
  }
}

TEST_F(ModuleMesh, TooManyTeethOrNoneLeaveTheSurfaceOpen) {
  const struct {
    const char* name;
    Shape shape;
    bool anyTriangles;
  } cases[] = {
      {"default: half a wheel", {}, true},
      {"one tooth more than the large grid closes", {1, 0, 33}, true},
      {"faceted rows halve what closes", {1, 3, 17, 20, true}, true},
      {"Count 0: every row is the host's zeros", {0, 0, 0}, false},
      {"Type 8: no profile, the host's zeros", {0, 8, 8}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const mesh::Mesh mesh = mesh::GridToMesh(Generate(c.shape));
    const mesh::MeshMeasures m = mesh::Measure(mesh);
    EXPECT_FALSE(m.closed);
    EXPECT_EQ(!mesh.triangles.empty(), c.anyTriangles);
    if (c.anyTriangles) {
      EXPECT_GT(m.boundaryEdges, 0);
    }
  }
}

TEST_F(ModuleMesh, SelfIntersectionFindsCrossingFacesAndNotFacesThatMeetByConstruction) {
  const struct {
    const char* name;
    Shape shape;
    bool crosses;
  } cases[] = {
      // The sides of a two-tooth helix and of roots outside the tips cross.
      {"helical disc of 2 teeth", {1, 1, 2}, true},
      {"negative Depth", {0, 0, 16, -5}, true},
      {"deep teeth turned by one tooth", {1, 1, 8, 100}, true},
      // Faces that share an edge or a corner, coincide where the grid repeats a
      // point, or meet on the axis are not crossings.
      {"spur disc", {1, 0, 24}, false},
      {"helical disc", {1, 1, 24}, false},
      {"herringbone disc", {1, 2, 24}, false},
      {"spur ring, faceted bore", {1, 3, 24}, false},
      {"helical ring, round bore", {1, 4, 24, 20, false, true}, false},
      {"herringbone ring, round bore", {1, 5, 24, 20, false, true}, false},
      {"toothed band", {1, 6, 24}, false},
      {"toothed wire", {1, 7, 24}, false},
      {"most teeth, small grid", {0, 4, 16}, false},
      {"toothless", {1, 0, 32, 0}, false},
      {"deep spur ring", {0, 3, 16, 110}, false},
      {"faceted band", {1, 6, 16, 20, true}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const mesh::Mesh mesh = mesh::GridToMesh(Generate(c.shape));
    ASSERT_TRUE(mesh::Measure(mesh).closed);
    const std::optional<int64_t> pairs = mesh::SelfIntersectingFacePairs(mesh);
    ASSERT_TRUE(pairs.has_value());
    EXPECT_EQ(*pairs > 0, c.crosses) << *pairs << " pairs";
  }
  // An open surface is checked where every edge has at most two faces; the roots on
  // the axis give edges with more, and such a surface is not.
  EXPECT_EQ(mesh::SelfIntersectingFacePairs(mesh::GridToMesh(Generate({}))), 0);
  EXPECT_GT(mesh::SelfIntersectingFacePairs(mesh::GridToMesh(Generate({0, 0, 32, -5}))), 0);
  EXPECT_FALSE(mesh::SelfIntersectingFacePairs(mesh::GridToMesh(Generate({0, 0, 16, 130}))));
}

TEST_F(ModuleMesh, ToothlessSpurDiscHasThePrismVolumeOfItsPolygon) {
  // With Depth 0 root and tip coincide: the outline is the regular polygon of
  // T = 4 x Count corners at radius r = 0.9921875, one per row. Its area is T
  // triangles of two radii enclosing 2pi/T: T/2 r^2 sin(2pi/T); the prism runs
  // from z = -0.9921875 to 1.0.
  const double r = mesh::kModuleTipRadius;
  const double height = 1.0 + 0.9921875;
  const double millimetres = 50.0;
  const double factor = millimetres / r;
  const Shape shapes[] = {
      {0, 0, 16, 0}, {1, 0, 32, 0}, {1, 0, 5, 0}, {1, 0, 16, 0, true}, {0, -1, 9, 0}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(Describe(shape));
    mesh::Mesh mesh = mesh::GridToMesh(Generate(shape));
    for (mesh::Vertex& v : mesh.vertices) v = {v.x * factor, v.y * factor, v.z * factor};
    const double corners = 4.0 * shape.count;
    const double area = corners / 2 * r * r * std::sin(2 * std::numbers::pi / corners);
    const double expected = area * height * factor * factor * factor;
    const mesh::MeshMeasures m = mesh::Measure(mesh);
    ASSERT_TRUE(m.closed);
    EXPECT_NEAR(m.volume, expected, expected * 1e-12);
  }
}

TEST_F(ModuleMesh, FloatPositionsStayDistinct) {
  // The formats carry floats: two vertices that round to one float would weld in a
  // reader that merges by position and break the surface there.
  for (const int type : {0, 1, 2, 3, 4, 5, 6, 7}) {
    for (const int aspectRate : {0, 1}) {
      const Shape shape{aspectRate, type, MostTeeth(aspectRate, false), 20, false, type == 4};
      SCOPED_TRACE(Describe(shape));
      const mesh::ExportMesh exported = mesh::MakeExportMesh(mesh::GridToMesh(Generate(shape)),
                                                             mesh::kDefaultTipRadiusMillimetres);
      std::vector<mesh::Position> sorted = exported.positions;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    }
  }
}

}  // namespace
}  // namespace torvik::cli
