// SPDX-License-Identifier: MIT
// The outline file formats, chosen by the output file's extension: SVG and DXF, in
// millimetres, as laser cutters, CNC routers and CAD programs read them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "mesh/outline.h"

namespace torvik::mesh {

enum class OutlineFormat { kSvg, kDxf };

// The format for an extension (".svg", ".DXF", ...), or nothing.
std::optional<OutlineFormat> OutlineFormatOfExtension(std::string extension);
std::optional<OutlineFormat> OutlineFormatOf(const std::filesystem::path& file);

// A short name for messages: "SVG outline", "DXF outline (R2000)".
std::string OutlineFormatName(OutlineFormat format);

// A drawing of one part or of several side by side. Every loop becomes one closed
// path or polyline, seen from +Z: the part as it lies when cut, not mirrored. With
// `annotate`, each part's tip and root diameters, its inner loop, its teeth and a
// centre mark go into a group (SVG) or layer (DXF) of their own, which a cutter can
// switch off. `comment` goes where the format has room for one.
struct OutlineDrawing {
  std::vector<OutlinePart> parts;
  bool annotate = false;
  // The beam's width the loops are the tool paths of (mesh/outline_offset.h), which the
  // annotations state; 0: the loops are the parts.
  double kerf = 0;
};

// SVG 1.1: width and height in mm with a matching viewBox from 0 (one user unit is a
// millimetre), each part centred in its own square with a margin, one path per part
// holding all its loops (fill-rule evenodd, so that a filling reader leaves the bores
// open), without fill and with a hairline stroke. Y runs down in SVG, so the drawing's
// y is turned over: the page shows the part as seen from above.
std::string SvgBytes(const OutlineDrawing& drawing, const std::string& comment);

// ASCII DXF of release 2000 (AC1015), which CAD, CAM and laser programs read, OpenSCAD
// among them: units millimetres in the header, a layer per loop kind, one closed
// LWPOLYLINE per loop, a handle on every table entry and entity.
std::string DxfBytes(const OutlineDrawing& drawing, const std::string& comment);

std::string OutlineFileBytes(OutlineFormat format, const OutlineDrawing& drawing,
                             const std::string& comment);

}  // namespace torvik::mesh
