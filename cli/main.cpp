// torvik: the command-line host. Loads the module, has it build one shape from the
// settings the user gives, and writes the surface as mesh files and a preview.
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/file_system.h"
#include "cli/info.h"
#include "cli/module_call.h"
#include "cli/settings_plan.h"
#include "loader/module_loader.h"
#include "mesh/export_mesh.h"
#include "mesh/mesh.h"
#include "mesh/output_format.h"
#include "mesh/preview.h"

#ifndef TORVIK_VERSION
#define TORVIK_VERSION "unknown"
#endif

namespace torvik::cli {
namespace {

constexpr const char* kDefaultOutput = "torvik.obj";

int Fail(const std::string& message) {
  std::fprintf(stderr, "torvik: %s\n", message.c_str());
  return 1;
}

struct Output {
  std::filesystem::path file;
  mesh::MeshFormat format;
};

int Run(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(arguments, line, error)) return Fail(error);
  if (line.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (line.version) {
    std::printf("torvik %s\n", TORVIK_VERSION);
    return 0;
  }

  // Everything that can be checked without the module is checked before it runs.
  if (line.outputs.empty() && !line.preview && !line.info)
    line.outputs.emplace_back(kDefaultOutput);
  std::vector<Output> outputs;
  for (const std::filesystem::path& file : line.outputs) {
    const std::optional<mesh::MeshFormat> format = mesh::FormatOf(file);
    if (!format) {
      return Fail("unknown output format for " + file.string() +
                  " (use .stl, .obj, .ply, .glb or .3mf)");
    }
    outputs.push_back({file, *format});
  }
  if (line.preview && line.preview->extension() != ".png" && line.preview->extension() != ".PNG") {
    return Fail("the preview is a PNG file: " + line.preview->string() + " should end in .png");
  }

  SettingsPlan plan;
  if (!PlanSettings(line, plan, error)) return Fail(error);
  for (const std::string& warning : plan.warnings) {
    std::fprintf(stderr, "torvik: warning: %s\n", warning.c_str());
  }

  const std::filesystem::path moduleFile =
      line.module ? *line.module : loader::ExecutableDirectory() / "Torvik.kvp";
  loader::LoadedModule module = loader::LoadModule(moduleFile, error);
  if (module.handle == nullptr) {
    RemoveTemporary(plan);
    return Fail(error);
  }
  Generation generation;
  const bool generated = Generate(module, plan.file, generation, error);
  loader::UnloadModule(module);
  RemoveTemporary(plan);
  if (!generated) return Fail(error);

  const mesh::Mesh mesh = mesh::GridToMesh(generation.grid);
  const mesh::MeshMeasures measures = mesh::Measure(mesh);
  if (line.info) {
    std::fputs(
        InfoText(moduleFile, generation, plan.sent, mesh, measures, line.tipRadiusMillimetres)
            .c_str(),
        stdout);
  } else {
    std::printf("%s\n%s\n", HeaderLine(generation).c_str(), MeshLine(mesh, measures).c_str());
  }

  const mesh::ExportMesh exported = mesh::MakeExportMesh(mesh, line.tipRadiusMillimetres);
  for (const Output& output : outputs) {
    if (!WriteFileAtomically(output.file,
                             mesh::MeshFileBytes(output.format, exported, generation.pluginName),
                             error)) {
      return Fail(error);
    }
    std::printf("wrote %s (%s)\n", std::filesystem::absolute(output.file).c_str(),
                mesh::FormatName(output.format).c_str());
  }
  if (line.preview) {
    const mesh::Image image = mesh::RenderPreview(mesh, line.previewWidth, line.previewHeight);
    if (!WriteFileAtomically(*line.preview, mesh::PngBytes(image), error)) return Fail(error);
    std::printf("wrote %s (PNG preview, %dx%d)\n", std::filesystem::absolute(*line.preview).c_str(),
                line.previewWidth, line.previewHeight);
  }
  return 0;
}

}  // namespace
}  // namespace torvik::cli

int main(int argc, char** argv) {
  try {
    return torvik::cli::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    std::fputs("torvik: out of memory\n", stderr);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "torvik: %s\n", failure.what());
  }
  return 1;
}
