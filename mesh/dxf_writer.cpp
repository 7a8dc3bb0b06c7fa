// SPDX-License-Identifier: MIT
// ASCII DXF, release 12 (AC1009): the oldest release every CAD, CAM and laser program
// still reads, and all a flat part needs. Written here rather than through a DXF
// library: the one Debian has (dxflib) is GPL-2.0 only and has no mingw-w64 build,
// while this writer goes into the mesh library, which hosts load into their own
// processes on Windows too; and what it writes is a few tables and three kinds of
// entity. The header gives the units as millimetres ($INSUNITS 4, $MEASUREMENT 1,
// which readers of later releases take), the tables name the line type, the layers
// and the text style that the entities use, and every loop is one closed POLYLINE
// (flag 70 = 1) with a VERTEX per point.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "mesh/export_mesh.h"
#include "mesh/outline_files.h"
#include "mesh/outline_layout.h"

namespace torvik::mesh {
namespace {

constexpr int kWhite = 7;  // black on a light background
constexpr int kBlue = 5;

// One group: its code right-aligned in three columns, then its value, each on a line.
void Group(std::string& out, int code, std::string_view value) {
  const std::string number = std::to_string(code);
  out.append(number.size() < 3 ? 3 - number.size() : 0, ' ');
  out += number;
  out += '\n';
  out += value;
  out += '\n';
}

// A coordinate with a decimal point, as the format's real values are usually written.
std::string Real(double value) {
  std::string text = MillimetreText(value);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

void Point(std::string& out, int code, const OutlinePoint& p) {
  Group(out, code, Real(p.x));
  Group(out, code + 10, Real(p.y));
  Group(out, code + 20, "0.0");
}

// Layer names: letters, digits, "_", "-" and "$" in release 12; upper case by custom.
std::string LayerOf(const std::string& name) {
  std::string layer;
  for (const char c : name) {
    const bool keep =
        (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '$';
    layer += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : keep ? c : '_';
  }
  return layer;
}

void Table(std::string& out, std::string_view name, std::size_t entries) {
  Group(out, 0, "TABLE");
  Group(out, 2, name);
  Group(out, 70, std::to_string(entries));
}

void Layer(std::string& out, const std::string& name, int colour) {
  Group(out, 0, "LAYER");
  Group(out, 2, name);
  Group(out, 70, "0");
  Group(out, 62, std::to_string(colour));
  Group(out, 6, "CONTINUOUS");
}

}  // namespace

std::string DxfBytes(const OutlineDrawing& drawing, const std::string& comment) {
  const OutlineLayout layout = LayOut(drawing);
  std::vector<std::string> loopLayers;
  for (const LaidLoop& loop : layout.loops) {
    const std::string layer = LayerOf(loop.name);
    if (std::find(loopLayers.begin(), loopLayers.end(), layer) == loopLayers.end()) {
      loopLayers.push_back(layer);
    }
  }
  const std::string annotations = LayerOf(layout.annotationName);

  std::string out;
  if (!comment.empty()) Group(out, 999, CommentLine(comment));
  Group(out, 0, "SECTION");
  Group(out, 2, "HEADER");
  Group(out, 9, "$ACADVER");
  Group(out, 1, "AC1009");
  Group(out, 9, "$INSUNITS");
  Group(out, 70, "4");
  Group(out, 9, "$MEASUREMENT");
  Group(out, 70, "1");
  Group(out, 9, "$EXTMIN");
  Point(out, 10, {layout.left, layout.bottom});
  Group(out, 9, "$EXTMAX");
  Point(out, 10, {layout.right, layout.top});
  Group(out, 0, "ENDSEC");

  Group(out, 0, "SECTION");
  Group(out, 2, "TABLES");
  Table(out, "LTYPE", 1);
  Group(out, 0, "LTYPE");
  Group(out, 2, "CONTINUOUS");
  Group(out, 70, "0");
  Group(out, 3, "Solid line");
  Group(out, 72, "65");
  Group(out, 73, "0");
  Group(out, 40, "0.0");
  Group(out, 0, "ENDTAB");
  Table(out, "LAYER", loopLayers.size() + 1 + (drawing.annotate ? 1 : 0));
  Layer(out, "0", kWhite);
  for (const std::string& layer : loopLayers) Layer(out, layer, kWhite);
  if (drawing.annotate) Layer(out, annotations, kBlue);
  Group(out, 0, "ENDTAB");
  Table(out, "STYLE", 1);
  Group(out, 0, "STYLE");
  Group(out, 2, "STANDARD");
  Group(out, 70, "0");
  Group(out, 40, "0.0");
  Group(out, 41, "1.0");
  Group(out, 50, "0.0");
  Group(out, 71, "0");
  Group(out, 42, "2.5");
  Group(out, 3, "txt");
  Group(out, 4, "");
  Group(out, 0, "ENDTAB");
  Group(out, 0, "ENDSEC");

  Group(out, 0, "SECTION");
  Group(out, 2, "ENTITIES");
  for (const LaidLoop& loop : layout.loops) {
    const std::string layer = LayerOf(loop.name);
    Group(out, 0, "POLYLINE");
    Group(out, 8, layer);
    Group(out, 66, "1");
    Point(out, 10, {0, 0});
    Group(out, 70, "1");
    for (const OutlinePoint& p : *loop.points) {
      Group(out, 0, "VERTEX");
      Group(out, 8, layer);
      Point(out, 10, p);
    }
    Group(out, 0, "SEQEND");
    Group(out, 8, layer);
  }
  if (drawing.annotate) {
    for (const LaidSegment& mark : layout.marks) {
      Group(out, 0, "LINE");
      Group(out, 8, annotations);
      Point(out, 10, mark.from);
      Point(out, 11, mark.to);
    }
    for (const LaidText& text : layout.texts) {
      Group(out, 0, "TEXT");
      Group(out, 8, annotations);
      Point(out, 10, text.baseline);
      Group(out, 40, Real(text.height));
      Group(out, 1, CommentLine(text.text));
    }
  }
  Group(out, 0, "ENDSEC");
  Group(out, 0, "EOF");
  return out;
}

}  // namespace torvik::mesh
