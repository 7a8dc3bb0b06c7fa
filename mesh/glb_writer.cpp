// SPDX-License-Identifier: MIT
// glTF 2.0 binary (.glb): a 12-byte header, a JSON chunk describing one mesh of
// indexed triangles, and a BIN chunk holding the positions (float32 VEC3) and the
// indices (uint32). glTF counts in metres with Y up; the module's axis is Z, so
// each point (x, y, z) becomes (x, z, -y), a rotation that keeps the turning of
// the triangles. A scene of several parts gives each its own mesh and node (its
// axis placed by the node's translation) and adds one animation that turns every
// node about the Y axis, keyframed so closely that interpolating between two keys
// turns each the way it goes.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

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

// The file's chunks around the JSON and the binary data.
std::string GlbFile(std::string json, std::string binary) {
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

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A buffer view over [offset, offset + length) of the one buffer.
std::string BufferView(std::size_t offset, std::size_t length, int target) {
  std::string view = R"({"buffer":0,"byteOffset":)" + std::to_string(offset) + R"(,"byteLength":)" +
                     std::to_string(length);
  if (target != 0) view += R"(,"target":)" + std::to_string(target);
  return view + "}";
}

// A float accessor of `count` elements of `type` over buffer view `view`.
std::string FloatAccessor(std::size_t view, std::size_t count, const char* type,
                          const std::string& low, const std::string& high) {
  std::string accessor = R"({"bufferView":)" + std::to_string(view) + R"(,"componentType":)" +
                         std::to_string(kGlFloat) + R"(,"count":)" + std::to_string(count) +
                         R"(,"type":")" + type + "\"";
  if (!low.empty()) accessor += R"(,"min":)" + low + R"(,"max":)" + high;
  return accessor + "}";
}

}  // namespace

std::string GlbBytes(const std::vector<TurningPart>& parts, double seconds) {
  // Keyframes close enough that no part turns more than an eighth of a turn between
  // two, so that interpolating the rotations turns each the short way, as it goes.
  double most = 0;
  for (const TurningPart& part : parts) most = std::max(most, std::fabs(part.turns));
  const auto steps = static_cast<std::size_t>(std::max(8.0, std::ceil(8 * most)));
  std::string binary;
  std::vector<std::string> views, accessors, meshes, nodes, samplers, channels;
  std::vector<std::size_t> nodeList;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const ExportMesh& mesh = parts[k].mesh;
    const std::size_t start = binary.size();
    Position low{0, 0, 0}, high{0, 0, 0};
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
      const Position& p = mesh.positions[v];
      const Position turned{p[0] * kMetresPerMillimetre, p[2] * kMetresPerMillimetre,
                            -p[1] * kMetresPerMillimetre};
      for (std::size_t axis = 0; axis < 3; ++axis) {
        low[axis] = v == 0 ? turned[axis] : std::min(low[axis], turned[axis]);
        high[axis] = v == 0 ? turned[axis] : std::max(high[axis], turned[axis]);
      }
      for (const float coordinate : turned) Append(binary, coordinate + 0.0f);
    }
    const std::size_t indexStart = binary.size();
    for (const Triangle& t : mesh.triangles) {
      for (const uint32_t corner : t) Append(binary, corner);
    }
    views.push_back(BufferView(start, indexStart - start, kGlArrayBuffer));
    views.push_back(BufferView(indexStart, binary.size() - indexStart, kGlElementArrayBuffer));
    const std::size_t positions = accessors.size();
    accessors.push_back(FloatAccessor(views.size() - 2, mesh.positions.size(), "VEC3",
                                      VectorText(low), VectorText(high)));
    accessors.push_back(R"({"bufferView":)" + std::to_string(views.size() - 1) +
                        R"(,"componentType":)" + std::to_string(kGlUnsignedInt) + R"(,"count":)" +
                        std::to_string(mesh.triangles.size() * 3) + R"(,"type":"SCALAR"})");
    meshes.push_back(R"({"name":)" + Quoted(parts[k].name) +
                     R"(,"primitives":[{"attributes":{"POSITION":)" + std::to_string(positions) +
                     R"(},"indices":)" + std::to_string(positions + 1) + R"(,"mode":)" +
                     std::to_string(kGlTriangles) + "}]}");
    nodes.push_back(
        R"({"mesh":)" + std::to_string(k) + R"(,"name":)" + Quoted(parts[k].name) +
        R"(,"translation":)" +
        VectorText({static_cast<float>(parts[k].offsetX) * kMetresPerMillimetre, 0, 0}) + "}");
    nodeList.push_back(k);
  }
  // The keyframes' times, shared by every part, then each part's rotations about the
  // file's Y axis (the wheels' axis): the quaternion (0, sin a/2, 0, cos a/2).
  const std::size_t timeStart = binary.size();
  for (std::size_t step = 0; step <= steps; ++step) {
    Append(binary,
           static_cast<float>(seconds * static_cast<double>(step) / static_cast<double>(steps)));
  }
  views.push_back(BufferView(timeStart, binary.size() - timeStart, 0));
  const std::size_t times = accessors.size();
  accessors.push_back(FloatAccessor(views.size() - 1, steps + 1, "SCALAR", "[0]",
                                    "[" + FloatText(static_cast<float>(seconds)) + "]"));
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::size_t start = binary.size();
    for (std::size_t step = 0; step <= steps; ++step) {
      const double angle = 2 * std::numbers::pi * parts[k].turns * static_cast<double>(step) /
                           static_cast<double>(steps);
      Append(binary, 0.0f);
      Append(binary, static_cast<float>(std::sin(angle / 2)) + 0.0f);
      Append(binary, 0.0f);
      Append(binary, static_cast<float>(std::cos(angle / 2)) + 0.0f);
    }
    views.push_back(BufferView(start, binary.size() - start, 0));
    accessors.push_back(FloatAccessor(views.size() - 1, steps + 1, "VEC4", "", ""));
    samplers.push_back(R"({"input":)" + std::to_string(times) + R"(,"output":)" +
                       std::to_string(accessors.size() - 1) + R"(,"interpolation":"LINEAR"})");
    channels.push_back(R"({"sampler":)" + std::to_string(k) + R"(,"target":{"node":)" +
                       std::to_string(k) + R"(,"path":"rotation"}})");
  }
  const auto list = [](const std::vector<std::string>& items) {
    std::string text = "[";
    for (std::size_t k = 0; k < items.size(); ++k) text += (k == 0 ? "" : ",") + items[k];
    return text + "]";
  };
  std::vector<std::string> nodeNumbers;
  for (const std::size_t k : nodeList) nodeNumbers.push_back(std::to_string(k));
  std::string json = R"({"asset":{"version":"2.0","generator":"torvik"},"scene":0,)";
  json += R"("scenes":[{"nodes":)" + list(nodeNumbers) + "}],";
  json += R"("nodes":)" + list(nodes) + R"(,"meshes":)" + list(meshes) + ",";
  json += R"("animations":[{"name":"turning","samplers":)" + list(samplers) + R"(,"channels":)" +
          list(channels) + "}],";
  json += R"("accessors":)" + list(accessors) + R"(,"bufferViews":)" + list(views) + ",";
  json += R"("buffers":[{"byteLength":)" + std::to_string(binary.size()) + "}]}";
  return GlbFile(std::move(json), std::move(binary));
}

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
  return GlbFile(std::move(json), std::move(binary));
}

}  // namespace torvik::mesh
