// SPDX-License-Identifier: MIT
// A zip archive built in memory: each entry deflated (mesh/deflate.h), one central
// directory at the end. Entries carry a fixed date so that the same content makes
// the same archive.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvik::mesh {

// (name inside the archive, content) pairs, stored in this order.
using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// The archive's bytes. Returns false when the deflater fails (mesh/deflate.h).
bool ZipBytes(const ZipEntries& entries, std::string& archive);

}  // namespace torvik::mesh
