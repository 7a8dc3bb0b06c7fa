#include "settings/ini_reader.h"

#include <algorithm>
#include <cstring>

namespace torvik {
namespace {

constexpr std::u16string_view kSetupSection = u"Setup";
constexpr char16_t kReplacement = 0xFFFD;

bool IsBlank(char16_t unit) { return unit == u' ' || unit == u'\t'; }

char16_t AsciiUpper(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}

// The name collected on this line equals `target`, ASCII letters in any case.
bool NameIs(const IniReading& reading, std::u16string_view target) {
  if (reading.nameTooLong || reading.nameTrimmedLength != target.size()) return false;
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (AsciiUpper(reading.name[i]) != AsciiUpper(target[i])) return false;
  }
  return true;
}

void StartName(IniReading& reading) {
  reading.nameLength = 0;
  reading.nameTrimmedLength = 0;
  reading.nameTooLong = false;
}

// Leading blanks are dropped; blanks beyond the cap are dropped too, since only a
// later non-blank would make them part of the name, and that makes it too long.
void AddNameUnit(IniReading& reading, char16_t unit) {
  const bool blank = IsBlank(unit);
  if (reading.nameLength == 0 && blank) return;
  if (reading.nameLength < reading.name.size()) {
    reading.name[reading.nameLength++] = unit;
    if (!blank) reading.nameTrimmedLength = reading.nameLength;
  } else if (!blank) {
    reading.nameTooLong = true;
  }
}

void EndSectionName(IniReading& reading) {
  if (reading.section == IniSection::kInSetup) {
    reading.section = IniSection::kAfterSetup;  // whatever the new section's name
  } else if (reading.section == IniSection::kBeforeSetup && NameIs(reading, kSetupSection)) {
    reading.section = IniSection::kInSetup;
  }
  reading.part = IniLinePart::kRestIgnored;
}

// At the "=" of a key line in the Setup section: collect the value only for a bound
// key not found before.
void EndKeyName(IniReading& reading) {
  reading.part = IniLinePart::kRestIgnored;
  for (std::size_t i = 0; i < reading.keys.size(); ++i) {
    if (!NameIs(reading, reading.keys[i])) continue;
    if (reading.found[i] == 0) {
      reading.valueKey = i;
      reading.valueLength = 0;
      reading.valueTrimmedLength = 0;
      reading.part = IniLinePart::kValue;
    }
    return;
  }
}

void AddValueUnit(IniReading& reading, char16_t unit) {
  const bool blank = IsBlank(unit);
  if (reading.valueLength == 0 && blank) return;
  if (reading.valueLength < reading.value.size()) {
    reading.value[static_cast<std::size_t>(reading.valueLength)] = unit;
  }
  ++reading.valueLength;
  if (!blank) {
    reading.valueTrimmedLength = reading.valueLength;
    reading.valueLastNonBlank = unit;
  }
}

// Trimmed, unquoted, cut: the stored head holds every unit this can keep.
void StoreValue(IniReading& reading) {
  std::size_t start = 0;
  uint64_t length = reading.valueTrimmedLength;
  if (length >= 2) {  // the first unit is stored only then
    const char16_t first = reading.value[0];
    if ((first == u'"' || first == u'\'') && reading.valueLastNonBlank == first) {
      start = 1;
      length -= 2;
    }
  }
  length = std::min<uint64_t>(length, kMaxIniValueLength);
  reading.values[reading.valueKey].assign(reading.value.data() + start,
                                          static_cast<std::size_t>(length));
  reading.found[reading.valueKey] = 1;
  ++reading.keysFound;
}

void EndLine(IniReading& reading) {
  // A section name still open here lacks its "]": the line is ignored.
  if (reading.part == IniLinePart::kValue) StoreValue(reading);
  reading.part = IniLinePart::kLeadingBlanks;
}

void WalkUnit(IniReading& reading, char16_t unit) {
  // CR LF ends a line and then an empty one, which is nothing.
  if (unit == u'\r' || unit == u'\n') {
    EndLine(reading);
    return;
  }
  switch (reading.part) {
    case IniLinePart::kLeadingBlanks:
      if (IsBlank(unit)) return;
      StartName(reading);
      if (unit == u';') {
        reading.part = IniLinePart::kRestIgnored;
      } else if (unit == u'[') {
        reading.part = IniLinePart::kSectionName;
      } else if (reading.section != IniSection::kInSetup) {
        reading.part = IniLinePart::kRestIgnored;  // a key outside Setup is never looked at
      } else if (unit == u'=') {
        EndKeyName(reading);
      } else {
        reading.part = IniLinePart::kKeyName;
        AddNameUnit(reading, unit);
      }
      return;
    case IniLinePart::kSectionName:
      if (unit == u']') {
        EndSectionName(reading);
      } else {
        AddNameUnit(reading, unit);
      }
      return;
    case IniLinePart::kKeyName:
      if (unit == u'=') {
        EndKeyName(reading);
      } else {
        AddNameUnit(reading, unit);
      }
      return;
    case IniLinePart::kValue:
      AddValueUnit(reading, unit);
      return;
    case IniLinePart::kRestIgnored:
      return;
  }
}

void WalkCodePoint(IniReading& reading, uint32_t codePoint) {
  if (codePoint < 0x10000) {
    WalkUnit(reading, static_cast<char16_t>(codePoint));
    return;
  }
  codePoint -= 0x10000;
  WalkUnit(reading, static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  WalkUnit(reading, static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

void ResetUtf8(IniReading& reading) {
  reading.utf8CodePoint = 0;
  reading.utf8Needed = 0;
  reading.utf8Seen = 0;
  reading.utf8Lower = 0x80;
  reading.utf8Upper = 0xBF;
}

// Well-formed UTF-8 only (no overlong forms, surrogates or code points above
// U+10FFFF); each maximal ill-formed subpart becomes one U+FFFD.
void DecodeUtf8Byte(IniReading& reading, unsigned char byte) {
  if (reading.utf8Needed != 0) {
    if (byte >= reading.utf8Lower && byte <= reading.utf8Upper) {
      reading.utf8Lower = 0x80;
      reading.utf8Upper = 0xBF;
      reading.utf8CodePoint = (reading.utf8CodePoint << 6) | (byte & 0x3Fu);
      if (++reading.utf8Seen == reading.utf8Needed) {
        const uint32_t codePoint = reading.utf8CodePoint;
        ResetUtf8(reading);
        WalkCodePoint(reading, codePoint);
      }
      return;
    }
    ResetUtf8(reading);
    WalkUnit(reading, kReplacement);  // and `byte` starts afresh below
  }
  if (byte < 0x80) {
    WalkUnit(reading, byte);
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    reading.utf8Needed = 1;
    reading.utf8CodePoint = byte & 0x1Fu;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    if (byte == 0xE0) reading.utf8Lower = 0xA0;
    if (byte == 0xED) reading.utf8Upper = 0x9F;
    reading.utf8Needed = 2;
    reading.utf8CodePoint = byte & 0x0Fu;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    if (byte == 0xF0) reading.utf8Lower = 0x90;
    if (byte == 0xF4) reading.utf8Upper = 0x8F;
    reading.utf8Needed = 3;
    reading.utf8CodePoint = byte & 0x07u;
  } else {
    WalkUnit(reading, kReplacement);
  }
}

void DecodeByte(IniReading& reading, unsigned char byte) {
  if (reading.encoding == IniEncoding::kUtf8) {
    DecodeUtf8Byte(reading, byte);
    return;
  }
  if (!reading.haveOddByte) {
    reading.oddByte = byte;
    reading.haveOddByte = true;
    return;
  }
  reading.haveOddByte = false;
  const unsigned first = reading.oddByte;
  const unsigned second = byte;
  const unsigned unit = reading.encoding == IniEncoding::kUtf16Le ? (first | (second << 8u))
                                                                  : ((first << 8u) | second);
  WalkUnit(reading, static_cast<char16_t>(unit));
}

// Picks the encoding from the held first bytes and decodes those after the BOM.
void DecideEncoding(IniReading& reading) {
  const auto& head = reading.head;
  const std::size_t held = reading.headLength;
  std::size_t bomLength = 0;
  reading.encoding = IniEncoding::kUtf8;
  if (held >= 2 && head[0] == 0xFF && head[1] == 0xFE) {
    reading.encoding = IniEncoding::kUtf16Le;
    bomLength = 2;
  } else if (held >= 2 && head[0] == 0xFE && head[1] == 0xFF) {
    reading.encoding = IniEncoding::kUtf16Be;
    bomLength = 2;
  } else if (held == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
    bomLength = 3;
  }
  for (std::size_t i = bomLength; i < held; ++i) DecodeByte(reading, head[i]);
}

// Fast paths over UTF-8 text, where "[", CR, LF and the blanks are single bytes
// that never occur inside a longer sequence, so skipped bytes need no decoding. A
// sequence still pending at the start stands for one non-blank unit: U+FFFD or a
// character above U+007F.
bool IsLineEndByte(unsigned char byte) { return byte == '\n' || byte == '\r'; }
bool IsBlankByte(unsigned char byte) { return byte == ' ' || byte == '\t'; }

void StartSkipping(IniReading& reading) {
  if (reading.utf8Needed != 0) reading.part = IniLinePart::kRestIgnored;
  ResetUtf8(reading);
}

enum class HeaderMatch : uint8_t { kSetup, kOther, kUndecided };

// Whether the bytes from `at`, just after a line's "[", read blanks "Setup" blanks
// "]" (letters in any case), or `bytes` ends before that is known.
HeaderMatch SetupHeaderAt(std::span<const unsigned char> bytes, std::size_t at) {
  const auto skipBlanks = [&] {
    while (at < bytes.size() && IsBlankByte(bytes[at])) ++at;
  };
  skipBlanks();
  for (const char16_t letter : kSetupSection) {
    if (at == bytes.size()) return HeaderMatch::kUndecided;
    if (AsciiUpper(bytes[at]) != AsciiUpper(letter)) return HeaderMatch::kOther;
    ++at;
  }
  skipBlanks();
  if (at == bytes.size()) return HeaderMatch::kUndecided;
  return bytes[at] == ']' ? HeaderMatch::kSetup : HeaderMatch::kOther;
}

// Before the Setup section nothing matters but a Setup header: any other line,
// another header or one without "]" included, leaves the state as it is. Finds the
// next "[" with nothing but blanks before it on its line that is, or may be, one,
// and leaves the line state as walking every unit up to there would. Returns its
// position, or the end of `bytes`.
std::size_t SkipToSetupHeader(IniReading& reading, std::span<const unsigned char> bytes,
                              std::size_t from) {
  StartSkipping(reading);
  for (;;) {
    const void* bracket = std::memchr(bytes.data() + from, '[', bytes.size() - from);
    const std::size_t at =
        bracket == nullptr
            ? bytes.size()
            : static_cast<std::size_t>(static_cast<const unsigned char*>(bracket) - bytes.data());
    std::size_t back = at;
    while (back > from && IsBlankByte(bytes[back - 1])) --back;
    const bool lineStart =
        back > from ? IsLineEndByte(bytes[back - 1]) : reading.part == IniLinePart::kLeadingBlanks;
    if (bracket == nullptr) {
      reading.part = lineStart ? IniLinePart::kLeadingBlanks : IniLinePart::kRestIgnored;
      return at;
    }
    if (lineStart && SetupHeaderAt(bytes, at + 1) != HeaderMatch::kOther) {
      reading.part = IniLinePart::kLeadingBlanks;
      return at;
    }
    reading.part = IniLinePart::kRestIgnored;
    from = at + 1;
  }
}

// The rest of an ignored line: finds its end.
std::size_t SkipToLineEnd(IniReading& reading, std::span<const unsigned char> bytes,
                          std::size_t from) {
  StartSkipping(reading);
  const auto end =
      std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), IsLineEndByte);
  return static_cast<std::size_t>(end - bytes.begin());
}

// Inside a key name or a value, a run of ASCII bytes other than the line ends (and,
// in a name, "=") goes straight to the name or value, as walking each unit would
// take it. Returns where the run ends: at the end of `bytes` or at a byte to walk.
std::size_t WalkNameOrValueRun(IniReading& reading, std::span<const unsigned char> bytes,
                               std::size_t from) {
  std::size_t at = from;
  const auto inRun = [&](unsigned char byte) { return byte < 0x80 && !IsLineEndByte(byte); };
  if (reading.part == IniLinePart::kValue) {
    while (at < bytes.size() && inRun(bytes[at])) AddValueUnit(reading, bytes[at++]);
  } else {
    while (at < bytes.size() && inRun(bytes[at]) && bytes[at] != '=') {
      AddNameUnit(reading, bytes[at++]);
    }
  }
  return at;
}

}  // namespace

// Field by field rather than from a fresh record, whose 4 KiB of unit arrays would
// be zeroed and copied on every call for nothing.
void StartIniReading(IniReading& reading, std::span<const std::u16string_view> keys) {
  reading.keys = keys;
  reading.values.assign(keys.size(), std::u16string());
  reading.found.assign(keys.size(), 0);
  reading.keysFound = 0;

  reading.encoding = IniEncoding::kUndecided;
  reading.head = {};
  reading.headLength = 0;
  ResetUtf8(reading);
  reading.haveOddByte = false;
  reading.oddByte = 0;

  reading.section = IniSection::kBeforeSetup;
  reading.part = IniLinePart::kLeadingBlanks;
  StartName(reading);
  reading.valueKey = 0;
  reading.valueLength = 0;
  reading.valueTrimmedLength = 0;
  reading.valueLastNonBlank = 0;
}

void FeedIniReading(IniReading& reading, std::span<const unsigned char> bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && !IniReadingSettled(reading)) {
    if (reading.encoding == IniEncoding::kUndecided) {
      reading.head[reading.headLength++] = bytes[i++];
      if (reading.headLength == reading.head.size()) DecideEncoding(reading);
      continue;
    }
    if (reading.encoding == IniEncoding::kUtf8) {
      if (reading.section == IniSection::kBeforeSetup &&
          (reading.part == IniLinePart::kLeadingBlanks ||
           reading.part == IniLinePart::kRestIgnored)) {
        i = SkipToSetupHeader(reading, bytes, i);
      } else if (reading.part == IniLinePart::kRestIgnored) {
        i = SkipToLineEnd(reading, bytes, i);
      } else if (reading.utf8Needed == 0 &&
                 (reading.part == IniLinePart::kKeyName || reading.part == IniLinePart::kValue)) {
        i = WalkNameOrValueRun(reading, bytes, i);
      }
      if (i == bytes.size()) return;
    }
    DecodeByte(reading, bytes[i++]);
  }
}

void FinishIniReading(IniReading& reading) {
  if (IniReadingSettled(reading)) return;
  if (reading.encoding == IniEncoding::kUndecided) DecideEncoding(reading);
  if (reading.utf8Needed != 0 || reading.haveOddByte) {
    ResetUtf8(reading);
    reading.haveOddByte = false;
    WalkUnit(reading, kReplacement);
  }
  EndLine(reading);
}

bool IniReadingSettled(const IniReading& reading) {
  return reading.section == IniSection::kAfterSetup || reading.keysFound == reading.keys.size();
}

std::u16string_view IniValue(const IniReading& reading, std::size_t keyIndex) {
  return reading.values[keyIndex];
}

}  // namespace torvik
