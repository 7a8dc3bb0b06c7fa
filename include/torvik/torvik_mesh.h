// SPDX-License-Identifier: MIT
/* The mesh library (libtorvik_mesh.so, torvik_mesh.dll): what every host of ours makes
 * of the module's grid, behind a C interface. The module's buffer in, a welded and
 * oriented triangle mesh out, its measures, the positions a file carries and the bytes
 * of the five mesh file formats, and the wheel's outline seen along its axis as SVG
 * and DXF for laser cutters and CNC routers: the same as `torvik -o` writes. Compiles
 * as C11 and as C++.
 *
 * Ownership. Every block a function reads or writes is the caller's, before, during
 * and after the call, and none is kept past the return, with two exceptions, each
 * handed to the caller and given back by one call alone:
 *   - a TorvikMesh of TorvikMeshFromBuffer, TorvikGridToMesh or TorvikGridToBoredMesh:
 *     TorvikFreeMesh;
 *   - a TorvikMeshFile of TorvikMeshFileBytes (and its _Sized and _OfType forms), the
 *     outline functions TorvikMeshOutlineFileBytes, TorvikGridOutlineFileBytes (and
 *     their _Kerf forms), TorvikGridOutlineFileBytesBored or _BoredKerf:
 *     TorvikFreeMeshFile.
 * Neither may be changed by the caller or freed in any other way. The texts of
 * TorvikMeshResultText are the library's, constant, and never freed. The functions
 * may be called from several threads at once.
 *
 * Results. Every function that can fail returns one of the TORVIK_MESH_* results; on
 * any result but TORVIK_MESH_OK it has written nothing the caller asked for, and an
 * out-pointer for a new block holds null (when it is not null itself).
 */
#ifndef TORVIK_TORVIK_MESH_H
#define TORVIK_TORVIK_MESH_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(TORVIK_MESH_BUILDING)
#define TORVIK_MESH_API __declspec(dllexport)
#else
#define TORVIK_MESH_API __declspec(dllimport)
#endif
#else
#define TORVIK_MESH_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define TORVIK_MESH_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define TORVIK_MESH_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

/* The results. */
#define TORVIK_MESH_OK 0
#define TORVIK_MESH_BAD_ARGUMENT 1 /* a null pointer, a count out of range, a triangle */
                                   /* naming no vertex, an unknown format, up axis or flag */
#define TORVIK_MESH_NO_MEMORY 2
#define TORVIK_MESH_NOT_A_GRID 3   /* a buffer whose header is not the module's */
#define TORVIK_MESH_NOT_FINITE 4   /* a point or vertex with an infinite or NaN coordinate */
#define TORVIK_MESH_OUT_OF_RANGE 5 /* a tip radius that is not positive and finite, a face */
                                   /* width or a kerf that is negative or not finite, or a */
                                   /* size that takes a coordinate beyond the float range */
#define TORVIK_MESH_EMPTY 6        /* a file of a mesh without a triangle, or of an */
                                   /* outline without a loop: none is made */
#define TORVIK_MESH_OPEN_OUTLINE 7 /* an outline whose loops do not close, as the rows of */
                                   /* a wheel with more teeth than its grid closes */
#define TORVIK_MESH_COLLAPSED 8    /* a tip radius or face width so small that a file's */
                                   /* floats would not keep the solid (see the file bytes) */
#define TORVIK_MESH_NO_BORE 9      /* a bore written off its grammar, or one the wheel */
                                   /* cannot take: the reason goes to the caller's text */
/* A kerf that no tool path takes: it closes a bore or a gap between the teeth (the
 * reason in words where the function takes a text for it). */
#define TORVIK_MESH_KERF_TOO_WIDE 10
/* A width along the axis of a shape that takes none: the wire, whose section is round
 * (the reason in words where the function takes a text for it). */
#define TORVIK_MESH_NO_WIDTH 11

/* The largest grid: the module's 129 rows of at most 257 points. */
#define TORVIK_MESH_MAX_ROWS 129
#define TORVIK_MESH_MAX_COLUMNS 257
/* Bytes of the buffer a host hands to the module's PluginExecKV7. */
#define TORVIK_MESH_MODULE_BUFFER_SIZE 796104

/* The file formats, by the extension `torvik -o` takes for each. */
#define TORVIK_MESH_FORMAT_STL 0 /* .stl, binary STL */
#define TORVIK_MESH_FORMAT_OBJ 1 /* .obj, Wavefront OBJ */
#define TORVIK_MESH_FORMAT_PLY 2 /* .ply, binary little-endian PLY */
#define TORVIK_MESH_FORMAT_GLB 3 /* .glb, glTF 2.0 binary: always Y up, as glTF is */
#define TORVIK_MESH_FORMAT_3MF 4 /* .3mf: always Z up, as 3MF is */
/* The outline formats: the wheel seen along its axis (from +Z), in millimetres. */
#define TORVIK_MESH_FORMAT_SVG 5 /* .svg: one closed path per part, its loops filled by */
                                 /* the even-odd rule, drawn as a hairline without fill */
#define TORVIK_MESH_FORMAT_DXF 6 /* .dxf: ASCII DXF release 2000, one closed LWPOLYLINE */
                                 /* per loop */

/* Flags of an outline file. */
#define TORVIK_MESH_OUTLINE_ANNOTATE 1u /* `torvik --annotate`: the tip and root diameters, */
                                        /* the inner loop's, the teeth and a centre mark, */
                                        /* in a group (SVG) or layer (DXF) of their own */

/* Which axis of the file the wheel's axis (the module's Z) becomes. With Y up each
 * point (x, y, z) becomes (x, z, -y), a rotation that keeps the triangles' turning. */
#define TORVIK_MESH_UP_Z 0
#define TORVIK_MESH_UP_Y 1

/* The tip radius `torvik` scales to when it is given none, in millimetres. */
#define TORVIK_MESH_DEFAULT_TIP_RADIUS 50.0

#ifdef __cplusplus
extern "C" {
#endif

/* A mesh of the library's: free it with TorvikFreeMesh. */
typedef struct TorvikMesh {
  const double* vertices; /* x, y, z of each vertex, in the module's unit */
  size_t vertexCount;
  const uint32_t* triangles; /* three vertex indices each, counter-clockwise seen from outside */
  size_t triangleCount;
} TorvikMesh;

/* A file's bytes, the library's: free them with TorvikFreeMeshFile. */
typedef struct TorvikMeshFile {
  const unsigned char* bytes;
  size_t size;
} TorvikMeshFile;

typedef struct TorvikMeshMeasures {
  int32_t closed;              /* every edge used by two triangles, in opposite directions */
  int32_t reserved;            /* 0 */
  int64_t edgeCount;           /* undirected edges */
  int64_t eulerCharacteristic; /* vertices - edges + triangles */
  int64_t boundaryEdges;       /* edges used once */
  int64_t badEdges;            /* used more than twice, or twice in one direction */
  double volume;               /* signed; a solid's volume when closed */
  double area;
  double low[3]; /* the bounding box; all 0 for a mesh without vertices */
  double high[3];
} TorvikMeshMeasures;

#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
TORVIK_MESH_STATIC_ASSERT(sizeof(TorvikMesh) == 32, "a mesh is two pointers and two sizes");
TORVIK_MESH_STATIC_ASSERT(offsetof(TorvikMesh, triangles) == 16, "the mesh's layout is fixed");
TORVIK_MESH_STATIC_ASSERT(sizeof(TorvikMeshFile) == 16, "a file is a pointer and a size");
#endif
TORVIK_MESH_STATIC_ASSERT(sizeof(TorvikMeshMeasures) == 104, "the measures' layout is fixed");
TORVIK_MESH_STATIC_ASSERT(offsetof(TorvikMeshMeasures, edgeCount) == 8, "the measures' layout");
TORVIK_MESH_STATIC_ASSERT(offsetof(TorvikMeshMeasures, volume) == 40, "the measures' layout");
TORVIK_MESH_STATIC_ASSERT(offsetof(TorvikMeshMeasures, low) == 56, "the measures' layout");
TORVIK_MESH_STATIC_ASSERT(offsetof(TorvikMeshMeasures, high) == 80, "the measures' layout");

/* Grid to mesh, by the rules every host of ours shares: the grid's consecutive rows
 * and columns form quads of two triangles, points with equal coordinates become one
 * vertex (-0.0 and 0.0 are one), faces without area are left out, and the surface is
 * turned so that its signed volume is not negative. Vertices come in the order the
 * grid first names them; every vertex is used by some triangle. */

/* The mesh of the module's grid in `buffer`, the bufferSize bytes the host handed to
 * PluginExecKV7 (at least TORVIK_MESH_MODULE_BUFFER_SIZE; read during the call only,
 * at any alignment). TORVIK_MESH_NOT_A_GRID when its header's counts describe no grid
 * that fits it, TORVIK_MESH_NOT_FINITE for a point that is not finite. On
 * TORVIK_MESH_OK *mesh is a new mesh of the library's. */
TORVIK_MESH_API int TorvikMeshFromBuffer(const void* buffer, size_t bufferSize, TorvikMesh** mesh);

/* The mesh of a grid of rowCount x columnCount points (at most the module's), row by
 * row, each three doubles x, y, z (the caller's; read during the call only). */
TORVIK_MESH_API int TorvikGridToMesh(int32_t rowCount, int32_t columnCount, const double* points,
                                     TorvikMesh** mesh);

/* Gives a mesh back to the library. Null does nothing. */
TORVIK_MESH_API void TorvikFreeMesh(TorvikMesh* mesh);

/* Whether the mesh of vertexCount vertices (x, y, z each) and triangleCount triangles
 * (three indices each), all the caller's, is closed, and its volume, area and bounds,
 * into *measures. */
TORVIK_MESH_API int TorvikMeasureMesh(const double* vertices, size_t vertexCount,
                                      const uint32_t* triangles, size_t triangleCount,
                                      TorvikMeshMeasures* measures);

/* Whether smooth shading with every edge sharper than sharpAngle radians (0 to pi)
 * kept sharp, the "auto smooth" of 3-D programs, shows anything flat shading does
 * not, for the mesh of the caller's arrays: 1 into *shows when some edge two
 * triangles share joins faces that are not in one plane (within 1e-4 radians) at
 * sharpAngle or less, 0 otherwise. A host can shade such a mesh flat, which looks the
 * same and costs less to draw. */
TORVIK_MESH_API int TorvikMeshSmoothingShows(const double* vertices, size_t vertexCount,
                                             const uint32_t* triangles, size_t triangleCount,
                                             double sharpAngle, int32_t* shows);

/* The vertices as the files carry them, into the caller's `positions` of
 * positionCapacity floats, the first 3 x vertexCount of them: scaled so that the
 * module's tip radius (0.9921875) becomes tipRadius, turned so that the wheel's axis
 * is `up`, each coordinate rounded to the nearest float. A capacity below
 * 3 x vertexCount is TORVIK_MESH_BAD_ARGUMENT, with nothing written; `positions` may
 * be null when vertexCount is 0. */
TORVIK_MESH_API int TorvikMeshPositions(const double* vertices, size_t vertexCount,
                                        double tipRadius, int32_t up, float* positions,
                                        size_t positionCapacity);

/* The same with a face width: the wheel's extent along its axis, from the module's
 * bottom face (-0.9921875) to its top (1.0), becomes `width` millimetres, as with
 * `torvik --width`; the radius is scaled to tipRadius alone. A width of 0 scales the
 * axis as the radius, as TorvikMeshPositions does. The capacity as there. */
TORVIK_MESH_API int TorvikMeshPositionsSized(const double* vertices, size_t vertexCount,
                                             double tipRadius, double width, int32_t up,
                                             float* positions, size_t positionCapacity);

/* The same for a mesh the module made with the Type `type`, as `torvik --width` sizes
 * each shape: the band's (Type 6) square section becomes `width` millimetres along the
 * axis, every other shape its faces' span as TorvikMeshPositionsSized scales it. A
 * width other than 0 on the wire (Type 7), whose section is round, is
 * TORVIK_MESH_NO_WIDTH, with the one-line reason torvik gives (UTF-8) written into
 * `reason` when it is not null: at most reasonCapacity bytes with the NUL that ends it,
 * cut short where it does not fit. On any other result `reason` holds "" (when
 * reasonCapacity is not 0). The capacity as there; no thread is started. */
TORVIK_MESH_API int TorvikMeshPositionsOfType(const double* vertices, size_t vertexCount,
                                              int32_t type, double tipRadius, double width,
                                              int32_t up, float* positions, size_t positionCapacity,
                                              char* reason, size_t reasonCapacity);

/* The format `torvik -o` writes for a file of this name (UTF-8, NUL-terminated) by its
 * extension, in any case: one of TORVIK_MESH_FORMAT_* (a mesh format for
 * TorvikMeshFileBytes, an outline format for the outline functions below), or -1 for
 * another extension or a null name. */
TORVIK_MESH_API int32_t TorvikMeshFormatOf(const char* fileName);

/* The bytes of the whole file in the mesh `format` (STL to 3MF) of the mesh (the
 * caller's arrays, as for TorvikMeasureMesh), scaled to tipRadius millimetres and
 * turned to `up` (which GLB and 3MF ignore): the bytes `torvik -o` writes with --scale
 * tipRadius and --up. `comment` (UTF-8, NUL-terminated; null for none) goes where the
 * format has room for one: `torvik` puts the module's name there; its control characters
 * (line ends among them) are written as spaces, so that no comment can end a header's
 * line or add one, and the STL header cuts it before a whole UTF-8 character.
 * TORVIK_MESH_EMPTY for a mesh without a triangle. TORVIK_MESH_OUT_OF_RANGE when a
 * scaled coordinate leaves the float range, TORVIK_MESH_COLLAPSED when the floats would
 * not keep the solid: two distinct vertices would round to one position, a triangle's
 * rounded corners would fall on one line or turn it the other way, or a coordinate
 * other than 0 would be a subnormal float (below about 1.2e-38), whose precision
 * shrinks with its size. On TORVIK_MESH_OK *file is a new file of the library's. */
TORVIK_MESH_API int TorvikMeshFileBytes(const double* vertices, size_t vertexCount,
                                        const uint32_t* triangles, size_t triangleCount,
                                        int32_t format, double tipRadius, int32_t up,
                                        const char* comment, TorvikMeshFile** file);

/* The same with a face width of `width` millimetres (0: the module's proportions), as
 * TorvikMeshPositionsSized scales: the bytes `torvik -o` writes with --scale tipRadius,
 * --width width and --up. */
TORVIK_MESH_API int TorvikMeshFileBytesSized(const double* vertices, size_t vertexCount,
                                             const uint32_t* triangles, size_t triangleCount,
                                             int32_t format, double tipRadius, double width,
                                             int32_t up, const char* comment,
                                             TorvikMeshFile** file);

/* The same for a mesh the module made with the Type `type`: the bytes `torvik -o`
 * writes for that shape with --scale tipRadius, --width width and --up, the width
 * along the axis as TorvikMeshPositionsOfType takes it, and refused as there
 * (TORVIK_MESH_NO_WIDTH, with the reason in `reason`). */
TORVIK_MESH_API int TorvikMeshFileBytesOfType(const double* vertices, size_t vertexCount,
                                              const uint32_t* triangles, size_t triangleCount,
                                              int32_t format, int32_t type, double tipRadius,
                                              double width, int32_t up, const char* comment,
                                              TorvikMeshFile** file, char* reason,
                                              size_t reasonCapacity);

/* The outline of the module's grid, by the rules every host of ours shares: each row
 * gives one point to each loop, the rows in order, welded as the meshes are. A row's
 * top face is its points at its largest z: the outer loop takes the one of largest
 * radius among them, and in a grid of a closed cross-section (ClosedProfile: the
 * rings, the band, the wire) the inner loop takes the one of smallest radius. A row
 * with a single point at its largest z (the round wire) gives its outermost and
 * innermost points. So a spur wheel's outline is the whole part, a twisted wheel's is
 * its top face, the band's and the wire's are their edges seen along the axis. A loop
 * of fewer than three points (a bore closed onto the axis) is left out. */

/* The bytes of the whole outline file in `format` (TORVIK_MESH_FORMAT_SVG or _DXF) of
 * the module's grid in `buffer` (as for TorvikMeshFromBuffer), scaled so that the
 * module's tip radius becomes tipRadius millimetres, with the flags' extras: the bytes
 * `torvik -o` writes with --scale tipRadius (and --annotate). `comment` as for
 * TorvikMeshFileBytes. TORVIK_MESH_EMPTY when the grid gives no loop,
 * TORVIK_MESH_OPEN_OUTLINE when its rows do not come back to the first. On
 * TORVIK_MESH_OK *file is a new file of the library's. */
TORVIK_MESH_API int TorvikMeshOutlineFileBytes(const void* buffer, size_t bufferSize,
                                               int32_t format, double tipRadius, uint32_t flags,
                                               const char* comment, TorvikMeshFile** file);

/* The same for a grid of rowCount x columnCount points of the caller's (as for
 * TorvikGridToMesh), whose cross-section is a closed loop when closedProfile is not 0. */
TORVIK_MESH_API int TorvikGridOutlineFileBytes(int32_t rowCount, int32_t columnCount,
                                               int32_t closedProfile, const double* points,
                                               int32_t format, double tipRadius, uint32_t flags,
                                               const char* comment, TorvikMeshFile** file);

/* The same as the two above with kerf compensation, as `torvik --kerf kerf` writes:
 * for a cutting beam `kerf` millimetres wide, each loop is the path the beam follows
 * so that the part it leaves is the part (the outer loop kerf / 2 outwards, every inner
 * one kerf / 2 inwards, with round joins), and --annotate's notes state the kerf. A
 * kerf of 0 gives the bytes of the functions above. TORVIK_MESH_OUT_OF_RANGE for a
 * kerf that is negative or not finite; TORVIK_MESH_KERF_TOO_WIDE for one whose path
 * would not cut the part, with the one-line reason torvik gives (UTF-8) written into
 * `reason` when it is not null: at most reasonCapacity bytes with the NUL that ends it,
 * cut short where it does not fit. On any other result `reason` holds "" (when
 * reasonCapacity is not 0). No thread is started. */
TORVIK_MESH_API int TorvikMeshOutlineFileBytesKerf(const void* buffer, size_t bufferSize,
                                                   int32_t format, double tipRadius, double kerf,
                                                   uint32_t flags, const char* comment,
                                                   TorvikMeshFile** file, char* reason,
                                                   size_t reasonCapacity);
TORVIK_MESH_API int TorvikGridOutlineFileBytesKerf(int32_t rowCount, int32_t columnCount,
                                                   int32_t closedProfile, const double* points,
                                                   int32_t format, double tipRadius, double kerf,
                                                   uint32_t flags, const char* comment,
                                                   TorvikMeshFile** file, char* reason,
                                                   size_t reasonCapacity);
/* Shaft bores through the discs (Types 0 to 2, and every negative Type), as
 * `torvik --bore SHAPE` makes them. `bore` (UTF-8, NUL-terminated) is a round hole's
 * diameter ("5"), a D-shaft's diameter and width across the flat ("5:flat=4.5"), a
 * hexagon across flats ("hex:5.5") or a diameter with a keyway's width and depth
 * ("8:key=2x1"), in millimetres at a tip radius of tipRadius mm; the bore goes straight
 * through along the axis, a round hole's polygon outside its circle by at most 0.01
 * mm. `type` is the module's Type the grid was made with. TORVIK_MESH_NO_BORE for a
 * text off that grammar, a size that is negative, zero or not finite, a flat or
 * keyway that does not fit its circle, a ring (which has the module's own bore), the
 * band or the wire, a grid whose end faces do not go round the axis, or a bore that
 * leaves less than 1 mm of wall to the root circle: then `reason` (the caller's, of
 * reasonCapacity bytes; may be null when reasonCapacity is 0) gets the reason
 * `torvik` prints after "--bore SHAPE: ", UTF-8, cut to reasonCapacity - 1 bytes and
 * NUL-terminated. The grid's points are the caller's, as for TorvikGridToMesh. */

/* The grid's mesh (TorvikGridToMesh's) with the bore through it: closed, crossing
 * nowhere the disc did not, its vertices the disc's still used, then the new ones.
 * Here the scale is radialScale millimetres per module unit across the axis (a tip
 * radius R mm is R / 0.9921875; a mate's is its plan's), so that a mate's bore is
 * `torvik --mate-bore`'s to the bit. On TORVIK_MESH_OK *mesh is a new mesh of the
 * library's. */
TORVIK_MESH_API int TorvikGridToBoredMesh(int32_t type, int32_t rowCount, int32_t columnCount,
                                          const double* points, const char* bore,
                                          double radialScale, char* reason, size_t reasonCapacity,
                                          TorvikMesh** mesh);

/* The grid's outline file as TorvikGridOutlineFileBytes makes it, with the bore as its
 * inner loop (clockwise); refused as TorvikGridToBoredMesh refuses. On TORVIK_MESH_OK
 * *file is a new file of the library's. */
TORVIK_MESH_API int TorvikGridOutlineFileBytesBored(int32_t type, int32_t rowCount,
                                                    int32_t columnCount, const double* points,
                                                    const char* bore, int32_t format,
                                                    double tipRadius, uint32_t flags,
                                                    const char* comment, char* reason,
                                                    size_t reasonCapacity, TorvikMeshFile** file);

/* The same with kerf compensation, as `torvik --bore bore --kerf kerf` writes: the
 * bore's loop is cut kerf / 2 inwards as every inner loop is (see
 * TorvikGridOutlineFileBytesKerf). A kerf of 0 gives the bytes of the function above.
 * `reason` takes the bore's refusal (TORVIK_MESH_NO_BORE) or the kerf's
 * (TORVIK_MESH_KERF_TOO_WIDE), and "" on any other result (when reasonCapacity is
 * not 0); TORVIK_MESH_OUT_OF_RANGE for a kerf that is negative or not finite. No
 * thread is started. On TORVIK_MESH_OK *file is a new file of the library's. */
TORVIK_MESH_API int TorvikGridOutlineFileBytesBoredKerf(
    int32_t type, int32_t rowCount, int32_t columnCount, const double* points, const char* bore,
    int32_t format, double tipRadius, double kerf, uint32_t flags, const char* comment,
    char* reason, size_t reasonCapacity, TorvikMeshFile** file);

/* Gives a file's bytes back to the library. Null does nothing. */
TORVIK_MESH_API void TorvikFreeMeshFile(TorvikMeshFile* file);

/* What a result means, in a few words of English ("the buffer holds no grid of the
 * module's"); "unknown result" for a value that is none of them. */
TORVIK_MESH_API const char* TorvikMeshResultText(int result);

#ifdef __cplusplus
}
#endif

#endif /* TORVIK_TORVIK_MESH_H */
