// SPDX-License-Identifier: MIT
#include "tests/support/module_host.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

namespace torvik::test {

unsigned char MarkerByte(std::size_t offset) {
  return static_cast<unsigned char>((offset * 131u + 0x5Bu) ^ (offset >> 8));
}

Bytes MarkerBuffer() {
  Bytes buffer(kBufferBytes);
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = MarkerByte(i);
  return buffer;
}

std::size_t PointOffset(int row, int column) { return layout::PointAt(row, column); }

Point ReadPoint(const Bytes& buffer, int row, int column) {
  Point point;
  const std::size_t at = PointOffset(row, column);
  std::memcpy(&point.x, buffer.data() + at, 8);
  std::memcpy(&point.y, buffer.data() + at + 8, 8);
  std::memcpy(&point.z, buffer.data() + at + 16, 8);
  return point;
}

int32_t ReadInt32(const Bytes& buffer, std::size_t offset) {
  int32_t value;
  std::memcpy(&value, buffer.data() + offset, 4);
  return value;
}

bool SameBits(const Point& a, const Point& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const loader::LoadedModule& Module() {
  static const loader::LoadedModule module = [] {
    std::string error;
    loader::LoadedModule loaded =
        loader::LoadModule(loader::ExecutableDirectory() / "Torvik.kvp", error);
    if (loaded.handle == nullptr || loaded.exec == nullptr) {
      throw std::runtime_error("cannot load Torvik.kvp: " + error);
    }
    return loaded;
  }();
  return module;
}

const std::filesystem::path& ScratchDirectory() {
  static const std::filesystem::path directory = [] {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0;; ++attempt) {
      std::filesystem::path candidate =
          base /
          ("torvik-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(attempt));
      if (std::filesystem::create_directory(candidate)) return candidate;
    }
  }();
  return directory;
}

std::filesystem::path WriteSettingsFile(std::string_view contents, const std::string& name) {
  // The name's bytes are UTF-8 on every platform.
  const std::filesystem::path file =
      ScratchDirectory() / std::filesystem::path(std::u8string(name.begin(), name.end()));
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

std::u16string HostPath(const std::filesystem::path& file) { return file.u16string(); }

void RunWithPath(const char16_t* path, Bytes& buffer, const loader::LoadedModule& module) {
  const char16_t* variable = path;
  module.exec(&variable, buffer.data());
}

Bytes RunWithSettings(std::string_view contents, const loader::LoadedModule& module) {
  const std::u16string path = HostPath(WriteSettingsFile(contents));
  Bytes buffer = MarkerBuffer();
  RunWithPath(path.c_str(), buffer, module);
  return buffer;
}

}  // namespace torvik::test
