// glTF 2.0 binary (.glb): a 12-byte header, a JSON chunk describing one mesh of
// indexed triangles, and a BIN chunk holding the positions (float32 VEC3) and the
// indices (uint32). glTF counts in metres with Y up; the module's axis is Z, so
// each point (x, y, z) becomes (x, z, -y), a rotation that keeps the turning of
// the triangles.
#include <algorithm>

#include "mesh/byte_append.h"
#include "mesh/export_mesh.h"

namespace torvik::mesh {
namespace {

constexpr uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kGlbVersion = 2;
constexpr uint32_t kJsonChunk = 0x4E4F534A;   // "JSON"
constexpr uint32_t kBinChunk = 0x004E4942;    // "BIN\0"
constexpr std::size_t kGlbHeaderBytes = 12;   // magic, version, total length
constexpr std::size_t kChunkHeaderBytes = 8;  // length, type

// The OpenGL enums glTF takes its numbers from: the primitive mode,
constexpr int kGlTriangles = 4;
// the accessors' component types,
constexpr int kGlUnsignedInt = 5125;
constexpr int kGlFloat = 5126;
// and the buffer views' targets, vertex attributes and indices.
constexpr int kGlArrayBuffer = 34962;
constexpr int kGlElementArrayBuffer = 34963;

constexpr float kMetresPerMillimetre = 0.001f;

void PadTo4(std::string& text, char with) {
  while (text.size() % 4 != 0) text.push_back(with);
}

std::string VectorText(const Position& p) {
  return "[" + FloatText(p[0]) + "," + FloatText(p[1]) + "," + FloatText(p[2]) + "]";
}

}  // namespace

std::string GlbBytes(const ExportMesh& mesh) {
  std::string binary;
  Position low{0, 0, 0}, high{0, 0, 0};
  for (std::size_t k = 0; k < mesh.positions.size(); ++k) {
    const Position& p = mesh.positions[k];
    const Position turned{p[0] * kMetresPerMillimetre, p[2] * kMetresPerMillimetre,
                          -p[1] * kMetresPerMillimetre};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      low[axis] = k == 0 ? turned[axis] : std::min(low[axis], turned[axis]);
      high[axis] = k == 0 ? turned[axis] : std::max(high[axis], turned[axis]);
    }
    for (const float coordinate : turned) Append(binary, coordinate + 0.0f);
  }
  const std::size_t positionBytes = binary.size();
  for (const Triangle& t : mesh.triangles) {
    for (const uint32_t corner : t) Append(binary, corner);
  }
  const std::size_t indexBytes = binary.size() - positionBytes;

  std::string json = R"({"asset":{"version":"2.0","generator":"torvik"},"scene":0,)";
  if (mesh.triangles.empty()) {
    // Accessors may not be empty: a shape without faces is a scene with one bare node.
    json += R"("scenes":[{"nodes":[0]}],"nodes":[{"name":"torvik"}]})";
  } else {
    json += R"("scenes":[{"nodes":[0]}],"nodes":[{"mesh":0,"name":"torvik"}],)";
    json +=
        R"("meshes":[{"name":"torvik","primitives":[{"attributes":{"POSITION":0},"indices":1,"mode":)" +
        std::to_string(kGlTriangles) + "}]}],";
    json += R"("accessors":[{"bufferView":0,"componentType":)" + std::to_string(kGlFloat) +
            R"(,"count":)" + std::to_string(mesh.positions.size()) + R"(,"type":"VEC3","min":)" +
            VectorText(low) + R"(,"max":)" + VectorText(high) +
            R"(},{"bufferView":1,"componentType":)" + std::to_string(kGlUnsignedInt) +
            R"(,"count":)" + std::to_string(mesh.triangles.size() * 3) + R"(,"type":"SCALAR"}],)";
    json += R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":)" +
            std::to_string(positionBytes) + R"(,"target":)" + std::to_string(kGlArrayBuffer) +
            R"(},{"buffer":0,"byteOffset":)" + std::to_string(positionBytes) + R"(,"byteLength":)" +
            std::to_string(indexBytes) + R"(,"target":)" + std::to_string(kGlElementArrayBuffer) +
            "}],";
    json += R"("buffers":[{"byteLength":)" + std::to_string(binary.size()) + "}]}";
  }
  PadTo4(json, ' ');
  PadTo4(binary, '\0');

  std::string out;
  const std::size_t total = kGlbHeaderBytes + kChunkHeaderBytes + json.size() +
                            (binary.empty() ? 0 : kChunkHeaderBytes + binary.size());
  Append(out, kGlbMagic);
  Append(out, kGlbVersion);
  Append(out, static_cast<uint32_t>(total));
  Append(out, static_cast<uint32_t>(json.size()));
  Append(out, kJsonChunk);
  out += json;
  if (!binary.empty()) {
    Append(out, static_cast<uint32_t>(binary.size()));
    Append(out, kBinChunk);
    out += binary;
  }
  return out;
}

}  // namespace torvik::mesh
