// SPDX-License-Identifier: MIT
/* Parts a maker can use (libtorvik_parts.so): the scales of a wheel sized in
 * millimetres, the mate of a wheel (or why it has none) and where the mate stands,
 * proven clear of the wheel while both turn, as `torvik --width --mate` finds them.
 * Compiles as C11 and as C++.
 *
 * Ownership. Every block a function reads or writes is the caller's, before, during
 * and after the call; none is kept past the return. The functions may be called from
 * several threads at once.
 *
 * Threads. TorvikMeshPair and TorvikMeshPairFit alone start threads: for a pair whose search has
 * many cells, up to TORVIK_PARTS_MESH_PAIR_THREADS (7), and no more than the machine has cores
 * besides the calling thread's. Each has ended before the call returns, on every result, so none is
 * left behind; the other functions run on the calling thread alone.
 *
 * Results. Every function returns one of the TORVIK_PARTS_* results; on any result
 * but TORVIK_PARTS_OK it has written nothing the caller asked for but the reason.
 */
#ifndef TORVIK_TORVIK_PARTS_H
#define TORVIK_TORVIK_PARTS_H

#include <stddef.h>
#include <stdint.h>

#include "torvik/torvik_wheel_settings.h"

#if defined(_WIN32)
#if defined(TORVIK_PARTS_BUILDING)
#define TORVIK_PARTS_API __declspec(dllexport)
#else
#define TORVIK_PARTS_API __declspec(dllimport)
#endif
#else
#define TORVIK_PARTS_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define TORVIK_PARTS_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define TORVIK_PARTS_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

/* The results; TorvikPartsResultText gives each its text. */
#define TORVIK_PARTS_OK 0
#define TORVIK_PARTS_BAD_ARGUMENT 1 /* a null pointer, a size not positive and finite, */
                                    /* a count beyond what memory can hold, a plan that */
                                    /* is not the library's for the wheel and count, a */
                                    /* mesh that is not the module's shape for the */
                                    /* settings, an array too short for what is written */
                                    /* into it, a placed coordinate beyond a double */
#define TORVIK_PARTS_NO_MEMORY 2
#define TORVIK_PARTS_REFUSED 3     /* no mate for these settings: the reason says why */
#define TORVIK_PARTS_NOT_PROVEN 4  /* the mate's place could not be proven clear */
#define TORVIK_PARTS_NOT_ENGAGED 5 /* proven clear only where the mate's tips stand */
                                   /* outside the wheel's: the teeth never meet */

/* The most threads TorvikMeshPair starts besides the calling one. */
#define TORVIK_PARTS_MESH_PAIR_THREADS 7

/* Millimetres per module unit across the wheel's axis and along it. */
typedef struct TorvikWheelScale {
  double radial;
  double axial;
} TorvikWheelScale;

/* The mate of a wheel. */
typedef struct TorvikMatePlan {
  TorvikWheelSettings settings; /* the first's but Count and Depth */
  TorvikWheelScale scale; /* radial: the pitch at mid-depth is the first's; axial: the first's */
  int32_t mirrored;       /* 1: of the opposite hand, y -> -y with the triangles turned round */
  int32_t reserved;       /* 0 */
  double ratio;           /* the mate's turns per turn of the first */
  double depth;           /* both wheels' tooth depth, mm */
  double firstTip;        /* tip radii, mm */
  double mateTip;
  double firstPitchRadius; /* mid-depth radii, mm */
  double matePitchRadius;
  char depthText[40]; /* the mate's Depth as its settings file should hold it, NUL-terminated */
} TorvikMatePlan;

/* Where the mate stands: its axis at (centreDistance, 0), turned by `phase` at rest and
 * by phase - ratio * a when the first has turned by a (radians, counter-clockwise seen
 * from above, after the mirroring). */
typedef struct TorvikMeshing {
  double centreDistance; /* mm */
  double phase;
  double ratio;
  double engagement;   /* (firstTip + mateTip - centreDistance) / depth */
  double clearance;    /* mm: the smallest gap found at the checked poses and heights */
  double missedMotion; /* mm: what the checks can miss; every gap found exceeds it */
  int32_t poses;       /* per pitch of the first wheel */
  int32_t heights;
  int32_t proven; /* 1 */
  int32_t reserved;
} TorvikMeshing;

/* What a maker asks of the pair's fit, as `torvik --clearance --backlash` asks it. The
 * caller sets `size` to sizeof(TorvikFit) as it was compiled: a later library that
 * adds fields adds them at the end and reads only those the caller's size holds, so
 * an older caller's record stays sound. */
typedef struct TorvikFit {
  uint32_t size;     /* sizeof(TorvikFit); TORVIK_FIT_SIZE at least */
  uint32_t reserved; /* 0 */
  double clearance;  /* mm, finite and 0 or more: every gap, at every pose, at least this */
  double backlash;   /* mm of arc on the first's pitch circle (its mid-depth radius), finite
                        and 0 or more: at every pose the first, the mate held still, turns
                        from flank to flank through at least this */
} TorvikFit;

/* What the fit found. The caller sets `size` to sizeof(TorvikFitFound) as it was
 * compiled; the library writes no more than that many bytes, and of a larger record
 * leaves what lies past its own fields as it was. */
typedef struct TorvikFitFound {
  uint32_t size;   /* sizeof(TorvikFitFound); TORVIK_FIT_FOUND_SIZE at least */
  int32_t tight;   /* 1: the clearance or the backlash found lies within max(0.01 mm, 5 %)
                      of what was asked; 0: what the lattice misses keeps both farther
                      above, or the pair with neither already gives more */
  double backlash; /* mm of arc: the first's play from flank to flank found at the
                      tightest checked pose */
  double growth;   /* mm: the centre distance over the pair with neither, as searched */
} TorvikFitFound;

/* The sizes of the records as this header first gave them. */
#define TORVIK_FIT_SIZE 24
#define TORVIK_FIT_FOUND_SIZE 24

TORVIK_PARTS_STATIC_ASSERT(sizeof(TorvikFit) == TORVIK_FIT_SIZE, "the fit's layout is fixed");
TORVIK_PARTS_STATIC_ASSERT(sizeof(TorvikFitFound) == TORVIK_FIT_FOUND_SIZE,
                           "the fit found's layout is fixed");
TORVIK_PARTS_STATIC_ASSERT(sizeof(TorvikMatePlan) == 144, "the plan's layout is fixed");
TORVIK_PARTS_STATIC_ASSERT(sizeof(TorvikMeshing) == 64, "the meshing's layout is fixed");

#ifdef __cplusplus
extern "C" {
#endif

/* The scales for tips at tipRadius mm and a face width of `width` mm (0: the module's
 * proportions, the axis scaled as the radius). */
TORVIK_PARTS_API int TorvikScaleOf(double tipRadius, double width, TorvikWheelScale* scale);

/* The mate of mateCount teeth of the wheel `first` scaled by *firstScale, into *plan;
 * TORVIK_PARTS_REFUSED with the reason (UTF-8, cut to reasonSize bytes with its NUL;
 * `reason` may be null when reasonSize is 0) when it has none: among the reasons, a
 * mate whose module surface is open (a ring of 2 teeth with its faceted bore) and a
 * scale at which the mate's sizes are no positive finite doubles. `first` holds 0 or 1
 * in crystal and bigHole and 0 in reserved. */
TORVIK_PARTS_API int TorvikPlanMate(const TorvikWheelSettings* first,
                                    const TorvikWheelScale* firstScale, int64_t mateCount,
                                    TorvikMatePlan* plan, char* reason, size_t reasonSize);

/* Where the mate of *plan stands beside the wheel `first` scaled by *firstScale, from
 * both wheels' meshes in the module's units (x, y, z per vertex, three indices per
 * triangle, as TorvikMeshFromBuffer gives them for the module's grids). The records
 * and the meshes must agree, or the result is TORVIK_PARTS_BAD_ARGUMENT: *plan is the
 * very plan TorvikPlanMate gives for `first`, *firstScale and plan->settings.count
 * (every field to the bit), and each mesh is, to the bit, the mesh library's of the
 * module's grid for its settings (`first`, plan->settings), as built from the same
 * sources as this library. TORVIK_PARTS_NOT_ENGAGED when the mate is proven clear
 * only where it never meets the first's teeth. May start threads (see Threads above),
 * all ended before it returns. */
TORVIK_PARTS_API int TorvikMeshPair(const TorvikWheelSettings* first,
                                    const TorvikWheelScale* firstScale, const TorvikMatePlan* plan,
                                    const double* firstVertices, size_t firstVertexCount,
                                    const uint32_t* firstTriangles, size_t firstTriangleCount,
                                    const double* mateVertices, size_t mateVertexCount,
                                    const uint32_t* mateTriangles, size_t mateTriangleCount,
                                    TorvikMeshing* meshing);

/* TorvikMeshPair with a fit: the mate stands at the smallest centre distance at which
 * every gap exceeds fit->clearance and the first turns through fit->backlash, both
 * proven at every pose (fit null: none, TorvikMeshPair's pair). *found, when not null,
 * gets what the fit found (its `size` set by the caller). TORVIK_PARTS_REFUSED with
 * the reason (UTF-8, cut to reasonSize bytes with its NUL; `reason` may be null when
 * reasonSize is 0) for a clearance or backlash not finite or below 0, and for one
 * that no centre distance gives before the teeth part, naming the largest that
 * works. A fit record whose `size` is below TORVIK_FIT_SIZE, or a found record's
 * below TORVIK_FIT_FOUND_SIZE, is TORVIK_PARTS_BAD_ARGUMENT. Threads as
 * TorvikMeshPair's. */
TORVIK_PARTS_API int TorvikMeshPairFit(const TorvikWheelSettings* first,
                                       const TorvikWheelScale* firstScale,
                                       const TorvikMatePlan* plan, const double* firstVertices,
                                       size_t firstVertexCount, const uint32_t* firstTriangles,
                                       size_t firstTriangleCount, const double* mateVertices,
                                       size_t mateVertexCount, const uint32_t* mateTriangles,
                                       size_t mateTriangleCount, const TorvikFit* fit,
                                       TorvikMeshing* meshing, TorvikFitFound* found, char* reason,
                                       size_t reasonSize);

/* The wheel's mesh of vertexCount vertices and triangleCount triangles in the module's
 * units (the caller's) where a part stands: scaled by *scale, mirrored when `mirrored`
 * is 1 (y -> -y, every triangle's corners in the reverse order, so that its faces still
 * point outwards), turned by `turn` radians about its axis (counter-clockwise seen from
 * above) and moved by offsetX mm along X, as `torvik --mate` places the mate: into the
 * caller's placedVertices, room for placedVertexCapacity doubles, and placedTriangles,
 * room for placedTriangleCapacity indices. The mesh is checked as the mesh library
 * checks one: a null array only with a count of 0, every index naming a vertex, every
 * coordinate finite; an empty mesh is placed as an empty one. A capacity below
 * 3 x vertexCount or 3 x triangleCount (a null array only with a count of 0), or a
 * placed coordinate that is not finite (a scale or offset too large), is
 * TORVIK_PARTS_BAD_ARGUMENT, and nothing is written then. */
TORVIK_PARTS_API int TorvikPlaceMesh(const double* vertices, size_t vertexCount,
                                     const uint32_t* triangles, size_t triangleCount,
                                     const TorvikWheelScale* scale, int32_t mirrored, double turn,
                                     double offsetX, double* placedVertices,
                                     size_t placedVertexCapacity, uint32_t* placedTriangles,
                                     size_t placedTriangleCapacity);

/* The text of a TORVIK_PARTS_* result, in one line without a full stop ("unknown
 * result" for any other number): the library's constant, never freed, valid for as
 * long as the library stays loaded. */
TORVIK_PARTS_API const char* TorvikPartsResultText(int result);

#ifdef __cplusplus
}
#endif

#endif /* TORVIK_TORVIK_PARTS_H */
