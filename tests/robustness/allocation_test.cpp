// SPDX-License-Identifier: MIT
// What the module's code takes from the heap, counted in a process that links the
// module's libraries and its export directly: the generator takes nothing; a call
// takes the path copy and the settings reader's fixed working memory, whatever the
// file holds, and gives everything back before it returns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generator/shape_generator.h"
#include "settings/shape_settings.h"
#include "tests/robustness/allocation_counter.h"
#include "tests/support/buffer_layout.h"
#include "torvik/torvik_plugin.h"

namespace torvik::robust {
namespace {

namespace fs = std::filesystem;

TEST(Allocation, TheGeneratorTakesNothing) {
  std::vector<std::byte> buffer(layout::kBufferBytes);
  GeneratorCounters counters;
  for (int32_t type = -1; type <= 8; ++type) {
    for (int32_t aspectRate : {0, 1}) {
      for (bool crystal : {false, true}) {
        for (int32_t count : {0, 9, 32}) {
          const ShapeSettings settings{aspectRate, type, count, 20.0, crystal, type % 2 == 0};
          StartCounting();
          ShapeGenerator(buffer.data(), settings, counters);
          const AllocationCount counted = StopCounting();
          EXPECT_EQ(counted.blocks, 0) << "Type " << type << ", AspectRate " << aspectRate
                                       << ", Crystal " << crystal << ", Count " << count;
        }
      }
    }
  }
}

fs::path Scratch() {
  static const fs::path directory = [] {
    fs::path d = fs::temp_directory_path() / ("torvik-allocation-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return directory;
}

fs::path WriteFile(const std::string& name, const std::string& head, std::size_t filler,
                   const std::string& tail) {
  const fs::path file = Scratch() / name;
  std::ofstream out(file, std::ios::binary);
  out << head;
  const std::string block(1 << 16, '9');
  for (std::size_t left = filler; left > 0; left -= std::min(left, block.size())) {
    out.write(block.data(), static_cast<std::streamsize>(std::min(left, block.size())));
  }
  out << tail;
  return file;
}

TEST(Allocation, ACallTakesNothingUnlessItsPathIsLong) {
  const std::string keys =
      "[Setup]\nAspectRate=1\nType=4\nCount=17\nDepth=1.5\nCrystal=1\nBigHole=1\n";
  const std::string longValues =
      "\nType=\"" + std::string(3 << 20, '4') + "\"\nCount=" + std::string(3 << 20, '1') +
      "\nDepth=" + std::string(3 << 20, '2') + "\nCrystal=" + std::string(3 << 20, '0') +
      "\nBigHole=" + std::string(3 << 20, '1') + "\n";
  // A stem that makes the whole path longer than the copy kept on the stack (260
  // units), whatever the scratch directory's name.
  const std::string longStem(300, 'f');
  struct Case {
    const char* name;
    fs::path file;
    bool longPath;
  };
  const Case cases[] = {
      {"every key", WriteFile("keys.ini", keys, 0, ""), false},
      {"every key, each value megabytes long",
       WriteFile("long.ini", "[Setup]\nAspectRate=", 1 << 20, longValues), false},
      {"junk before the section", WriteFile("late.ini", "; ", 10 << 20, "\n" + keys), false},
      {"no such file", Scratch() / "missing.ini", false},
      {"every key, long path", WriteFile(longStem + "-keys.ini", keys, 0, ""), true},
      {"no such file, long path", Scratch() / (longStem + "-missing.ini"), true},
  };
  std::vector<std::byte> buffer(layout::kBufferBytes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = c.file.u16string();
    ASSERT_EQ(path.size() > 260, c.longPath) << "the scratch directory's name is unexpected";
    const char16_t* pathVariable = path.c_str();
    StartCounting();
    PluginExecKV7(&pathVariable, buffer.data());
    const AllocationCount counted = StopCounting();
    EXPECT_EQ(counted.liveBytes, 0) << "bytes kept after the call";
    if (c.longPath) {
      // The path's copy (2 bytes a unit) and its file-system name (at most 3 a unit).
      EXPECT_LE(counted.blocks, 2);
      EXPECT_LE(counted.peakBytes, 5 * static_cast<long long>(path.size()) + 64);
    } else {
      EXPECT_EQ(counted.blocks, 0);
    }
  }
  fs::remove_all(Scratch());
}

}  // namespace
}  // namespace torvik::robust
