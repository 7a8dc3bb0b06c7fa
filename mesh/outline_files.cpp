// SPDX-License-Identifier: MIT
#include "mesh/outline_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "mesh/outline_layout.h"

namespace torvik::mesh {
namespace {

// Room around a part's farthest point, in millimetres.
constexpr double kMargin = 1.0;

// `value` with at most `decimals` decimals, trailing zeros and a lone point dropped.
std::string Decimals(double value, int decimals) {
  char text[400];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return "0";
  std::string out(text, result.ptr);
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  if (out == "-0") out = "0";
  return out;
}

std::string Diameter(double millimetres) { return Decimals(millimetres, 2) + " mm"; }

// What a maker reads off the part, one line each.
std::vector<std::string> NoteLines(const OutlineNotes& notes, double kerf) {
  std::vector<std::string> lines = {"tip diameter " + Diameter(notes.tipDiameter),
                                    "root diameter " + Diameter(notes.rootDiameter)};
  if (notes.hasInner) {
    lines.push_back(notes.innerRound ? "bore diameter " + Diameter(notes.innerLargest)
                                     : "inner diameter " + Diameter(notes.innerSmallest) + " to " +
                                           Diameter(notes.innerLargest));
  }
  lines.push_back(notes.teeth == 0   ? std::string("no teeth")
                  : notes.teeth == 1 ? std::string("1 tooth")
                                     : std::to_string(notes.teeth) + " teeth");
  if (kerf > 0) {
    lines.push_back("kerf " + MillimetreText(kerf) + " mm: the lines are the beam's path, " +
                    MillimetreText(kerf / 2) + " mm off the part");
  }
  return lines;
}

std::string Named(const std::string& part, const std::string& what) {
  return part.empty() ? what : part + "-" + what;
}

}  // namespace

std::string MillimetreText(double value) { return Decimals(value, 6); }

std::optional<OutlineFormat> OutlineFormatOfExtension(std::string extension) {
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (extension == ".svg") return OutlineFormat::kSvg;
  if (extension == ".dxf") return OutlineFormat::kDxf;
  return std::nullopt;
}

std::optional<OutlineFormat> OutlineFormatOf(const std::filesystem::path& file) {
  return OutlineFormatOfExtension(file.extension().string());
}

std::string OutlineFormatName(OutlineFormat format) {
  return format == OutlineFormat::kSvg ? "SVG outline" : "DXF outline (R2000)";
}

OutlineLayout LayOut(const OutlineDrawing& drawing) {
  OutlineLayout layout;
  layout.annotationName = "annotations";
  // Every part's square about its axis: half its side, in whole millimetres, not
  // counting the last bits a point's distance carries.
  std::vector<double> halves;
  for (const OutlinePart& part : drawing.parts) {
    double farthest = 0;
    layout.parts.push_back(
        {part.name.empty() ? "part" : part.name, layout.loops.size(), part.loops.size()});
    for (const OutlineLoop& loop : part.loops) {
      for (const OutlinePoint& p : loop) {
        farthest = std::max(farthest, std::hypot(p.x - part.centre.x, p.y - part.centre.y));
      }
      layout.loops.push_back(
          {&loop, Named(part.name, &loop == &part.loops.front() ? "outer" : "inner")});
    }
    const double half = std::ceil(farthest * (1 - 1e-12) + kMargin);
    halves.push_back(half);
    const OutlinePoint& c = part.centre;
    const bool first = halves.size() == 1;
    layout.left = first ? c.x - half : std::min(layout.left, c.x - half);
    layout.bottom = first ? c.y - half : std::min(layout.bottom, c.y - half);
    layout.right = first ? c.x + half : std::max(layout.right, c.x + half);
    layout.top = first ? c.y + half : std::max(layout.top, c.y + half);
  }
  if (!drawing.annotate || halves.empty()) return layout;
  // The notes of each part in lines below all the parts, under its square's left edge,
  // in one size for the drawing.
  const double height = *std::max_element(halves.begin(), halves.end()) / 16;
  const double below = layout.bottom;
  for (std::size_t k = 0; k < drawing.parts.size(); ++k) {
    const OutlinePart& part = drawing.parts[k];
    const OutlinePoint& c = part.centre;
    const double arm = halves[k] / 20;
    layout.marks.push_back({{c.x - arm, c.y}, {c.x + arm, c.y}});
    layout.marks.push_back({{c.x, c.y - arm}, {c.x, c.y + arm}});
    double baseline = below;
    for (const std::string& line :
         NoteLines(part.notes ? *part.notes : NotesOf(part), drawing.kerf)) {
      baseline -= 1.5 * height;
      layout.texts.push_back({{c.x - halves[k] + kMargin, baseline}, height, line});
    }
    layout.bottom = std::min(layout.bottom, baseline - 0.5 * height);
  }
  return layout;
}

std::string OutlineFileBytes(OutlineFormat format, const OutlineDrawing& drawing,
                             const std::string& comment) {
  return format == OutlineFormat::kSvg ? SvgBytes(drawing, comment) : DxfBytes(drawing, comment);
}

}  // namespace torvik::mesh
