// SPDX-License-Identifier: MIT
// torvik: the command-line host. Loads the module, has it build one shape from the
// settings the user gives, and writes the surface as mesh files and a preview.
// Everything that can go wrong without the module is found before it runs; nothing
// is written unless every file can be, and a file the module's grid cannot make
// into a valid surface is not written at all.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/file_system.h"
#include "cli/info.h"
#include "cli/module_call.h"
#include "cli/module_location.h"
#include "cli/settings_plan.h"
#include "facts/option_rules.h"
#include "facts/settings_text.h"
#include "facts/surface_facts.h"
#include "facts/value_checks.h"
#include "loader/module_loader.h"
#include "mesh/bore.h"
#include "mesh/export_mesh.h"
#include "mesh/mesh.h"
#include "mesh/outline.h"
#include "mesh/outline_files.h"
#include "mesh/outline_offset.h"
#include "mesh/output_format.h"
#include "mesh/preview.h"
#include "mesh/self_intersection.h"
#include "pair/info_lines.h"
#include "pair/pair.h"
#include "parts/mate.h"
#include "parts/placement.h"
#include "settings/decimal_separator.h"
#include "sizes/wheel_sizes.h"

#ifndef TORVIK_VERSION
#define TORVIK_VERSION "unknown"
#endif

namespace torvik::cli {
namespace {

constexpr const char* kDefaultOutput = "torvik.obj";
constexpr int kFailed = 1;
constexpr int kStoppedByStrict = 2;

int Fail(const std::string& message) {
  std::fprintf(stderr, "torvik: %s\n", message.c_str());
  return kFailed;
}

void Warn(const std::string& message) {
  std::fprintf(stderr, "torvik: warning: %s\n", message.c_str());
}

// A mesh file, or an outline (SVG, DXF): one of the two formats is set.
struct Output {
  std::filesystem::path file;
  std::optional<mesh::MeshFormat> format;
  std::optional<mesh::OutlineFormat> outline;
};

// The formats of the -o files and the checks of every destination, the preview's
// included, before anything runs.
bool PlanOutputs(const CommandLine& line, std::vector<Output>& outputs, std::string& error) {
  for (const std::filesystem::path& file : line.outputs) {
    const std::optional<mesh::MeshFormat> format = mesh::FormatOf(file);
    const std::optional<mesh::OutlineFormat> outline = mesh::OutlineFormatOf(file);
    if (!format && !outline) {
      error = "unknown output format for " + file.string() +
              " (use .stl, .obj, .ply, .glb, .3mf, .svg or .dxf)";
      return false;
    }
    outputs.push_back({file, format, outline});
  }
  if (line.preview && line.preview->extension() != ".png" && line.preview->extension() != ".PNG") {
    error = "the preview is a PNG file: " + line.preview->string() + " should end in .png";
    return false;
  }
  for (const Output& output : outputs) {
    if (!CheckWritable(output.file, error)) return false;
  }
  return !line.preview || CheckWritable(*line.preview, error);
}

// What the command makes, as the option rules see it (facts::CommandUse bits).
uint32_t CommandUses(const CommandLine& line, const std::vector<Output>& outputs) {
  uint32_t uses = 0;
  for (const Output& output : outputs) {
    if (output.outline) {
      uses |= facts::kOutlineFile;
    } else if (*output.format == mesh::MeshFormat::kGlb) {
      uses |= facts::kGlbFile;
    } else if (*output.format == mesh::MeshFormat::kThreeMf) {
      uses |= facts::kThreeMfFile;
    } else {
      uses |= facts::kUpFile;
    }
  }
  if (line.preview) uses |= facts::kPreview;
  if (line.info) uses |= facts::kInfo;
  if (line.mateCount) uses |= facts::kMate;
  if (line.settingsFile || !line.sets.empty()) uses |= facts::kSettings;
  if (line.widthMillimetres > 0) uses |= facts::kWidth;
  return uses;
}

facts::GridSummary SummariseGrid(const mesh::Grid& grid) {
  facts::GridSummary summary;
  for (const mesh::GridPoint& p : grid.points) facts::AddPoint(summary, p.x, p.y, p.z);
  return summary;
}

struct FileToWrite {
  std::filesystem::path file;
  std::string bytes;
  std::string description;  // "Wavefront OBJ", "PNG preview, 800x600"
};

// Writes every file under a temporary name, then renames them all; a failure before
// the renames, or a signal that ends the process, leaves no temporary file behind.
bool WriteEvery(const std::vector<FileToWrite>& files, std::string& error) {
  std::vector<std::filesystem::path> targets;
  for (const FileToWrite& file : files) targets.push_back(file.file);
  OutputFiles outputs(std::move(targets));
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (!outputs.Write(k, files[k].bytes, error)) return false;
  }
  return outputs.Commit(error);
}

// Whether everything printed so far reached standard output: false with the reason in
// `error` when it did not (a full disk, /dev/full).
bool StandardOutputWritten(std::string& error) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  error = std::string("cannot write the standard output: ") + std::strerror(errno);
  return false;
}

// The licence, on the line after the version: the sources are MIT, but this program
// carries CGAL's polygon mesh processing (GPL-3.0-or-later) for its self-intersection
// check, so as built it is a GPL-3.0-or-later work.
constexpr const char* kLicenceLine =
    "Licence: MIT for its sources; this program, built with CGAL's GPL mesh checks, is "
    "GPL-3.0-or-later (THIRD-PARTY-NOTICES)\n";

// --help or --version: its text on standard output.
int PrintHelpOrVersion(const CommandLine& line) {
  if (line.help) {
    std::fputs(HelpText().c_str(), stdout);
  } else {
    std::printf("torvik %s\n", TORVIK_VERSION);
    std::fputs(kLicenceLine, stdout);
  }
  return 0;
}

// The warnings of the settings plan, then one for each value the module will not read
// as written.
std::vector<std::string> SettingsWarnings(const SettingsPlan& plan,
                                          const facts::SettingsReading& reading) {
  std::vector<std::string> warnings = plan.warnings;
  for (const std::string& warning : facts::ValueWarnings(reading)) warnings.push_back(warning);
  return warnings;
}

// Loads the module, has it generate from the plan's file (and then, for a mate, from
// a private file of the mate's settings) and unloads it; the temporary files are
// removed whatever happens.
bool GenerateWithModule(const std::filesystem::path& moduleFile, SettingsPlan& plan,
                        const parts::MatePlan* mate, Generation& generation,
                        Generation& mateGeneration, std::string& error) {
  loader::LoadedModule module = loader::LoadModule(moduleFile, error);
  if (module.handle == nullptr) {
    RemoveTemporary(plan);
    return false;
  }
  bool generated = Generate(module, plan.file, generation, error);
  if (generated && mate != nullptr) {
    AnonymousFile mateFile;
    generated = mateFile.Make(facts::SetupFileText(pair::MateSettingValues(*mate)), error) &&
                Generate(module, mateFile.path(), mateGeneration, error);
  }
  loader::UnloadModule(module);
  RemoveTemporary(plan);
  return generated;
}

// What a run knows once the module has made its grid.
struct ModuleRun {
  std::filesystem::path moduleFile;
  SettingsPlan plan;
  facts::SettingsReading reading;
  Generation generation;
  Generation mateGeneration;  // with --mate
};

// A grid that cannot be made into a file: the --info report up to it, or the
// header line, on standard output, then the problem.
int FailOnGridProblem(const CommandLine& line, const ModuleRun& run, const std::string& problem) {
  if (line.info) {
    std::fputs((InfoHead(run.moduleFile, run.generation, run.plan.sent, run.reading) +
                InfoGridProblem(problem))
                   .c_str(),
               stdout);
  } else {
    std::printf("%s\n", HeaderLine(run.generation).c_str());
  }
  return Fail(problem);
}

// The surface as the files carry it: Z up for GLB (whose writer turns it to Y up) and
// 3MF, and turned as --up says for STL, OBJ and PLY, whose axes --info reports.
struct Exports {
  mesh::ExportMesh zUp;
  std::optional<mesh::ExportMesh> yUp;  // with --up y

  const mesh::ExportMesh& FollowingUp() const { return yUp ? *yUp : zUp; }
};

// The scale of the files: --scale, and --width along the axis of the shape the settings
// make (the band's section, or the wheel's faces).
parts::WheelScale FirstScale(const CommandLine& line, const ModuleRun& run) {
  return parts::ScaleOf(line.tipRadiusMillimetres, line.widthMillimetres,
                        run.reading.settings.type);
}

Exports MakeExports(const CommandLine& line, const ModuleRun& run, const mesh::Mesh& mesh) {
  const parts::WheelScale scale = FirstScale(line, run);
  Exports exports{mesh::ScaledExportMesh(mesh, scale.radial, scale.axial), std::nullopt};
  if (line.yUp)
    exports.yUp = mesh::ScaledExportMesh(mesh, scale.radial, scale.axial, mesh::UpAxis::kY);
  return exports;
}

// The surface on standard output (the --info report, or the header and mesh lines)
// and its warnings; false with the reason in `error` when the surface is empty or
// standard output cannot be written.
bool ReportSurface(const CommandLine& line, const ModuleRun& run, const mesh::Mesh& mesh,
                   const Exports& exports, const pair::Pair* pair, std::string& error) {
  const mesh::MeshMeasures measures = mesh::Measure(mesh);
  const std::optional<int64_t> crossings = mesh::SelfIntersectingFacePairs(mesh);
  if (line.info) {
    std::string text =
        InfoHead(run.moduleFile, run.generation, run.plan.sent, run.reading) +
        InfoSurface(mesh, measures, crossings, line.tipRadiusMillimetres, line.widthMillimetres,
                    FirstScale(line, run), exports.FollowingUp(),
                    line.yUp ? mesh::UpAxis::kY : mesh::UpAxis::kZ);
    if (pair != nullptr) text += pair::PairInfo(*pair, mesh::Measure(pair->mateMesh));
    if (pair != nullptr && line.printLayout) text += pair::PlateInfo(*pair);
    std::fputs(text.c_str(), stdout);
  } else {
    std::printf("%s\n%s\n", HeaderLine(run.generation).c_str(),
                pair::MeshLine(mesh, measures).c_str());
    if (pair != nullptr) std::printf("%s\n", pair::PairLine(*pair).c_str());
  }
  if (!StandardOutputWritten(error)) return false;
  const facts::SurfaceSummary surface{static_cast<int64_t>(mesh.triangles.size()), measures.closed,
                                      measures.boundaryEdges, measures.badEdges};
  const facts::ModuleSettings& settings = run.reading.settings;
  if (const auto empty = facts::EmptySurfaceReason(settings, surface)) {
    error = *empty;
    return false;
  }
  if (const auto advice = facts::OpenSurfaceAdvice(settings, surface)) Warn(*advice);
  if (crossings && *crossings > 0) Warn(facts::SelfIntersectionWarning(settings, *crossings));
  return true;
}

// The outline of the module's grid when an -o file asks for one, and the mate's beside
// it with --mate: refused (false, the reason in `error`) when its loops do not close,
// with a warning where a flat cut is not the whole part.
bool PlanOutline(const CommandLine& line, const std::vector<Output>& outputs, const ModuleRun& run,
                 const pair::Pair* pair, std::optional<mesh::OutlineDrawing>& drawing,
                 std::string& error) {
  const bool wanted = std::any_of(outputs.begin(), outputs.end(),
                                  [](const Output& output) { return output.outline.has_value(); });
  if (!wanted) return true;
  mesh::Outline outline = mesh::GridOutline(run.generation.grid);
  const facts::ModuleSettings& settings = run.reading.settings;
  if (const auto problem = facts::OutlineProblem(settings, outline.open, outline.outer.empty())) {
    error = *problem;
    return false;
  }
  if (line.bore) {
    outline = mesh::BoredOutline(outline, *line.bore, FirstScale(line, run).radial);
  }
  if (pair == nullptr) {
    drawing = mesh::OutlineDrawing{{mesh::ScaleOutline(outline, line.tipRadiusMillimetres)},
                                   line.annotate};
  } else {
    // The mate's mesh closes (pair::MateProblem), and so do its loops.
    mesh::Outline mate = mesh::GridOutline(run.mateGeneration.grid);
    if (line.mateBore) mate = mesh::BoredOutline(mate, *line.mateBore, pair->plan.scale.radial);
    if (const auto problem =
            facts::OutlineProblem(pair->plan.settings, mate.open, mate.outer.empty())) {
      error = "the mate: " + *problem;
      return false;
    }
    drawing = pair::PairOutlineDrawing(*pair, outline, mate, line.printLayout, line.annotate);
  }
  // --kerf: the tool paths instead of the parts, the bores' too.
  if (const auto problem = mesh::CompensateKerf(*drawing, line.kerfMillimetres)) {
    error = *problem;
    return false;
  }
  if (const auto warning =
          facts::OutlineWarning(settings, line.tipRadiusMillimetres, line.widthMillimetres)) {
    Warn(*warning);
  }
  return true;
}

// The bytes of every -o file and of the preview.
std::vector<FileToWrite> FilesOf(const CommandLine& line, const std::vector<Output>& outputs,
                                 const mesh::Mesh& mesh, const Exports& exports,
                                 const std::optional<mesh::OutlineDrawing>& drawing,
                                 const std::string& pluginName, const pair::Pair* pair,
                                 const parts::WheelScale& scale) {
  // GLB is Y up and 3MF Z up whatever --up says; the other formats follow it.
  std::vector<FileToWrite> files;
  std::optional<pair::PlacedPair> placed;
  if (pair != nullptr) placed = pair::PlacePair(*pair, line.printLayout);
  for (const Output& output : outputs) {
    if (output.outline) {
      files.push_back({output.file, mesh::OutlineFileBytes(*output.outline, *drawing, pluginName),
                       mesh::OutlineFormatName(*output.outline)});
      continue;
    }
    if (placed) {
      const mesh::UpAxis up =
          line.yUp && mesh::FollowsUpAxis(*output.format) ? mesh::UpAxis::kY : mesh::UpAxis::kZ;
      files.push_back({output.file,
                       pair::PairFileBytes(*output.format, *pair, *placed, up, pluginName),
                       mesh::FormatName(*output.format) + ", both wheels"});
      continue;
    }
    const mesh::ExportMesh& exported =
        mesh::FollowsUpAxis(*output.format) ? exports.FollowingUp() : exports.zUp;
    files.push_back({output.file, mesh::MeshFileBytes(*output.format, exported, pluginName),
                     mesh::FormatName(*output.format)});
  }
  if (line.preview) {
    // The preview draws what the files hold: the wheel as scaled, or both wheels.
    const mesh::Mesh drawn = placed ? parts::JoinedMesh(placed->first, placed->mate)
                             : line.widthMillimetres > 0 ? parts::PlacedMesh(mesh, {scale})
                                                         : mesh;
    const mesh::Image image = mesh::RenderPreview(drawn, line.previewWidth, line.previewHeight);
    files.push_back({*line.preview, mesh::PngBytes(image),
                     "PNG preview, " + std::to_string(line.previewWidth) + "x" +
                         std::to_string(line.previewHeight)});
  }
  return files;
}

// Writes every file, then names each written one on standard output.
int WriteAndName(const std::vector<FileToWrite>& files) {
  std::string error;
  if (!WriteEvery(files, error)) return Fail(error);
  for (const FileToWrite& file : files) {
    std::printf("wrote %s (%s)\n", std::filesystem::absolute(file.file).c_str(),
                file.description.c_str());
  }
  // The files are in place; only the lines naming them were lost.
  if (!StandardOutputWritten(error)) return Fail(error + " (the files were written)");
  return 0;
}

int Run(const std::vector<std::string>& arguments) {
  IgnoreFileSizeSignal();
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(arguments, line, error)) return Fail(error);
  if (line.help || line.version) return PrintHelpOrVersion(line);

  if (line.outputs.empty() && !line.preview && !line.info)
    line.outputs.emplace_back(kDefaultOutput);
  std::vector<Output> outputs;
  if (!PlanOutputs(line, outputs, error)) return Fail(error);
  for (const std::string& warning : OptionWarnings(line, CommandUses(line, outputs))) Warn(warning);

  ModuleRun run;
  if (!PlanSettings(line, run.plan, error)) return Fail(error);
  // The separator as the module takes it when it loads into this process.
  run.reading = facts::ReadSettings(run.plan.sent, torvik::DecimalSeparator());
  const std::vector<std::string> warnings = SettingsWarnings(run.plan, run.reading);
  for (const std::string& warning : warnings) Warn(warning);
  if (line.strict && !warnings.empty()) {
    RemoveTemporary(run.plan);
    std::fprintf(stderr, "torvik: --strict: stopped before the module ran; nothing written\n");
    return kStoppedByStrict;
  }

  // A width is refused before the module runs when the shape takes none.
  if (line.widthMillimetres > 0) {
    if (const auto refusal = parts::WidthRefusal(run.reading.settings.type)) {
      RemoveTemporary(run.plan);
      return Fail(*refusal);
    }
  }

  // A mate is refused before the module runs: its reasons lie in the settings.
  std::optional<pair::Pair> pair;
  if (line.mateCount) {
    if (const auto refusal = parts::MateRefusal(run.reading.settings, *line.mateCount)) {
      RemoveTemporary(run.plan);
      return Fail("no mate: " + *refusal);
    }
    pair.emplace();
    pair->firstSettings = run.reading.settings;
    pair->firstScale = FirstScale(line, run);
    pair->plan = parts::PlanMate(run.reading.settings, pair->firstScale,
                                 static_cast<int32_t>(*line.mateCount));
    pair->fit = {line.clearance, line.backlash};
  }

  run.moduleFile = line.module ? *line.module : DefaultModuleFile(loader::ExecutableDirectory());
  if (!GenerateWithModule(run.moduleFile, run.plan, pair ? &pair->plan : nullptr, run.generation,
                          run.mateGeneration, error)) {
    return Fail(error);
  }
  if (const std::optional<std::string> problem =
          facts::GridProblem(run.reading.settings, SummariseGrid(run.generation.grid),
                             line.tipRadiusMillimetres, line.widthMillimetres)) {
    return FailOnGridProblem(line, run, *problem);
  }

  const mesh::Mesh solid = mesh::GridToMesh(run.generation.grid);
  // A size too small for a file's floats is refused as one too large is, before --info
  // can call closed a solid that no file would hold.
  const parts::WheelScale scale = FirstScale(line, run);
  if (const auto problem = pair::FileSizeProblem({{&solid},
                                                  scale.radial,
                                                  scale.axial,
                                                  scale.radial,
                                                  line.tipRadiusMillimetres,
                                                  line.widthMillimetres},
                                                 pair::kCommandLineSizes)) {
    return FailOnGridProblem(line, run, *problem);
  }
  std::optional<mesh::Mesh> bored;
  if (line.bore) {
    bored = mesh::BoredWheel(run.reading.settings.type, run.generation.grid, solid, *line.bore,
                             scale.radial, error);
    if (!bored) return Fail("--bore " + line.boreText + ": " + error);
  }
  const mesh::Mesh& mesh = bored ? *bored : solid;
  if (pair) {
    // The mate is placed by the teeth alone; the bores go through after.
    if (const auto problem = pair::MateProblem(*pair, solid, run.mateGeneration.grid)) {
      return Fail("no mate: " + *problem);
    }
    pair->firstMesh = mesh;
    if (line.mateBore) {
      if (const auto problem = pair::BoreMate(*pair, run.mateGeneration.grid, *line.mateBore)) {
        return Fail("--mate-bore " + line.mateBoreText + ": " + *problem);
      }
    }
    if (line.printLayout) {
      if (const auto problem = pair::PairFileProblem(*pair, true, pair::kCommandLineSizes)) {
        return Fail("no mate: " + *problem);
      }
    }
  }
  const Exports exports = MakeExports(line, run, mesh);
  if (!ReportSurface(line, run, mesh, exports, pair ? &*pair : nullptr, error)) return Fail(error);
  std::optional<mesh::OutlineDrawing> drawing;
  if (!PlanOutline(line, outputs, run, pair ? &*pair : nullptr, drawing, error)) return Fail(error);
  return WriteAndName(FilesOf(line, outputs, mesh, exports, drawing, run.generation.pluginName,
                              pair ? &*pair : nullptr, FirstScale(line, run)));
}

}  // namespace
}  // namespace torvik::cli

int main(int argc, char** argv) {
  try {
    const int status = torvik::cli::Run(std::vector<std::string>(argv + 1, argv + argc));
    // --help, --version and --info alone: what they printed must have arrived.
    std::string error;
    if (status == 0 && !torvik::cli::StandardOutputWritten(error)) {
      std::fprintf(stderr, "torvik: %s\n", error.c_str());
      return 1;
    }
    return status;
  } catch (const std::bad_alloc&) {
    std::fputs("torvik: out of memory\n", stderr);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "torvik: %s\n", failure.what());
  }
  return 1;
}
