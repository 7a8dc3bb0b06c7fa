// SPDX-License-Identifier: MIT
#include "settings/ini_decoding.h"

namespace torvik {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

struct UnitSink {
  std::array<char16_t, kMaxUnitsPerByte>& units;
  std::size_t count = 0;
  void Put(char16_t unit) { units[count++] = unit; }
  void PutCodePoint(uint32_t codePoint) {
    if (codePoint < 0x10000) {
      Put(static_cast<char16_t>(codePoint));
      return;
    }
    codePoint -= 0x10000;
    Put(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    Put(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
  }
};

void ResetUtf8(IniDecoding& decoding) {
  decoding.codePoint = 0;
  decoding.needed = 0;
  decoding.seen = 0;
  decoding.lower = 0x80;
  decoding.upper = 0xBF;
}

// The lead byte's range for the second byte excludes the overlong forms (E0, F0),
// the surrogates (ED) and what lies above U+10FFFF (F4).
void DecodeUtf8Byte(IniDecoding& decoding, unsigned char byte, UnitSink& sink) {
  if (decoding.needed != 0) {
    if (byte >= decoding.lower && byte <= decoding.upper) {
      decoding.lower = 0x80;
      decoding.upper = 0xBF;
      decoding.codePoint = (decoding.codePoint << 6) | (byte & 0x3Fu);
      if (++decoding.seen == decoding.needed) {
        const uint32_t codePoint = decoding.codePoint;
        ResetUtf8(decoding);
        sink.PutCodePoint(codePoint);
      }
      return;
    }
    ResetUtf8(decoding);
    sink.Put(kReplacement);  // and `byte` starts afresh below
  }
  if (byte < 0x80) {
    sink.Put(byte);
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    decoding.needed = 1;
    decoding.codePoint = byte & 0x1Fu;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    if (byte == 0xE0) decoding.lower = 0xA0;
    if (byte == 0xED) decoding.upper = 0x9F;
    decoding.needed = 2;
    decoding.codePoint = byte & 0x0Fu;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    if (byte == 0xF0) decoding.lower = 0x90;
    if (byte == 0xF4) decoding.upper = 0x8F;
    decoding.needed = 3;
    decoding.codePoint = byte & 0x07u;
  } else {
    sink.Put(kReplacement);
  }
}

void DecodeDecidedByte(IniDecoding& decoding, unsigned char byte, UnitSink& sink) {
  if (decoding.encoding == IniEncoding::kUtf8) {
    DecodeUtf8Byte(decoding, byte, sink);
    return;
  }
  if (!decoding.haveOddByte) {
    decoding.oddByte = byte;
    decoding.haveOddByte = true;
    return;
  }
  decoding.haveOddByte = false;
  const unsigned first = decoding.oddByte;
  const unsigned second = byte;
  const unsigned unit = decoding.encoding == IniEncoding::kUtf16Le ? (first | (second << 8u))
                                                                   : ((first << 8u) | second);
  sink.Put(static_cast<char16_t>(unit));
}

// Sets the encoding that the first `held` bytes of the file (at most three) choose
// and returns the length of their BOM.
std::size_t ChooseEncoding(IniDecoding& decoding, const unsigned char* head, std::size_t held) {
  decoding.encoding = IniEncoding::kUtf8;
  if (held >= 2 && head[0] == 0xFF && head[1] == 0xFE) {
    decoding.encoding = IniEncoding::kUtf16Le;
    return 2;
  }
  if (held >= 2 && head[0] == 0xFE && head[1] == 0xFF) {
    decoding.encoding = IniEncoding::kUtf16Be;
    return 2;
  }
  if (held == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) return 3;
  return 0;
}

// Picks the encoding from the held first bytes and decodes those after the BOM.
void DecideEncoding(IniDecoding& decoding, UnitSink& sink) {
  const std::size_t held = decoding.headLength;
  const std::size_t bomLength = ChooseEncoding(decoding, decoding.head.data(), held);
  for (std::size_t i = bomLength; i < held; ++i) {
    DecodeDecidedByte(decoding, decoding.head[i], sink);
  }
}

}  // namespace

void StartIniDecoding(IniDecoding& decoding) { decoding = IniDecoding{}; }

std::size_t DecideIniEncoding(IniDecoding& decoding, std::span<const unsigned char> bytes) {
  if (decoding.encoding != IniEncoding::kUndecided || decoding.headLength != 0 ||
      bytes.size() < decoding.head.size()) {
    return 0;
  }
  return ChooseEncoding(decoding, bytes.data(), decoding.head.size());
}

std::size_t DecodeIniByte(IniDecoding& decoding, unsigned char byte,
                          std::array<char16_t, kMaxUnitsPerByte>& units) {
  UnitSink sink{units};
  if (decoding.encoding == IniEncoding::kUndecided) {
    decoding.head[decoding.headLength++] = byte;
    if (decoding.headLength == decoding.head.size()) DecideEncoding(decoding, sink);
    return sink.count;
  }
  DecodeDecidedByte(decoding, byte, sink);
  return sink.count;
}

std::size_t FinishIniDecoding(IniDecoding& decoding,
                              std::array<char16_t, kMaxUnitsPerByte>& units) {
  UnitSink sink{units};
  if (decoding.encoding == IniEncoding::kUndecided) DecideEncoding(decoding, sink);
  if (decoding.needed != 0) sink.Put(kReplacement);
  if (decoding.haveOddByte) sink.Put(decoding.oddByte);
  ResetUtf8(decoding);
  decoding.haveOddByte = false;
  return sink.count;
}

bool IniBytesAreAsciiTransparent(const IniDecoding& decoding) {
  return decoding.encoding == IniEncoding::kUtf8 && decoding.needed == 0;
}

}  // namespace torvik
