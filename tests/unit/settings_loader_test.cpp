// SPDX-License-Identifier: MIT
// The settings step over real files: starting values, the one setting that carries
// over, and keys found by the reader whatever their case.
#include "settings/settings_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace torvik {
namespace {

class SettingsLoaderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    do {
      directory_ = base / ("torvik-loader-" + std::to_string(std::random_device{}()));
    } while (!std::filesystem::create_directory(directory_));
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  // Writes `contents` to a file of its own and returns the host's path to it.
  std::u16string File(std::string_view contents) {
    const std::filesystem::path name =
        directory_ / ("settings" + std::to_string(++files_) + ".ini");
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    EXPECT_TRUE(out.good());
    return name.u16string();
  }

  std::filesystem::path directory_;
  int files_ = 0;
};

// Settings left by some earlier call, none of them a starting value.
ShapeSettings Earlier(bool bigHole) { return {7, 5, 9, 1.5, true, bigHole}; }

void ExpectDefaults(const ShapeSettings& settings) {
  EXPECT_EQ(settings.AspectRate, 0);
  EXPECT_EQ(settings.Type, 0);
  EXPECT_EQ(settings.Count, 32);
  EXPECT_EQ(settings.Depth, 20.0);
  EXPECT_FALSE(settings.Crystal);
}

TEST_F(SettingsLoaderFiles, NothingReadableGivesTheStartingValues) {
  struct Row {
    const char* what;
    std::u16string path;
  };
  const Row rows[] = {
      {"missing file", (directory_ / "missing.ini").u16string()},
      {"empty path", u""},
      {"empty file", File("")},
      {"no Setup section", File("[Other]\nAspectRate=1\nType=3\nCount=12\nDepth=2\nCrystal=1\n")},
      {"keys only in another section",
       File("[Setup]\n[Other]\nCount=12\nBigHole=0\n[Setup]\nCount=12\nBigHole=0\n")},
      {"unreadable values", File("[Setup]\nAspectRate=one\nCount=12.0\nDepth=x\nBigHole=yes\n")},
  };
  for (const Row& row : rows) {
    for (const bool bigHole : {false, true}) {
      SCOPED_TRACE(std::string(row.what) + (bigHole ? ", BigHole set before" : ""));
      ShapeSettings settings = Earlier(bigHole);
      SettingsLoader(row.path, settings, u'.');
      ExpectDefaults(settings);
      EXPECT_EQ(settings.BigHole, bigHole);
    }
  }
}

TEST_F(SettingsLoaderFiles, KeysInAnyCase) {
  ShapeSettings settings{};
  SettingsLoader(
      File("\xEF\xBB\xBF; wheel\r\n[setup]\r\nASPECTRATE = 1\r\ntype=3\r\nCOUNT= \"12\"\r\n"
           "dEpTh=2.5\r\ncrystal=1\r\nbighole='1'\r\n"),
      settings, u'.');
  EXPECT_EQ(settings.AspectRate, 1);
  EXPECT_EQ(settings.Type, 3);
  EXPECT_EQ(settings.Count, 12);
  EXPECT_EQ(settings.Depth, 2.5);
  EXPECT_TRUE(settings.Crystal);
  EXPECT_TRUE(settings.BigHole);
}

TEST_F(SettingsLoaderFiles, BigHoleCarriesOverUntilAFileClearsIt) {
  ShapeSettings settings{};
  struct Step {
    const char* file;
    bool bigHole;
  };
  const Step steps[] = {
      {"[Setup]\nBigHole=1\n", true},
      {"[Setup]\nCount=12\n", true},       // no key
      {"[Setup]\nBigHole=yes\n", true},    // unreadable
      {"[Setup]\nBigHole=false\n", true},  // a word, not a number
      {"", true},                          // empty file
      {"[Setup]\nBigHole=0\n", false},
      {"[Setup]\nCount=12\n", false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.file);
    SettingsLoader(File(step.file), settings, u'.');
    EXPECT_EQ(settings.BigHole, step.bigHole);
  }
}

// The separator the caller passes is the one Depth is read with.
TEST_F(SettingsLoaderFiles, DepthUsesTheGivenSeparator) {
  const std::u16string comma = File("[Setup]\nDepth=2,5\n");
  const std::u16string point = File("[Setup]\nDepth=2.5\n");
  ShapeSettings settings{};
  SettingsLoader(comma, settings, u',');
  EXPECT_EQ(settings.Depth, 2.5);
  SettingsLoader(point, settings, u',');
  EXPECT_EQ(settings.Depth, 20.0);
  SettingsLoader(point, settings, u'.');
  EXPECT_EQ(settings.Depth, 2.5);
  SettingsLoader(comma, settings, u'.');
  EXPECT_EQ(settings.Depth, 20.0);
}

}  // namespace
}  // namespace torvik
