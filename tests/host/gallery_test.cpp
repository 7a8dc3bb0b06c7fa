// The gallery's pictures are what the renderer draws today, pixel for pixel: the
// preview stays the same picture however its rasteriser is made faster.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>

#include "cli/file_system.h"
#include "cli/module_call.h"
#include "cli/settings_text.h"
#include "loader/module_loader.h"
#include "mesh/mesh.h"
#include "mesh/preview.h"

namespace torvik::cli {
namespace {

// As scripts/make-gallery.sh makes them: AspectRate 1, 16 teeth, 480 x 360.
struct GalleryPicture {
  int type;
  bool bigHole;
  const char* file;
};

constexpr GalleryPicture kGallery[] = {
    {0, false, "type-0-spur-disc.png"},        {1, false, "type-1-helical-disc.png"},
    {2, false, "type-2-herringbone-disc.png"}, {3, false, "type-3-spur-ring.png"},
    {4, true, "type-4-helical-ring.png"},      {5, true, "type-5-herringbone-ring.png"},
    {6, false, "type-6-toothed-band.png"},     {7, false, "type-7-toothed-wire.png"},
};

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

TEST(Gallery, EveryPictureIsWhatThePreviewDraws) {
  std::string error;
  loader::LoadedModule module =
      loader::LoadModule(loader::ExecutableDirectory() / "Torvik.kvp", error);
  ASSERT_NE(module.handle, nullptr) << error;
  const std::filesystem::path gallery =
      std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "docs" / "gallery";
  for (const GalleryPicture& picture : kGallery) {
    SCOPED_TRACE(picture.file);
    SettingValues values;
    values[0] = "1";
    values[1] = std::to_string(picture.type);
    values[2] = "16";
    values[3] = "20";
    values[4] = "0";
    values[5] = picture.bigHole ? "1" : "0";  // the module keeps it from the call before
    std::filesystem::path file;
    ASSERT_TRUE(WriteTemporaryFile(SetupFileText(values), file, error)) << error;
    Generation generation;
    const bool generated = Generate(module, file, generation, error);
    std::filesystem::remove(file);
    ASSERT_TRUE(generated) << error;

    mesh::Image stored;
    ASSERT_TRUE(DecodePng(gallery / picture.file, stored));
    const mesh::Image drawn = mesh::RenderPreview(mesh::GridToMesh(generation.grid), 480, 360);
    ASSERT_EQ(stored.width, drawn.width);
    ASSERT_EQ(stored.height, drawn.height);
    std::size_t differing = 0;
    for (std::size_t k = 0; k < drawn.rgb.size(); ++k) differing += stored.rgb[k] != drawn.rgb[k];
    EXPECT_EQ(differing, 0u) << "of " << drawn.rgb.size() << " channel values";
  }
  loader::UnloadModule(module);
}

}  // namespace
}  // namespace torvik::cli
