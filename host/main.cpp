// torvik: loads the module, has it build the shape of the default settings and
// writes the surface as a Wavefront OBJ file in the current directory.
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/export_mesh.h"
#include "host/file_system.h"
#include "host/mesh.h"
#include "host/module_call.h"
#include "host/module_loader.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "torvik: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace torvik::host;
  std::filesystem::path modulePath = ExecutableDirectory() / "Torvik.kvp";
  for (int k = 1; k < argc; ++k) {
    const std::string argument = argv[k];
    if (argument == "--module" && k + 1 < argc) {
      modulePath = argv[++k];
    } else {
      return Fail("unknown argument: " + argument);
    }
  }

  std::string error;
  LoadedModule module = LoadModule(modulePath, error);
  if (module.handle == nullptr) return Fail(error);

  std::filesystem::path settings;
  if (!WriteTemporaryFile("", settings, error)) {
    UnloadModule(module);
    return Fail(error);
  }
  Generation generation;
  const bool generated = Generate(module, settings, generation, error);
  std::filesystem::remove(settings);
  UnloadModule(module);
  if (!generated) return Fail(error);

  const Grid& grid = generation.grid;
  std::printf("%s: ClosedProfile %d, RowCount %d, ColumnCount %d\n", generation.pluginName.c_str(),
              grid.closedProfile ? 1 : 0, grid.rowCount, grid.columnCount);
  const Mesh mesh = GridToMesh(grid);
  const std::filesystem::path output = std::filesystem::absolute("torvik.obj");
  if (!WriteFileAtomically(output,
                           ObjBytes(MakeExportMesh(mesh, kDefaultTipRadiusMillimetres),
                                    generation.pluginName),
                           error)) {
    return Fail(error);
  }
  std::printf("wrote %s\n", output.c_str());
  return 0;
}
