/* The contract header as a C host sees it: it compiles as C11 with -pedantic, and its
 * layout numbers and pointer types are usable in C. The numbers are checked against
 * values written out here. */
#include <stddef.h>
#include <stdio.h>

#include "torvik/torvik_plugin.h"

_Static_assert(TORVIK_ROW_COUNT_OFFSET == 4, "RowCount at byte 4");
_Static_assert(TORVIK_COLUMN_COUNT_OFFSET == 8, "ColumnCount at byte 8");
_Static_assert(TORVIK_POINT_OFFSET(2, 3) == 432 + 2 * 6168 + 3 * 24, "point (2, 3)");

static const char16_t* NoName(void) { return NULL; }
static void NoExec(const char16_t* const* pathVariable, void* meshBuffer) {
  (void)pathVariable;
  (void)meshBuffer;
}

int main(void) {
  PluginNameKV7Function name = NoName;
  PluginExecKV7Function exec = NoExec;
  unsigned char buffer[16] = {0};
  exec(NULL, buffer);
  if (name() != NULL || TORVIK_MESH_BUFFER_SIZE != 796104) {
    puts("the contract header's pointer types or sizes are off");
    return 1;
  }
  return 0;
}
