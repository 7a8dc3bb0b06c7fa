// SPDX-License-Identifier: MIT
// The grid's header in one line, as every host shows it: torvik --info's "header" line
// and the page's Header fact.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace torvik::facts {

// "Torvik,6: ClosedProfile 0, RowCount 65, ColumnCount 17" from the module's name and
// the three fields of the header it wrote.
std::string HeaderLine(std::string_view pluginName, bool closedProfile, int32_t rowCount,
                       int32_t columnCount);

}  // namespace torvik::facts
