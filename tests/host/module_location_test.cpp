// SPDX-License-Identifier: MIT
// Which module torvik loads when --module names none: the one beside it, else the one
// installed under its prefix, in the layouts a build tree, an unpacked folder and an
// install leave.
#include "cli/module_location.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace torvik::cli {
namespace {

namespace fs = std::filesystem;

TEST(DefaultModuleFile, BesideTheExecutableElseInstalledUnderItsPrefix) {
  const fs::path prefix =
      fs::temp_directory_path() / ("torvik-module-location-" + std::to_string(getpid()));
  const fs::path bin = prefix / "bin";
  const fs::path beside = bin / "Torvik.kvp";
  const fs::path installed = prefix / "lib" / "x86_64-linux-gnu" / "torvik" / "Torvik.kvp";
  struct Case {
    const char* name;
    std::vector<fs::path> files;  // made as empty files
    bool brokenLinkBeside;
    fs::path expected;
  };
  const Case cases[] = {
      {"installed alone", {installed}, false, installed},
      {"beside alone", {beside}, false, beside},
      {"both: beside wins", {beside, installed}, false, beside},
      {"a broken link beside is the user's", {installed}, true, beside},
      {"neither: the error names the one beside", {}, false, beside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(prefix);
    fs::create_directories(bin);
    for (const fs::path& file : c.files) {
      fs::create_directories(file.parent_path());
      std::ofstream{file};
    }
    if (c.brokenLinkBeside) fs::create_symlink(prefix / "nothing.kvp", beside);
    EXPECT_EQ(DefaultModuleFile(bin), c.expected);
  }
  fs::remove_all(prefix);
}

}  // namespace
}  // namespace torvik::cli
