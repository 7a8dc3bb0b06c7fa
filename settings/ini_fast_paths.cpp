// SPDX-License-Identifier: MIT
// The byte-level fast paths of the line walker (ini_fast_paths.h): each takes a run
// of UTF-8 bytes in one go where walking them unit by unit (ini_lines.cpp) would end in
// the same state. The fuzz target of the reader holds the two to the same values.
#include "settings/ini_fast_paths.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "settings/ini_line_rules.h"

namespace torvik {
namespace {

using ini_rules::AddValueUnit;
using ini_rules::AsciiUpper;
using ini_rules::Found;
using ini_rules::FoundEmpty;
using ini_rules::IsBlank;
using ini_rules::IsLineEnd;
using ini_rules::KeysStartingWith;
using ini_rules::kSetupSection;
using ini_rules::kSomeUnit;
using ini_rules::MayStartKey;
using ini_rules::ValueHeadFull;

// --- Byte searches ----------------------------------------------------------------

// The next position of one byte value, found once and kept while the walk is behind
// it, so that each byte is searched for at most once per call.
struct ByteFinder {
  unsigned char byte;
  std::size_t next = 0;
  bool known = false;
  std::size_t From(std::span<const unsigned char> bytes, std::size_t at) {
    if (!known || next < at) {
      const void* found = std::memchr(bytes.data() + at, byte, bytes.size() - at);
      next =
          found == nullptr
              ? bytes.size()
              : static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes.data());
      known = true;
    }
    return next;
  }
};

struct ByteFinders {
  ByteFinder cr{'\r'};
  ByteFinder lf{'\n'};
  ByteFinder nul{'\0'};
  ByteFinder open{'['};
  ByteFinder close{']'};
  ByteFinder equals{'='};
  std::size_t LineEnd(std::span<const unsigned char> bytes, std::size_t at) {
    return std::min(cr.From(bytes, at), lf.From(bytes, at));
  }
};

// True when the line whose "[" is at `at` can make no Setup header, seen from its first
// non-blank after the "[": a header's name starts there, and "Setup" starts with an S.
// A host's own sections are passed over so without reading their lines to the end. A
// chunk that ends before that unit leaves the line to the usual reading.
bool NamesNoSetupHeader(std::span<const unsigned char> bytes, std::size_t at) {
  std::size_t first = at + 1;
  while (first < bytes.size() && IsBlank(bytes[first])) ++first;
  return first < bytes.size() && AsciiUpper(bytes[first]) != AsciiUpper(kSetupSection[0][0]);
}

// Before the Setup section a line changes nothing unless it starts with "[" (then
// it may be a Setup header), so lines are passed over until the next "[" with
// nothing but blanks before it on its line. Returns its position, or the end of
// `bytes` with the part that the bytes up to there leave.
std::size_t SkipToLineStartBracket(IniLines& lines, std::span<const unsigned char> bytes,
                                   std::size_t from, ByteFinders& find) {
  for (;;) {
    const std::size_t at = find.open.From(bytes, from);
    std::size_t back = at;
    while (back > from && IsBlank(bytes[back - 1])) --back;
    const bool lineStart =
        back > from ? IsLineEnd(bytes[back - 1]) : lines.part == IniLinePart::kLineStart;
    if (at == bytes.size()) {
      lines.part = lineStart ? IniLinePart::kLineStart : IniLinePart::kIgnored;
      return at;
    }
    lines.part = IniLinePart::kLineStart;
    lines.header = IniHeader::kNone;  // the same as kOther before Setup
    if (lineStart && !NamesNoSetupHeader(bytes, at)) return at;
    lines.part = IniLinePart::kIgnored;
    from = at + 1;
  }
}

// In the Setup section, the ends of ignored lines and the starts of lines that are
// ignored from their first unit on: a comment, an empty line, or a unit that starts
// no key not found yet and no header. Returns where a line that may matter starts,
// or the end of `bytes`.
std::size_t SkipIgnoredLines(IniLines& lines, std::span<const unsigned char> bytes,
                             std::size_t from, ByteFinders& find) {
  std::size_t at = from;
  for (;;) {
    at = find.LineEnd(bytes, at);
    if (at == bytes.size()) return at;
    const bool pair = bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
    at += pair ? 2 : 1;
    while (at < bytes.size() && IsBlank(bytes[at])) ++at;
    lines.part = IniLinePart::kLineStart;
    if (at == bytes.size()) return at;
    const unsigned char first = bytes[at];
    const bool ignored = first == ';' || IsLineEnd(first) || first >= 0x80 ||
                         (first != '[' && !MayStartKey(lines, first));
    if (!ignored) return at;
    lines.part = IniLinePart::kIgnored;
  }
}

// A value past its stored head: only where it ends, its last non-blank and its last
// unit still count, and (past the head) not how many units it has.
std::size_t SkipValueTail(IniValueText& value, std::span<const unsigned char> bytes,
                          std::size_t from, ByteFinders& find) {
  const std::size_t end = std::min(find.LineEnd(bytes, from), find.nul.From(bytes, from));
  if (end == from) return end;
  const auto unitOf = [](unsigned char byte) -> char16_t { return byte < 0x80 ? byte : kSomeUnit; };
  std::size_t back = end;
  while (back > from && IsBlank(bytes[back - 1])) --back;
  if (back > from) {
    value.trimmedLength = value.length + (back - from);
    value.lastKept = unitOf(bytes[back - 1]);
  }
  value.length += end - from;
  value.last = unitOf(bytes[end - 1]);
  return end;
}

// --- Whole lines --------------------------------------------------------------------

// What a byte is to the reading of a whole line.
enum class LineByte : uint8_t {
  kText,     // ASCII that neither ends the line nor needs walking, nor is a blank
  kBlank,    // as IsBlank
  kLineEnd,  // CR or LF
  kWalk,     // NUL or a byte from 0x80 up: the line is walked instead
};

constexpr std::array<LineByte, 256> kLineBytes = [] {
  std::array<LineByte, 256> kinds{};
  for (std::size_t byte = 0x80; byte < kinds.size(); ++byte) kinds[byte] = LineByte::kWalk;
  kinds[0] = LineByte::kWalk;
  kinds['\r'] = LineByte::kLineEnd;
  kinds['\n'] = LineByte::kLineEnd;
  for (const char blank : {' ', '\t', '\v', '\f', '\x1A'}) {
    kinds[static_cast<unsigned char>(blank)] = LineByte::kBlank;
  }
  return kinds;
}();

bool IsBlankByte(unsigned char byte) { return kLineBytes[byte] == LineByte::kBlank; }

// Longest rest of a line read in one go, in bytes: a longer one (a value past the
// length cap, a long run of blanks or junk) is walked, whose byte searches are
// cheaper over long runs. A quoted value of kMaxValueLength units fits.
constexpr std::size_t kMaxWholeLineBytes = 2 * kMaxValueLength;

// Where the line that goes on at `at` ends, its first CR or LF, when that comes within
// kMaxWholeLineBytes with nothing but ASCII and no NUL before it; the end of `bytes`
// otherwise.
std::size_t WholeLineEnd(std::span<const unsigned char> bytes, std::size_t at) {
  const std::size_t limit = std::min(bytes.size(), at + kMaxWholeLineBytes);
  while (at < limit && kLineBytes[bytes[at]] < LineByte::kLineEnd) ++at;
  return at < limit && kLineBytes[bytes[at]] == LineByte::kLineEnd ? at : bytes.size();
}

// After the line end at `end`: the empty line between the CR and the LF of a pair
// is nothing.
std::size_t AfterLineEnd(std::span<const unsigned char> bytes, std::size_t end) {
  const bool pair = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
  return end + (pair ? 2 : 1);
}

// Four units at `units` spelt by the four bytes at `bytes` as they are, the bytes
// widened to units in one register.
bool SameFourUnits(const char16_t* units, const unsigned char* bytes) {
  uint64_t wanted;
  std::memcpy(&wanted, units, sizeof wanted);
  uint32_t four;
  std::memcpy(&four, bytes, sizeof four);
  uint64_t wide = four;
  wide = (wide | (wide << 16)) & 0x0000FFFF0000FFFFu;
  wide = (wide | (wide << 8)) & 0x00FF00FF00FF00FFu;
  return wanted == wide;
}

// `name` spelt by the bytes at `text`, case aside. The file's text usually spells a
// key as it is bound, so groups of four units that match as they are go first, the
// last group overlapping the one before it.
bool SameNameBytes(std::u16string_view name, const unsigned char* text) {
  const std::size_t size = name.size();
  if (std::endian::native == std::endian::little && size >= 4) {
    bool same = true;
    for (std::size_t i = 0; same && i + 4 < size; i += 4) {
      same = SameFourUnits(name.data() + i, text + i);
    }
    if (same && SameFourUnits(name.data() + size - 4, text + size - 4)) return true;
  }
  for (std::size_t i = 0; i < size; ++i) {
    if (name[i] != text[i] && AsciiUpper(name[i]) != AsciiUpper(text[i])) return false;
  }
  return true;
}

// The value of `key` from just after its "=" at `at` to the line end: trimmed, one
// pair of matching quotes taken off; `at` then moves past the line end. False,
// nothing changed, when the line is no whole line.
bool ReadWholeValue(IniLines& lines, std::size_t key, std::span<const unsigned char> bytes,
                    std::size_t& at) {
  const std::size_t end = WholeLineEnd(bytes, at);
  if (end == bytes.size()) return false;
  std::size_t first = at;
  std::size_t back = end;
  while (first < back && IsBlankByte(bytes[first])) ++first;
  while (back > first && IsBlankByte(bytes[back - 1])) --back;
  if (back - first >= 2 && (bytes[first] == '"' || bytes[first] == '\'') &&
      bytes[back - 1] == bytes[first]) {
    ++first;
    --back;
  }
  Found(lines, key, bytes.data() + first, back - first);
  at = AfterLineEnd(bytes, end);
  return true;
}

// A key line of the Setup section from its first non-blank at `at`, whose first byte
// may start the keys not found yet of `candidates` (a bit per key, not none). Each of
// them is tried where the name starts: a name that spells none of them in full is no
// key, whatever follows, and once one is spelt, the next non-blank decides. Returns
// where walking goes on: after the line end; inside the line with the line ignored
// when its name is no key still wanted; or `at` itself, nothing changed, when the
// line is to be walked (a NUL or a chunk's end where the name is decided, a value
// that is no whole line).
std::size_t ReadWholeKeyLine(IniLines& lines, std::span<const unsigned char> bytes, std::size_t at,
                             uint64_t candidates) {
  for (uint64_t left = candidates; left != 0; left &= left - 1) {
    const auto key = static_cast<std::size_t>(std::countr_zero(left));
    const std::u16string_view name = lines.keys[key];
    if (name.size() > bytes.size() - at) return at;
    if (!SameNameBytes(name, bytes.data() + at)) continue;
    std::size_t next = at + name.size();
    while (next < bytes.size() && IsBlankByte(bytes[next])) ++next;
    if (next == bytes.size() || bytes[next] == 0) return at;
    if (bytes[next] == '=') {
      ++next;
      return ReadWholeValue(lines, key, bytes, next) ? next : at;
    }
    if (IsLineEnd(bytes[next])) {
      FoundEmpty(lines, key);
      return AfterLineEnd(bytes, next);
    }
    if (next > at + name.size()) break;  // a blank inside the name: no key
    // The name goes on: a longer key may still match.
  }
  lines.part = IniLinePart::kIgnored;
  return at + 1;
}

// A line before the Setup section from its "[" at `at`, read in one go when it is a
// whole line: the header it makes, if any, takes effect at its end. Returns after the
// line end, or `at` itself, nothing changed, when the line is to be walked.
std::size_t ReadWholeHeaderLine(IniLines& lines, std::span<const unsigned char> bytes,
                                std::size_t at) {
  const std::size_t end = WholeLineEnd(bytes, at);
  if (end == bytes.size()) return at;
  std::size_t close = end;
  while (close > at && bytes[close - 1] != ']') --close;
  if (close > at) {  // a header; its name runs up to the last "]"
    std::size_t first = at + 1;
    std::size_t back = close - 1;
    while (first < back && IsBlankByte(bytes[first])) ++first;
    while (back > first && IsBlankByte(bytes[back - 1])) --back;
    const std::u16string_view setup = kSetupSection[0];
    if (back - first == setup.size() && SameNameBytes(setup, bytes.data() + first)) {
      lines.section = IniSection::kInSetup;
    }
  }
  lines.header = IniHeader::kNone;  // a skip at a chunk's end may have left it set
  return AfterLineEnd(bytes, end);
}

// At a line's first non-blank `at`, with nothing of the line walked yet: whole lines
// read in one go, one after another, as long as that is the same as walking them.
// Returns where walking goes on (`at` itself when not even the first line is read);
// a line that walking passes over from its first unit on is left to the walker's own
// byte searches.
std::size_t ReadWholeLines(IniLines& lines, std::span<const unsigned char> bytes, std::size_t at) {
  if (lines.section == IniSection::kBeforeSetup) {
    if (bytes[at] != '[') return at;
    const std::size_t next = ReadWholeHeaderLine(lines, bytes, at);
    if (next == at || lines.section != IniSection::kInSetup) return next;
    at = next;
    while (at < bytes.size() && IsBlankByte(bytes[at])) ++at;
    if (at == bytes.size()) return at;
  }
  if (lines.section != IniSection::kInSetup) return at;
  for (uint64_t candidates = KeysStartingWith(lines, bytes[at]); candidates != 0;
       candidates = KeysStartingWith(lines, bytes[at])) {
    const std::size_t next = ReadWholeKeyLine(lines, bytes, at, candidates);
    if (next == at || lines.part != IniLinePart::kLineStart) return next;
    at = next;
    while (at < bytes.size() && IsBlankByte(bytes[at])) ++at;
    if (at == bytes.size()) return at;
  }
  return at;
}

// --- The walk -------------------------------------------------------------------

// At a line's start, before the Setup section: lines are passed over up to one that
// may be a Setup header. In it: the blanks before the first unit.
std::size_t PassLineStart(IniLines& lines, std::span<const unsigned char> bytes, std::size_t at,
                          ByteFinders& find) {
  if (lines.section != IniSection::kBeforeSetup) {
    while (at < bytes.size() && IsBlank(bytes[at])) ++at;
    return at;
  }
  if (bytes[at] != '[') return SkipToLineStartBracket(lines, bytes, at, find);
  lines.header = IniHeader::kNone;  // as SkipToLineStartBracket leaves it
  return at;
}

// The rest of an ignored line, and (where the line's end changes nothing) the lines
// after it that are ignored too.
std::size_t PassIgnored(IniLines& lines, std::span<const unsigned char> bytes, std::size_t at,
                        ByteFinders& find) {
  // Before Setup, a line end that makes no Setup header is nothing either.
  if (lines.section == IniSection::kBeforeSetup && lines.header != IniHeader::kSetup) {
    return SkipToLineStartBracket(lines, bytes, at, find);
  }
  if (lines.section == IniSection::kInSetup && lines.header == IniHeader::kNone) {
    return SkipIgnoredLines(lines, bytes, at, find);
  }
  return find.LineEnd(bytes, at);
}

// A value's ASCII units into its stored head, then, once the head is full, its tail.
// Stops at a NUL, a line end, or (in the head) a byte from 0x80 up.
std::size_t TakeValueBytes(IniValueText& value, std::span<const unsigned char> bytes,
                           std::size_t at, ByteFinders& find) {
  while (at < bytes.size() && !ValueHeadFull(value) && bytes[at] < 0x80 && bytes[at] != 0 &&
         !IsLineEnd(bytes[at])) {
    AddValueUnit(value, bytes[at++]);
  }
  if (at < bytes.size() && ValueHeadFull(value)) at = SkipValueTail(value, bytes, at, find);
  return at;
}

// The blanks after a name so far: a name is decided within a few units, but blanks
// after it may run on.
std::size_t PassNameBlanks(IniNameMatch& name, std::span<const unsigned char> bytes,
                           std::size_t at) {
  if (at == bytes.size() || !IsBlank(bytes[at])) return at;
  while (at < bytes.size() && IsBlank(bytes[at])) ++at;
  name.blankPending = name.length > 0;
  return at;
}

// The run of bytes from `at` that the line's part takes without a change of part, as
// walking them would; returns where the run ends, `at` itself when it is empty.
std::size_t PassPartRun(IniLines& lines, std::span<const unsigned char> bytes, std::size_t at,
                        ByteFinders& find) {
  switch (lines.part) {
    case IniLinePart::kLineStart:
      return PassLineStart(lines, bytes, at, find);
    case IniLinePart::kIgnored:
      return PassIgnored(lines, bytes, at, find);
    case IniLinePart::kBracketSeek:
      return std::min(find.LineEnd(bytes, at), find.close.From(bytes, at));
    case IniLinePart::kKeySeek:
      return std::min(find.LineEnd(bytes, at), find.equals.From(bytes, at));
    case IniLinePart::kValue:
      return TakeValueBytes(lines.value, bytes, at, find);
    case IniLinePart::kSectionName:
    case IniLinePart::kKeyName:
      return PassNameBlanks(lines.name, bytes, at);
  }
  return at;
}

// Walks the byte at `at` as its unit; returns the position after it, and after the LF
// of a CR LF pair, since the empty line between the two is nothing to walk.
std::size_t WalkOneByte(IniLines& lines, std::span<const unsigned char> bytes, std::size_t at) {
  WalkIniUnit(lines, bytes[at] < 0x80 ? bytes[at] : kSomeUnit);
  const bool pair = bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
  return at + (pair ? 2 : 1);
}

}  // namespace

std::size_t WalkIniBytes(IniLines& lines, std::span<const unsigned char> bytes, std::size_t from) {
  ByteFinders find;
  std::size_t at = from;
  while (at < bytes.size() && !IniLinesSettled(lines)) {
    at = PassPartRun(lines, bytes, at, find);
    if (at == bytes.size()) break;
    // A unit beyond ASCII in a value's stored head: its value counts.
    if (lines.part == IniLinePart::kValue && bytes[at] >= 0x80) return at;
    if (lines.part == IniLinePart::kLineStart && !IsBlank(bytes[at])) {
      const std::size_t next = ReadWholeLines(lines, bytes, at);
      if (next != at) {
        at = next;
        continue;
      }
    }
    at = WalkOneByte(lines, bytes, at);
  }
  return at;
}

}  // namespace torvik
