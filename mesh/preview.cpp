// SPDX-License-Identifier: MIT
#include "mesh/preview.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "mesh/vector_math.h"

namespace torvik::mesh {
namespace {

using Vec = Vertex;  // a point or a direction, in the mesh's or the view's coordinates

Vec Unit(const Vec& a) {
  const double length = std::sqrt(Dot(a, a));
  return length > 0 ? Vec{a.x / length, a.y / length, a.z / length} : Vec{0, 0, 0};
}

// The camera: towards the viewer from front right and above (30 degrees up), the
// wheel's axis pointing up in the picture.
const Vec kToViewer = Unit({0.61, -0.61, 0.5});
const Vec kRight = Unit(Cross({0, 0, 1}, kToViewer));
const Vec kUp = Cross(kToViewer, kRight);
// Light from the upper left, a little off the line of sight.
const Vec kToLight = Unit({kToViewer.x * 0.8 - kRight.x * 0.4 + kUp.x * 0.6,
                           kToViewer.y * 0.8 - kRight.y * 0.4 + kUp.y * 0.6,
                           kToViewer.z * 0.8 - kRight.z * 0.4 + kUp.z * 0.6});
constexpr double kAmbient = 0.3;
constexpr double kFill = 0.9;  // share of the picture's shorter side the shape may take

// A `width` x `height` image of the background colour alone.
Image BlankImage(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  image.rgb.resize(pixels * 3);
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
  if (rowBytes == 0 || image.height <= 0) return image;
  for (std::size_t at = 0; at < rowBytes; at += 3) {
    std::copy(kPreviewBackground.begin(), kPreviewBackground.end(), &image.rgb[at]);
  }
  for (std::size_t at = rowBytes; at < image.rgb.size(); at += rowBytes) {
    std::memcpy(&image.rgb[at], image.rgb.data(), rowBytes);
  }
  return image;
}

// The smallest and largest x and y of the points taken so far; before the first,
// an empty range (low above high).
struct Extent {
  double lowX = std::numeric_limits<double>::max();
  double highX = -std::numeric_limits<double>::max();
  double lowY = std::numeric_limits<double>::max();
  double highY = -std::numeric_limits<double>::max();

  void Take(const Vec& q) {
    lowX = std::min(lowX, q.x);
    highX = std::max(highX, q.x);
    lowY = std::min(lowY, q.y);
    highY = std::max(highY, q.y);
  }
};

// The mesh's vertices in view coordinates (x to the right, y up, depth towards the
// viewer), and how far they reach.
std::vector<Vec> ViewOf(const Mesh& mesh, Extent& extent) {
  std::vector<Vec> view;
  view.reserve(mesh.vertices.size());
  for (const Vertex& p : mesh.vertices) {
    const Vec q{Dot(p, kRight), Dot(p, kUp), Dot(p, kToViewer)};
    extent.Take(q);
    view.push_back(q);
  }
  return view;
}

// Turns view coordinates into pixel coordinates (x to the right, y down, the depth
// as it was): the view's extent, centred, fills kFill of the image's shorter side.
// Gives how far the points reach in pixels.
Extent FitToImage(std::vector<Vec>& view, const Extent& extent, int width, int height) {
  const double span = std::max({extent.highX - extent.lowX, extent.highY - extent.lowY, 1e-12});
  const double scale = kFill * std::min(width, height) / span;
  const double centreX = (extent.lowX + extent.highX) / 2;
  const double centreY = (extent.lowY + extent.highY) / 2;
  Extent pixels;
  for (Vec& q : view) {
    q = {width / 2.0 + (q.x - centreX) * scale, height / 2.0 - (q.y - centreY) * scale, q.z};
    pixels.Take(q);
  }
  return pixels;
}

// The depth of the nearest surface drawn so far at each pixel of a box of the image,
// columns x0 to x1 of rows y0 to y1; minus infinity where nothing is drawn yet.
struct DepthBuffer {
  int x0, x1, y0, y1;
  std::size_t width;           // x1 - x0 + 1
  std::vector<double> values;  // row by row

  double* Row(int y) { return values.data() + static_cast<std::size_t>(y - y0) * width; }
};

// The depth buffer over the pixels of the shape's bounding box, where every
// triangle's own box lies: most of a large picture is margin and never drawn.
// Nothing when the box misses the image.
std::optional<DepthBuffer> DepthBufferOver(const Extent& pixels, int width, int height) {
  DepthBuffer buffer;
  buffer.x0 = std::max(0, static_cast<int>(std::floor(pixels.lowX)));
  buffer.x1 = std::min(width - 1, static_cast<int>(std::ceil(pixels.highX)));
  buffer.y0 = std::max(0, static_cast<int>(std::floor(pixels.lowY)));
  buffer.y1 = std::min(height - 1, static_cast<int>(std::ceil(pixels.highY)));
  if (buffer.x0 > buffer.x1 || buffer.y0 > buffer.y1) return std::nullopt;
  buffer.width = static_cast<std::size_t>(buffer.x1 - buffer.x0 + 1);
  buffer.values.assign(buffer.width * static_cast<std::size_t>(buffer.y1 - buffer.y0 + 1),
                       -std::numeric_limits<double>::infinity());
  return buffer;
}

// The colour of triangle `t`, Lambert-shaded by its unit normal in the mesh's own
// coordinates; both faces alike.
Rgb ShadeOf(const Mesh& mesh, const Triangle& t) {
  const Vertex& a = mesh.vertices[t[0]];
  const Vertex& b = mesh.vertices[t[1]];
  const Vertex& c = mesh.vertices[t[2]];
  const Vec normal = Unit(Cross(Minus(b, a), Minus(c, a)));
  const double light = kAmbient + (1 - kAmbient) * std::abs(Dot(normal, kToLight));
  return {static_cast<uint8_t>(std::lround(kPreviewShapeColour[0] * light)),
          static_cast<uint8_t>(std::lround(kPreviewShapeColour[1] * light)),
          static_cast<uint8_t>(std::lround(kPreviewShapeColour[2] * light))};
}

// Columns of one row of the triangle's bounding box, first to last.
struct Span {
  int first;
  int last;
};

// Pixels of the row at height `py` in [x0, x1] that may pass the rasteriser's exact
// inside test, a superset of those that do: each of the three edges' lines bounds
// the row on one side where the line is steep enough for its crossing to be worth
// computing. The crossing is off the inside test's own rounding by far less than a
// thousandth of a pixel in any image up to 8192 pixels a side, so a margin of two
// pixels keeps every pixel the exact test would take, and the exact test still
// decides; the pixels come out as if the whole box had been tested.
Span RowSpan(const Vec& a, const Vec& b, const Vec& c, double area, double py, int x0, int x1) {
  constexpr double kMargin = 2.0;
  // An edge that rises less than this from end to end (in pixels) bounds no row: its
  // crossing would be as uncertain as its rise is small.
  constexpr double kFlatSlope = 1e-3;
  double low = x0;
  double high = x1;
  // Edge from p to q, opposite the corner whose weight it sets: the weight is
  // ((q.x - px) * (p.y - py) - (q.y - py) * (p.x - px)) / area, which is linear in px
  // with slope (q.y - p.y) / area and zero at the crossing below. (The rasteriser
  // takes c's weight as 1 - wa - wb, which is the same up to rounding.)
  const auto bound = [&](const Vec& p, const Vec& q) {
    const double slope = q.y - p.y;
    if (!(std::abs(slope) >= kFlatSlope)) return;
    const double crossing = ((q.y - py) * p.x - q.x * (p.y - py)) / slope;
    if (!std::isfinite(crossing)) return;
    // The weight grows with px where slope and area have one sign: the inside lies
    // to the right of the crossing there, to its left otherwise. A pixel's centre
    // is at x + 0.5.
    if ((slope > 0) == (area > 0)) {
      low = std::max(low, std::floor(crossing - 0.5 - kMargin));
    } else {
      high = std::min(high, std::ceil(crossing - 0.5 + kMargin));
    }
  };
  bound(c, b);  // weight of a
  bound(a, c);  // weight of b
  bound(b, a);  // weight of c
  if (low > high) return {x0, x0 - 1};
  return {static_cast<int>(low), static_cast<int>(high)};
}

// Draws the triangle with corners a, b, c in pixel coordinates in `colour`, where it
// lies nearer than what the depth buffer holds: every pixel whose centre is inside
// it or on its edges. Nothing when it is seen edge-on.
// The corners are copies, not references: the pixel stores below may alias anything,
// and the compiler would reload every corner after each of them.
void DrawTriangle(Image& image, DepthBuffer& depth, const Vec a, const Vec b, const Vec c,
                  const Rgb colour) {
  const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (area == 0) return;  // seen edge-on
  const int width = image.width;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  const int y1 = std::min(image.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  const int depthX0 = depth.x0;
  const uint8_t red = colour[0], green = colour[1], blue = colour[2];
  for (int y = y0; y <= y1; ++y) {
    const double py = y + 0.5;
    const Span inside = RowSpan(a, b, c, area, py, x0, x1);
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    double* const depthRow = depth.Row(y);
    uint8_t* const rgbRow = image.rgb.data() + 3 * rowStart;
    const double ayPy = a.y - py, byPy = b.y - py, cyPy = c.y - py;
    for (int x = inside.first; x <= inside.last; ++x) {
      const double px = x + 0.5;
      // Barycentric weights; a pixel centre on an edge belongs to both sides.
      const double wa = ((b.x - px) * cyPy - byPy * (c.x - px)) / area;
      const double wb = ((c.x - px) * ayPy - cyPy * (a.x - px)) / area;
      const double wc = 1 - wa - wb;
      if (wa < 0 || wb < 0 || wc < 0) continue;
      const double z = wa * a.z + wb * b.z + wc * c.z;
      const auto at = static_cast<std::size_t>(x);
      const auto depthAt = static_cast<std::size_t>(x - depthX0);
      if (z <= depthRow[depthAt]) continue;
      depthRow[depthAt] = z;
      rgbRow[3 * at] = red;
      rgbRow[3 * at + 1] = green;
      rgbRow[3 * at + 2] = blue;
    }
  }
}

}  // namespace

Image RenderPreview(const Mesh& mesh, int width, int height) {
  Image image = BlankImage(width, height);
  if (mesh.vertices.empty()) return image;
  Extent extent;
  std::vector<Vec> view = ViewOf(mesh, extent);
  const Extent pixels = FitToImage(view, extent, width, height);
  std::optional<DepthBuffer> depth = DepthBufferOver(pixels, width, height);
  if (!depth) return image;
  for (const Triangle& t : mesh.triangles) {
    DrawTriangle(image, *depth, view[t[0]], view[t[1]], view[t[2]], ShadeOf(mesh, t));
  }
  return image;
}

}  // namespace torvik::mesh
