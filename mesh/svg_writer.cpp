// SPDX-License-Identifier: MIT
// SVG for laser software and CAD programs: the page's size in millimetres with a
// viewBox of the same numbers from 0, so a user unit is a millimetre whatever the
// program's own resolution; the drawing is moved onto that page point by point rather
// than by a negative origin or a transform, which OpenSCAD's import misplaces. Each
// part is one closed path of all its loops with fill-rule="evenodd": a program that
// fills paths (OpenSCAD again) then leaves its bores and inner sides open, where loops
// in paths of their own would fill one over the other. The path is drawn unfilled with
// a hairline stroke (0.01 mm), which laser programs take for a cut line. The groups
// are Inkscape layers too, so that the annotations can be hidden there as well as in
// a cutter's own program.
#include "mesh/outline_files.h"
#include "mesh/outline_layout.h"
#include "mesh/xml_text.h"

namespace torvik::mesh {
namespace {

// The drawing (Y up, about the axes) on the page (Y down, from its top left corner).
struct Page {
  double left;
  double top;
  double X(double x) const { return x - left; }
  double Y(double y) const { return top - y; }
  std::string At(const OutlinePoint& p) const {
    return MillimetreText(X(p.x)) + ' ' + MillimetreText(Y(p.y));
  }
};

std::string Layer(const std::string& id, const std::string& style) {
  return "<g id=\"" + XmlEscaped(id) + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" +
         XmlEscaped(id) + "\" " + style + ">\n";
}

}  // namespace

std::string SvgBytes(const OutlineDrawing& drawing, const std::string& comment) {
  const OutlineLayout layout = LayOut(drawing);
  const Page page{layout.left, layout.top};
  const std::string width = MillimetreText(layout.right - layout.left);
  const std::string height = MillimetreText(layout.top - layout.bottom);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out +=
      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"" +
      width + "mm\" height=\"" + height + "mm\" viewBox=\"0 0 " + width + ' ' + height + "\">\n";
  out += "<desc>" + XmlEscaped(comment) + (comment.empty() ? "" : ": ") +
         "the outline seen from the top, in millimetres</desc>\n";
  out += Layer("outline",
               "fill=\"none\" stroke=\"#000000\" stroke-width=\"0.01\" stroke-linejoin=\"round\"");
  for (const LaidPart& part : layout.parts) {
    out += "<path id=\"" + XmlEscaped(part.name) + "\" fill-rule=\"evenodd\" d=\"";
    for (std::size_t loop = part.firstLoop; loop < part.firstLoop + part.loopCount; ++loop) {
      const OutlineLoop& points = *layout.loops[loop].points;
      for (std::size_t k = 0; k < points.size(); ++k) {
        out += (k == 0 ? (loop == part.firstLoop ? "M" : " M") : " L") + page.At(points[k]);
      }
      out += " Z";
    }
    out += "\"/>\n";
  }
  out += "</g>\n";
  if (drawing.annotate) {
    out += Layer(layout.annotationName, "fill=\"none\" stroke=\"#0000ff\" stroke-width=\"0.1\"");
    out += "<path id=\"centre-mark\" d=\"";
    for (std::size_t k = 0; k < layout.marks.size(); ++k) {
      out += (k == 0 ? "M" : " M") + page.At(layout.marks[k].from) + " L" +
             page.At(layout.marks[k].to);
    }
    out += "\"/>\n";
    for (const LaidText& text : layout.texts) {
      out += "<text x=\"" + MillimetreText(page.X(text.baseline.x)) + "\" y=\"" +
             MillimetreText(page.Y(text.baseline.y)) +
             "\" font-family=\"sans-serif\" font-size=\"" + MillimetreText(text.height) +
             "\" fill=\"#0000ff\" stroke=\"none\">" + XmlEscaped(text.text) + "</text>\n";
    }
    out += "</g>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace torvik::mesh
