// 3MF: a zip package holding [Content_Types].xml, the relationship _rels/.rels
// that points at the model, and 3D/3dmodel.model, the core-namespace model in
// millimetres with one mesh object and one build item.
#include <charconv>
#include <cstdint>
#include <new>

#include "mesh/export_mesh.h"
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

// `text` with the five XML special characters escaped.
std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ModelXml(const ExportMesh& mesh, const std::string& title) {
  std::string xml =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      "\n"
      R"(<model unit="millimeter" xml:lang="en-US" xmlns="http://schemas.microsoft.com/3dmanufacturing/core/2015/02">)"
      "\n";
  xml += R"( <metadata name="Title">)" + XmlEscaped(title) + "</metadata>\n <resources>\n";
  if (!mesh.triangles.empty()) {
    xml += R"(  <object id="1" type="model" name="torvik"><mesh><vertices>)"
           "\n";
    // Appended in place, number by number: the file is mostly these lines.
    char number[32];
    const auto appendFloat = [&](float value) {
      const auto end = std::to_chars(number, number + sizeof number, value + 0.0f).ptr;
      xml.append(number, end);
    };
    const auto appendIndex = [&](uint32_t value) {
      const auto end = std::to_chars(number, number + sizeof number, value).ptr;
      xml.append(number, end);
    };
    xml.reserve(xml.size() + mesh.positions.size() * 64 + mesh.triangles.size() * 48 + 256);
    for (const Position& p : mesh.positions) {
      xml += R"(   <vertex x=")";
      appendFloat(p[0]);
      xml += R"(" y=")";
      appendFloat(p[1]);
      xml += R"(" z=")";
      appendFloat(p[2]);
      xml += "\"/>\n";
    }
    xml += "  </vertices><triangles>\n";
    for (const Triangle& t : mesh.triangles) {
      xml += R"(   <triangle v1=")";
      appendIndex(t[0]);
      xml += R"(" v2=")";
      appendIndex(t[1]);
      xml += R"(" v3=")";
      appendIndex(t[2]);
      xml += "\"/>\n";
    }
    xml += "  </triangles></mesh></object>\n";
  }
  xml += " </resources>\n <build>";
  if (!mesh.triangles.empty()) xml += R"(<item objectid="1"/>)";
  xml += "</build>\n</model>\n";
  return xml;
}

}  // namespace

std::string ThreeMfBytes(const ExportMesh& mesh, const std::string& title) {
  std::string archive;
  if (!ZipBytes({{"[Content_Types].xml", kContentTypes},
                 {"_rels/.rels", kRelationships},
                 {"3D/3dmodel.model", ModelXml(mesh, title)}},
                archive)) {
    throw std::bad_alloc();  // deflating fails only for lack of memory
  }
  return archive;
}

}  // namespace torvik::mesh
