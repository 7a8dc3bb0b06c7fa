#include "web/page_report.h"

#include <cstdio>
#include <optional>

#include "settings/value_text.h"

namespace torvik::web {
namespace {

constexpr char16_t kPageSeparator = u'.';  // the page's module runs in the "C" locale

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

// Shortest text that reads back as `value`; JSON has no infinities or NaN.
std::string JsonNumber(double value) {
  if (!(value - value == 0.0)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::u16string Widen(std::string_view text) {
  std::u16string out;
  for (const char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

// How the module reads the value text of key `k` (its kind's rule over the default).
std::string ReadValue(std::size_t k, const std::optional<std::string>& text) {
  const std::string_view key = host::kSettingKeys[k];
  const std::u16string wide = Widen(text.value_or(""));
  if (key == "Depth") return JsonNumber(ReadDecimal(wide, kPageSeparator).value_or(20.0));
  if (key == "Crystal" || key == "BigHole") return ReadFlag(wide, false) ? "1" : "0";
  const int32_t fallback = key == "Count" ? 32 : 0;
  return std::to_string(ReadInteger(wide).value_or(fallback));
}

std::string SettingsArray(const host::SettingValues& found) {
  std::string out = "[";
  for (std::size_t k = 0; k < host::kSettingCount; ++k) {
    if (k != 0) out += ',';
    out += "{\"key\":" + JsonString(host::kSettingKeys[k]);
    out += ",\"text\":" + (found[k] ? JsonString(*found[k]) : std::string("null"));
    out += ",\"value\":" + ReadValue(k, found[k]) + "}";
  }
  return out + "]";
}

std::string OpenReason(const host::MeshMeasures& measures) {
  if (measures.closed) return "";
  std::string reason = std::to_string(measures.boundaryEdges) + " boundary edges";
  if (measures.badEdges > 0) {
    reason += ", " + std::to_string(measures.badEdges) + " edges not shared by exactly two faces";
  }
  return reason;
}

}  // namespace

std::string PageReport(const PageGeneration& generation) {
  const host::Grid& grid = *generation.grid;
  const host::MeshMeasures& measures = *generation.measures;
  const double factor = generation.tipRadiusMillimetres / host::kModuleTipRadius;
  const host::Bounds& b = measures.bounds;

  std::string out = "{\"header\":{\"pluginName\":" + JsonString(generation.pluginName);
  out += ",\"closedProfile\":" + std::string(grid.closedProfile ? "1" : "0");
  out += ",\"rowCount\":" + std::to_string(grid.rowCount);
  out += ",\"columnCount\":" + std::to_string(grid.columnCount) + "}";
  out += ",\"settings\":" + SettingsArray(generation.found);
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
