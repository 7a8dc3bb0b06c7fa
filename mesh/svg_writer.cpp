// SPDX-License-Identifier: MIT
// SVG for laser software: the page's size in millimetres with a viewBox of the same
// numbers, so a user unit is a millimetre whatever the program's own resolution; every
// loop one closed path, unfilled, with a hairline stroke (0.01 mm), which laser
// programs take for a cut line. The groups are Inkscape layers too, so that the
// annotations can be hidden there as well as in a cutter's own program.
#include "mesh/outline_files.h"
#include "mesh/outline_layout.h"
#include "mesh/xml_text.h"

namespace torvik::mesh {
namespace {

// A point of the drawing (Y up) in SVG's user space (Y down).
std::string At(const OutlinePoint& p) { return MillimetreText(p.x) + ' ' + MillimetreText(-p.y); }

std::string Layer(const std::string& id, const std::string& style) {
  return "<g id=\"" + XmlEscaped(id) + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" +
         XmlEscaped(id) + "\" " + style + ">\n";
}

}  // namespace

std::string SvgBytes(const OutlineDrawing& drawing, const std::string& comment) {
  const OutlineLayout layout = LayOut(drawing);
  const std::string width = MillimetreText(layout.right - layout.left);
  const std::string height = MillimetreText(layout.top - layout.bottom);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out +=
      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"" +
      width + "mm\" height=\"" + height + "mm\" viewBox=\"" + MillimetreText(layout.left) + ' ' +
      MillimetreText(-layout.top) + ' ' + width + ' ' + height + "\">\n";
  out += "<desc>" + XmlEscaped(comment) + (comment.empty() ? "" : ": ") +
         "the outline seen from the top, in millimetres</desc>\n";
  out += Layer("outline",
               "fill=\"none\" stroke=\"#000000\" stroke-width=\"0.01\" stroke-linejoin=\"round\"");
  for (const LaidLoop& loop : layout.loops) {
    out += "<path id=\"" + XmlEscaped(loop.name) + "\" d=\"";
    for (std::size_t k = 0; k < loop.points->size(); ++k) {
      out += (k == 0 ? "M" : " L") + At((*loop.points)[k]);
    }
    out += " Z\"/>\n";
  }
  out += "</g>\n";
  if (drawing.annotate) {
    out += Layer(layout.annotationName, "fill=\"none\" stroke=\"#0000ff\" stroke-width=\"0.1\"");
    out += "<path id=\"centre-mark\" d=\"";
    for (std::size_t k = 0; k < layout.marks.size(); ++k) {
      out += (k == 0 ? "M" : " M") + At(layout.marks[k].from) + " L" + At(layout.marks[k].to);
    }
    out += "\"/>\n";
    for (const LaidText& text : layout.texts) {
      out += "<text x=\"" + MillimetreText(text.baseline.x) + "\" y=\"" +
             MillimetreText(-text.baseline.y) + "\" font-family=\"sans-serif\" font-size=\"" +
             MillimetreText(text.height) + "\" fill=\"#0000ff\" stroke=\"none\">" +
             XmlEscaped(text.text) + "</text>\n";
    }
    out += "</g>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace torvik::mesh
