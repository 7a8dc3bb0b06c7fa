// SPDX-License-Identifier: MIT
// The bore as a maker writes it and its polygon. Every corner comes from + - * / and
// the square root alone, never the platform's sine and cosine, so that the command
// line, the page and the package on every platform make the same bytes of a bore.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "facts/shape_names.h"
#include "mesh/bore.h"

namespace torvik::mesh {

const std::string_view kBoreRule =
    "a diameter (5), a D-shaft's diameter and width across the flat (5:flat=4.5), a hexagon "
    "across flats (hex:5.5) or a diameter with a keyway's width and depth (8:key=2x1), in "
    "millimetres";

namespace {

constexpr int kMostDigits = 15;  // below 2^53, so that digits and their power of ten are exact
constexpr int kLeastCorners = 16;
constexpr int kMostCorners = 4096;
constexpr int32_t kLastDisc = 2;
constexpr int32_t kFirstRing = 3;
constexpr int32_t kLastRing = 5;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text` starts with `word`, in any case; if so, it is taken off.
bool Take(std::string_view& text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (Lower(text[k]) != word[k]) return false;
  }
  text.remove_prefix(word.size());
  return true;
}

enum class SizeRead { kRead, kNone, kNegative, kNotFinite };

// SIZE off the front of `text`: digits and their power of ten are both exact doubles,
// so the one division rounds the decimal to its nearest double.
SizeRead TakeSize(std::string_view& text, double& size) {
  if (!text.empty() && text[0] == '-') return SizeRead::kNegative;
  std::string_view word = text;
  if (Take(word, "inf") || Take(word, "nan")) return SizeRead::kNotFinite;
  double mantissa = 0;
  double scale = 1;
  int digits = 0;
  bool point = false;
  std::size_t used = 0;
  for (; used < text.size(); ++used) {
    const char c = text[used];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigit(c)) break;
    if (++digits > kMostDigits) return SizeRead::kNone;
    mantissa = mantissa * 10 + (c - '0');
    if (point) scale *= 10;
  }
  if (digits == 0) return SizeRead::kNone;
  text.remove_prefix(used);
  size = mantissa / scale;
  return SizeRead::kRead;
}

bool Fail(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

// One SIZE, positive, finite; the reason in `error` otherwise.
bool ReadSize(std::string_view& text, double& size, std::string& error) {
  switch (TakeSize(text, size)) {
    case SizeRead::kNegative:
      return Fail(error, "a bore's sizes are not negative");
    case SizeRead::kNotFinite:
      return Fail(error, "a bore's sizes are finite numbers of millimetres");
    case SizeRead::kNone:
      return Fail(error, "expected " + std::string(kBoreRule));
    case SizeRead::kRead:
      break;
  }
  if (!(size > 0)) return Fail(error, "a bore's sizes are above 0 mm");
  return true;
}

std::string Text(std::string_view text) { return std::string(text); }

// The cosine and sine of k/n of a turn, n a multiple of 4: the quadrant taken off
// exactly, then Taylor's series to below the doubles' last bit for the rest.
OutlinePoint TurnFraction(int k, int n) {
  const int quarter = n / 4;
  const int quadrant = (k / quarter) % 4;
  const double x = 6.283185307179586 * (k % quarter) / n;
  double term = 1, cosine = 0, sine = 0;
  for (int power = 0; power < 26; ++power) {
    if (power % 2 == 0) {
      cosine += (power % 4 == 0 ? 1 : -1) * term;
    } else {
      sine += (power % 4 == 1 ? 1 : -1) * term;
    }
    term *= x / (power + 1);
  }
  switch (quadrant) {
    case 1:
      return {-sine, cosine};
    case 2:
      return {-cosine, -sine};
    case 3:
      return {sine, -cosine};
    default:
      return {cosine, sine};
  }
}

// The polygon round a circle of `radius` whose edges touch it and whose corners lie
// at most kBoreRoundTolerance beyond: a multiple of four corners, the first on +X.
OutlineLoop RoundPolygon(double radius) {
  int corners = kLeastCorners;
  // cos(pi/n) >= r/(r+t): the corners' distance r/cos(pi/n) stays within r+t.
  while (corners < kMostCorners &&
         TurnFraction(1, 2 * corners).x * (radius + kBoreRoundTolerance) < radius) {
    corners += 4;
  }
  const double corner = radius / TurnFraction(1, 2 * corners).x;
  OutlineLoop loop;
  loop.reserve(static_cast<std::size_t>(corners));
  for (int k = 0; k < corners; ++k) {
    const OutlinePoint unit = TurnFraction(k, corners);
    loop.push_back({unit.x * corner, unit.y * corner});
  }
  return loop;
}

// Appends a corner unless it repeats the last one.
void Append(OutlineLoop& loop, const OutlinePoint& p) {
  if (loop.empty() || loop.back().x != p.x || loop.back().y != p.y) loop.push_back(p);
}

// Drops a last corner that repeats the first.
OutlineLoop Closed(OutlineLoop loop) {
  if (loop.size() > 1 && loop.back().x == loop.front().x && loop.back().y == loop.front().y) {
    loop.pop_back();
  }
  return loop;
}

OutlinePoint Between(const OutlinePoint& a, const OutlinePoint& b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The convex loop cut by the line y = `height` (crossing it twice), the part above
// replaced by `top`, which runs from the right crossing to the left one and is given
// the crossings' x: the D-shaft's flat, the keyway's end.
OutlineLoop CutTop(const OutlineLoop& loop, double height) {
  OutlineLoop out;
  const std::size_t n = loop.size();
  for (std::size_t k = 0; k < n; ++k) {
    const OutlinePoint& a = loop[k];
    const OutlinePoint& b = loop[(k + 1) % n];
    const bool aBelow = a.y < height;
    const bool bBelow = b.y < height;
    if (aBelow) Append(out, a);
    if (aBelow != bBelow) {
      const OutlinePoint crossing = Between(a, b, (height - a.y) / (b.y - a.y));
      Append(out, {crossing.x, height});
    }
  }
  return Closed(out);
}

// The circle's polygon with the slot |x| < halfWidth cut out above the axis up to
// `end`: the circle's corners in the slot give way to the slot's sides and end.
OutlineLoop Keyed(const OutlineLoop& circle, double halfWidth, double end) {
  OutlineLoop out;
  const std::size_t n = circle.size();
  for (std::size_t k = 0; k < n; ++k) {
    const OutlinePoint& a = circle[k];
    const OutlinePoint& b = circle[(k + 1) % n];
    const bool aInside = a.y > 0 && a.x < halfWidth && a.x > -halfWidth;
    if (!aInside) Append(out, a);
    if (a.y <= 0 || b.y <= 0) continue;
    if (a.x >= halfWidth && b.x < halfWidth) {  // entering the slot on its right side
      const OutlinePoint side = Between(a, b, (halfWidth - a.x) / (b.x - a.x));
      if (a.x > halfWidth) Append(out, {halfWidth, side.y});
      Append(out, {halfWidth, end});
      Append(out, {-halfWidth, end});
    }
    if (a.x > -halfWidth && b.x <= -halfWidth) {  // leaving it on the left
      const OutlinePoint side = Between(a, b, (-halfWidth - a.x) / (b.x - a.x));
      if (b.x < -halfWidth) Append(out, {-halfWidth, side.y});
    }
  }
  return Closed(out);
}

}  // namespace

std::optional<BoreShape> ParseBore(std::string_view text, std::string& error) {
  BoreShape shape;
  std::string_view rest = text;
  if (Take(rest, "hex:")) {
    shape.kind = BoreKind::kHex;
    if (!ReadSize(rest, shape.diameter, error)) return std::nullopt;
  } else {
    if (!ReadSize(rest, shape.diameter, error)) return std::nullopt;
    if (Take(rest, ":flat=")) {
      shape.kind = BoreKind::kFlat;
      if (!ReadSize(rest, shape.flat, error)) return std::nullopt;
    } else if (Take(rest, ":key=")) {
      shape.kind = BoreKind::kKey;
      if (!ReadSize(rest, shape.keyWidth, error)) return std::nullopt;
      if (!Take(rest, "x")) {
        error = "expected " + Text(kBoreRule);
        return std::nullopt;
      }
      if (!ReadSize(rest, shape.keyDepth, error)) return std::nullopt;
    }
  }
  if (!rest.empty()) {
    error = "expected " + Text(kBoreRule);
    return std::nullopt;
  }
  if (shape.kind == BoreKind::kFlat &&
      !(shape.flat > shape.diameter / 2 && shape.flat < shape.diameter)) {
    error =
        "a flat does not fit its circle: the width across it is more than half the "
        "diameter and less than the diameter";
    return std::nullopt;
  }
  if (shape.kind == BoreKind::kKey && !(shape.keyWidth < shape.diameter)) {
    error = "a keyway does not fit its circle: it is narrower than the diameter";
    return std::nullopt;
  }
  return shape;
}

OutlineLoop BorePolygon(const BoreShape& shape) {
  const double radius = shape.diameter / 2;
  switch (shape.kind) {
    case BoreKind::kHex: {
      // Corners at every sixth of a turn from +X; the width across flats is 2r.
      const double half = std::sqrt(3.0) / 2;
      const OutlinePoint units[6] = {{1, 0},  {0.5, half},   {-0.5, half},
                                     {-1, 0}, {-0.5, -half}, {0.5, -half}};
      const double corner = radius / half;
      OutlineLoop loop;
      for (const OutlinePoint& unit : units) loop.push_back({unit.x * corner, unit.y * corner});
      return loop;
    }
    case BoreKind::kFlat:
      return CutTop(RoundPolygon(radius), shape.flat - radius);
    case BoreKind::kKey:
      return Keyed(RoundPolygon(radius), shape.keyWidth / 2, radius + shape.keyDepth);
    case BoreKind::kRound:
      break;
  }
  return RoundPolygon(radius);
}

double BoreArea(const BoreShape& shape) {
  const OutlineLoop loop = BorePolygon(shape);
  double twice = 0;
  for (std::size_t k = 0; k < loop.size(); ++k) {
    const OutlinePoint& a = loop[k];
    const OutlinePoint& b = loop[(k + 1) % loop.size()];
    twice += a.x * b.y - a.y * b.x;
  }
  return twice / 2;
}

std::optional<std::string> BoreTypeRefusal(int32_t type, double ringBoreDiameter) {
  if (type <= kLastDisc) return std::nullopt;  // every negative Type is a spur disc
  const bool ring = type >= kFirstRing && type <= kLastRing;
  const std::string name = type >= 0 && type < static_cast<int32_t>(facts::kShapeNames.size())
                               ? "the " + Text(facts::kShapeNames[static_cast<std::size_t>(type)])
                               : "Type " + std::to_string(type);
  if (ring) {
    return name + " has the module's own bore, " + BoreMillimetres(ringBoreDiameter) +
           " mm across; a bore of ours is for the discs (Types 0 to 2)";
  }
  return name + " takes no bore; a bore is for the discs (Types 0 to 2)";
}

std::string BoreMillimetres(double value) {
  char text[32];
  const auto result =
      std::to_chars(text, text + sizeof text, value + 0.0, std::chars_format::fixed, 2);
  return std::string(text, result.ec == std::errc() ? result.ptr : text);
}

}  // namespace torvik::mesh
