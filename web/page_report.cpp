#include "web/page_report.h"

#include <cstdio>

namespace torvik::web {
namespace {

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto unit = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (unit < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", unit);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Enough digits to read back as `value`; JSON has no infinities or NaN.
std::string JsonNumber(double value) {
  if (!(value - value == 0.0)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string Ascii(std::u16string_view text) {
  std::string out;
  for (const char16_t unit : text) out.push_back(static_cast<char>(unit));
  return out;
}

std::string SettingsArray(const PageGeneration& generation) {
  const ShapeSettings& r = generation.read;
  const std::string values[kSettingCount] = {std::to_string(r.AspectRate), std::to_string(r.Type),
                                             std::to_string(r.Count),      JsonNumber(r.Depth),
                                             r.Crystal ? "1" : "0",        r.BigHole ? "1" : "0"};
  std::string out = "[";
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    if (k != 0) out += ',';
    out += "{\"key\":" + JsonString(Ascii(kSettingKeys[k]));
    out += ",\"text\":" + JsonString(generation.texts[k]);
    out += ",\"value\":" + values[k] + "}";
  }
  return out + "]";
}

std::string OpenReason(const mesh::MeshMeasures& measures) {
  if (measures.closed) return "";
  std::string reason = std::to_string(measures.boundaryEdges) + " boundary edges";
  if (measures.badEdges > 0) {
    reason += ", " + std::to_string(measures.badEdges) + " edges not shared by exactly two faces";
  }
  return reason;
}

}  // namespace

std::string PageReport(const PageGeneration& generation) {
  const mesh::Grid& grid = *generation.grid;
  const mesh::MeshMeasures& measures = *generation.measures;
  const double factor = generation.tipRadiusMillimetres / mesh::kModuleTipRadius;
  const mesh::Bounds& b = measures.bounds;

  std::string out = "{\"header\":{\"pluginName\":" + JsonString(generation.pluginName);
  out += ",\"closedProfile\":" + std::string(grid.closedProfile ? "1" : "0");
  out += ",\"rowCount\":" + std::to_string(grid.rowCount);
  out += ",\"columnCount\":" + std::to_string(grid.columnCount) + "}";
  out += ",\"settings\":" + SettingsArray(generation);
  out += ",\"closed\":" + std::string(measures.closed ? "true" : "false");
  out += ",\"openReason\":" + JsonString(OpenReason(measures));
  out += ",\"vertices\":" + std::to_string(generation.mesh->vertices.size());
  out += ",\"triangles\":" + std::to_string(generation.mesh->triangles.size());
  out += ",\"volume\":" + JsonNumber(measures.volume * factor * factor * factor);
  out += ",\"size\":[" + JsonNumber((b.high.x - b.low.x) * factor) + "," +
         JsonNumber((b.high.y - b.low.y) * factor) + "," +
         JsonNumber((b.high.z - b.low.z) * factor) + "]";
  out += ",\"warnings\":[]}";
  return out;
}

}  // namespace torvik::web
