// SPDX-License-Identifier: MIT
#include "facts/header_line.h"

namespace torvik::facts {

// Joins the module's name and three header fields with fixed labels in one string, the flag
// written as 1 or 0.
std::string HeaderLine(std::string_view pluginName, bool closedProfile, int32_t rowCount,
                       int32_t columnCount) {
  return std::string(pluginName) + ": ClosedProfile " + (closedProfile ? "1" : "0") +
         ", RowCount " + std::to_string(rowCount) + ", ColumnCount " + std::to_string(columnCount);
}

}  // namespace torvik::facts
