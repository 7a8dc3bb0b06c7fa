// SPDX-License-Identifier: MIT
// 3MF: a zip package holding [Content_Types].xml, the relationship _rels/.rels
// that points at the model, and 3D/3dmodel.model, the core-namespace model in
// millimetres with one mesh object and one build item for each solid.
#include <array>
#include <charconv>
#include <cstdint>
#include <new>
#include <string_view>

#include "mesh/export_mesh.h"
#include "mesh/xml_text.h"
#include "mesh/zip_writer.h"

namespace torvik::mesh {
namespace {

constexpr const char* kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="model" ContentType="application/vnd.ms-package.3dmanufacturing-3dmodel+xml"/>)"
    "</Types>\n";

constexpr const char* kRelationships =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Target="/3D/3dmodel.model" Id="rel0" Type="http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel"/>)"
    "</Relationships>\n";

// The fixed text of an element line with three numeric attributes: `open`, the
// first number, `second`, the second number, `third`, the third number, then the
// line's end, "\"/>\n".
struct ElementLine {
  std::string_view open;
  std::string_view second;
  std::string_view third;
};

constexpr ElementLine kVertexLine{R"(   <vertex x=")", R"(" y=")", R"(" z=")"};
constexpr ElementLine kTriangleLine{R"(   <triangle v1=")", R"(" v2=")", R"(" v3=")"};

// A coordinate as its shortest text that reads back as it, -0 as 0.
void AppendNumber(std::string& xml, float value) {
  char number[32];
  const auto end = std::to_chars(number, number + sizeof number, value + 0.0f).ptr;
  xml.append(number, end);
}

// A vertex index in decimal.
void AppendNumber(std::string& xml, uint32_t value) {
  char number[32];
  const auto end = std::to_chars(number, number + sizeof number, value).ptr;
  xml.append(number, end);
}

// One element line, its numbers appended in place: the file is mostly these lines.
template <typename Number>
void AppendElementLine(std::string& xml, const ElementLine& line,
                       const std::array<Number, 3>& numbers) {
  xml += line.open;
  AppendNumber(xml, numbers[0]);
  xml += line.second;
  AppendNumber(xml, numbers[1]);
  xml += line.third;
  AppendNumber(xml, numbers[2]);
  xml += "\"/>\n";
}

// One object per part with triangles, numbered from 1, and a build item for each.
std::string ModelXml(const std::vector<ExportPart>& parts, const std::string& title) {
  std::string xml =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      "\n"
      R"(<model unit="millimeter" xml:lang="en-US" xmlns="http://schemas.microsoft.com/3dmanufacturing/core/2015/02">)"
      "\n";
  xml += R"( <metadata name="Title">)" + XmlEscaped(title) + "</metadata>\n <resources>\n";
  std::string items;
  int id = 0;
  for (const ExportPart& part : parts) {
    const ExportMesh& mesh = part.mesh;
    if (mesh.triangles.empty()) continue;
    const std::string number = std::to_string(++id);
    xml += R"(  <object id=")" + number + R"(" type="model" name=")" + XmlEscaped(part.name) +
           R"("><mesh><vertices>)"
           "\n";
    xml.reserve(xml.size() + mesh.positions.size() * 64 + mesh.triangles.size() * 48 + 256);
    for (const Position& p : mesh.positions) AppendElementLine(xml, kVertexLine, p);
    xml += "  </vertices><triangles>\n";
    for (const Triangle& t : mesh.triangles) AppendElementLine(xml, kTriangleLine, t);
    xml += "  </triangles></mesh></object>\n";
    items += R"(<item objectid=")" + number + R"("/>)";
  }
  xml += " </resources>\n <build>" + items + "</build>\n</model>\n";
  return xml;
}

}  // namespace

std::string ThreeMfBytes(const ExportMesh& mesh, const std::string& title) {
  return ThreeMfBytes(std::vector<ExportPart>{{"torvik", mesh}}, title);
}

std::string ThreeMfBytes(const std::vector<ExportPart>& parts, const std::string& title) {
  std::string archive;
  if (!ZipBytes({{"[Content_Types].xml", kContentTypes},
                 {"_rels/.rels", kRelationships},
                 {"3D/3dmodel.model", ModelXml(parts, title)}},
                archive)) {
    throw std::bad_alloc();  // deflating fails only for lack of memory
  }
  return archive;
}

}  // namespace torvik::mesh
