// SPDX-License-Identifier: MIT
#include "cli/command_line.h"

#include <charconv>
#include <string_view>

#include "facts/option_rules.h"
#include "facts/part_values.h"

namespace torvik::cli {
namespace {

constexpr int kMaxPreviewSide = 8192;

// KEY: letters, digits and "_"; VALUE: anything but a line break, which would end
// the line of the settings file it goes into.
bool ParseSet(const std::string& text, std::pair<std::string, std::string>& set) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  for (std::size_t k = 0; k < equals; ++k) {
    const char c = text[k];
    const bool word =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) return false;
  }
  if (text.find_first_of("\r\n", equals) != std::string::npos) return false;
  set = {text.substr(0, equals), text.substr(equals + 1)};
  return true;
}

// WxH with both sides whole numbers from 1 to kMaxPreviewSide.
bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto w = std::from_chars(begin, begin + x, width);
  const auto h = std::from_chars(begin + x + 1, end, height);
  return w.ec == std::errc() && w.ptr == begin + x && h.ec == std::errc() && h.ptr == end &&
         width >= 1 && height >= 1 && width <= kMaxPreviewSide && height <= kMaxPreviewSide;
}

// What an option sets, from its value (empty for a flag): false with one line in
// `error` when the value is malformed. `spelled` is the option's name as written.
using SetOption = bool (*)(const std::string& spelled, const std::string& value, CommandLine& line,
                           std::string& error);

template <bool CommandLine::*flag>
bool SetFlag(const std::string&, const std::string&, CommandLine& line, std::string&) {
  line.*flag = true;
  return true;
}

bool SetSet(const std::string&, const std::string& value, CommandLine& line, std::string& error) {
  std::pair<std::string, std::string> set;
  if (!ParseSet(value, set)) {
    error = "malformed --set " + value + ": expected KEY=VALUE with a KEY of letters and digits";
    return false;
  }
  line.sets.push_back(set);
  return true;
}

bool SetOutput(const std::string& spelled, const std::string& value, CommandLine& line,
               std::string& error) {
  if (value.empty()) {
    error = "option " + spelled + " needs a file name";
    return false;
  }
  line.outputs.emplace_back(value);
  return true;
}

// --scale, --width and --mate read their numbers as the page reads its TipRadius,
// Width and Mate, so that a text means the same wheel in both.
bool SetMillimetres(const std::string& spelled, const std::string& value, double& millimetres,
                    std::string& error) {
  const std::optional<double> read = facts::ReadMillimetres(value);
  if (!read) {
    error =
        "malformed " + spelled + " " + value + ": expected " + std::string(facts::kMillimetresRule);
    return false;
  }
  millimetres = *read;
  return true;
}

bool SetScale(const std::string&, const std::string& value, CommandLine& line, std::string& error) {
  return SetMillimetres("--scale", value, line.tipRadiusMillimetres, error);
}

bool SetWidth(const std::string&, const std::string& value, CommandLine& line, std::string& error) {
  return SetMillimetres("--width", value, line.widthMillimetres, error);
}

// A number, 0 or more: the beam's width the outlines compensate.
bool SetKerf(const std::string&, const std::string& value, CommandLine& line, std::string& error) {
  const std::optional<double> read = facts::ReadOptionNumber(value);
  if (!read || !(*read >= 0)) {
    error = "malformed --kerf " + value + ": expected a number of millimetres, 0 or more";
    return false;
  }
  line.kerfMillimetres = *read;
  return true;
}

// A whole number; its range is the mate's to judge.
bool SetMate(const std::string&, const std::string& value, CommandLine& line, std::string& error) {
  const std::optional<int64_t> count = facts::ReadTeeth(value);
  if (const auto beyond = facts::TeethBeyondRange(value)) {
    error = "--mate " + value + " " + *beyond;
    return false;
  }
  if (!count) {
    error = "malformed --mate " + value + ": expected " + std::string(facts::kTeethRule);
    return false;
  }
  line.mateCount = *count;
  return true;
}

// --bore and --mate-bore: the bore's own grammar, whose reason the message carries.
bool SetBoreText(const std::string& spelled, const std::string& value,
                 std::optional<mesh::BoreShape>& bore, std::string& text, std::string& error) {
  std::string reason;
  bore = mesh::ParseBore(value, reason);
  if (!bore) {
    error = "malformed " + spelled + " " + value + ": " + reason;
    return false;
  }
  text = value;
  return true;
}

bool SetBore(const std::string&, const std::string& value, CommandLine& line, std::string& error) {
  return SetBoreText("--bore", value, line.bore, line.boreText, error);
}

bool SetMateBore(const std::string&, const std::string& value, CommandLine& line,
                 std::string& error) {
  return SetBoreText("--mate-bore", value, line.mateBore, line.mateBoreText, error);
}

bool SetMateLayout(const std::string&, const std::string& value, CommandLine& line,
                   std::string& error) {
  if (value != "meshed" && value != "print") {
    error = "malformed --mate-layout " + value + ": expected meshed or print";
    return false;
  }
  line.printLayout = value == "print";
  return true;
}

// The pair's fit: millimetres, 0 or more.
bool SetFit(const std::string& spelled, const std::string& value, double& millimetres,
            std::string& error) {
  const std::optional<double> read = facts::ReadFitMillimetres(value);
  if (!read) {
    error = "malformed " + spelled + " " + value + ": expected " + std::string(facts::kFitRule);
    return false;
  }
  millimetres = *read;
  return true;
}

bool SetClearance(const std::string&, const std::string& value, CommandLine& line,
                  std::string& error) {
  return SetFit("--clearance", value, line.clearance, error);
}

bool SetBacklash(const std::string&, const std::string& value, CommandLine& line,
                 std::string& error) {
  return SetFit("--backlash", value, line.backlash, error);
}

bool SetUp(const std::string&, const std::string& value, CommandLine& line, std::string& error) {
  if (value != "z" && value != "y") {
    error = "malformed --up " + value + ": expected z or y";
    return false;
  }
  line.yUp = value == "y";
  return true;
}

bool SetPreview(const std::string&, const std::string& value, CommandLine& line,
                std::string& error) {
  if (value.empty()) {
    error = "option --preview needs a file name";
    return false;
  }
  line.preview = value;
  return true;
}

bool SetSize(const std::string&, const std::string& value, CommandLine& line, std::string& error) {
  if (!ParseSize(value, line.previewWidth, line.previewHeight)) {
    error = "malformed --size " + value + ": expected WIDTHxHEIGHT, each from 1 to " +
            std::to_string(kMaxPreviewSide);
    return false;
  }
  return true;
}

bool SetModule(const std::string&, const std::string& value, CommandLine& line, std::string&) {
  line.module = value;
  return true;
}

// Every option, in the order of the help text.
struct Option {
  std::string_view name;       // "--output"
  std::string_view shortName;  // "-o", or empty
  bool takesValue;
  SetOption set;
  bool gathers = false;  // each one given adds one (-o, --set); a second of any other replaces
};

constexpr Option kOptions[] = {
    {"--set", "", true, SetSet, true},
    {"--output", "-o", true, SetOutput, true},
    {"--scale", "", true, SetScale},
    {"--width", "", true, SetWidth},
    {"--mate", "", true, SetMate},
    {"--mate-layout", "", true, SetMateLayout},
    {"--clearance", "", true, SetClearance},
    {"--backlash", "", true, SetBacklash},
    {"--up", "", true, SetUp},
    {"--annotate", "", false, SetFlag<&CommandLine::annotate>},
    {"--kerf", "", true, SetKerf},
    {"--bore", "", true, SetBore},
    {"--mate-bore", "", true, SetMateBore},
    {"--preview", "", true, SetPreview},
    {"--size", "", true, SetSize},
    {"--info", "", false, SetFlag<&CommandLine::info>},
    {"--strict", "", false, SetFlag<&CommandLine::strict>},
    {"--module", "", true, SetModule},
    {"--help", "-h", false, SetFlag<&CommandLine::help>},
    {"--version", "", false, SetFlag<&CommandLine::version>},
};

const Option* FindOption(const std::string& name) {
  for (const Option& option : kOptions) {
    if (name == option.name || (!option.shortName.empty() && name == option.shortName)) {
      return &option;
    }
  }
  return nullptr;
}

// An option's name and the value written into its argument, if any: "--name=value",
// "-oVALUE".
std::pair<std::string, std::optional<std::string>> SplitOption(const std::string& argument) {
  if (argument.rfind("--", 0) == 0) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) return {argument, std::nullopt};
    return {argument.substr(0, equals), argument.substr(equals + 1)};
  }
  if (argument.size() > 2) return {argument.substr(0, 2), argument.substr(2)};
  return {argument, std::nullopt};
}

// Counts the option in line.given under its long name.
void NoteGiven(CommandLine& line, const Option& option, const std::string& value) {
  for (CommandLine::Given& given : line.given) {
    if (given.name == option.name) {
      ++given.times;
      given.last = value;
      return;
    }
  }
  line.given.push_back({std::string(option.name), 1, value, option.gathers});
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine& line,
                      std::string& error) {
  bool optionsEnded = false;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
    if (!isOption) {
      if (line.settingsFile) {
        error = "more than one settings file: " + line.settingsFile->string() + " and " + argument;
        return false;
      }
      line.settingsFile = argument;
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const auto [name, inlineValue] = SplitOption(argument);
    const Option* option = FindOption(name);
    if (option == nullptr) {
      error = "unknown option " + name + " (see torvik --help)";
      return false;
    }
    if (!option->takesValue) {
      if (inlineValue) {
        error = "option " + name + " takes no value";
        return false;
      }
      option->set(name, "", line, error);
      NoteGiven(line, *option, "");
      continue;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (k + 1 < arguments.size()) {
      value = arguments[++k];
    } else {
      error = "option " + name + " needs a value";
      return false;
    }
    if (!option->set(name, value, line, error)) return false;
    NoteGiven(line, *option, value);
  }
  return true;
}

std::vector<std::string> OptionWarnings(const CommandLine& line, uint32_t uses) {
  std::vector<std::string> warnings;
  for (const CommandLine::Given& given : line.given) {
    if (given.times > 1 && !given.gathers) {
      warnings.push_back(facts::RepeatedWarning(given.name, given.times, given.last));
    }
    if (auto idle = facts::InapplicableWarning(given.name, uses)) warnings.push_back(*idle);
  }
  return warnings;
}

std::string HelpText() {
  return R"(usage: torvik [SETTINGS.ini] [--set KEY=VALUE]... [-o FILE]... [--scale MM]
              [--width MM] [--mate COUNT] [--mate-layout meshed|print]
              [--clearance MM] [--backlash MM] [--kerf MM]
              [--up z|y] [--annotate] [--bore SHAPE] [--mate-bore SHAPE]
              [--preview FILE.png] [--size WxH] [--info] [--strict]
              [--module PATH]
       torvik --help | --version

Loads the Torvik module, has it build a toothed wheel, band or wire from the
settings, and writes the surface as mesh files.

  SETTINGS.ini        settings file with a [Setup] section: a regular file of
                      1 byte to 16 MiB with a UTF-8 name, as the module reads
                      it; without one (and without --set) the module's
                      built-in defaults are used
  --set KEY=VALUE     a setting (see below); overrides the same key of
                      SETTINGS.ini
  -o, --output FILE   write the surface; the format follows the extension:
                      .stl (binary), .obj, .ply (binary), .glb (glTF 2.0), .3mf;
                      or its outline seen along the axis, in millimetres, for
                      laser cutters and CNC routers: .svg, .dxf (R2000)
  --scale MM          tip radius in millimetres (default 50)
  --width MM          face width in millimetres: the wheel's extent along its
                      axis (default: the module's proportions, 100.39 mm for a
                      tip radius of 50)
  --mate COUNT        add a second wheel of COUNT teeth that meshes with the
                      first (Types 0 to 5): the same tooth size and depth, the
                      opposite hand for helical and herringbone teeth, placed
                      at the smallest centre distance proven to clear while
                      both turn; every file holds both, .glb turning them
  --mate-layout L     meshed (default): the mate where it meshes; print: the
                      two apart, side by side, for a printer's plate (.glb
                      always shows them meshed)
  --clearance MM      with --mate: every gap between the two wheels, at every
                      pose, at least MM (default 0), proven; room for a
                      printer's error, so that they do not fuse or grind
  --backlash MM       with --mate: the wheel turns at least MM of arc on its
                      pitch circle from flank to flank with the mate held
                      still, at every pose (default 0), proven; about
                      2 x the centre distance's growth x tan(pressure angle)
  --up z|y            the axis the wheel's axis becomes in .stl, .obj and .ply
                      (default z, as slicers and CAD expect; .glb is Y up and
                      .3mf Z up whatever this says)
  --annotate          add to .svg and .dxf outlines, in a group or layer of
                      their own, the tip and root diameters, the bore, the
                      number of teeth and a centre mark (and the kerf)
  --kerf MM           write .svg and .dxf outlines as the path of a cutting
                      beam MM wide, so that the part it leaves is the part:
                      the outer loop MM/2 outwards, every bore MM/2 inwards,
                      with round corners (default 0: the part itself)
  --bore SHAPE        a shaft bore straight through a disc (Types 0 to 2), in
                      millimetres: 5 (round), 5:flat=4.5 (a D-shaft: the
                      diameter and the width across the flat), hex:5.5 (a
                      hexagon across flats, for a nut or a hex shaft) or
                      8:key=2x1 (a keyway's width and depth, the depth from
                      the circle at the keyway's middle); a round hole's
                      polygon lies outside its circle, within 0.01 mm, so the
                      shaft goes in; the flat and the keyway face +Y
  --mate-bore SHAPE   the same through the mate
  --preview FILE.png  render a shaded three-quarter view
  --size WxH          size of the preview in pixels (default 800x600)
  --info              print the header, the settings sent, mesh counts,
                      closedness, crossing faces, volume and bounding box
                      (in the axes --up gives); with --mate also the mate, the
                      ratio, centre distance, phase, engagement and clearance,
                      the backlash with a fit, and with --mate-layout print
                      each wheel's centre and bounds on the plate
  --strict            stop before the module runs, with exit status 2, when a
                      setting would not be read as written
  --module PATH       the module file (default: Torvik.kvp beside torvik, else
                      the installed one, ../lib/<multiarch>/torvik/Torvik.kvp
                      from torvik's folder)
  -h, --help          print this text
  --version           print the version

Settings (keys in any case; a value the module cannot read keeps its default,
and torvik says so):
  AspectRate  1: the 129-row grid (129 x 9 points); anything else: the 65-row
              grid (65 x 17 points); default 0
  Type        0 spur disc, 1 helical disc, 2 herringbone disc, 3 spur ring,
              4 helical ring, 5 herringbone ring, 6 toothed band,
              7 toothed wire; default 0
  Count       number of teeth; default 32
  Depth       tooth depth in 1/127 of the module's unit (the tips lie at
              127/128 of it), written with the locale's decimal separator;
              default 20
  Crystal     1: faceted rows and columns; default 0
  BigHole     1: a large round bore for the rings (Types 3 to 5); default 0

The wheel closes with at most 16 teeth in the 65-row grid and 32 in the
129-row grid, half as many with Crystal=1, so the module's defaults (32 teeth
in 65 rows) make half a wheel. examples/ in the source tree holds one commented
settings file per Type, for instance:
  torvik examples/type-4-helical-ring.ini -o ring.stl

Without -o, --preview or --info the surface goes to torvik.obj in the current
directory. Exit status: 0 written (warnings go to standard error), 1 nothing
written (the reason on standard error), 2 stopped by --strict. Stopped by a
signal, a run leaves no temporary file, and each output is either the whole
new file or what was there before; killed outright (SIGKILL), it may leave one
whole file under a .torvik-tmp- name, which the next run in that folder removes.
)";
}

}  // namespace torvik::cli
