// SPDX-License-Identifier: MIT
// The byte side of the settings reader: a file's bytes, fed in chunks that may end
// anywhere, become UTF-16 code units.
//
//   bom = EF BB BF (UTF-8) | FF FE (UTF-16LE) | FE FF (UTF-16BE); none: UTF-8
//
// UTF-8 decodes to well-formed text only: an overlong form, an encoded surrogate or a
// code point above U+10FFFF is no character, and each maximal ill-formed subpart
// becomes one U+FFFD (E0 80 80 gives three). UTF-16 units pass unchanged, lone
// surrogates included; an odd last byte is a unit of its own value, as the platform
// lookup reads it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace torvik {

enum class IniEncoding : uint8_t { kUndecided, kUtf8, kUtf16Le, kUtf16Be };

// The most units one byte can complete: the third byte of a file decides the
// encoding and decodes the two held before it with it.
inline constexpr std::size_t kMaxUnitsPerByte = 3;

// Decoding state of one file; its fields belong to the functions below.
struct IniDecoding {
  IniEncoding encoding = IniEncoding::kUndecided;
  std::array<unsigned char, 3> head{};  // first bytes, held until the BOM is known
  uint8_t headLength = 0;
  // UTF-8: the sequence in progress and the range its next byte must lie in.
  uint32_t codePoint = 0;
  uint8_t needed = 0;
  uint8_t seen = 0;
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  // UTF-16: the first byte of a unit, once seen.
  bool haveOddByte = false;
  unsigned char oddByte = 0;
};

void StartIniDecoding(IniDecoding& decoding);

// Decides the encoding from the file's first bytes when `bytes` is the start of the
// file and holds at least the three that decide it; returns how many of them are the
// BOM, which are then taken. The bytes after it are still to be fed, through
// DecodeIniByte or (for UTF-8) the line walker. Changes nothing and returns 0 for a
// shorter first chunk or once anything was decoded: DecodeIniByte then holds the
// bytes as it always does, to the same effect.
std::size_t DecideIniEncoding(IniDecoding& decoding, std::span<const unsigned char> bytes);

// Decodes one more byte into `units`; returns how many it completed (0 while a
// character or the BOM is still open).
std::size_t DecodeIniByte(IniDecoding& decoding, unsigned char byte,
                          std::array<char16_t, kMaxUnitsPerByte>& units);

// Ends the file: the held head, a cut UTF-8 sequence (one U+FFFD) or an odd UTF-16
// byte. Returns the number of units.
std::size_t FinishIniDecoding(IniDecoding& decoding, std::array<char16_t, kMaxUnitsPerByte>& units);

// True while every further byte below 0x80 decodes to the unit of the same value on
// its own and bytes from 0x80 up only ever to units above U+007F: UTF-8 with no
// sequence open. The line walker may then take the bytes themselves (ini_lines.h).
bool IniBytesAreAsciiTransparent(const IniDecoding& decoding);

}  // namespace torvik
