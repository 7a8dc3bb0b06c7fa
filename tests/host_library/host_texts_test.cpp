// SPDX-License-Identifier: MIT
// The hosts' library's texts and numbers as a host reaches them: the settings file it
// writes and the module reads, the Depth text read back, the advice for the surfaces the
// module really makes (measured by the mesh library, as the Python package measures
// them), the module's geometry against a grid it built, and what each function refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "tests/host_library/library_export.h"
#include "tests/support/module_host.h"
#include "torvik/torvik_host.h"
#include "torvik/torvik_mesh.h"

namespace torvik::test {
namespace {

const auto resultText = HostFunction<decltype(TorvikHostResultText)>("TorvikHostResultText");
const auto depthText = HostFunction<decltype(TorvikDepthText)>("TorvikDepthText");
const auto settingsFileText =
    HostFunction<decltype(TorvikSettingsFileText)>("TorvikSettingsFileText");
const auto surfaceAdvice = HostFunction<decltype(TorvikSurfaceAdvice)>("TorvikSurfaceAdvice");
const auto optionWarning = HostFunction<decltype(TorvikOptionWarning)>("TorvikOptionWarning");
const auto moduleGeometry =
    HostFunction<decltype(TorvikGetModuleGeometry)>("TorvikGetModuleGeometry");
const auto meshFromBuffer = MeshFunction<decltype(TorvikMeshFromBuffer)>("TorvikMeshFromBuffer");
const auto measureMesh = MeshFunction<decltype(TorvikMeasureMesh)>("TorvikMeasureMesh");
const auto freeMesh = MeshFunction<decltype(TorvikFreeMesh)>("TorvikFreeMesh");

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

std::string DepthTextOf(double depth) {
  char text[TORVIK_HOST_TEXT_SIZE];
  EXPECT_EQ(depthText(depth, text, sizeof text), TORVIK_HOST_OK) << depth;
  return text;
}

std::string SettingsFileTextOf(const TorvikWheelSettings& settings) {
  char text[TORVIK_HOST_TEXT_SIZE];
  EXPECT_EQ(settingsFileText(&settings, text, sizeof text), TORVIK_HOST_OK);
  return text;
}

// The advice for the surface the module makes of `settings`, read from the file the
// library writes for them and measured by the mesh library.
std::string AdviceForModuleSurface(const TorvikWheelSettings& settings) {
  const Bytes buffer = RunWithSettings(SettingsFileTextOf(settings));
  TorvikMesh* mesh = nullptr;
  EXPECT_EQ(meshFromBuffer(buffer.data(), buffer.size(), &mesh), TORVIK_MESH_OK);
  if (mesh == nullptr) return "(no mesh)";
  TorvikMeshMeasures measures{};
  EXPECT_EQ(measureMesh(mesh->vertices, mesh->vertexCount, mesh->triangles, mesh->triangleCount,
                        &measures),
            TORVIK_MESH_OK);
  const auto triangles = static_cast<int64_t>(mesh->triangleCount);
  freeMesh(mesh);
  char text[TORVIK_HOST_TEXT_SIZE];
  EXPECT_EQ(surfaceAdvice(&settings, triangles, measures.boundaryEdges, measures.badEdges, text,
                          sizeof text),
            TORVIK_HOST_OK);
  return text;
}

TEST(HostTexts, TheSettingsFileHoldsEveryKeyAndTheModuleReadsIt) {
  EXPECT_EQ(SettingsFileTextOf({1, 4, 12, 1, 20.5, 1, 0}),
            "[Setup]\nAspectRate=1\nType=4\nCount=12\nDepth=205e-1\nCrystal=1\nBigHole=1\n");
  // Flags other than 0 are on, as the module's flag rule reads them; BigHole is written
  // when it is off too.
  EXPECT_EQ(SettingsFileTextOf({-7, 0, -2147483647 - 1, 5, -0.0, 0, 0}),
            "[Setup]\nAspectRate=-7\nType=0\nCount=-2147483648\nDepth=-0e0\nCrystal=1\n"
            "BigHole=0\n");
  // The module builds from the written file what it builds from the same settings
  // typed with the separator of this process's locale.
  const TorvikWheelSettings ring{1, 5, 9, 0, 17.25, 1, 0};
  const Bytes written = RunWithSettings(SettingsFileTextOf(ring));
  const Bytes typed = RunWithSettings(
      "[Setup]\nAspectRate=1\nType=5\nCount=9\nDepth=17.25\nCrystal=0\nBigHole=1\n");
  EXPECT_EQ(written, typed);
}

TEST(HostTexts, TheDepthTextIsTheShortestThatReadsBackAsTheSameDouble) {
  struct DepthCase {
    double depth;
    const char* text;
  };
  const DepthCase cases[] = {
      // what a user types
      {20.5, "205e-1"},
      {20, "2e1"},
      {126.0078125, "1260078125e-7"},
      {0.1, "1e-1"},
      {-3.75, "-375e-2"},
      // zeros keep their sign
      {0.0, "0e0"},
      {-0.0, "-0e0"},
      // the ends of the doubles
      {5e-324, "5e-324"},
      {2.2250738585072014e-308, "22250738585072014e-324"},
      {1.7976931348623157e308, "17976931348623157e292"},
      {1e22, "1e22"},
      {1.0 / 3.0, "3333333333333333e-16"},
  };
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DepthTextOf(c.depth), c.text);
  }
  // Read back, every text is the very double, sign of zero included; no text has a
  // separator or a blank.
  std::mt19937_64 random(20270104);
  for (int k = 0; k < 20000; ++k) {
    const uint64_t bits = random();
    double depth;
    std::memcpy(&depth, &bits, sizeof depth);
    if (!std::isfinite(depth)) continue;
    const std::string text = DepthTextOf(depth);
    SCOPED_TRACE(text);
    ASSERT_EQ(text.find_first_of(".,+ "), std::string::npos);
    double back = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(read.ec, std::errc{});
    ASSERT_EQ(read.ptr, text.data() + text.size());
    ASSERT_EQ(std::memcmp(&back, &depth, sizeof depth), 0);
  }
}

TEST(HostTexts, TheAdviceIsTheCommandLinesForTheSurfaceTheModuleMakes) {
  struct AdviceCase {
    const char* name;
    TorvikWheelSettings settings;
    const char* advice;
  };
  const AdviceCase cases[] = {
      {"a closed wheel", {1, 0, 16, 0, 20, 0, 0}, ""},
      {"Count 0",
       {1, 0, 0, 0, 20, 0, 0},
       "the surface is empty: Count 0 makes no teeth (Count must be 1 or more)"},
      {"Count 0 and no profile",
       {1, 9, 0, 0, 20, 0, 0},
       "the surface is empty: Count 0 makes no teeth (Count must be 1 or more); Type 9 is no "
       "profile (the Types are 0 to 7)"},
      {"too many teeth for the rows",
       {0, 0, 32, 0, 20, 0, 0},
       "the wheel is open: its 65 rows cover 50% of a turn; Count 32 needs the 129-row grid: "
       "AspectRate=1, or at most 16 teeth"},
      {"two teeth on a ring",
       {1, 3, 2, 0, 20, 0, 0},
       "the wheel is open: with 2 teeth the surface folds onto itself: BigHole=1, or at least 3 "
       "teeth"},
      // The big hole closes a ring of two teeth, and a disc of two closes anyway.
      {"two teeth on a ring with BigHole", {1, 3, 2, 0, 20, 1, 0}, ""},
      {"two teeth on a disc", {1, 0, 2, 0, 20, 0, 0}, ""},
      {"roots on the axis",
       {1, 0, 16, 0, 130, 0, 0},
       "the wheel is open: Depth 130 puts the tooth roots on the axis, where the surface "
       "pinches: a Depth below 126.0078125"},
  };
  for (const AdviceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AdviceForModuleSurface(c.settings), c.advice);
  }
  // Counts a host measured on some surface: the advice follows them, not the settings.
  const TorvikWheelSettings disc{1, 0, 2, 0, 20, 0, 0};
  const TorvikWheelSettings closing{1, 0, 16, 0, 20, 0, 0};
  char text[TORVIK_HOST_TEXT_SIZE];
  ASSERT_EQ(surfaceAdvice(&disc, 48, 0, 2, text, sizeof text), TORVIK_HOST_OK);
  EXPECT_STREQ(text,
               "the wheel is open: with 2 teeth the surface folds onto itself: at least 3 teeth");
  ASSERT_EQ(surfaceAdvice(&closing, 384, 3, 1, text, sizeof text), TORVIK_HOST_OK);
  EXPECT_STREQ(text, "the surface is open: 3 edges belong to one face and 1 to more than two");
}

TEST(HostTexts, TheGeometryIsTheGridsOwn) {
  TorvikModuleGeometry geometry{};
  ASSERT_EQ(moduleGeometry(&geometry), TORVIK_HOST_OK);
  EXPECT_EQ(geometry.outerRadius, 127.0 / 128);
  EXPECT_EQ(geometry.bottomZ, -127.0 / 128);
  EXPECT_EQ(geometry.topZ, 1.0);
  EXPECT_EQ(geometry.depthUnits, 127.0);
  EXPECT_EQ(geometry.axisDepth, 127.0 * 127 / 128);
  EXPECT_EQ(moduleGeometry(nullptr), TORVIK_HOST_BAD_ARGUMENT);
  // A spur disc of the tall grid: its faces lie at the two heights, its tips at the
  // outer radius (sine and cosine round each coordinate once), its roots at outerRadius
  // - Depth / depthUnits.
  const Bytes buffer = RunWithSettings("[Setup]\nAspectRate=1\nType=0\nCount=16\nDepth=20\n");
  double lowest = kInfinity;
  double highest = -kInfinity;
  double farthest = 0;
  double nearestRim = kInfinity;
  for (int row = 0; row < RowCount(buffer); ++row) {
    for (int column = 0; column < ColumnCount(buffer); ++column) {
      const Point p = ReadPoint(buffer, row, column);
      lowest = std::min(lowest, p.z);
      highest = std::max(highest, p.z);
      const double radius = std::hypot(p.x, p.y);
      farthest = std::max(farthest, radius);
      if (radius > 0.5) nearestRim = std::min(nearestRim, radius);
    }
  }
  EXPECT_EQ(lowest, geometry.bottomZ);
  EXPECT_EQ(highest, geometry.topZ);
  EXPECT_NEAR(farthest, geometry.outerRadius, 1e-15);
  EXPECT_NEAR(nearestRim, geometry.outerRadius - 20 / geometry.depthUnits, 1e-15);
}

TEST(HostTexts, ATextThatDoesNotFitIsNotWritten) {
  const std::string whole = "205e-1";
  for (const std::size_t size : {std::size_t{1}, whole.size(), whole.size() + 1}) {
    SCOPED_TRACE(size);
    std::string buffer(size + 4, '#');  // the bytes past the given size must stay
    const bool fits = size > whole.size();
    EXPECT_EQ(depthText(20.5, buffer.data(), size), fits ? TORVIK_HOST_OK : TORVIK_HOST_TOO_SMALL);
    EXPECT_EQ(buffer.c_str(), fits ? whole : std::string());
    EXPECT_EQ(buffer.substr(size), "####");
  }
  char untouched[] = "##";
  EXPECT_EQ(depthText(20.5, untouched, 0), TORVIK_HOST_TOO_SMALL);
  EXPECT_STREQ(untouched, "##");
  // The settings file and the advice are written whole or not at all too.
  const TorvikWheelSettings open{0, 0, 32, 0, 20, 0, 0};
  char small[16];
  EXPECT_EQ(settingsFileText(&open, small, sizeof small), TORVIK_HOST_TOO_SMALL);
  EXPECT_STREQ(small, "");
  std::memset(small, '#', sizeof small);
  EXPECT_EQ(surfaceAdvice(&open, 896, 20, 0, small, sizeof small), TORVIK_HOST_TOO_SMALL);
  EXPECT_STREQ(small, "");
}

TEST(HostTexts, ArgumentsThatCannotBeWrittenAreRefused) {
  char text[TORVIK_HOST_TEXT_SIZE] = "#";
  const TorvikWheelSettings usable{1, 0, 16, 0, 20, 0, 0};
  for (const double depth : {kNan, kInfinity, -kInfinity}) {
    SCOPED_TRACE(depth);
    TorvikWheelSettings settings = usable;
    settings.depth = depth;
    EXPECT_EQ(depthText(depth, text, sizeof text), TORVIK_HOST_BAD_ARGUMENT);
    EXPECT_EQ(settingsFileText(&settings, text, sizeof text), TORVIK_HOST_BAD_ARGUMENT);
    EXPECT_EQ(surfaceAdvice(&settings, 384, 0, 0, text, sizeof text), TORVIK_HOST_BAD_ARGUMENT);
  }
  EXPECT_EQ(depthText(20, nullptr, 8), TORVIK_HOST_BAD_ARGUMENT);
  EXPECT_EQ(settingsFileText(nullptr, text, sizeof text), TORVIK_HOST_BAD_ARGUMENT);
  EXPECT_EQ(settingsFileText(&usable, nullptr, 8), TORVIK_HOST_BAD_ARGUMENT);
  EXPECT_EQ(surfaceAdvice(nullptr, 384, 0, 0, text, sizeof text), TORVIK_HOST_BAD_ARGUMENT);
  EXPECT_EQ(surfaceAdvice(&usable, 384, 0, 0, nullptr, 8), TORVIK_HOST_BAD_ARGUMENT);
  for (const auto& [triangles, boundary, bad] :
       {std::tuple<int64_t, int64_t, int64_t>{-1, 0, 0}, {384, -1, 0}, {384, 0, -1}}) {
    EXPECT_EQ(surfaceAdvice(&usable, triangles, boundary, bad, text, sizeof text),
              TORVIK_HOST_BAD_ARGUMENT);
  }
  EXPECT_STREQ(text, "#");  // nothing refused wrote a byte
}

TEST(HostTexts, EveryResultHasItsOwnText) {
  const int results[] = {TORVIK_HOST_OK, TORVIK_HOST_BAD_ARGUMENT, TORVIK_HOST_TOO_SMALL,
                         TORVIK_HOST_NO_MEMORY, TORVIK_HOST_WRITE_FAILED};
  std::vector<std::string> texts;
  for (const int result : results) {
    SCOPED_TRACE(result);
    const char* text = resultText(result);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(resultText(result), text);  // the library's constant
    EXPECT_NE(std::string(text), "");
    EXPECT_NE(std::string(text), "unknown result");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 0);
    texts.push_back(text);
  }
  for (const int unknown : {-1, 5, 1000}) EXPECT_STREQ(resultText(unknown), "unknown result");
}

TEST(HostTexts, AnOptionThatDoesNothingIsWarnedOfInEitherSpelling) {
  const struct {
    const char* option;
    uint32_t uses;
    const char* warning;
  } cases[] = {
      {"annotate", TORVIK_USES_UP_FILE,
       "annotate does nothing here: it acts only with an .svg or .dxf output"},
      {"--annotate", TORVIK_USES_GLB_FILE,
       "--annotate does nothing here: it acts only with an .svg or .dxf output"},
      {"annotate", TORVIK_USES_OUTLINE_FILE, ""},
      {"up", TORVIK_USES_3MF_FILE,
       "up does nothing here: it acts only with an .stl, .obj or .ply output or --info"},
      {"width", TORVIK_USES_OUTLINE_FILE | TORVIK_USES_WIDTH,
       "width does nothing here: it acts only with an .stl, .obj, .ply, .glb or .3mf output, "
       "--preview or --info"},
      {"--mate-layout", TORVIK_USES_MATE | TORVIK_USES_PREVIEW, ""},
      {"--mate", 0, ""},  // acts in every command
      {"scale", TORVIK_USES_ALL, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    char text[256] = "unchanged";
    ASSERT_EQ(optionWarning(c.option, c.uses, text, sizeof text), TORVIK_HOST_OK);
    EXPECT_STREQ(text, c.warning);
  }
  char text[16] = "unchanged";
  EXPECT_EQ(optionWarning("annotate", TORVIK_USES_UP_FILE, text, sizeof text),
            TORVIK_HOST_TOO_SMALL);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(optionWarning(nullptr, 0, text, sizeof text), TORVIK_HOST_BAD_ARGUMENT);
  EXPECT_EQ(optionWarning("up", 0, nullptr, 0), TORVIK_HOST_BAD_ARGUMENT);
  EXPECT_EQ(optionWarning("up", TORVIK_USES_ALL + 1, text, sizeof text), TORVIK_HOST_BAD_ARGUMENT);
}

}  // namespace
}  // namespace torvik::test
