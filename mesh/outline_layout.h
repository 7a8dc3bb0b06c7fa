// SPDX-License-Identifier: MIT
// Where the outline writers put things: one layout, so that the SVG and the DXF of a
// drawing hold the same page, loops, marks and texts. Millimetres, Y up.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "mesh/outline.h"
#include "mesh/outline_files.h"

namespace torvik::mesh {

struct LaidLoop {
  const OutlineLoop* points;
  std::string name;  // "outer", "inner"; "NAME-outer" for a part named NAME
};

// A part's loops, in one run of OutlineLayout::loops.
struct LaidPart {
  std::string name;  // "part"; a part named NAME: "NAME"
  std::size_t firstLoop = 0;
  std::size_t loopCount = 0;
};

struct LaidSegment {
  OutlinePoint from;
  OutlinePoint to;
};

struct LaidText {
  OutlinePoint baseline;  // the start of the text's baseline
  double height;
  std::string text;
};

struct OutlineLayout {
  // The page: every part's square (its farthest point from its axis and a margin,
  // rounded up to whole millimetres, around the axis) and the annotations below it.
  double left = 0;
  double bottom = 0;
  double right = 0;
  double top = 0;
  std::vector<LaidLoop> loops;
  std::vector<LaidPart> parts;
  std::vector<LaidSegment> marks;  // annotations: the centre marks
  std::vector<LaidText> texts;     // annotations
  std::string annotationName;      // "annotations"
};

OutlineLayout LayOut(const OutlineDrawing& drawing);

// A length in millimetres: at most six decimals (a nanometre), no trailing zeros, no
// exponent, and never "-0". The same text in every build, the page's included.
std::string MillimetreText(double value);

}  // namespace torvik::mesh
