// SPDX-License-Identifier: MIT
#include "web/page_report.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "facts/header_line.h"
#include "facts/part_values.h"
#include "facts/settings_text.h"
#include "facts/surface_facts.h"
#include "facts/value_checks.h"
#include "settings/settings_file_limit.h"
#include "sizes/wheel_sizes.h"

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
    out += ",\"text\":" + (generation.sent[k] ? JsonString(*generation.sent[k]) : "null");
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

std::optional<std::string> GridProblem(const PageGeneration& generation,
                                       const facts::ModuleSettings& settings) {
  facts::GridSummary grid;
  for (const mesh::GridPoint& p : generation.grid->points) facts::AddPoint(grid, p.x, p.y, p.z);
  return facts::GridProblem(settings, grid, generation.tipRadiusMillimetres,
                            generation.widthMillimetres);
}

facts::SurfaceSummary SurfaceOf(const PageGeneration& generation) {
  const mesh::MeshMeasures& measures = *generation.measures;
  facts::SurfaceSummary surface;
  surface.triangles = static_cast<int64_t>(generation.mesh->triangles.size());
  surface.closed = measures.closed;
  surface.boundaryEdges = measures.boundaryEdges;
  surface.badEdges = measures.badEdges;
  return surface;
}

// Why the host makes no file of the grid (its points, or no triangle), if it makes none.
std::optional<std::string> Refusal(const PageGeneration& generation,
                                   const facts::ModuleSettings& settings) {
  if (generation.widthMillimetres > 0) {
    if (auto refusal = parts::WidthRefusal(settings.type)) return refusal;
  }
  if (auto problem = GridProblem(generation, settings)) return problem;
  // Sizes too small for a file's floats to keep the solid, as the command line refuses them.
  const parts::WheelScale scale =
      parts::ScaleOf(generation.tipRadiusMillimetres, generation.widthMillimetres);
  if (auto problem = pair::FileSizeProblem({{generation.mesh},
                                            scale.radial,
                                            scale.axial,
                                            scale.radial,
                                            generation.tipRadiusMillimetres,
                                            generation.widthMillimetres},
                                           kPageSizes)) {
    return problem;
  }
  return facts::EmptySurfaceReason(settings, SurfaceOf(generation));
}

// Why the surface is empty, open or cannot be written, and what to change: the host's
// own messages.
std::string Advice(const PageGeneration& generation, const facts::ModuleSettings& settings) {
  if (auto refusal = Refusal(generation, settings)) return *refusal;
  return facts::OpenSurfaceAdvice(settings, SurfaceOf(generation)).value_or("");
}

// Why the host writes no outline of the grid, or "": what refuses every file, then an
// outline whose loops do not close, then a kerf that no tool path takes.
std::string OutlineProblem(const PageGeneration& generation,
                           const facts::ModuleSettings& settings) {
  if (auto refusal = Refusal(generation, settings)) return *refusal;
  const mesh::Outline& outline = *generation.outline;
  if (auto problem = facts::OutlineProblem(settings, outline.open, outline.outer.empty())) {
    return *problem;
  }
  return generation.kerfProblem;
}

std::string JsonStrings(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (const std::string& text : texts) out += (out.size() > 1 ? "," : "") + JsonString(text);
  return out + "]";
}

// The value the module holds for `key` after a reading.
std::string SettingValue(const facts::ModuleSettings& settings, std::size_t key) {
  switch (key) {
    case facts::kAspectRateKey:
      return std::to_string(settings.aspectRate);
    case facts::kTypeKey:
      return std::to_string(settings.type);
    case facts::kCountKey:
      return std::to_string(settings.count);
    case facts::kDepthKey:
      return JsonNumber(settings.depth);
    case facts::kCrystalKey:
      return settings.crystal ? "1" : "0";
    default:
      return settings.bigHole ? "1" : "0";
  }
}

// 16777216 as "16,777,216".
std::string GroupedDigits(uint64_t number) {
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

constexpr uint64_t kMebibyte = uint64_t{1} << 20;
static_assert(kMaxSettingsFileBytes % kMebibyte == 0, "the limit is named in whole MiB");

// The mate's facts: what the page shows of the pair, and torvik's --info lines on it.
std::string PairReport(const PageGeneration& generation) {
  if (generation.mateCount == 0) return "null";
  std::string out = "{\"count\":" + std::to_string(generation.mateCount);
  const pair::Pair* pair = generation.pair;
  if (pair == nullptr) return out + ",\"refusal\":" + JsonString(generation.mateRefusal) + "}";
  const parts::Meshing& m = pair->meshing;
  const parts::MatePlan& plan = pair->plan;
  out += ",\"ratio\":" + JsonNumber(m.ratio);
  out += ",\"centreDistance\":" + JsonNumber(m.centreDistance);
  out += ",\"phase\":" + JsonNumber(m.phase);
  out += ",\"engagement\":" + JsonNumber(m.engagement);
  out += ",\"clearance\":" + JsonNumber(m.clearance);
  out += ",\"missedMotion\":" + JsonNumber(m.missedMotion);
  out += ",\"poses\":" + std::to_string(m.poses);
  out += ",\"heights\":" + std::to_string(m.heights);
  out += ",\"proven\":" + std::string(m.proven ? "true" : "false");
  out += ",\"depth\":" + JsonNumber(plan.depth);
  out += ",\"mateTip\":" + JsonNumber(plan.mateTip);
  out += ",\"mirrored\":" + std::string(plan.mirrored ? "true" : "false");
  out += ",\"mateDepth\":" + JsonString(parts::DepthText(plan.settings.depth));
  out += ",\"info\":" + JsonString(pair::PairInfo(*pair, mesh::Measure(pair->mateMesh))) + "}";
  return out;
}

}  // namespace

std::optional<std::string> WheelRefusal(const PageGeneration& generation) {
  return Refusal(generation, facts::ReadSettings(generation.sent, u'.').settings);
}

std::string QueryValueReport(std::string_view key, std::string_view text) {
  const std::optional<std::size_t> index = facts::SettingIndex(key);
  if (!index) return "{\"key\":null}";
  // As for --set: the text goes into a settings file, and the module reads what it finds.
  facts::SettingValues sent;
  sent[*index] = std::string(text);
  // Only this key's line counts: a line break in the text starts no other setting.
  facts::SettingValues found;
  found[*index] = facts::ReadSetupValues(facts::SetupFileText(sent))[*index];
  // The page's module runs in the "C" locale, and is given a fresh module's BigHole.
  const facts::SettingsReading reading = facts::ReadSettings(found, u'.');
  const std::vector<std::string> warnings = facts::ValueWarnings(reading);
  std::string out = "{\"key\":" + JsonString(facts::kSettingKeys[*index]);
  out += ",\"read\":" + std::string(warnings.empty() ? "true" : "false");
  out += ",\"value\":" + SettingValue(reading.settings, *index);
  out += ",\"warning\":" + JsonString(warnings.empty() ? "" : warnings.front()) + "}";
  return out;
}

std::string SettingsFileSizeProblem(uint64_t size) {
  if (IsSettingsFileSize(size)) return "";
  if (size == 0) return "it is empty: a settings file of 0 bytes holds no setting";
  return "it is " + GroupedDigits(size) + " bytes, larger than the " +
         std::to_string(kMaxSettingsFileBytes / kMebibyte) + " MiB (" +
         GroupedDigits(kMaxSettingsFileBytes) + " bytes) the module reads";
}

std::string PageReport(const PageGeneration& generation) {
  const mesh::Grid& grid = *generation.grid;
  const mesh::MeshMeasures& measures = *generation.measures;
  // The page's module runs in the "C" locale: its decimal separator is the point.
  const facts::SettingsReading reading = facts::ReadSettings(generation.sent, u'.');
  const parts::WheelScale scale = parts::ScaleOf(
      generation.tipRadiusMillimetres, generation.widthMillimetres, reading.settings.type);
  const mesh::Bounds& b = measures.bounds;

  std::string out = "{\"header\":{\"pluginName\":" + JsonString(generation.pluginName);
  out += ",\"closedProfile\":" + std::string(grid.closedProfile ? "1" : "0");
  out += ",\"rowCount\":" + std::to_string(grid.rowCount);
  out += ",\"columnCount\":" + std::to_string(grid.columnCount);
  out += ",\"line\":" +
         JsonString(facts::HeaderLine(generation.pluginName, grid.closedProfile, grid.rowCount,
                                      grid.columnCount)) +
         "}";
  out += ",\"settings\":" + SettingsArray(generation);
  out += ",\"closed\":" + std::string(measures.closed ? "true" : "false");
  out += ",\"openReason\":" + JsonString(OpenReason(measures));
  out += ",\"advice\":" + JsonString(Advice(generation, reading.settings));
  out += ",\"writable\":" + std::string(Refusal(generation, reading.settings) ? "false" : "true");
  out += ",\"vertices\":" + std::to_string(generation.mesh->vertices.size());
  out += ",\"triangles\":" + std::to_string(generation.mesh->triangles.size());
  out += ",\"volume\":" + JsonNumber(measures.volume * scale.radial * scale.radial * scale.axial);
  out += ",\"size\":[" + JsonNumber((b.high.x - b.low.x) * scale.radial) + "," +
         JsonNumber((b.high.y - b.low.y) * scale.radial) + "," +
         JsonNumber((b.high.z - b.low.z) * scale.axial) + "]";
  out += ",\"warnings\":" + JsonStrings(facts::ValueWarnings(reading));
  out += ",\"outline\":{\"problem\":" + JsonString(OutlineProblem(generation, reading.settings));
  out += ",\"warning\":" +
         JsonString(facts::OutlineWarning(reading.settings, generation.tipRadiusMillimetres,
                                          generation.widthMillimetres)
                        .value_or("")) +
         "}";
  out += ",\"pair\":" + PairReport(generation) + "}";
  return out;
}

std::string PageFieldReport(std::string_view name, std::string_view text) {
  const facts::PageField* field = facts::FindPageField(name);
  if (field == nullptr) return "{\"key\":null}";
  const std::optional<double> value = field->read(text);
  return "{\"key\":" + JsonString(field->key) + ",\"read\":" + (value ? "true" : "false") +
         ",\"value\":" + JsonNumber(value.value_or(0)) + ",\"rule\":" + JsonString(field->rule) +
         "}";
}

}  // namespace torvik::web
