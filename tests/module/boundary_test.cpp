// SPDX-License-Identifier: MIT
// What a host sees of the module at its boundary: the name string, the header
// bytes, the bytes the module must leave alone, and the path variable.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/module_host.h"

namespace torvik::test {
namespace {

TEST(Boundary, NameStringIsConstantAtOneAddress) {
  const char16_t* first = Module().name();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::u16string_view(first, 9), std::u16string_view(u"Torvik,6\0", 9));
  Bytes buffer = MarkerBuffer();
  RunWithPath(nullptr, buffer);
  EXPECT_EQ(Module().name(), first);
}

struct HeaderCase {
  const char* settings;
  unsigned char closedProfile;
  unsigned char countBytes[8];  // header bytes 4 to 11
};

TEST(Boundary, HeaderBytesAndTheBytesAroundThem) {
  const HeaderCase cases[] = {
      {"", 0, {0x41, 0, 0, 0, 0x11, 0, 0, 0}},
      {"AspectRate=1", 0, {0x81, 0, 0, 0, 0x09, 0, 0, 0}},
      {"AspectRate=1\nCrystal=1", 0, {0x81, 0, 0, 0, 0x09, 0, 0, 0}},
      {"AspectRate=2", 0, {0x41, 0, 0, 0, 0x11, 0, 0, 0}},
      {"AspectRate=-1\nType=2", 0, {0x41, 0, 0, 0, 0x11, 0, 0, 0}},
      {"Type=3", 1, {0x41, 0, 0, 0, 0x11, 0, 0, 0}},
      {"AspectRate=1\nType=7", 1, {0x81, 0, 0, 0, 0x09, 0, 0, 0}},
      {"Type=8\nCount=0", 1, {0x41, 0, 0, 0, 0x11, 0, 0, 0}},
      {"Type=-2147483648", 0, {0x41, 0, 0, 0, 0x11, 0, 0, 0}},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.settings);
    const Bytes buffer = RunWithSettings(std::string("[Setup]\n") + c.settings + "\n");
    EXPECT_EQ(buffer[0], c.closedProfile);
    EXPECT_EQ(0, std::memcmp(buffer.data() + 4, c.countBytes, 8));
    // Bytes 1-3 and the host's reserved bytes 12-431 keep what the host put there.
    for (std::size_t offset : {1u, 2u, 3u}) EXPECT_EQ(buffer[offset], MarkerByte(offset));
    for (std::size_t offset = 12; offset < kHeaderBytes; ++offset) {
      ASSERT_EQ(buffer[offset], MarkerByte(offset)) << "header byte " << offset;
    }
  }
}

TEST(Boundary, NullPathAndEmptyPathAreTheSame) {
  Bytes fromNull = MarkerBuffer();
  RunWithPath(nullptr, fromNull);
  Bytes fromEmpty = MarkerBuffer();
  RunWithPath(u"", fromEmpty);
  EXPECT_EQ(fromNull, fromEmpty);
  EXPECT_EQ(RowCount(fromNull), 65);
  EXPECT_EQ(ColumnCount(fromNull), 17);
}

// A host that passes one buffer to several calls sees the rows and slots that a
// smaller grid does not use as the earlier call left them.
TEST(Boundary, LaterSmallerGridLeavesTheRestOfAnEarlierOne) {
  const std::u16string large = HostPath(WriteSettingsFile("[Setup]\nAspectRate=1\n", "large.ini"));
  const std::u16string small = HostPath(WriteSettingsFile("[Setup]\nAspectRate=0\n", "small.ini"));
  Bytes buffer = MarkerBuffer();
  RunWithPath(large.c_str(), buffer);
  const Bytes afterLarge = buffer;
  RunWithPath(small.c_str(), buffer);
  EXPECT_EQ(RowCount(buffer), 65);
  // Rows 65 to 128 of the 9-column grid are untouched by the 65 x 17 call.
  const std::size_t from = PointOffset(65, 0);
  EXPECT_EQ(0, std::memcmp(buffer.data() + from, afterLarge.data() + from, kBufferBytes - from));
  // Columns 9 to 16 of the first rows now hold the second call's points.
  EXPECT_FALSE(SameBits(ReadPoint(buffer, 0, 16), ReadPoint(afterLarge, 0, 16)));
}

// A freshly loaded module starts with the large bore off, whatever an earlier
// module in the process was left with.
TEST(Boundary, FreshModuleStartsWithTheSmallBore) {
  const std::filesystem::path source = loader::ExecutableDirectory() / "Torvik.kvp";
  const std::filesystem::path copy = ScratchDirectory() / "Torvik-fresh.kvp";
  std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
  std::string error;
  loader::LoadedModule fresh = loader::LoadModule(copy, error);
  ASSERT_NE(fresh.handle, nullptr) << error;

  const Bytes buffer = RunWithSettings("[Setup]\nAspectRate=1\nType=3\n", fresh);
  const Point bore = ReadPoint(buffer, 0, 0);
  // Without the large bore the bore radius is 0.3 of the root radius.
  EXPECT_NEAR(std::hypot(bore.x, bore.y), 0.8347071850393701 * 0.3, 1e-15);
  loader::UnloadModule(fresh);
}

}  // namespace
}  // namespace torvik::test
