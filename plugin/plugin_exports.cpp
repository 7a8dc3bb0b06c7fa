// SPDX-License-Identifier: MIT
// The module's two exports and the state they share from load to unload.

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <string_view>

#include "common/float_mode_guard.h"
#include "generator/shape_generator.h"
#include "plugin/failure_exit.h"
#include "settings/decimal_separator.h"
#include "settings/settings_loader.h"
#include "settings/shape_settings.h"
#include "settings/short_path.h"
#include "torvik/torvik_plugin.h"

namespace torvik {
namespace {

// Module-level state: zero-filled at load, never reset as a whole. Calls of
// PluginExecKV7 must not overlap, which is what lets these go without a lock.
constinit ShapeSettings gSettings{};
constinit GeneratorCounters gCounters{};

constexpr char16_t kPluginName[] = u"Torvik,6";

// Length of the host's path: code units before the first zero, 0 for a null path.
std::size_t PathLength(const char16_t* path) {
  if (path == nullptr) return 0;
  std::size_t length = 0;
  while (path[length] != u'\0') ++length;
  return length;
}

void Execute(const char16_t* const* pathVariable, std::byte* buffer) {
  const char16_t* hostPath = *pathVariable;  // read once, never written
  const std::size_t length = PathLength(hostPath);
  // The copy, NUL-terminated, on the stack up to kShortPathUnits units and on the heap
  // beyond, is released on every way out of this function.
  std::array<char16_t, kShortPathUnits + 1> shortCopy;
  std::unique_ptr<char16_t[]> longCopy;
  char16_t* copy = shortCopy.data();
  if (length > kShortPathUnits) {
    longCopy = std::make_unique_for_overwrite<char16_t[]>(length + 1);
    copy = longCopy.get();
  }
  std::copy_n(hostPath, length, copy);  // a null path has length 0: nothing is read
  copy[length] = u'\0';
  SettingsLoader(std::u16string_view(copy, length), gSettings, DecimalSeparator());
  ShapeGenerator(buffer, gSettings, gCounters);
}

}  // namespace
}  // namespace torvik

extern "C" TORVIK_EXPORT const char16_t* PluginNameKV7(void) { return torvik::kPluginName; }

extern "C" TORVIK_EXPORT void PluginExecKV7(const char16_t* const* pathVariable, void* meshBuffer) {
  bool memoryExhausted = false;
  {
    const torvik::FloatModeGuard floatMode;
    try {
      torvik::Execute(pathVariable, static_cast<std::byte*>(meshBuffer));
    } catch (const std::bad_alloc&) {
      memoryExhausted = true;
    }
  }
  // Left outside the handler and the guard: a structured exception unwinding
  // through them would skip their cleanups (the caller's float mode, the caught
  // exception object).
  if (memoryExhausted) torvik::LeaveOnExhaustedMemory();
}
