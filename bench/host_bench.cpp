// SPDX-License-Identifier: MIT
// The command-line host's pieces after the module's call, on grids the built module
// makes: grid to mesh, the measures, each file format's bytes, the preview's
// rasteriser and its PNG encoding. The preview is held to its floor: a flat image of
// the same size filled and PNG-encoded with filter UP. Beside them a host's whole way
// from settings to mesh, which the Python package's is held to (scripts/python-bench.sh).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/scratch_files.h"
#include "loader/module_loader.h"
#include "mesh/export_mesh.h"
#include "mesh/grid.h"
#include "mesh/mesh.h"
#include "mesh/output_format.h"
#include "mesh/preview.h"

namespace torvik::bench {
namespace {

struct HostShape {
  const char* name;
  int aspectRate;
  int type;
  int count;
};

// The largest closed shapes of each grid, and the wire (the most columns in use).
constexpr HostShape kShapes[] = {
    {"HelicalRing129x9", 1, 4, 32},
    {"SpurDisc65x17", 0, 0, 16},
    {"ToothedWire129x9", 1, 7, 32},
};

// The add-on's benchmark cases (bench/blender_bench.py).
constexpr HostShape kPathCases[] = {
    {"SpurDisc129x9Count24", 1, 0, 24},
    {"HelicalRing129x9Count32", 1, 4, 32},
    {"SpurDisc65x17Count16", 0, 0, 16},
};

// The settings text the Python package writes for these settings and its defaults
// (Depth 20 written as 2e1, BigHole sent).
std::string PackageSettingsText(int aspectRate, int type, int count) {
  return "[Setup]\nAspectRate=" + std::to_string(aspectRate) + "\nType=" + std::to_string(type) +
         "\nCount=" + std::to_string(count) + "\nDepth=2e1\nCrystal=0\nBigHole=1\n";
}

struct PreviewSize {
  int width;
  int height;
};

constexpr PreviewSize kPreviewSizes[] = {{800, 600}, {4096, 4096}};

struct FormatCase {
  const char* name;
  mesh::MeshFormat format;
};

constexpr FormatCase kFormats[] = {{"stl", mesh::MeshFormat::kStl},
                                   {"obj", mesh::MeshFormat::kObj},
                                   {"ply", mesh::MeshFormat::kPly},
                                   {"glb", mesh::MeshFormat::kGlb},
                                   {"3mf", mesh::MeshFormat::kThreeMf}};

std::string SizeArgument(const PreviewSize& size) {
  return "/size:" + std::to_string(size.width) + "x" + std::to_string(size.height);
}

// A host's whole way from settings to mesh, as the Python package's Module.build and
// grid_to_mesh go it: the settings written to a file of its own, the module called with
// a fresh zeroed buffer, the file removed, the grid read back and made a mesh.
void BenchHostPath(benchmark::State& state, PluginExecKV7Function exec, std::string file,
                   std::string settings) {
  const std::u16string path = std::filesystem::path(file).u16string();
  const char16_t* pathVariable = path.c_str();
  std::string error;
  std::size_t triangles = 0;
  for (auto _ : state) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 ||
        write(fd, settings.data(), settings.size()) != static_cast<ssize_t>(settings.size()) ||
        close(fd) != 0) {
      state.SkipWithError("cannot write the settings file");
      break;
    }
    std::vector<unsigned char> buffer(mesh::kMeshBufferBytes, 0);
    exec(&pathVariable, buffer.data());
    unlink(file.c_str());
    mesh::Grid grid;
    if (!mesh::ReadGrid(buffer.data(), grid, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    const mesh::Mesh surface = mesh::GridToMesh(grid);
    triangles = surface.triangles.size();
    benchmark::DoNotOptimize(surface.vertices.data());
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}

void BenchGridToMesh(benchmark::State& state, mesh::Grid grid) {
  for (auto _ : state) benchmark::DoNotOptimize(mesh::GridToMesh(grid));
}

void BenchMeasure(benchmark::State& state, mesh::Mesh surface) {
  for (auto _ : state) benchmark::DoNotOptimize(mesh::Measure(surface));
  state.counters["triangles"] = static_cast<double>(surface.triangles.size());
}

void BenchFileBytes(benchmark::State& state, mesh::ExportMesh exported, mesh::MeshFormat format) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string file = mesh::MeshFileBytes(format, exported, "Torvik,6");
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BenchRender(benchmark::State& state, mesh::Mesh surface, PreviewSize size) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(mesh::RenderPreview(surface, size.width, size.height).rgb.data());
  }
}

void BenchPng(benchmark::State& state, mesh::Image image) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string png = mesh::PngBytes(image);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The whole preview as torvik makes it: rendered, then encoded.
void BenchPreview(benchmark::State& state, mesh::Mesh surface, PreviewSize size) {
  for (auto _ : state) {
    const std::string png = mesh::PngBytes(mesh::RenderPreview(surface, size.width, size.height));
    benchmark::DoNotOptimize(png.data());
  }
}

void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// A flat RGB image encoded with libpng on its own, filter UP on every row and zlib's
// default level. Holds nothing with a destructor across libpng's longjmp.
bool EncodeFlat(const std::vector<png_bytep>& rows, PreviewSize size, std::string* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendPng, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(size.width),
               static_cast<png_uint_32>(size.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The floor of a preview: every pixel set to the background, and the image encoded.
void BenchPreviewFloor(benchmark::State& state, PreviewSize size) {
  const std::size_t rowBytes = static_cast<std::size_t>(size.width) * 3;
  for (auto _ : state) {
    std::vector<unsigned char> rgb(rowBytes * static_cast<std::size_t>(size.height));
    for (std::size_t k = 0; k < rgb.size(); k += 3) {
      rgb[k] = mesh::kPreviewBackground[0];
      rgb[k + 1] = mesh::kPreviewBackground[1];
      rgb[k + 2] = mesh::kPreviewBackground[2];
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(size.height));
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = rgb.data() + y * rowBytes;
    std::string out;
    if (!EncodeFlat(rows, size, &out)) state.SkipWithError("libpng failed");
    benchmark::DoNotOptimize(out.data());
  }
}

}  // namespace

bool RegisterHostBenchmarks() {
  std::string error;
  loader::LoadedModule module =
      loader::LoadModule(loader::ExecutableDirectory() / "Torvik.kvp", error);
  if (module.handle == nullptr) {
    std::fprintf(stderr, "cannot load Torvik.kvp beside the benchmark: %s\n", error.c_str());
    return false;
  }
  for (const HostShape& shape : kShapes) {
    const auto file = WriteScratchFile(std::string("host-") + shape.name + ".ini",
                                       SettingsText(shape.aspectRate, shape.type, shape.count));
    const std::u16string path = file.u16string();
    const char16_t* pathVariable = path.c_str();
    std::vector<unsigned char> buffer(mesh::kMeshBufferBytes, 0);
    module.exec(&pathVariable, buffer.data());
    mesh::Grid grid;
    if (!mesh::ReadGrid(buffer.data(), grid, error)) {
      std::fprintf(stderr, "the module's grid for %s: %s\n", shape.name, error.c_str());
      return false;
    }
    const mesh::Mesh surface = mesh::GridToMesh(grid);
    const mesh::ExportMesh exported =
        mesh::MakeExportMesh(surface, mesh::kDefaultTipRadiusMillimetres);
    const std::string shapeArgument = std::string("/shape:") + shape.name;

    benchmark::RegisterBenchmark(("HostGridToMesh" + shapeArgument).c_str(), BenchGridToMesh, grid)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("HostMeasure" + shapeArgument).c_str(), BenchMeasure, surface)
        ->Unit(benchmark::kMicrosecond);
    for (const FormatCase& format : kFormats) {
      benchmark::RegisterBenchmark(
          ("HostFileBytes" + shapeArgument + "/format:" + format.name).c_str(), BenchFileBytes,
          exported, format.format)
          ->Unit(benchmark::kMicrosecond);
    }
    for (const PreviewSize& size : kPreviewSizes) {
      const std::string arguments = SizeArgument(size) + shapeArgument;
      benchmark::RegisterBenchmark(("HostRender" + arguments).c_str(), BenchRender, surface, size)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("HostPng" + arguments).c_str(), BenchPng,
                                   mesh::RenderPreview(surface, size.width, size.height))
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("Preview" + arguments).c_str(), BenchPreview, surface, size)
          ->Unit(benchmark::kMillisecond);
    }
  }
  for (const PreviewSize& size : kPreviewSizes) {
    benchmark::RegisterBenchmark(("PreviewFloor" + SizeArgument(size)).c_str(), BenchPreviewFloor,
                                 size)
        ->Unit(benchmark::kMillisecond);
  }
  // The host's whole way calls the module in every iteration: it stays loaded for the
  // rest of the process, as a host keeps it.
  for (const HostShape& path : kPathCases) {
    const std::string file =
        (ScratchDirectory() / (std::string("path-") + path.name + ".ini")).string();
    benchmark::RegisterBenchmark((std::string("HostPath/shape:") + path.name).c_str(),
                                 BenchHostPath, module.exec, file,
                                 PackageSettingsText(path.aspectRate, path.type, path.count))
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}

}  // namespace torvik::bench
