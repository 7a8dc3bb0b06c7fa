// SPDX-License-Identifier: MIT
// Text for the XML the writers make (3MF's model, SVG).
#pragma once

#include <string>

namespace torvik::mesh {

// `text` as XML character data or an attribute value in double or single quotes: the
// five special characters escaped, and each control character that XML 1.0 has no
// place for (all below 0x20 but tab and line feed) written as '?'.
std::string XmlEscaped(const std::string& text);

}  // namespace torvik::mesh
