// SPDX-License-Identifier: MIT
// The three rules that turn a settings value text into a number or a flag.
// Pure functions: no files, no globals, no C locale. Each either accepts the whole
// text or rejects it (nullopt); the caller applies the default.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace torvik {

// [spaces][+|-]( ("0x"|"0X"|"$"|"x"|"X") hexdigits | digits )
// Hex digits form a bit pattern of at most 32 bits taken as two's complement, which
// "-" negates modulo 2^32; decimal digits must give a value in the int32 range.
std::optional<int32_t> ReadInteger(std::u16string_view text);

// The integer rule with `current` (as 1 or 0) as the default; true when not 0.
bool ReadFlag(std::u16string_view text, bool current);

// [spaces][+|-][digits][separator[digits]][(E|e)[+|-][digits]][spaces], not all blank,
// not a sign at the very end; no digits at all reads as zero. The value is the integer
// and fraction digits as one whole number times 10^(e - fraction digits), e being the
// written exponent clamped to -1024..1024, rounded to the nearest double (ties to even).
// Too large for a double: rejected; too small, or a zero whole number: zero with the
// text's sign. Only `separator` is a decimal separator. Computes in round-to-nearest
// with exceptions masked whatever the thread's mode, and leaves that mode as it was.
std::optional<double> ReadDecimal(std::u16string_view text, char16_t separator);

}  // namespace torvik
