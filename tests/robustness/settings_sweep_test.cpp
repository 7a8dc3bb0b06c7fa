// SPDX-License-Identifier: MIT
// Every combination of the settings that steer the generator's bounds, through the
// built module, on host buffers whose neighbouring pages are no-access: no read or
// write outside the buffer (it would fault), no write outside the grid (the marker
// pattern stays), and a grid without NaN or infinity. Where the grid is made of the
// host's own contents (Count giving no positive tooth cycle, or a Type above 7), it
// must be exactly those contents, copied and averaged as the row loop does.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/grid_checks.h"
#include "fuzz/guarded_buffer.h"
#include "tests/robustness/robust_support.h"
#include "tests/support/module_host.h"

namespace torvik::robust {
namespace {

using fuzz::GridShape;
using fuzz::PointAt;

struct Point {
  double x, y, z;
};

Point LoadPoint(const std::byte* buffer, int32_t row, int32_t column) {
  Point point;
  std::memcpy(&point, buffer + PointAt(row, column), sizeof point);
  return point;
}

void StorePoint(std::byte* buffer, int32_t row, int32_t column, const Point& point) {
  std::memcpy(buffer + PointAt(row, column), &point, sizeof point);
}

// The grid a call must leave when no profile is written: the host's key columns,
// the 17-column grid's odd columns as midpoints (or left copies with Crystal), rows
// from the tooth cycle on as copies of row 0, and Crystal's duplicated rows.
std::vector<std::byte> HostContentGrid(const std::byte* header, GridShape shape, int32_t toothCycle,
                                       bool crystal) {
  std::vector<std::byte> grid = MarkerHostBuffer();
  std::byte* g = grid.data();
  std::memcpy(g, header, 12);  // checked on its own
  const int32_t rowStep = crystal ? 2 : 1;
  const int32_t computedRows = crystal ? (shape.rowCount - 1) / 2 + 1 : shape.rowCount;
  for (int32_t i = 0; i < computedRows; ++i) {
    const int32_t row = rowStep * i;
    for (int32_t column = 0; column < shape.columnCount; ++column) {
      if (i >= toothCycle) {
        StorePoint(g, row, column, LoadPoint(g, 0, column));
      } else if (column % 2 == 1 && shape.columnCount == 17) {
        const Point left = LoadPoint(g, row, column - 1);
        const Point right = LoadPoint(g, row, column + 1);
        StorePoint(g, row, column,
                   crystal ? left
                           : Point{(left.x + right.x) / 2.0, (left.y + right.y) / 2.0,
                                   (left.z + right.z) / 2.0});
      }
    }
  }
  for (int32_t row = 1; crystal && row < shape.rowCount; row += 2) {
    std::memcpy(g + PointAt(row, 0), g + PointAt(row - 1, 0), fuzz::kRowBytes);
  }
  return grid;
}

TEST(SettingsSweep, EveryCombinationStaysInsideItsGrid) {
  const std::array<int, 13> types = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1, -2};  // 0 first
  const std::array<long long, 13> counts = {-1, 0,  1,  2,         8,          9,         16,
                                            17, 32, 33, 536870912, 1073741825, 2147483647};
  // 106.0078125 and 126.0078125 are where RootRadius passes the band's width and 0;
  // written without a decimal separator, so that any locale reads them alike.
  const std::array<const char*, 7> depths = {
      "-5", "0", "20", "1060078125e-7", "1060078126e-7", "1260078125e-7", "1e300"};
  fuzz::GuardedBuffer buffers[2] = {fuzz::MapGuardedBuffer(fuzz::GuardPlacement::kHeadAtGuard),
                                    fuzz::MapGuardedBuffer(fuzz::GuardPlacement::kTailAtGuard)};
  const std::u16string path = test::HostPath(test::ScratchDirectory() / "sweep.ini");
  std::vector<std::byte> spurDisc;  // Type 0 of the current combination
  int calls = 0;
  int failures = 0;

  for (int aspectRate : {1, 0}) {
    for (bool crystal : {false, true}) {
      for (bool bigHole : {false, true}) {
        for (long long count : counts) {
          for (const char* depth : depths) {
            for (int type : types) {
              const std::string settings =
                  SetupText(std::to_string(aspectRate), std::to_string(type), std::to_string(count),
                            depth, crystal ? "1" : "0", bigHole ? "1" : "0");
              test::WriteSettingsFile(settings, "sweep.ini");
              fuzz::GuardedBuffer& buffer = buffers[calls++ % 2];
              CallModule(path.c_str(), buffer.bytes);
              const std::byte* out = buffer.bytes;

              std::string fault;
              const GridShape shape = fuzz::HeaderShape(out);
              const GridShape expectedShape =
                  aspectRate == 1 ? GridShape{129, 9} : GridShape{65, 17};
              const auto toothCycle = static_cast<int32_t>(static_cast<uint32_t>(count) * 4u);
              if (shape.rowCount != expectedShape.rowCount ||
                  static_cast<int>(out[0]) != (type > 2 ? 1 : 0)) {
                fault = "wrong header";
              } else if (const auto at = fuzz::FirstStrayByte(out, fuzz::MarkerPattern(), shape);
                         at >= 0) {
                fault = "byte " + std::to_string(at) + " outside the grid was written";
              } else if (!fuzz::SlackIntact(buffer)) {
                fault = "a byte beside the buffer was written";
              } else if (toothCycle <= 0 || type > 7) {
                if (!SameGrid(out, HostContentGrid(out, shape, toothCycle, crystal).data())) {
                  fault = "the grid is not the host's contents, copied as the row loop does";
                }
              } else if (const auto bad = fuzz::FirstNonFinite(out, shape); bad >= 0) {
                fault = "the coordinate at byte " + std::to_string(bad) + " is not finite";
              } else if (type == 0) {
                spurDisc.assign(out, out + fuzz::kGuardedBufferBytes);
              } else if (type < 0 && !SameGrid(out, spurDisc.data())) {
                fault = "a negative Type differs from SpurDisc";
              }
              if (!fault.empty() && ++failures <= 20) {
                ADD_FAILURE() << fault << " with\n" << settings;
              }
              fuzz::FillMarker(buffer);
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
  for (auto& buffer : buffers) fuzz::UnmapGuardedBuffer(buffer);
}

}  // namespace
}  // namespace torvik::robust
