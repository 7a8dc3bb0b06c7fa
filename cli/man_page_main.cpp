// SPDX-License-Identifier: MIT
// Writes torvik(1) from the help text that torvik --help prints (cli/man_page.h).
//
// usage: torvik_man_page OUT VERSION DATE MODULE_DIR_FROM_BIN EXAMPLES_DIR_FROM_BIN
#include <cstdio>
#include <fstream>
#include <string>

#include "cli/command_line.h"
#include "cli/man_page.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fputs(
        "usage: torvik_man_page OUT VERSION DATE MODULE_DIR_FROM_BIN EXAMPLES_DIR_FROM_BIN\n",
        stderr);
    return 2;
  }
  try {
    const std::string page =
        torvik::cli::ManPage(torvik::cli::HelpText(), {argv[2], argv[3], argv[4], argv[5]});
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << page;
    out.close();
    if (!out) {
      std::fprintf(stderr, "torvik_man_page: cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "torvik_man_page: %s\n", failure.what());
    return 1;
  }
  return 0;
}
