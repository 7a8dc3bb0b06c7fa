// SPDX-License-Identifier: MIT
// Turns the settings into the header and the point grid of a host's buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/shape_settings.h"

namespace torvik {

// The generator's two working counters, the bounds of its row loop and of Crystal's
// row copies: the computed rows and the columns of each row. They live with the
// module's state, beside ShapeSettings (which is what makes a call non-reentrant), and
// are overwritten at the start of every run, before any use.
struct GeneratorCounters {
  int32_t computedRows = 0;
  int32_t columnCount = 0;
};

// Writes ClosedProfile, RowCount and ColumnCount, then rows 0 to RowCount - 1,
// columns 0 to ColumnCount - 1, and nothing else of `buffer`. Reads points only
// where it copies or averages. Allocates nothing; every setting yields a grid.
void ShapeGenerator(std::byte* buffer, const ShapeSettings& settings, GeneratorCounters& counters);

}  // namespace torvik
