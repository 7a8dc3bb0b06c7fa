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
std::vector<std::string> NoteLines(const OutlineNotes& notes) {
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
  return format == OutlineFormat::kSvg ? "SVG outline" : "DXF outline (R12)";
}

OutlineLayout LayOut(const OutlineDrawing& drawing) {
  OutlineLayout layout;
  layout.annotationName = "annotations";
  bool first = true;
  for (const OutlinePart& part : drawing.parts) {
    double farthest = 0;
    for (const OutlineLoop& loop : part.loops) {
      for (const OutlinePoint& p : loop) {
        farthest = std::max(farthest, std::hypot(p.x - part.centre.x, p.y - part.centre.y));
      }
      layout.loops.push_back(
          {&loop, Named(part.name, &loop == &part.loops.front() ? "outer" : "inner")});
    }
    // Whole millimetres, not counting the last bits a point's distance carries.
    const double half = std::ceil(farthest * (1 - 1e-12) + kMargin);
    const double left = part.centre.x - half;
    double bottom = part.centre.y - half;
    if (drawing.annotate) {
      const double arm = half / 20;
      const OutlinePoint c = part.centre;
      layout.marks.push_back({{c.x - arm, c.y}, {c.x + arm, c.y}});
      layout.marks.push_back({{c.x, c.y - arm}, {c.x, c.y + arm}});
      const double height = half / 16;
      for (const std::string& line : NoteLines(NotesOf(part))) {
        bottom -= 1.5 * height;
        layout.texts.push_back({{left + kMargin, bottom}, height, line});
      }
      bottom -= 0.5 * height;
    }
    const double right = part.centre.x + half;
    const double top = part.centre.y + half;
    layout.left = first ? left : std::min(layout.left, left);
    layout.bottom = first ? bottom : std::min(layout.bottom, bottom);
    layout.right = first ? right : std::max(layout.right, right);
    layout.top = first ? top : std::max(layout.top, top);
    first = false;
  }
  return layout;
}

std::string OutlineFileBytes(OutlineFormat format, const OutlineDrawing& drawing,
                             const std::string& comment) {
  return format == OutlineFormat::kSvg ? SvgBytes(drawing, comment) : DxfBytes(drawing, comment);
}

}  // namespace torvik::mesh
