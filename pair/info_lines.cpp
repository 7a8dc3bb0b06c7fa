// SPDX-License-Identifier: MIT
#include "pair/info_lines.h"

#include <charconv>

#include "parts/mate.h"

namespace torvik::pair {
namespace {

// Builds the text for numbers, mesh counts and depths. Fixed formats a double into a stack buffer
// of this size, and Written turns the outcome into a string, or "?" when the number did not fit.
// DepthReading takes its digits from parts::DepthText and has PlainDecimals only move the point,
// so the two forms it prints carry the same digits.
constexpr std::size_t kNumberTextSize = 64;

std::string Written(const char* text, std::to_chars_result result) {
  return result.ec == std::errc() ? std::string(text, static_cast<const char*>(result.ptr))
                                  : std::string("?");
}

// [-]digits"e"[-]digits, as parts::DepthText writes it, with the point moved into the
// digits: "288550301151e-10" is "28.8550301151", "2e1" is "20", "5e-3" is "0.005".
// Text alone, so that no build's conversion of a double to text has a say.
std::string PlainDecimals(const std::string& scientific) {
  const std::size_t e = scientific.find('e');
  if (e == std::string::npos) return scientific;
  const bool negative = !scientific.empty() && scientific[0] == '-';
  const std::string digits = scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
  int exponent = 0;
  const char* end = scientific.data() + scientific.size();
  // The exponent has to run to the end of the text. Anything left over means another form, which
  // is handed back unchanged, as is text with no "e".
  if (std::from_chars(scientific.data() + e + 1, end, exponent).ptr != end) return scientific;
  std::string plain;
  // "288550301151e-10" has 12 digits, so the point goes after digit 12 - 10 = 2. "5e-3" gives 1 -
  // 3 = -2, which means two zeros between the point and the 5.
  const auto pointAt = static_cast<int>(digits.size()) + exponent;  // digits before the point
  if (exponent >= 0) {
    plain = digits + std::string(static_cast<std::size_t>(exponent), '0');
  } else if (pointAt > 0) {
    const auto whole = static_cast<std::size_t>(pointAt);
    plain = digits.substr(0, whole) + "." + digits.substr(whole);
  } else {
    plain = "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
  }
  return (negative ? "-" : "") + plain;
}

}  // namespace

std::string Fixed(double value, int decimals) {
  char text[kNumberTextSize];
  // Adding 0.0 turns a negative zero into a plain one, so it prints "0.000" and not "-0.000".
  const auto result =
      std::to_chars(text, text + sizeof text, value + 0.0, std::chars_format::fixed, decimals);
  return Written(text, result);
}

std::string MeshLine(const mesh::Mesh& mesh, const mesh::MeshMeasures& measures) {
  std::string line = std::to_string(mesh.vertices.size()) + " vertices, " +
                     std::to_string(mesh.triangles.size()) + " triangles, ";
  if (measures.closed) {
    line += "closed (Euler characteristic " + std::to_string(measures.eulerCharacteristic) + ")";
  } else {
    line += "open (" + std::to_string(measures.boundaryEdges) + " boundary edges";
    if (measures.badEdges > 0) {
      line += ", " + std::to_string(measures.badEdges) + " edges not shared by exactly two faces";
    }
    line += ")";
  }
  return line;
}

std::string DepthReading(double depth) {
  const std::string held = parts::DepthText(depth);
  return PlainDecimals(held) + " (the settings file holds " + held + ")";
}

}  // namespace torvik::pair
