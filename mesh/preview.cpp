#include "mesh/preview.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace torvik::mesh {
namespace {

struct Vec {
  double x, y, z;
};

Vec Sub(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec CrossOf(const Vec& a, const Vec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double DotOf(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Unit(const Vec& a) {
  const double length = std::sqrt(DotOf(a, a));
  return length > 0 ? Vec{a.x / length, a.y / length, a.z / length} : Vec{0, 0, 0};
}

// The camera: towards the viewer from front right and above (30 degrees up), the
// wheel's axis pointing up in the picture.
const Vec kToViewer = Unit({0.61, -0.61, 0.5});
const Vec kRight = Unit(CrossOf({0, 0, 1}, kToViewer));
const Vec kUp = CrossOf(kToViewer, kRight);
// Light from the upper left, a little off the line of sight.
const Vec kToLight = Unit({kToViewer.x * 0.8 - kRight.x * 0.4 + kUp.x * 0.6,
                           kToViewer.y * 0.8 - kRight.y * 0.4 + kUp.y * 0.6,
                           kToViewer.z * 0.8 - kRight.z * 0.4 + kUp.z * 0.6});
constexpr double kAmbient = 0.3;
constexpr double kFill = 0.9;  // share of the picture's shorter side the shape may take

}  // namespace

Image RenderPreview(const Mesh& mesh, int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  image.rgb.resize(pixels * 3);
  for (std::size_t k = 0; k < pixels; ++k) {
    std::copy(kPreviewBackground.begin(), kPreviewBackground.end(), &image.rgb[3 * k]);
  }
  if (mesh.vertices.empty()) return image;

  // View coordinates: x to the right, y up, depth towards the viewer.
  std::vector<Vec> view;
  view.reserve(mesh.vertices.size());
  double left = std::numeric_limits<double>::max(), right = -left, bottom = left, top = -left;
  for (const Vertex& v : mesh.vertices) {
    const Vec p{v.x, v.y, v.z};
    const Vec q{DotOf(p, kRight), DotOf(p, kUp), DotOf(p, kToViewer)};
    left = std::min(left, q.x);
    right = std::max(right, q.x);
    bottom = std::min(bottom, q.y);
    top = std::max(top, q.y);
    view.push_back(q);
  }
  const double span = std::max({right - left, top - bottom, 1e-12});
  const double scale = kFill * std::min(width, height) / span;
  const double centreX = (left + right) / 2, centreY = (bottom + top) / 2;
  for (Vec& q : view) {
    q = {width / 2.0 + (q.x - centreX) * scale, height / 2.0 - (q.y - centreY) * scale, q.z};
  }

  std::vector<double> depth(pixels, -std::numeric_limits<double>::infinity());
  for (const Triangle& t : mesh.triangles) {
    const Vertex& a3 = mesh.vertices[t[0]];
    const Vertex& b3 = mesh.vertices[t[1]];
    const Vertex& c3 = mesh.vertices[t[2]];
    const Vec normal = Unit(CrossOf(Sub({b3.x, b3.y, b3.z}, {a3.x, a3.y, a3.z}),
                                    Sub({c3.x, c3.y, c3.z}, {a3.x, a3.y, a3.z})));
    const double light = kAmbient + (1 - kAmbient) * std::abs(DotOf(normal, kToLight));
    const Rgb colour = {static_cast<uint8_t>(std::lround(kPreviewShapeColour[0] * light)),
                        static_cast<uint8_t>(std::lround(kPreviewShapeColour[1] * light)),
                        static_cast<uint8_t>(std::lround(kPreviewShapeColour[2] * light))};

    const Vec& a = view[t[0]];
    const Vec& b = view[t[1]];
    const Vec& c = view[t[2]];
    const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0) continue;  // seen edge-on
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        // Barycentric weights; a pixel centre on an edge belongs to both sides.
        const double wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
        const double wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
        const double wc = 1 - wa - wb;
        if (wa < 0 || wb < 0 || wc < 0) continue;
        const double z = wa * a.z + wb * b.z + wc * c.z;
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x);
        if (z <= depth[at]) continue;
        depth[at] = z;
        std::copy(colour.begin(), colour.end(), &image.rgb[3 * at]);
      }
    }
  }
  return image;
}

}  // namespace torvik::mesh
