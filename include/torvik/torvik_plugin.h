// SPDX-License-Identifier: MIT
/* The contract between the Torvik module and every host: its two exports, the
 * pointer types a host casts the looked-up symbols to, and the byte layout of the
 * point buffer. Compiles as C11 and as C++.
 *
 * Ownership. The host owns the settings file, the path string, the variable that
 * holds the path's address and the point buffer, before, during and after a call.
 * The module only reads the path during PluginExecKV7, and writes only the fields
 * marked "module" below; every other byte of the buffer stays as the host put it.
 *
 * Layout. The buffer is TORVIK_MESH_BUFFER_SIZE bytes or more, any alignment,
 * little-endian. A 432-byte header is followed by TORVIK_MAX_ROW_COUNT rows of
 * TORVIK_ROW_STRIDE point slots; a point is three IEEE-754 doubles X, Y, Z. Point
 * (row, column) starts at TORVIK_POINT_OFFSET(row, column). The module writes rows 0
 * to RowCount - 1 and columns 0 to ColumnCount - 1 of the grid and nothing else.
 */
#ifndef TORVIK_TORVIK_PLUGIN_H
#define TORVIK_TORVIK_PLUGIN_H

#include <stdint.h>
#include <uchar.h>

#if defined(_WIN32)
#define TORVIK_EXPORT __declspec(dllexport)
#else
#define TORVIK_EXPORT __attribute__((visibility("default")))
#endif

/* Header fields. */
#define TORVIK_CLOSED_PROFILE_OFFSET 0 /* module: one byte, 1 when the cross-section is closed */
/* bytes 1 to 3: host's, never touched */
#define TORVIK_ROW_COUNT_OFFSET 4    /* module: int32, 129 or 65 */
#define TORVIK_COLUMN_COUNT_OFFSET 8 /* module: int32, 9 or 17 */
/* bytes 12 to 431: host's, never touched */
#define TORVIK_HEADER_SIZE 432

/* The point grid. */
#define TORVIK_POINT_SIZE 24  /* three doubles X, Y, Z back to back */
#define TORVIK_ROW_STRIDE 257 /* point slots per row, whatever ColumnCount is */
#define TORVIK_ROW_PITCH (TORVIK_ROW_STRIDE * TORVIK_POINT_SIZE)
#define TORVIK_MAX_ROW_COUNT 129
#define TORVIK_MAX_COLUMN_COUNT 17
#define TORVIK_MESH_BUFFER_SIZE (TORVIK_HEADER_SIZE + TORVIK_MAX_ROW_COUNT * TORVIK_ROW_PITCH)

/* The grid's row counts, as RowCount holds them: AspectRate 1 gives the tall grid,
 * every other AspectRate the wide one. */
#define TORVIK_TALL_ROW_COUNT 129
#define TORVIK_WIDE_ROW_COUNT 65

/* The shape, in the points' coordinate unit. The tooth tips lie at radius
 * TORVIK_OUTER_RADIUS (127/128), the faces at heights TORVIK_BOTTOM_Z and TORVIK_TOP_Z
 * (the top at 1 rather than 127/128: the wheel stands 1/128 taller above z = 0 than
 * below). Depth counts in 1/TORVIK_DEPTH_UNITS of the unit: the roots lie at
 * TORVIK_OUTER_RADIUS - Depth / TORVIK_DEPTH_UNITS, on the axis from the Depth
 * TORVIK_AXIS_DEPTH (126.0078125, the product exact) on. One tooth spans
 * TORVIK_ROWS_PER_TOOTH row steps, so a full turn (TORVIK_FULL_TURN radians, 2 pi as
 * the nearest double) takes that many times Count. */
#define TORVIK_OUTER_RADIUS 0.9921875
#define TORVIK_BOTTOM_Z (-TORVIK_OUTER_RADIUS)
#define TORVIK_TOP_Z 1.0
#define TORVIK_DEPTH_UNITS 127.0
#define TORVIK_DEPTH_SCALE TORVIK_DEPTH_UNITS /* the same number by another name */
#define TORVIK_AXIS_DEPTH (TORVIK_OUTER_RADIUS * TORVIK_DEPTH_UNITS)
#define TORVIK_ROWS_PER_TOOTH 4
#define TORVIK_FULL_TURN 6.283185307179586
/* The toothed band's square section: its side, 20/127 of the unit. */
#define TORVIK_BAND_SECTION 0.15748031496062992

/* Byte offset of point (row, column) from the start of the buffer. */
#define TORVIK_POINT_OFFSET(row, column) \
  (TORVIK_HEADER_SIZE + (row)*TORVIK_ROW_PITCH + (column)*TORVIK_POINT_SIZE)

#ifdef __cplusplus
#define TORVIK_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define TORVIK_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

TORVIK_STATIC_ASSERT(sizeof(double) == 8, "points are IEEE-754 doubles");
TORVIK_STATIC_ASSERT(TORVIK_HEADER_SIZE == 432, "the header is 432 bytes");
TORVIK_STATIC_ASSERT(TORVIK_ROW_PITCH == 6168, "a row is 257 slots of 24 bytes");
TORVIK_STATIC_ASSERT(TORVIK_MESH_BUFFER_SIZE == 796104, "129 rows after the header");
TORVIK_STATIC_ASSERT(TORVIK_TALL_ROW_COUNT == TORVIK_MAX_ROW_COUNT,
                     "the tall grid takes every row");
TORVIK_STATIC_ASSERT(TORVIK_WIDE_ROW_COUNT < TORVIK_TALL_ROW_COUNT, "the wide grid has fewer rows");
TORVIK_STATIC_ASSERT(TORVIK_POINT_OFFSET(1, 0) == 6600, "row 1 starts one pitch on");
TORVIK_STATIC_ASSERT(TORVIK_POINT_OFFSET(128, 8) == 790128, "last point of the 129 x 9 grid");
TORVIK_STATIC_ASSERT(TORVIK_POINT_OFFSET(64, 16) == 395568, "last point of the 65 x 17 grid");

#ifdef __cplusplus
extern "C" {
#endif

/* The plug-in's name and number, "Torvik,6" (NUL-terminated UTF-16): constant, at
 * the same address from load to unload. Callable at any time from any thread. */
TORVIK_EXPORT const char16_t* PluginNameKV7(void);

/* Builds one shape. `pathVariable` points to the host's variable holding the
 * address of the settings file's path (NUL-terminated UTF-16, or null for none);
 * the module reads it once and writes neither. `meshBuffer` points to at least
 * TORVIK_MESH_BUFFER_SIZE writable bytes, any alignment. Calls must not overlap: the
 * host serialises them. Returns nothing; only exhausted memory interrupts a call
 * (std::bad_alloc on POSIX, the structured exception STATUS_NO_MEMORY on Windows). */
TORVIK_EXPORT void PluginExecKV7(const char16_t* const* pathVariable, void* meshBuffer);

typedef const char16_t* (*PluginNameKV7Function)(void);
typedef void (*PluginExecKV7Function)(const char16_t* const* pathVariable, void* meshBuffer);

#ifdef __cplusplus
}
#endif

#endif
