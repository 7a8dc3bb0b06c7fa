// SPDX-License-Identifier: MIT
// A shaded picture of the mesh: a three-quarter view from above, drawn by a small
// software rasteriser with a depth buffer and Lambert shading.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "mesh/mesh.h"

namespace torvik::mesh {

using Rgb = std::array<uint8_t, 3>;

inline constexpr Rgb kPreviewBackground = {255, 255, 255};
// The shape's colour at full light; shading scales it down towards a third of it.
inline constexpr Rgb kPreviewShapeColour = {70, 130, 180};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height pixels, rows from the top, 3 bytes each
};

// Draws the mesh, scaled to fill most of a `width` x `height` image, on a plain
// background. Both faces of a triangle are lit the same, so an open surface shows
// its inside too. The same mesh and size always give the same pixels.
Image RenderPreview(const Mesh& mesh, int width, int height);

// The image as a PNG file's bytes (8-bit RGB). Throws std::bad_alloc when libpng
// runs out of memory.
std::string PngBytes(const Image& image);

}  // namespace torvik::mesh
