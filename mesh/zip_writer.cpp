// SPDX-License-Identifier: MIT
// The zip layout used: for every entry a local file header (signature 0x04034b50)
// with method 8 (deflate) followed by the raw deflate data; then one central
// directory header (0x02014b50) per entry and the end record (0x06054b50). No
// data descriptors, no zip64: the archives here are far below 4 GiB.
#include "mesh/zip_writer.h"

#include "mesh/byte_append.h"
#include "mesh/deflate.h"

namespace torvik::mesh {
namespace {

constexpr uint16_t kVersionNeeded = 20;  // 2.0: deflate
constexpr uint16_t kMethodDeflate = 8;
constexpr uint16_t kDosTime = 0;                        // 00:00:00
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01

}  // namespace

bool ZipBytes(const ZipEntries& entries, std::string& archive) {
  archive.clear();
  std::string directory;
  for (const auto& entry : entries) {
    const std::string& name = entry.first;
    const std::string& content = entry.second;
    DeflatedContent deflated;
    if (!DeflateContent(content, deflated)) return false;
    const std::string& packed = deflated.packed;
    const auto offset = static_cast<uint32_t>(archive.size());
    const auto writeCommon = [&](std::string& out) {
      Append(out, kVersionNeeded);
      Append(out, uint16_t{0});  // flags
      Append(out, kMethodDeflate);
      Append(out, kDosTime);
      Append(out, kDosDate);
      Append(out, deflated.crc);
      Append(out, static_cast<uint32_t>(packed.size()));
      Append(out, static_cast<uint32_t>(content.size()));
      Append(out, static_cast<uint16_t>(name.size()));
      Append(out, uint16_t{0});  // extra field length
    };
    Append(archive, uint32_t{0x04034b50});
    writeCommon(archive);
    archive += name;
    archive += packed;

    Append(directory, uint32_t{0x02014b50});
    Append(directory, kVersionNeeded);  // made by: MS-DOS, 2.0
    writeCommon(directory);
    Append(directory, uint16_t{0});  // comment length
    Append(directory, uint16_t{0});  // disk number
    Append(directory, uint16_t{0});  // internal attributes
    Append(directory, uint32_t{0});  // external attributes
    Append(directory, offset);
    directory += name;
  }
  const auto directoryOffset = static_cast<uint32_t>(archive.size());
  archive += directory;
  Append(archive, uint32_t{0x06054b50});
  Append(archive, uint16_t{0});  // this disk
  Append(archive, uint16_t{0});  // disk with the directory
  Append(archive, static_cast<uint16_t>(entries.size()));
  Append(archive, static_cast<uint16_t>(entries.size()));
  Append(archive, static_cast<uint32_t>(directory.size()));
  Append(archive, directoryOffset);
  Append(archive, uint16_t{0});  // comment length
  return true;
}

}  // namespace torvik::mesh
