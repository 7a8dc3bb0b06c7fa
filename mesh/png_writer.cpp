// SPDX-License-Identifier: MIT
// PNG through libpng, written into memory: 8-bit RGB, no interlacing, filter UP on
// every row and zlib's default compression. A preview is mostly rows that repeat the
// row above (the background, flat shades), which UP turns into runs of zeros: it
// encodes in about half the time of libpng's adaptive choice of filters and makes a
// smaller file.
#include <png.h>

#include <new>

#include "mesh/preview.h"

namespace torvik::mesh {
namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// Encodes into `out`; false when libpng reports an error. Holds no object with a
// destructor between setjmp and libpng's calls, since an error comes back by longjmp.
bool Encode(const Image& image, const png_bytep* rows, std::string* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendToString, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string PngBytes(const Image& image) {
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    rows[y] =
        const_cast<png_bytep>(image.rgb.data()) + y * static_cast<std::size_t>(image.width) * 3;
  }
  std::string out;
  // Room for the worst case up front, so that the write callback never allocates.
  out.reserve(image.rgb.size() + image.rgb.size() / 64 + static_cast<std::size_t>(image.height) +
              1024);
  if (!Encode(image, rows.data(), &out)) throw std::bad_alloc();
  return out;
}

}  // namespace torvik::mesh
