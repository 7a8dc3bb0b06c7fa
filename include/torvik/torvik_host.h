// SPDX-License-Identifier: MIT
/* The hosts' library (libtorvik_host.so, torvik_host.dll): what a host asks of the
 * module's own rules without loading the module: whether it reads a settings file,
 * the settings file's text, the Depth as that file holds it, the module's geometry
 * numbers, the shape of the grid it makes and the names of its shapes, and what to
 * tell a user about a surface the module made, in the words the command line prints.
 * Compiles as C11 and as C++.
 *
 * Ownership. Every block a function reads or writes is the caller's, before, during
 * and after the call, and none is kept past the return; a result text is the
 * library's constant. The functions may be called from several threads at once, and
 * none starts a thread. The grid's mesh is the mesh library's
 * (include/torvik/torvik_mesh.h).
 *
 * Texts. A function that writes a text writes UTF-8 with its NUL into the caller's
 * `text` of `textSize` bytes, whole or not at all: a text that does not fit leaves
 * text[0] = 0 (when textSize > 0) and returns TORVIK_HOST_TOO_SMALL. A buffer of
 * TORVIK_HOST_TEXT_SIZE bytes holds every text.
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

#include "torvik/torvik_wheel_settings.h"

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

/* The results of the functions that write a text or a record. */
#define TORVIK_HOST_OK 0
#define TORVIK_HOST_BAD_ARGUMENT 1 /* a null pointer, a depth that is not finite, */
                                   /* a negative count of triangles or edges */
#define TORVIK_HOST_TOO_SMALL 2    /* the text does not fit in textSize bytes */
#define TORVIK_HOST_NO_MEMORY 3    /* no memory to make the text: text[0] = 0 */
#define TORVIK_HOST_WRITE_FAILED 4 /* the system refused a file: its error and reason say why */

/* Room for every text with its NUL. */
#define TORVIK_HOST_TEXT_SIZE 1024

/* The module's geometry, in its points' coordinate unit (include/torvik/torvik_plugin.h
 * names the same numbers for a host that compiles them in). */
typedef struct TorvikModuleGeometry {
  double outerRadius; /* the tips' radius */
  double bottomZ;     /* the faces' heights */
  double topZ;
  double depthUnits; /* Depth per module unit: 127 */
  double axisDepth;  /* the Depth that puts the roots on the axis */
} TorvikModuleGeometry;

TORVIK_HOST_STATIC_ASSERT(sizeof(TorvikModuleGeometry) == 40, "the geometry's layout is fixed");

/* The rows of the module's grid for a wheel's settings, and how far around the axis
 * they reach: whether its rows come back to the first, which an open wheel's do not. */
typedef struct TorvikGridShape {
  int32_t rowCount;     /* 129 or 65 */
  int32_t computedRows; /* rowCount, or about half of it with Crystal */
  int32_t rowsPerTurn;  /* 4 x Count in 32-bit two's complement (it wraps) */
  int32_t closingTeeth; /* the most teeth whose wheel closes in this grid */
  int32_t closes;       /* 1: 0 < rowsPerTurn <= computedRows - 1 */
  int32_t reserved;     /* 0 */
} TorvikGridShape;

TORVIK_HOST_STATIC_ASSERT(sizeof(TorvikGridShape) == 24, "the grid shape's layout is fixed");
TORVIK_HOST_STATIC_ASSERT(offsetof(TorvikGridShape, closingTeeth) == 12, "the grid shape's layout");
TORVIK_HOST_STATIC_ASSERT(offsetof(TorvikGridShape, closes) == 16, "the grid shape's layout");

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

/* The text of a TORVIK_HOST_* result, in one line without a full stop ("unknown
 * result" for any other number): the library's constant, never freed, valid for as
 * long as the library stays loaded. */
TORVIK_HOST_API const char* TorvikHostResultText(int result);

/* `depth` as a settings file should hold it: digits and a decimal exponent, no
 * separator, the shortest such text that reads back as this very double whatever the
 * user's decimal separator: 20.5 is "205e-1", 20 "2e1", -0.0 "-0e0". A depth that is
 * not finite is TORVIK_HOST_BAD_ARGUMENT. */
TORVIK_HOST_API int TorvikDepthText(double depth, char* text, size_t textSize);

/* The whole settings file for one call of the module: a [Setup] section with every
 * key, BigHole too (the one setting the module keeps from its previous call), each on
 * a line of its own ending in LF, Depth as TorvikDepthText writes it, Crystal and
 * BigHole as 0 or 1 (any value but 0 is 1). A depth that is not finite is
 * TORVIK_HOST_BAD_ARGUMENT. */
TORVIK_HOST_API int TorvikSettingsFileText(const TorvikWheelSettings* settings, char* text,
                                           size_t textSize);

/* What to tell the user about the surface the module made for `settings`, as the
 * mesh library measured it: with no triangle, why it is empty ("the surface is
 * empty: Count 0 makes no teeth (Count must be 1 or more)"); with boundary or bad
 * edges, why it is open and what would close it, every cause that applies ("the
 * wheel is open: ..."); one line without a full stop. The empty text when it is
 * closed (triangles > 0, no boundary or bad edge). */
TORVIK_HOST_API int TorvikSurfaceAdvice(const TorvikWheelSettings* settings, int64_t triangles,
                                        int64_t boundaryEdges, int64_t badEdges, char* text,
                                        size_t textSize);

/* What a command makes, as far as an option can act on it: TorvikOptionWarning's uses,
 * one bit each (the same bits as the command line's rules). */
#define TORVIK_USES_UP_FILE 0x1u      /* an .stl, .obj or .ply output */
#define TORVIK_USES_GLB_FILE 0x2u     /* a .glb output */
#define TORVIK_USES_3MF_FILE 0x4u     /* a .3mf output */
#define TORVIK_USES_OUTLINE_FILE 0x8u /* an .svg or .dxf output */
#define TORVIK_USES_PREVIEW 0x10u     /* a preview picture */
#define TORVIK_USES_INFO 0x20u        /* the --info report */
#define TORVIK_USES_MATE 0x40u        /* a mate beside the wheel */
#define TORVIK_USES_SETTINGS 0x80u    /* a settings file or a --set */
#define TORVIK_USES_WIDTH 0x100u      /* a face width */
#define TORVIK_USES_ALL 0x1FFu

/* Why the option `option` (UTF-8, NUL-terminated: the command line's "--annotate" or
 * the package's keyword "annotate", written into the text as given) does nothing in a
 * command that makes `uses`, in the words `torvik` warns with, one line without a full
 * stop: "annotate does nothing here: it acts only with an .svg or .dxf output". The
 * empty text when it acts there, and for an option that acts in every command. A null
 * option or text, or a bit outside TORVIK_USES_ALL, is TORVIK_HOST_BAD_ARGUMENT. */
TORVIK_HOST_API int TorvikOptionWarning(const char* option, uint32_t uses, char* text,
                                        size_t textSize);

/* The module's geometry numbers, into *geometry. */
TORVIK_HOST_API int TorvikGetModuleGeometry(TorvikModuleGeometry* geometry);

/* The shape of the grid the module makes for `settings`, into *shape: AspectRate 1
 * gives 129 rows and any other value 65, Crystal computes every other row, and the
 * wheel closes when its Count's rows per turn fit the rows computed. Only AspectRate,
 * Count and Crystal are read. */
TORVIK_HOST_API int TorvikGetGridShape(const TorvikWheelSettings* settings, TorvikGridShape* shape);

/* The name a user reads of the shape a Type makes, "Spur disc" (Type 0) to "Toothed
 * wire" (Type 7): the library's constant text, never freed, valid for as long as the
 * library stays loaded; null for a Type that is no profile. */
TORVIK_HOST_API const char* TorvikTypeName(int32_t type);

/* Writes the `size` bytes at `bytes` as the file `path`, which appears whole or not at
 * all: the bytes go into a file with no name (Linux O_TMPFILE) or, where the file system
 * has none such, under a short name of the library's beside `path`
 * (".torvik-tmp-PID-XXXXXX", so that a name of any length fits), which is then renamed
 * onto `path`. A regular file `path` replaces keeps its permissions (and on POSIX its
 * owner and group where the caller may give them); a new file gets what any new file of
 * the caller's gets. Before it writes, it removes from that folder the short names that
 * a killed writer left: only files of that pattern whose writer is dead (its process id
 * names no process, and no process holds the file), never anything else.
 * docs/robustness.md tells the rule.
 *
 * TORVIK_HOST_OK; TORVIK_HOST_WRITE_FAILED when the system refuses, with the errno value
 * into *systemError (on Windows the nearest one) and its text, in English, into `reason`
 * (as TorvikCheckSettingsFile writes a reason: cut at a character, NUL-terminated; the
 * empty text on success); nothing of the call is then left. TORVIK_HOST_BAD_ARGUMENT for
 * a null path, null bytes with a nonzero size, or a null reason with a nonzero size;
 * `systemError` may be null. TORVIK_HOST_NO_MEMORY when it cannot allocate. It blocks
 * until the file is written, installs no signal handler and starts no thread; several
 * threads may call it at once. */
TORVIK_HOST_API int TorvikWriteFile(const TorvikPathChar* path, const void* bytes, size_t size,
                                    int32_t* systemError, char* reason, size_t reasonSize);

#ifdef __cplusplus
}
#endif

#endif /* TORVIK_TORVIK_HOST_H */
