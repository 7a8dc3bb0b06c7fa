// SPDX-License-Identifier: MIT
/* A C host of the Torvik module: checks a settings file by the module's rules (the
 * hosts' library), loads the module and has it fill a buffer, reads the grid by the
 * contract header's layout, and writes it as an STL file through the mesh library.
 *
 * usage: torvik-c-host SETTINGS.ini OUT.stl
 *
 * Built against an installed Torvik, with its CMake package (CMakeLists.txt beside
 * this file) or with pkg-config:
 *   cc host.c -o torvik-c-host $(pkg-config --cflags --libs torvik) \
 *      -DTORVIK_MODULE_FILE="\"$(pkg-config --variable=module torvik)\""
 */
#include <dlfcn.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <torvik/torvik_host.h>
#include <torvik/torvik_mesh.h>
#include <torvik/torvik_plugin.h>

static int Fail(const char* what, const char* why) {
  fprintf(stderr, "torvik-c-host: %s: %s\n", what, why);
  return 1;
}

/* The module takes the path as UTF-16. This host keeps to ASCII names, whose units are
 * their bytes; a host that takes any name converts its UTF-8 to UTF-16. */
static char16_t* AsciiToUtf16(const char* text) {
  const size_t length = strlen(text);
  char16_t* units = malloc((length + 1) * sizeof *units);
  for (size_t k = 0; units != NULL && k <= length; ++k) {
    if ((unsigned char)text[k] > 0x7F) {
      free(units);
      return NULL;
    }
    units[k] = (char16_t)text[k];
  }
  return units;
}

static int32_t LoadInt32(const unsigned char* buffer, size_t offset) {
  int32_t value;
  memcpy(&value, buffer + offset, sizeof value);
  return value;
}

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage", "torvik-c-host SETTINGS.ini OUT.stl");
  char reason[TORVIK_SETTINGS_FILE_REASON_SIZE];
  if (TorvikCheckSettingsFile(argv[1], reason, sizeof reason) != TORVIK_SETTINGS_FILE_READ)
    return Fail(argv[1], reason);
  const char16_t* path = AsciiToUtf16(argv[1]);
  if (path == NULL) return Fail(argv[1], "this host takes ASCII names alone");

  void* module = dlopen(TORVIK_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
  if (module == NULL) return Fail(TORVIK_MODULE_FILE, dlerror());
  /* POSIX's way from dlsym's object pointer to a function pointer. */
  PluginNameKV7Function name;
  PluginExecKV7Function exec;
  *(void**)&name = dlsym(module, "PluginNameKV7");
  *(void**)&exec = dlsym(module, "PluginExecKV7");
  if (name == NULL || exec == NULL) return Fail(TORVIK_MODULE_FILE, "not a Torvik module");
  char plugin[16] = {0};
  const char16_t* units = name();
  for (size_t k = 0; k + 1 < sizeof plugin && units[k] != 0; ++k) plugin[k] = (char)units[k];

  unsigned char* buffer = calloc(1, TORVIK_MESH_BUFFER_SIZE);
  if (buffer == NULL) return Fail("buffer", "out of memory");
  exec(&path, buffer);
  const int32_t rows = LoadInt32(buffer, TORVIK_ROW_COUNT_OFFSET);
  const int32_t columns = LoadInt32(buffer, TORVIK_COLUMN_COUNT_OFFSET);
  printf("%s: ClosedProfile %d, RowCount %d, ColumnCount %d\n", plugin,
         buffer[TORVIK_CLOSED_PROFILE_OFFSET], (int)rows, (int)columns);
  if (rows < 1 || rows > TORVIK_MAX_ROW_COUNT || columns < 1 || columns > TORVIK_MAX_COLUMN_COUNT)
    return Fail(argv[1], "the module wrote no grid");

  /* The points lie at no alignment: each coordinate is copied out. The tooth tips
   * lie at TORVIK_OUTER_RADIUS from the axis, Z. */
  double tip = 0; /* the largest squared radius */
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      double point[3];
      memcpy(point, buffer + TORVIK_POINT_OFFSET(row, column), sizeof point);
      if (!isfinite(point[0]) || !isfinite(point[1]) || !isfinite(point[2]))
        return Fail(argv[1], "a point of the grid is not finite");
      const double radius = point[0] * point[0] + point[1] * point[1];
      if (radius > tip) tip = radius;
    }
  }
  const double outer = TORVIK_OUTER_RADIUS * TORVIK_OUTER_RADIUS;
  if (tip > outer * (1 + 1e-12) || tip < outer * (1 - 1e-12))
    return Fail(argv[1], "the tooth tips are not at the module's tip radius");
  printf("tips at radius %.7f\n", TORVIK_OUTER_RADIUS);

  TorvikMesh* mesh = NULL;
  int result = TorvikMeshFromBuffer(buffer, TORVIK_MESH_BUFFER_SIZE, &mesh);
  if (result != TORVIK_MESH_OK) return Fail("mesh", TorvikMeshResultText(result));
  TorvikMeshMeasures measures;
  result = TorvikMeasureMesh(mesh->vertices, mesh->vertexCount, mesh->triangles,
                             mesh->triangleCount, &measures);
  if (result != TORVIK_MESH_OK) return Fail("measures", TorvikMeshResultText(result));
  printf("mesh: %zu vertices, %zu triangles, %s (Euler characteristic %lld)\n",
         mesh->vertexCount, mesh->triangleCount, measures.closed ? "closed" : "open",
         (long long)measures.eulerCharacteristic);

  TorvikMeshFile* file = NULL;
  result = TorvikMeshFileBytes(mesh->vertices, mesh->vertexCount, mesh->triangles,
                               mesh->triangleCount, TORVIK_MESH_FORMAT_STL,
                               TORVIK_MESH_DEFAULT_TIP_RADIUS, TORVIK_MESH_UP_Z, plugin, &file);
  if (result != TORVIK_MESH_OK) return Fail("STL", TorvikMeshResultText(result));
  FILE* out = fopen(argv[2], "wb");
  if (out == NULL || fwrite(file->bytes, 1, file->size, out) != file->size || fclose(out) != 0)
    return Fail(argv[2], "cannot write it");
  printf("wrote %s\n", argv[2]);
  TorvikFreeMeshFile(file);
  TorvikFreeMesh(mesh);
  free(buffer);
  dlclose(module);
  return 0;
}
