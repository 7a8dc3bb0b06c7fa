/* The hosts' library (libtorvik_host.so, torvik_host.dll): what a host asks of the
 * module's own rules without loading the module. Compiles as C11 and as C++.
 *
 * Ownership. Every block a function reads or writes is the caller's, before, during
 * and after the call, and none is kept past the return. The functions may be called
 * from several threads at once. The grid's mesh is the mesh library's
 * (include/torvik/torvik_mesh.h).
 *
 * Paths. A path is what the platform's file calls take, NUL-terminated: on POSIX the
 * operating system's bytes (char, usually UTF-8, any bytes but NUL); on Windows
 * UTF-16 code units (wchar_t, two bytes), which the Windows module is given as they
 * are, lone surrogates included. TorvikPathChar names that unit on each platform, so
 * one declaration serves both and a host hands over the path it would open.
 */
#ifndef TORVIK_TORVIK_HOST_H
#define TORVIK_TORVIK_HOST_H

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#if defined(_WIN32)
#if defined(TORVIK_HOST_BUILDING)
#define TORVIK_HOST_API __declspec(dllexport)
#else
#define TORVIK_HOST_API __declspec(dllimport)
#endif
typedef wchar_t TorvikPathChar;
#else
#define TORVIK_HOST_API __attribute__((visibility("default")))
typedef char TorvikPathChar;
#endif

#ifdef __cplusplus
#define TORVIK_HOST_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define TORVIK_HOST_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

#if defined(_WIN32)
TORVIK_HOST_STATIC_ASSERT(sizeof(TorvikPathChar) == 2, "Windows paths are UTF-16 code units");
#else
TORVIK_HOST_STATIC_ASSERT(sizeof(TorvikPathChar) == 1, "POSIX paths are bytes");
#endif

/* The verdicts of TorvikCheckSettingsFile. 0 alone means the module reads the file. */
#define TORVIK_SETTINGS_FILE_READ 0    /* a file the module reads */
#define TORVIK_SETTINGS_FILE_MISSING 1 /* nothing has this name */
#define TORVIK_SETTINGS_FILE_NAME_NOT_GIVEN                                                    \
  2                                         /* the module would look for another name, or none \
                                             */
#define TORVIK_SETTINGS_FILE_NOT_REGULAR 3  /* a directory, FIFO, device or socket */
#define TORVIK_SETTINGS_FILE_EMPTY 4        /* no byte: no setting in it */
#define TORVIK_SETTINGS_FILE_TOO_LARGE 5    /* over 16 MiB: the module takes it for no file */
#define TORVIK_SETTINGS_FILE_UNREADABLE 6   /* it cannot be looked at or read */
#define TORVIK_SETTINGS_FILE_BAD_ARGUMENT 7 /* a null path, or a null reason with a size */

/* Room for the longest reason with its NUL; a smaller buffer gets it cut short. */
#define TORVIK_SETTINGS_FILE_REASON_SIZE 256

#ifdef __cplusplus
extern "C" {
#endif

/* Whether the module, handed `path` by a host (on POSIX turned into UTF-16 as UTF-8),
 * reads it as a settings file: what it names must be a regular file of 1 byte to
 * 16 MiB, looked at without opening anything else (a FIFO or a device is never
 * opened), and the name the module opens must be `path` itself.
 *
 * Returns one of the TORVIK_SETTINGS_FILE_* verdicts. Writes why into `reason` when
 * reasonSize is not 0: UTF-8, NUL-terminated, at most reasonSize - 1 bytes (a longer
 * reason is cut at a character boundary), to follow "settings file PATH: ", such as
 * "it is a directory, and the module reads only regular files"; the empty text for
 * TORVIK_SETTINGS_FILE_READ. `reason` may be null when reasonSize is 0.
 * TORVIK_SETTINGS_FILE_BAD_ARGUMENT for a null path, or a null reason with a nonzero
 * size (nothing is written then). */
TORVIK_HOST_API int TorvikCheckSettingsFile(const TorvikPathChar* path, char* reason,
                                            size_t reasonSize);

/* The type of TorvikCheckSettingsFile, for a host that looks the symbol up by name. */
typedef int (*TorvikCheckSettingsFileFunction)(const TorvikPathChar* path, char* reason,
                                               size_t reasonSize);

#ifdef __cplusplus
}
#endif

#endif /* TORVIK_TORVIK_HOST_H */
