// SPDX-License-Identifier: MIT
#include "facts/value_checks.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "facts/unicode_text.h"
#include "settings/value_text.h"

namespace torvik::facts {
namespace {

// The longest value text the module's lookup returns, in UTF-16 units.
constexpr std::size_t kLookupLength = 2047;

enum class Rule { kInteger, kDecimal, kFlag };
constexpr std::array<Rule, kSettingCount> kRules = {Rule::kInteger, Rule::kInteger, Rule::kInteger,
                                                    Rule::kDecimal, Rule::kFlag,    Rule::kFlag};

bool IsDecimalDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexLetter(char16_t c) { return (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

bool Reads(Rule rule, std::u16string_view text, char16_t separator) {
  if (rule == Rule::kDecimal) return ReadDecimal(text, separator).has_value();
  return ReadInteger(text).has_value();
}

// The diagnoses below ask the module's own rules about texts derived from the one
// rejected, so that no second copy of the rules can drift from the first.

// `text` with every digit (and with `hex` every letter a to f) made a zero: the
// same shape with the smallest value, which a rule rejects only for its shape.
std::u16string ZeroDigits(std::u16string text, bool hex) {
  for (char16_t& c : text) {
    if (IsDecimalDigit(c) || (hex && IsHexLetter(c))) c = u'0';
  }
  return text;
}

// The part of `text` before its first ";", without the blanks in front of it.
std::optional<std::u16string> BeforeSemicolon(std::u16string_view text) {
  const std::size_t semicolon = text.find(u';');
  if (semicolon == std::u16string_view::npos) return std::nullopt;
  std::u16string_view before = text.substr(0, semicolon);
  while (!before.empty() && IsBlank(before.back())) before.remove_suffix(1);
  if (before.empty()) return std::nullopt;
  return std::u16string(before);
}

std::u16string WithoutBlanks(std::u16string_view text) {
  std::u16string out;
  for (const char16_t c : text) {
    if (!IsBlank(c)) out.push_back(c);
  }
  return out;
}

bool Contains(std::u16string_view text, char16_t c) {
  return text.find(c) != std::u16string_view::npos;
}

bool AllLetters(std::u16string_view text) {
  if (text.empty()) return false;
  for (const char16_t c : text) {
    if (!IsLetter(c)) return false;
  }
  return true;
}

// A separator for a message: '.' or, beyond ASCII, U+066B.
std::string CharacterText(char16_t c) {
  if (c >= 0x20 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "U+";
  for (int shift = 12; shift >= 0; shift -= 4) text += kHex[(c >> shift) & 0xF];
  return text;
}

// Why `rule` rejects `text`, which it does.
std::string WhyNotRead(Rule rule, std::u16string_view text, char16_t separator) {
  if (text.empty()) return "the text is empty";
  if (const auto before = BeforeSemicolon(text); before && Reads(rule, *before, separator)) {
    return "a ';' after a value is part of the value: settings files have no comments at the "
           "end of a line";
  }
  if (rule == Rule::kDecimal) {
    for (const char16_t other : {u'.', u','}) {
      if (other == separator || !Contains(text, other)) continue;
      std::u16string swapped(text);
      for (char16_t& c : swapped) {
        if (c == other) c = separator;
      }
      if (Reads(rule, swapped, separator)) {
        return CharacterText(other) + " is not the decimal separator: the module reads " +
               CharacterText(separator) + ", the separator of the locale it was loaded in";
      }
    }
    if (Reads(rule, ZeroDigits(std::u16string(text), false), separator)) {
      return "too large for a double";
    }
    if (Reads(rule, WithoutBlanks(text), separator)) return "blanks inside the number";
    return "not a decimal number: digits with " + CharacterText(separator) +
           " as the decimal separator and an optional exponent";
  }

  const bool hasFraction = Contains(text, u'.') || Contains(text, separator) ||
                           Contains(text, u'e') || Contains(text, u'E');
  if (hasFraction && (ReadDecimal(text, u'.') || ReadDecimal(text, separator))) {
    return "not an integer: a whole number has no decimal point or exponent";
  }
  const bool hasHexPrefix = Contains(text, u'x') || Contains(text, u'X') || Contains(text, u'$');
  if (hasHexPrefix && Reads(rule, ZeroDigits(std::u16string(text), true), separator)) {
    return "a hexadecimal number wider than 32 bits";
  }
  if (Reads(rule, ZeroDigits(std::u16string(text), false), separator)) {
    return "outside the integer range -2147483648 to 2147483647";
  }
  if (Reads(rule, WithoutBlanks(text), separator)) return "blanks inside the number";
  if (rule == Rule::kFlag && AllLetters(text)) {
    return "a flag is a number (0 for off, any other integer for on), not a word";
  }
  return "not an integer: decimal digits, or hexadecimal digits after 0x, $ or x";
}

std::string QuotedText(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string NumberText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

SettingsReading ReadSettings(const SettingValues& sent, char16_t separator, bool previousBigHole) {
  SettingsReading reading;
  ModuleSettings& settings = reading.settings;
  settings.bigHole = previousBigHole;
  for (std::size_t key = 0; key < kSettingCount; ++key) {
    if (!sent[key]) continue;
    std::u16string text = Utf8ToUtf16(*sent[key]);
    if (text.size() > kLookupLength) text.resize(kLookupLength);
    ValueCheck check;
    check.key = key;
    check.text = *sent[key];
    const Rule rule = kRules[key];
    if (rule == Rule::kDecimal) {
      const std::optional<double> value = ReadDecimal(text, separator);
      check.read = value.has_value();
      if (value) {
        settings.depth = *value;
        check.used = NumberText(*value);
      }
    } else {
      const std::optional<int32_t> value = ReadInteger(text);
      check.read = value.has_value();
      if (value && rule == Rule::kFlag) {
        (key == kCrystalKey ? settings.crystal : settings.bigHole) = *value != 0;
        check.used = *value != 0 ? "1" : "0";
      } else if (value) {
        (key == kAspectRateKey ? settings.aspectRate
         : key == kTypeKey     ? settings.type
                               : settings.count) = *value;
        check.used = std::to_string(*value);
      }
    }
    if (!check.read) {
      check.why = WhyNotRead(rule, text, separator);
      check.used =
          key == kBigHoleKey ? (previousBigHole ? "1" : "0") : std::string(kSettingDefaults[key]);
    }
    reading.checks.push_back(std::move(check));
  }
  return reading;
}

std::string ValueWarning(const ValueCheck& check) {
  return std::string(kSettingKeys[check.key]) + ": the text " + QuotedText(check.text) +
         " is not read (" + check.why + "); the module uses its default " + check.used;
}

std::vector<std::string> ValueWarnings(const SettingsReading& reading) {
  std::vector<std::string> warnings;
  for (const ValueCheck& check : reading.checks) {
    if (!check.read) warnings.push_back(ValueWarning(check));
  }
  return warnings;
}

}  // namespace torvik::facts
