// SPDX-License-Identifier: MIT
// The module file's version resource, read back as a host or the shell reads it:
// 1.0.0.0, U.S. English with code page 1252, and no version strings at all.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/module_host.h"

namespace torvik::test {
namespace {

std::vector<unsigned char> VersionInfo() {
  const std::wstring file = (loader::ExecutableDirectory() / "Torvik.kvp").wstring();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  std::vector<unsigned char> data(size);
  if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, data.data())) data.clear();
  return data;
}

// The path of every node of the version tree, keys joined by '/', in file order.
// A node: WORD length, WORD value length, WORD type (1: text, counted in UTF-16
// units), NUL-terminated key, padding to 4 bytes, value, padding, children.
void CollectKeys(const unsigned char* node, const std::string& parent,
                 std::vector<std::string>& keys) {
  auto word = [&](std::size_t at) {
    uint16_t value;
    std::memcpy(&value, node + at, 2);
    return value;
  };
  const std::size_t length = word(0);
  const std::size_t valueBytes = word(4) == 1 ? word(2) * 2u : word(2);
  std::string key;
  std::size_t at = 6;
  for (; word(at) != 0; at += 2) key += static_cast<char>(word(at));
  at += 2;
  const std::string path = parent.empty() ? key : parent + "/" + key;
  keys.push_back(path);
  at = (at + 3) & ~std::size_t{3};
  at = (at + valueBytes + 3) & ~std::size_t{3};
  while (at + 6 <= length) {
    CollectKeys(node + at, path, keys);
    uint16_t childLength;
    std::memcpy(&childLength, node + at, 2);
    if (childLength == 0) break;
    at = (at + childLength + 3) & ~std::size_t{3};
  }
}

TEST(VersionResource, FixedInfoSaysOnePointZero) {
  std::vector<unsigned char> data = VersionInfo();
  ASSERT_FALSE(data.empty()) << "no version resource: error " << GetLastError();
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
  ASSERT_EQ(size, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
  EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);
}

TEST(VersionResource, OneTranslationAndNoStrings) {
  std::vector<unsigned char> data = VersionInfo();
  ASSERT_FALSE(data.empty());
  uint16_t* translation = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &size));
  ASSERT_EQ(size, 4u);
  EXPECT_EQ(translation[0], 0x0409);  // U.S. English
  EXPECT_EQ(translation[1], 1252);

  // The names a file's properties show: none of them is there, in the table the
  // translation names or anywhere else.
  for (const wchar_t* name :
       {L"FileVersion", L"ProductVersion", L"FileDescription", L"ProductName", L"CompanyName",
        L"InternalName", L"OriginalFilename", L"LegalCopyright", L"Comments"}) {
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
    void* value = nullptr;
    UINT length = 0;
    EXPECT_FALSE(VerQueryValueW(data.data(), query.c_str(), &value, &length) && length > 0)
        << "has a string " << std::string(query.begin(), query.end());
  }
  std::vector<std::string> keys;
  CollectKeys(data.data(), "", keys);
  EXPECT_EQ(keys, (std::vector<std::string>{"VS_VERSION_INFO", "VS_VERSION_INFO/StringFileInfo",
                                            "VS_VERSION_INFO/StringFileInfo/040904E4",
                                            "VS_VERSION_INFO/VarFileInfo",
                                            "VS_VERSION_INFO/VarFileInfo/Translation"}));
}

}  // namespace
}  // namespace torvik::test
