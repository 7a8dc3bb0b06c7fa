// SPDX-License-Identifier: MIT
#include "cli/module_call.h"

#include <cstdint>
#include <vector>

#include "facts/unicode_text.h"

namespace torvik::cli {

bool Generate(const loader::LoadedModule& module, const std::filesystem::path& settingsFile,
              Generation& generation, std::string& error) {
  generation.pluginName = facts::Utf16ToUtf8(module.name());
  const std::u16string path = facts::Utf8ToUtf16(settingsFile.string());
  const char16_t* pathVariable = path.c_str();
  std::vector<unsigned char> buffer(mesh::kMeshBufferBytes, 0);
  module.exec(&pathVariable, buffer.data());
  return mesh::ReadGrid(buffer.data(), generation.grid, error);
}

}  // namespace torvik::cli
