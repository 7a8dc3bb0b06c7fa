// SPDX-License-Identifier: MIT
// ASCII DXF, release 2000 (AC1015), with every loop one closed LWPOLYLINE. Release
// 2000 because the lightweight polyline is the entity every reader of ours takes:
// OpenSCAD's import knows no other closed path (it rejects release 12's POLYLINE,
// VERTEX and SEQEND), and FreeCAD, LibreCAD, Inkscape and ezdxf read it as well as
// the older one. FreeCAD's reader wants a handle (group 5) on every table entry, and
// ezdxf's audit an owner (330) on every object, so both are written throughout, with
// $HANDSEED past the last. Written here rather than through a DXF library: the one
// Debian has (dxflib) is GPL-2.0 only and has no mingw-w64 build, while this writer
// goes into the mesh library, which hosts load into their own processes on Windows
// too. The header gives the units as millimetres ($INSUNITS 4, $MEASUREMENT 1).
#include <algorithm>
#include <cstdio>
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
constexpr std::string_view kNoOwner = "0";
constexpr std::string_view kModelSpace = "*MODEL_SPACE";
constexpr std::string_view kPaperSpace = "*PAPER_SPACE";
constexpr std::string_view kContinuous = "CONTINUOUS";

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

// Layer names: letters, digits, "_", "-" and "$", the set every release takes; upper
// case by custom.
std::string LayerOf(const std::string& name) {
  std::string layer;
  for (const char c : name) {
    const bool keep =
        (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '$';
    layer += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : keep ? c : '_';
  }
  return layer;
}

// The file's handles, in writing order: hexadecimal, upper case, from 1.
struct Handles {
  unsigned next = 1;
  std::string Take() {
    char text[16];
    std::snprintf(text, sizeof text, "%X", next++);
    return text;
  }
};

// The handles that entries refer to before or after they are written.
struct Owners {
  std::string layerTable, lineTypeTable, modelSpace, paperSpace, rootDictionary;
};

// A table's head; returns its handle, the owner of its entries.
std::string Table(std::string& out, Handles& handles, std::string_view name, std::size_t entries,
                  std::string_view subclass = "AcDbSymbolTable") {
  const std::string handle = handles.Take();
  Group(out, 0, "TABLE");
  Group(out, 2, name);
  Group(out, 5, handle);
  Group(out, 330, kNoOwner);
  Group(out, 100, subclass);
  Group(out, 70, std::to_string(entries));
  return handle;
}

// An entry's head up to its name, with the handle and owner FreeCAD and ezdxf look for.
void Entry(std::string& out, Handles& handles, std::string_view kind, std::string_view owner,
           std::string_view subclass, std::string_view name, int handleCode = 5) {
  Group(out, 0, kind);
  Group(out, handleCode, handles.Take());
  Group(out, 330, owner);
  Group(out, 100, "AcDbSymbolTableRecord");
  Group(out, 100, subclass);
  Group(out, 2, name);
  Group(out, 70, "0");
}

void LineType(std::string& out, Handles& handles, const std::string& owner, std::string_view name,
              std::string_view description) {
  Entry(out, handles, "LTYPE", owner, "AcDbLinetypeTableRecord", name);
  Group(out, 3, description);
  Group(out, 72, "65");
  Group(out, 73, "0");
  Group(out, 40, "0.0");
}

void Layer(std::string& out, Handles& handles, const std::string& owner, const std::string& name,
           int colour) {
  Entry(out, handles, "LAYER", owner, "AcDbLayerTableRecord", name);
  Group(out, 62, std::to_string(colour));
  Group(out, 6, kContinuous);
}

// An entity's head: its handle, owner (the model space) and layer.
void Entity(std::string& out, Handles& handles, const Owners& owners, std::string_view kind,
            const std::string& layer) {
  Group(out, 0, kind);
  Group(out, 5, handles.Take());
  Group(out, 330, owners.modelSpace);
  Group(out, 100, "AcDbEntity");
  Group(out, 8, layer);
}

void Block(std::string& out, Handles& handles, const std::string& owner, std::string_view name) {
  Group(out, 0, "BLOCK");
  Group(out, 5, handles.Take());
  Group(out, 330, owner);
  Group(out, 100, "AcDbEntity");
  Group(out, 8, "0");
  Group(out, 100, "AcDbBlockBegin");
  Group(out, 2, name);
  Group(out, 70, "0");
  Point(out, 10, {0, 0});
  Group(out, 3, name);
  Group(out, 1, "");
  Group(out, 0, "ENDBLK");
  Group(out, 5, handles.Take());
  Group(out, 330, owner);
  Group(out, 100, "AcDbEntity");
  Group(out, 8, "0");
  Group(out, 100, "AcDbBlockEnd");
}

struct LayerEntry {
  std::string name;
  int colour;
};

void Tables(std::string& out, Handles& handles, Owners& owners,
            const std::vector<LayerEntry>& layers) {
  Group(out, 0, "SECTION");
  Group(out, 2, "TABLES");
  Table(out, handles, "VPORT", 0);
  Group(out, 0, "ENDTAB");
  owners.lineTypeTable = Table(out, handles, "LTYPE", 3);
  LineType(out, handles, owners.lineTypeTable, "BYBLOCK", "");
  LineType(out, handles, owners.lineTypeTable, "BYLAYER", "");
  LineType(out, handles, owners.lineTypeTable, kContinuous, "Solid line");
  Group(out, 0, "ENDTAB");
  owners.layerTable = Table(out, handles, "LAYER", layers.size());
  for (const LayerEntry& layer : layers) {
    Layer(out, handles, owners.layerTable, layer.name, layer.colour);
  }
  Group(out, 0, "ENDTAB");
  const std::string styles = Table(out, handles, "STYLE", 1);
  Entry(out, handles, "STYLE", styles, "AcDbTextStyleTableRecord", "STANDARD");
  Group(out, 40, "0.0");
  Group(out, 41, "1.0");
  Group(out, 50, "0.0");
  Group(out, 71, "0");
  Group(out, 42, "2.5");
  Group(out, 3, "txt");
  Group(out, 4, "");
  Group(out, 0, "ENDTAB");
  Table(out, handles, "VIEW", 0);
  Group(out, 0, "ENDTAB");
  Table(out, handles, "UCS", 0);
  Group(out, 0, "ENDTAB");
  const std::string applications = Table(out, handles, "APPID", 1);
  Entry(out, handles, "APPID", applications, "AcDbRegAppTableRecord", "ACAD");
  Group(out, 0, "ENDTAB");
  const std::string dimensionStyles = Table(out, handles, "DIMSTYLE", 1);
  Group(out, 100, "AcDbDimStyleTable");
  Entry(out, handles, "DIMSTYLE", dimensionStyles, "AcDbDimStyleTableRecord", "STANDARD", 105);
  Group(out, 0, "ENDTAB");
  const std::string records = Table(out, handles, "BLOCK_RECORD", 2);
  for (std::string* space : {&owners.modelSpace, &owners.paperSpace}) {
    Group(out, 0, "BLOCK_RECORD");
    *space = handles.Take();
    Group(out, 5, *space);
    Group(out, 330, records);
    Group(out, 100, "AcDbSymbolTableRecord");
    Group(out, 100, "AcDbBlockTableRecord");
    Group(out, 2, space == &owners.modelSpace ? kModelSpace : kPaperSpace);
  }
  Group(out, 0, "ENDTAB");
  Group(out, 0, "ENDSEC");
}

void Objects(std::string& out, Handles& handles) {
  const std::string root = handles.Take();
  const std::string groups = handles.Take();
  Group(out, 0, "SECTION");
  Group(out, 2, "OBJECTS");
  Group(out, 0, "DICTIONARY");
  Group(out, 5, root);
  Group(out, 330, kNoOwner);
  Group(out, 100, "AcDbDictionary");
  Group(out, 281, "1");
  Group(out, 3, "ACAD_GROUP");
  Group(out, 350, groups);
  Group(out, 0, "DICTIONARY");
  Group(out, 5, groups);
  Group(out, 330, root);
  Group(out, 100, "AcDbDictionary");
  Group(out, 281, "1");
  Group(out, 0, "ENDSEC");
}

}  // namespace

std::string DxfBytes(const OutlineDrawing& drawing, const std::string& comment) {
  const OutlineLayout layout = LayOut(drawing);
  std::vector<LayerEntry> layers = {{"0", kWhite}};
  for (const LaidLoop& loop : layout.loops) {
    const std::string layer = LayerOf(loop.name);
    if (std::none_of(layers.begin(), layers.end(),
                     [&](const LayerEntry& entry) { return entry.name == layer; })) {
      layers.push_back({layer, kWhite});
    }
  }
  const std::string annotations = LayerOf(layout.annotationName);
  if (drawing.annotate) layers.push_back({annotations, kBlue});

  // The sections after the header first: $HANDSEED, in the header, follows their handles.
  Handles handles;
  Owners owners;
  std::string body;
  Group(body, 0, "SECTION");
  Group(body, 2, "CLASSES");
  Group(body, 0, "ENDSEC");
  Tables(body, handles, owners, layers);

  Group(body, 0, "SECTION");
  Group(body, 2, "BLOCKS");
  Block(body, handles, owners.modelSpace, kModelSpace);
  Block(body, handles, owners.paperSpace, kPaperSpace);
  Group(body, 0, "ENDSEC");

  Group(body, 0, "SECTION");
  Group(body, 2, "ENTITIES");
  for (const LaidLoop& loop : layout.loops) {
    Entity(body, handles, owners, "LWPOLYLINE", LayerOf(loop.name));
    Group(body, 100, "AcDbPolyline");
    Group(body, 90, std::to_string(loop.points->size()));
    Group(body, 70, "1");  // closed
    for (const OutlinePoint& p : *loop.points) {
      Group(body, 10, Real(p.x));
      Group(body, 20, Real(p.y));
    }
  }
  if (drawing.annotate) {
    for (const LaidSegment& mark : layout.marks) {
      Entity(body, handles, owners, "LINE", annotations);
      Group(body, 100, "AcDbLine");
      Point(body, 10, mark.from);
      Point(body, 11, mark.to);
    }
    for (const LaidText& text : layout.texts) {
      Entity(body, handles, owners, "TEXT", annotations);
      Group(body, 100, "AcDbText");
      Point(body, 10, text.baseline);
      Group(body, 40, Real(text.height));
      Group(body, 1, CommentLine(text.text));
      Group(body, 100, "AcDbText");
    }
  }
  Group(body, 0, "ENDSEC");
  Objects(body, handles);
  Group(body, 0, "EOF");

  std::string out;
  if (!comment.empty()) Group(out, 999, CommentLine(comment));
  Group(out, 0, "SECTION");
  Group(out, 2, "HEADER");
  Group(out, 9, "$ACADVER");
  Group(out, 1, "AC1015");
  Group(out, 9, "$HANDSEED");
  Group(out, 5, handles.Take());
  Group(out, 9, "$INSUNITS");
  Group(out, 70, "4");
  Group(out, 9, "$MEASUREMENT");
  Group(out, 70, "1");
  Group(out, 9, "$EXTMIN");
  Point(out, 10, {layout.left, layout.bottom});
  Group(out, 9, "$EXTMAX");
  Point(out, 10, {layout.right, layout.top});
  Group(out, 0, "ENDSEC");
  return out + body;
}

}  // namespace torvik::mesh
