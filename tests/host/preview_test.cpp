// SPDX-License-Identifier: MIT
// The preview: a picture of the shape, read back from its PNG bytes by libpng.
#include "mesh/preview.h"

#include <gtest/gtest.h>
#include <png.h>

#include "mesh/mesh.h"

namespace torvik::mesh {
namespace {

// A closed box from -1 to 1, as a grid around the Z axis.
Mesh Box() {
  const double corner[5][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
  Grid grid;
  grid.rowCount = 5;
  grid.columnCount = 4;
  for (const auto& c : corner) {
    grid.points.push_back({0, 0, -1});
    grid.points.push_back({c[0], c[1], -1});
    grid.points.push_back({c[0], c[1], 1});
    grid.points.push_back({0, 0, 1});
  }
  return GridToMesh(grid);
}

// Decodes PNG bytes to 8-bit RGB with libpng's simplified reader.
Image Decode(const std::string& bytes) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()));
  png.format = PNG_FORMAT_RGB;
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  EXPECT_TRUE(png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr));
  return image;
}

// Share of pixels that are a shade of the shape's colour: not the background, and
// in the proportions of the colour (each channel the same fraction of it).
double ShapeShare(const Image& image) {
  std::size_t shape = 0;
  const std::size_t pixels = image.rgb.size() / 3;
  for (std::size_t k = 0; k < pixels; ++k) {
    const uint8_t* p = &image.rgb[3 * k];
    const double light = p[2] / double(kPreviewShapeColour[2]);
    bool match = light > 0.2 && light <= 1.0;
    for (int c = 0; c < 3 && match; ++c) {
      match = std::abs(p[c] - kPreviewShapeColour[static_cast<std::size_t>(c)] * light) <= 1.5;
    }
    shape += match;
  }
  return double(shape) / double(pixels);
}

TEST(Preview, ShowsTheShapeFillingAPlausibleShare) {
  const Image decoded = Decode(PngBytes(RenderPreview(Box(), 320, 200)));
  ASSERT_EQ(decoded.width, 320);
  ASSERT_EQ(decoded.height, 200);
  const double share = ShapeShare(decoded);
  // The box, scaled to 90% of the shorter side, covers between a tenth and two
  // thirds of a 16:10 picture; everything else is background.
  EXPECT_GT(share, 0.1);
  EXPECT_LT(share, 0.67);
  std::size_t background = 0;
  for (std::size_t k = 0; k < decoded.rgb.size(); k += 3) {
    background += decoded.rgb[k] == kPreviewBackground[0] &&
                  decoded.rgb[k + 1] == kPreviewBackground[1] &&
                  decoded.rgb[k + 2] == kPreviewBackground[2];
  }
  EXPECT_NEAR(share + double(background) / double(decoded.rgb.size() / 3), 1.0, 0.02);
}

TEST(Preview, IsDeterministicAndShadesFacesApart) {
  const Image first = RenderPreview(Box(), 200, 200);
  EXPECT_EQ(first.rgb, RenderPreview(Box(), 200, 200).rgb);
  // Three faces of the box face the viewer: three different shades.
  std::set<std::array<uint8_t, 3>> shades;
  for (std::size_t k = 0; k < first.rgb.size(); k += 3) {
    const std::array<uint8_t, 3> p{first.rgb[k], first.rgb[k + 1], first.rgb[k + 2]};
    if (p != kPreviewBackground) shades.insert(p);
  }
  EXPECT_EQ(shades.size(), 3u);
}

TEST(Preview, EmptyMeshGivesTheBackground) {
  const Image image = RenderPreview(Mesh{}, 16, 9);
  ASSERT_EQ(image.rgb.size(), 16u * 9u * 3u);
  for (std::size_t k = 0; k < image.rgb.size(); k += 3) {
    EXPECT_EQ(image.rgb[k], kPreviewBackground[0]);
  }
}

}  // namespace
}  // namespace torvik::mesh
