// SPDX-License-Identifier: MIT
// The gallery's pictures are what the renderer draws today, pixel for pixel: the
// preview stays the same picture however its rasteriser is made faster. They are also
// the PNG writer's bytes, so that remaking the gallery changes no file.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/module_call.h"
#include "loader/module_loader.h"
#include "mesh/mesh.h"
#include "mesh/preview.h"

namespace torvik::cli {
namespace {

// The picture's pixels as 8-bit RGB, read by libpng's simplified reader.
bool DecodePng(const std::filesystem::path& file, mesh::Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
}

// As scripts/make-gallery.sh makes them: one picture of 480 x 360 for each settings
// file in examples/, named after it. The examples that leave BigHole unset are of
// Types it does not shape, so the module's memory of it between calls changes nothing.
TEST(Gallery, EveryPictureIsWhatThePreviewDraws) {
  std::string error;
  loader::LoadedModule module =
      loader::LoadModule(loader::ExecutableDirectory() / "Torvik.kvp", error);
  ASSERT_NE(module.handle, nullptr) << error;
  const std::filesystem::path root = std::filesystem::path(__FILE__).parent_path() / ".." / "..";
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root / "examples")) {
    if (entry.path().extension() != ".ini") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    ++pictures;
    Generation generation;
    ASSERT_TRUE(Generate(module, entry.path(), generation, error)) << error;

    mesh::Image stored;
    ASSERT_TRUE(DecodePng(root / "docs" / "gallery" / (name + ".png"), stored));
    const mesh::Image drawn = mesh::RenderPreview(mesh::GridToMesh(generation.grid), 480, 360);
    ASSERT_EQ(stored.width, drawn.width);
    ASSERT_EQ(stored.height, drawn.height);
    std::size_t differing = 0;
    for (std::size_t k = 0; k < drawn.rgb.size(); ++k) differing += stored.rgb[k] != drawn.rgb[k];
    EXPECT_EQ(differing, 0u) << "of " << drawn.rgb.size() << " channel values";
    std::ifstream file(root / "docs" / "gallery" / (name + ".png"), std::ios::binary);
    const std::string storedBytes{std::istreambuf_iterator<char>(file), {}};
    EXPECT_TRUE(storedBytes == mesh::PngBytes(drawn))
        << "the same pixels in other bytes: run scripts/make-gallery.sh";
  }
  EXPECT_EQ(pictures, 8);
  loader::UnloadModule(module);
}

}  // namespace
}  // namespace torvik::cli
