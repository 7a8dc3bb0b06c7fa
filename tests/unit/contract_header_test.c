// SPDX-License-Identifier: MIT
/* The contract header and the headers of the hosts' library and the mesh library as a
 * C host sees them: they compile as C11 with -pedantic, together, and their layout
 * numbers, codes and pointer types are usable in C. The numbers are checked against
 * values written out here. */
#include <stddef.h>
#include <stdio.h>

#include "torvik/torvik_host.h"
#include "torvik/torvik_mesh.h"
#include "torvik/torvik_plugin.h"

_Static_assert(TORVIK_ROW_COUNT_OFFSET == 4, "RowCount at byte 4");
_Static_assert(TORVIK_COLUMN_COUNT_OFFSET == 8, "ColumnCount at byte 8");
_Static_assert(TORVIK_POINT_OFFSET(2, 3) == 432 + 2 * 6168 + 3 * 24, "point (2, 3)");

_Static_assert(TORVIK_SETTINGS_FILE_READ == 0, "0 alone means the module reads the file");

_Static_assert(TORVIK_MESH_MODULE_BUFFER_SIZE == TORVIK_MESH_BUFFER_SIZE, "one buffer size");
_Static_assert(offsetof(TorvikMesh, triangleCount) == 24, "the mesh's last field");
_Static_assert(offsetof(TorvikMeshFile, size) == 8, "the file's size after its pointer");
_Static_assert(sizeof(((TorvikMeshMeasures*)0)->low) == 24, "three doubles a corner");

static int NoCheck(const TorvikPathChar* path, char* reason, size_t reasonSize) {
  (void)path;
  if (reasonSize != 0) reason[0] = '\0';
  return TORVIK_SETTINGS_FILE_BAD_ARGUMENT;
}

static const char16_t* NoName(void) { return NULL; }
static void NoExec(const char16_t* const* pathVariable, void* meshBuffer) {
  (void)pathVariable;
  (void)meshBuffer;
}

int main(void) {
  PluginNameKV7Function name = NoName;
  PluginExecKV7Function exec = NoExec;
  unsigned char buffer[16] = {0};
  TorvikCheckSettingsFileFunction check = NoCheck;
  char reason[TORVIK_SETTINGS_FILE_REASON_SIZE];
  exec(NULL, buffer);
  if (check(NULL, reason, sizeof reason) != TORVIK_SETTINGS_FILE_BAD_ARGUMENT) {
    puts("the hosts' library header's pointer type is off");
    return 1;
  }
  if (name() != NULL || TORVIK_MESH_BUFFER_SIZE != 796104) {
    puts("the contract header's pointer types or sizes are off");
    return 1;
  }
  return 0;
}
