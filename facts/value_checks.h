// SPDX-License-Identifier: MIT
// How the module reads each value text it is sent: checked by the module's own
// conversion rules, so that a host can name every text the module will not take as
// written before it makes the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "facts/setting_keys.h"

namespace torvik::facts {

// The six settings as the module will hold them after reading the texts.
struct ModuleSettings {
  int32_t aspectRate = 0;
  int32_t type = 0;
  int32_t count = 32;
  double depth = 20.0;
  bool crystal = false;
  bool bigHole = false;
};

// One sent value text and what the module makes of it.
struct ValueCheck {
  std::size_t key = 0;  // index into kSettingKeys
  std::string text;     // the text as sent (UTF-8)
  bool read = false;    // the module's rule accepts the text as written
  std::string why;      // when not read: why the rule rejects it, e.g. "not an integer"
  std::string used;     // the value the module uses, as text: "12", "20.5", "32"
};

struct SettingsReading {
  ModuleSettings settings;
  std::vector<ValueCheck> checks;  // one per sent key, in kSettingKeys order
};

// Reads `sent` by the module's rules: the integer rule for AspectRate, Type and
// Count, the decimal rule with `separator` (the module's decimal separator) for
// Depth, the flag rule for Crystal and BigHole. A key not sent, or sent with a
// text its rule rejects, keeps its default; BigHole's default is `previousBigHole`,
// what the module holds from its previous call (false in a freshly loaded module).
// A text longer than the module's lookup returns (2047 UTF-16 units) is read as
// its first 2047 units, as the module reads it.
SettingsReading ReadSettings(const SettingValues& sent, char16_t separator,
                             bool previousBigHole = false);

// The one-line warning for a text that is not read, naming the key, the text, why
// and the value used instead:
//   Count=abc is not read (not an integer: decimal digits, or hexadecimal digits
//   after 0x, $ or x); the module uses its default 32
std::string ValueWarning(const ValueCheck& check);

// Every warning of a reading, in key order: one per text that is not read.
std::vector<std::string> ValueWarnings(const SettingsReading& reading);

// A double as the shortest text that reads back as it ("20", "-1e+300", "0.5").
std::string NumberText(double value);

}  // namespace torvik::facts
