// SPDX-License-Identifier: MIT
// What the user asked for on the command line.
//
//   torvik [SETTINGS.ini] [--set KEY=VALUE]... [-o FILE]... [--scale MM] [--width MM]
//          [--mate COUNT] [--mate-layout meshed|print] [--clearance MM] [--backlash MM]
//          [--up z|y] [--annotate] [--kerf MM] [--bore SHAPE] [--mate-bore SHAPE]
//          [--preview FILE.png] [--size WxH] [--info] [--strict] [--module PATH]
//   torvik --help | --version
//
// Options may come in any order and take their value as the next argument or
// after "=" (--scale=40, -oFILE for -o); "--" ends the options, so a settings file
// whose name starts with "-" can follow it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mesh/bore.h"

namespace torvik::cli {

struct CommandLine {
  std::optional<std::filesystem::path> settingsFile;
  std::vector<std::pair<std::string, std::string>> sets;  // KEY, VALUE in the order given
  std::vector<std::filesystem::path> outputs;
  double tipRadiusMillimetres = 50.0;
  double widthMillimetres = 0;  // --width: the face width; 0 keeps the module's proportions
  std::optional<int64_t>
      mateCount;             // --mate: the teeth of a second wheel that meshes with the first
  bool printLayout = false;  // --mate-layout print: the pair apart, side by side
  // The pair's fit, mm: every gap at least --clearance, the first's play at least
  // --backlash; 0 stands the mate as near as can be proven.
  double clearance = 0;
  double backlash = 0;
  bool yUp = false;       // --up y: the wheel's axis becomes Y in STL, OBJ and PLY
  bool annotate = false;  // SVG and DXF outlines get their measures and a centre mark
  // --kerf: SVG and DXF outlines are the path of a cutting beam this wide; 0: the parts.
  double kerfMillimetres = 0;
  // --bore and --mate-bore: a shaft bore through the wheel and through the mate, with
  // the text as written for messages.
  std::optional<mesh::BoreShape> bore;
  std::string boreText;
  std::optional<mesh::BoreShape> mateBore;
  std::string mateBoreText;
  std::optional<std::filesystem::path> preview;
  int previewWidth = 800;
  int previewHeight = 600;
  bool info = false;
  bool strict = false;  // a settings warning stops the run before the module is called
  std::optional<std::filesystem::path> module;
  bool help = false;
  bool version = false;

  // Each option given, by its long name, in the order first given: how often, and the
  // value it was last given. The warnings on options given twice or to no effect
  // come from these.
  struct Given {
    std::string name;  // "--mate"
    int64_t times = 0;
    std::string last;      // empty for a flag
    bool gathers = false;  // -o and --set: each one given adds one
  };
  std::vector<Given> given;
};

// Parses argv[1..]. Returns false with one line in `error` for an unknown option, a
// missing or malformed value, or a second settings file. Does not look at files.
bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine& line,
                      std::string& error);

// The warnings on the options of `line` in a command of `uses` (facts::CommandUse
// bits): one for each option given more than once that does not gather, and one for
// each that does nothing in that command, in the order the options were first given.
std::vector<std::string> OptionWarnings(const CommandLine& line, uint32_t uses);

// The usage text that --help prints.
std::string HelpText();

}  // namespace torvik::cli
