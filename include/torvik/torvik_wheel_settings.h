/* SPDX-License-Identifier: MIT */
/* The module's six settings as one record, as the module holds them after reading
 * its settings file: what the parts library (torvik_parts.h) and the hosts' library
 * (torvik_host.h) take for a wheel. Compiles as C11 and as C++. */
#ifndef TORVIK_TORVIK_WHEEL_SETTINGS_H
#define TORVIK_TORVIK_WHEEL_SETTINGS_H

#include <stdint.h>

typedef struct TorvikWheelSettings {
  int32_t aspectRate;
  int32_t type;
  int32_t count;
  int32_t crystal; /* 0 or 1 */
  double depth;
  int32_t bigHole;  /* 0 or 1 */
  int32_t reserved; /* 0 */
} TorvikWheelSettings;

#ifdef __cplusplus
static_assert(sizeof(TorvikWheelSettings) == 32, "the settings' layout is fixed");
#else
_Static_assert(sizeof(TorvikWheelSettings) == 32, "the settings' layout is fixed");
#endif

#endif /* TORVIK_TORVIK_WHEEL_SETTINGS_H */
