/* The module's two exports, as a host sees them.
 *
 * A host loads the module file (Torvik.kvp), looks both names up and casts the
 * symbols to the pointer types below. Strings that cross the boundary are
 * NUL-terminated UTF-16; the point buffer is laid out as mesh_buffer.h describes
 * (a 432-byte header and rows of 257 slots of three little-endian doubles).
 */
#ifndef TORVIK_PLUGIN_TORVIK_PLUGIN_H
#define TORVIK_PLUGIN_TORVIK_PLUGIN_H

#include <stdint.h>
#include <uchar.h>

#if defined(_WIN32)
#define TORVIK_EXPORT __declspec(dllexport)
#else
#define TORVIK_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The plug-in's name and number, "Torvik,6": constant, at the same address from
 * load to unload. Callable at any time from any thread. */
TORVIK_EXPORT const char16_t* PluginNameKV7(void);

/* Builds one shape. `pathVariable` points to the host's variable holding the
 * address of the settings file's path (NUL-terminated UTF-16, or null for none);
 * `meshBuffer` points to at least 796104 writable bytes, any alignment. Calls must
 * not overlap. Returns nothing; only exhausted memory interrupts a call. */
TORVIK_EXPORT void PluginExecKV7(const char16_t* const* pathVariable, void* meshBuffer);

typedef const char16_t* (*PluginNameKV7Function)(void);
typedef void (*PluginExecKV7Function)(const char16_t* const* pathVariable, void* meshBuffer);

#ifdef __cplusplus
}
#endif

#endif
