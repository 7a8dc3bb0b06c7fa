// SPDX-License-Identifier: MIT
// The C++20 library pieces that Debian's emscripten (its libc++ 13) lacks and our
// sources use, with the standard's names and meaning. Force-included into every C++
// file of the WebAssembly build only; a newer libc++ brings its own.
#pragma once

#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <type_traits>

namespace torvik_libcxx_compat {

// A positive decimal d1.d2...dn x 10^exponent: `significand` holds d1...dn.
struct ShortDecimal {
  uint64_t significand;
  int digitCount;
  int exponent;
};

template <class T>
bool ReadsBackAs(const ShortDecimal& d, T value) {
  char text[48];
  std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(d.significand),
                d.exponent - d.digitCount + 1);
  if constexpr (std::is_same_v<T, float>) {
    return std::strtof(text, nullptr) == value;  // strtof and strtod round correctly
  } else {
    return std::strtod(text, nullptr) == value;
  }
}

// The neighbour of `d` one unit of its last digit up or down, still n digits.
inline ShortDecimal Neighbour(ShortDecimal d, bool up) {
  uint64_t low = 1;
  for (int i = 1; i < d.digitCount; ++i) low *= 10;
  if (up) {
    if (++d.significand == low * 10) {
      d.significand = low;
      ++d.exponent;
    }
  } else if (d.significand-- == low) {
    d.significand = low * 10 - 1;
    --d.exponent;
  }
  return d;
}

// The n-digit decimal nearest to `value` that reads back as it, if there is one: the
// candidates are the value's two n-digit neighbours (one of them lies in any interval
// around the value that holds an n-digit decimal), of which printf's correctly
// rounded one is the nearer.
template <class T>
bool ReadingDecimal(T value, int n, ShortDecimal& found) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*e", n - 1, static_cast<double>(value));
  ShortDecimal nearest{0, n, 0};
  const char* at = text;
  for (; *at != 'e'; ++at) {
    if (*at != '.')
      nearest.significand = nearest.significand * 10 + static_cast<uint64_t>(*at - '0');
  }
  nearest.exponent = std::atoi(at + 1);
  if (ReadsBackAs(nearest, value)) {
    found = nearest;
    return true;
  }
  found = Neighbour(nearest, std::strtod(text, nullptr) < static_cast<double>(value));
  return ReadsBackAs(found, value);
}

// The shortest decimal that reads back as `value` (finite, > 0) and, of several that
// short, the nearest. Having one of n digits implies having one of n + 1 (the same
// number), so the shortest length is found by bisection.
template <class T>
ShortDecimal Shortest(T value) {
  int low = 1;                                   // no decimal shorter than this reads back
  int high = std::is_same_v<T, float> ? 9 : 17;  // one of this many digits always does
  ShortDecimal found{};
  while (low < high) {
    const int middle = (low + high) / 2;
    if (ReadingDecimal(value, middle, found)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  ReadingDecimal(value, low, found);
  while (found.digitCount > 1 && found.significand % 10 == 0) {
    found.significand /= 10;
    --found.digitCount;
  }
  return found;
}

inline std::to_chars_result Put(char* first, char* last, const char* text, std::size_t length) {
  if (static_cast<std::size_t>(last - first) < length) return {last, std::errc::value_too_large};
  std::memcpy(first, text, length);
  return {first + length, std::errc{}};
}

// `d` as d1.d2...dne+XX (d1e+XX for one digit), at least two exponent digits, into
// `text` of `size` bytes; its length.
inline std::size_t ScientificText(const ShortDecimal& d, char* text, std::size_t size) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(d.significand));
  std::size_t s = 0;
  text[s++] = digits[0];
  if (d.digitCount > 1) {
    text[s++] = '.';
    for (int i = 1; i < d.digitCount; ++i) text[s++] = digits[i];
  }
  s += static_cast<std::size_t>(std::snprintf(text + s, size - s, "e%c%02d",
                                              d.exponent < 0 ? '-' : '+',
                                              d.exponent < 0 ? -d.exponent : d.exponent));
  return s;
}

// Shortest round-trip text, fixed or scientific whichever has fewer characters
// (fixed on a tie), scientific with at least two exponent digits, a whole number in
// fixed form exactly.
template <class T>
std::to_chars_result ShortestChars(char* first, char* last, T value) {
  char text[400];
  std::size_t length = 0;
  if (std::signbit(value)) text[length++] = '-';
  if (value == 0) {
    text[length++] = '0';
    return Put(first, last, text, length);
  }
  if (!std::isfinite(value)) {
    const char* word = std::isnan(value) ? "nan" : "inf";
    std::memcpy(text + length, word, 3);
    return Put(first, last, text, length + 3);
  }
  const ShortDecimal d = Shortest(std::fabs(value));
  char digits[24];
  std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(d.significand));
  const int n = d.digitCount;

  char scientific[48];
  const std::size_t s = ScientificText(d, scientific, sizeof scientific);
  char fixed[360];
  std::size_t f = 0;
  if (d.exponent >= n - 1) {
    // A whole number in fixed form is written exactly, not as its shortest digits
    // padded with zeros: the length is the same, so the choice of form is too.
    f = static_cast<std::size_t>(
        std::snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(std::fabs(value))));
  } else if (d.exponent >= 0) {
    for (int i = 0; i < n; ++i) {
      fixed[f++] = digits[i];
      if (i == d.exponent) fixed[f++] = '.';
    }
  } else {
    fixed[f++] = '0';
    fixed[f++] = '.';
    for (int i = -1; i > d.exponent; --i) fixed[f++] = '0';
    for (int i = 0; i < n; ++i) fixed[f++] = digits[i];
  }
  const bool useFixed = f <= s;
  std::memcpy(text + length, useFixed ? fixed : scientific, useFixed ? f : s);
  return Put(first, last, text, length + (useFixed ? f : s));
}

// The shortest round-trip text in scientific form, as to_chars with
// chars_format::scientific and no precision writes it.
template <class T>
std::to_chars_result ShortestScientificChars(char* first, char* last, T value) {
  if (!std::isfinite(value)) return ShortestChars(first, last, value);  // the words have no form
  char text[48];
  std::size_t length = 0;
  if (std::signbit(value)) text[length++] = '-';
  const ShortDecimal d = value == 0 ? ShortDecimal{0, 1, 0} : Shortest(std::fabs(value));
  length += ScientificText(d, text + length, sizeof text - length);
  return Put(first, last, text, length);
}

}  // namespace torvik_libcxx_compat

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

template <class T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() { return unique_ptr<T>(new T); }

template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t count) {
  return unique_ptr<T>(new remove_extent_t<T>[count]);
}

// Shortest round-trip text, fixed or scientific whichever has fewer characters
// (fixed on a tie), scientific with at least two exponent digits.
inline to_chars_result to_chars(char* first, char* last, float value) {
  return torvik_libcxx_compat::ShortestChars(first, last, value);
}

inline to_chars_result to_chars(char* first, char* last, double value) {
  return torvik_libcxx_compat::ShortestChars(first, last, value);
}

// The shortest round-trip text in the form named: scientific alone, the one form our
// sources name without a precision; any other is not_supported.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  if (format != chars_format::scientific) return {last, errc::not_supported};
  return torvik_libcxx_compat::ShortestScientificChars(first, last, value);
}

// As printf's %.*f, %.*e or %.*g in the "C" locale, correctly rounded.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  const char* pattern = format == chars_format::scientific ? "%.*e"
                        : format == chars_format::fixed    ? "%.*f"
                                                           : "%.*g";
  char text[400];
  const int length = std::snprintf(text, sizeof text, pattern, precision, value);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof text) {
    return {last, errc::value_too_large};
  }
  return torvik_libcxx_compat::Put(first, last, text, static_cast<std::size_t>(length));
}

}  // namespace std

#endif
