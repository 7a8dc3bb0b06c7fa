#include "settings/ini_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace torvik {
namespace {

constexpr std::array<std::u16string_view, 1> kSetupSection = {u"Setup"};
constexpr uint64_t kSetupBit = 1;
// Stands for a unit above U+007F whose value does not matter: no blank, no quote.
constexpr char16_t kSomeUnit = 0xFFFD;

bool IsLineEnd(char16_t unit) { return unit == u'\r' || unit == u'\n'; }

bool IsBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\v' || unit == u'\f' || unit == 0x1A;
}

char16_t AsciiUpper(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}

// --- Name matching --------------------------------------------------------------

void StartName(IniNameMatch& name, uint64_t candidates) { name = IniNameMatch{candidates}; }

bool NameDecided(const IniNameMatch& name) { return name.cut || name.candidates == 0; }

// The first of the candidates that the name spells in full.
std::size_t NameMatch(const IniNameMatch& name, std::span<const std::u16string_view> names) {
  for (uint64_t left = name.candidates; left != 0; left &= left - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(left));
    if (names[i].size() == name.length) return i;
  }
  return names.size();
}

// Names hold no blanks, so a blank followed by more of the name rules them all out;
// a NUL ends the name with the blanks before it.
void AddNameUnit(IniNameMatch& name, std::span<const std::u16string_view> names, char16_t unit) {
  if (name.cut) return;
  if (unit == 0) {
    name.cut = true;
    if (name.blankPending) name.candidates = 0;
    const std::size_t match = NameMatch(name, names);
    name.candidates = match < names.size() ? uint64_t{1} << match : 0;
    return;
  }
  if (IsBlank(unit)) {
    name.blankPending = name.length > 0;
    return;
  }
  if (name.blankPending) name.candidates = 0;
  for (uint64_t left = name.candidates; left != 0; left &= left - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(left));
    if (names[i].size() <= name.length || AsciiUpper(names[i][name.length]) != AsciiUpper(unit)) {
      name.candidates &= ~(uint64_t{1} << i);
    }
  }
  ++name.length;
}

// --- Values -----------------------------------------------------------------------

// Every field but the head, whose units are read only below `length`.
void ResetValue(IniValueText& value, std::size_t key) {
  value.key = key;
  value.length = 0;
  value.trimmedLength = 0;
  value.lastKept = 0;
  value.last = 0;
}

void StartValue(IniLines& lines, std::size_t key) {
  ResetValue(lines.value, key);
  lines.part = IniLinePart::kValue;
}

bool ValueHeadFull(const IniValueText& value) { return value.length >= value.head.size(); }

void AddValueUnit(IniValueText& value, char16_t unit) {
  const bool blank = IsBlank(unit);
  if (value.length == 0 && blank) return;
  if (!ValueHeadFull(value)) value.head[static_cast<std::size_t>(value.length)] = unit;
  ++value.length;
  value.last = unit;
  if (!blank) {
    value.trimmedLength = value.length;
    value.lastKept = unit;
  }
}

// The keys not found yet that start with `unit`, case aside: a bit per key.
uint64_t KeysStartingWith(const IniLines& lines, char16_t unit) {
  const char16_t upper = AsciiUpper(unit);
  return upper < lines.keyStarts.size() ? lines.keyStarts[upper] & lines.unfound : 0;
}

bool MayStartKey(const IniLines& lines, char16_t unit) {
  return KeysStartingWith(lines, unit) != 0;
}

void Found(IniLines& lines, std::size_t key, std::u16string_view text) {
  const std::size_t length = std::min(text.size(), kMaxValueLength);
  std::copy_n(text.data(), length, lines.valueUnits[key].data());
  lines.valueLengths[key] = static_cast<uint16_t>(length);
  lines.unfound &= ~(uint64_t{1} << key);
}

// Unquoted and cut: the stored head holds every unit this can keep.
void StoreValue(IniLines& lines) {
  const IniValueText& value = lines.value;
  std::size_t start = 0;
  uint64_t length = value.trimmedLength;
  if (length >= 2) {  // the first unit is stored only then
    const char16_t first = value.head[0];
    if ((first == u'"' || first == u'\'') && value.lastKept == first) {
      start = 1;
      length -= 2;
    }
  }
  length = std::min<uint64_t>(length, kMaxValueLength);
  Found(lines, value.key,
        std::u16string_view(value.head.data() + start, static_cast<std::size_t>(length)));
}

// A NUL ends the value with what came before it, blanks included.
void CutValue(IniLines& lines) {
  IniValueText& value = lines.value;
  value.trimmedLength = value.length;
  value.lastKept = value.last;
  StoreValue(lines);
  lines.part = IniLinePart::kIgnored;
}

// --- Lines --------------------------------------------------------------------------

// At the "=" of a key line, or the line end of one without: the value of a bound
// key not found before is read, or is empty.
void EndKeyName(IniLines& lines, bool equals) {
  const std::size_t key = NameMatch(lines.name, lines.keys);
  lines.part = IniLinePart::kIgnored;
  if (key == lines.keys.size()) return;
  if (equals) {
    StartValue(lines, key);
  } else {
    Found(lines, key, {});
  }
}

// Once a section name can no longer change, only a "]" still to come matters.
void SectionNameDecided(IniLines& lines) {
  if (NameMatch(lines.name, kSetupSection) == 0) {  // cut after "Setup": no "]" yet
    lines.nextBracket = IniHeader::kSetup;
    lines.part = IniLinePart::kBracketSeek;
  } else if (lines.header == IniHeader::kSetup) {  // "[Setup]" and more
    lines.nextBracket = IniHeader::kOther;
    lines.part = IniLinePart::kBracketSeek;
  } else {
    lines.part = IniLinePart::kIgnored;  // no header of it changes anything
  }
}

void EndLine(IniLines& lines) {
  switch (lines.part) {
    case IniLinePart::kKeyName:
    case IniLinePart::kKeySeek:
      EndKeyName(lines, false);
      break;
    case IniLinePart::kValue:
      StoreValue(lines);
      break;
    default:
      break;
  }
  if (lines.header != IniHeader::kNone) {
    if (lines.section == IniSection::kInSetup) {
      lines.section = IniSection::kAfterSetup;
    } else if (lines.header == IniHeader::kSetup) {
      lines.section = IniSection::kInSetup;
    }
  }
  lines.part = IniLinePart::kLineStart;
  lines.header = IniHeader::kNone;
}

void StartLine(IniLines& lines, char16_t unit) {
  if (unit == u';') {
    lines.part = IniLinePart::kIgnored;
  } else if (unit == u'[') {
    if (lines.section == IniSection::kInSetup) {
      lines.nextBracket = IniHeader::kOther;  // any header ends the section
      lines.part = IniLinePart::kBracketSeek;
    } else {
      StartName(lines.name, kSetupBit);
      lines.part = IniLinePart::kSectionName;
    }
  } else if (lines.section != IniSection::kInSetup || !MayStartKey(lines, unit)) {
    // A key outside Setup is never looked at, nor a name that no key still wanted
    // starts with.
    lines.part = IniLinePart::kIgnored;
  } else {
    StartName(lines.name, lines.unfound);
    lines.part = IniLinePart::kKeyName;
    WalkIniUnit(lines, unit);
  }
}

// --- The byte side ------------------------------------------------------------------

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

void FoundBytes(IniLines& lines, std::size_t key, const unsigned char* text, std::size_t length) {
  length = std::min(length, kMaxValueLength);
  std::copy_n(text, length, lines.valueUnits[key].data());
  lines.valueLengths[key] = static_cast<uint16_t>(length);
  lines.unfound &= ~(uint64_t{1} << key);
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
  FoundBytes(lines, key, bytes.data() + first, back - first);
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
      FoundBytes(lines, key, nullptr, 0);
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

}  // namespace

void StartIniLines(IniLines& lines, std::span<const std::u16string_view> keys) {
  lines.keys = keys.first(std::min(keys.size(), kMaxIniKeys));
  lines.valueLengths.fill(0);
  lines.unfound = (uint64_t{1} << lines.keys.size()) - 1;
  lines.keyStarts.fill(0);
  for (std::size_t i = 0; i < lines.keys.size(); ++i) {
    const char16_t first = AsciiUpper(lines.keys[i][0]);
    if (first < lines.keyStarts.size()) lines.keyStarts[first] |= static_cast<uint8_t>(1u << i);
  }
  lines.section = IniSection::kBeforeSetup;
  lines.part = IniLinePart::kLineStart;
  lines.header = IniHeader::kNone;
  lines.nextBracket = IniHeader::kNone;
  lines.name = IniNameMatch{};
  ResetValue(lines.value, 0);
}

void WalkIniUnit(IniLines& lines, char16_t unit) {
  if (IsLineEnd(unit)) {  // CR LF ends a line and then an empty one, which is nothing
    EndLine(lines);
    return;
  }
  switch (lines.part) {
    case IniLinePart::kLineStart:
      if (!IsBlank(unit)) StartLine(lines, unit);
      return;
    case IniLinePart::kSectionName:
      if (unit == u']') {
        lines.header =
            NameMatch(lines.name, kSetupSection) == 0 ? IniHeader::kSetup : IniHeader::kOther;
      }
      AddNameUnit(lines.name, kSetupSection, unit);
      if (NameDecided(lines.name)) SectionNameDecided(lines);
      return;
    case IniLinePart::kBracketSeek:
      if (unit == u']') {
        lines.header = lines.nextBracket;
        lines.part = IniLinePart::kIgnored;
      }
      return;
    case IniLinePart::kKeyName:
      if (unit == u'=') {
        EndKeyName(lines, true);
        return;
      }
      AddNameUnit(lines.name, lines.keys, unit);
      if (lines.name.candidates == 0) {
        lines.part = IniLinePart::kIgnored;
      } else if (lines.name.cut) {
        lines.part = IniLinePart::kKeySeek;
      }
      return;
    case IniLinePart::kKeySeek:
      if (unit == u'=') EndKeyName(lines, true);
      return;
    case IniLinePart::kValue:
      if (unit == 0) {
        CutValue(lines);
      } else {
        AddValueUnit(lines.value, unit);
      }
      return;
    case IniLinePart::kIgnored:
      return;
  }
}

std::size_t WalkIniBytes(IniLines& lines, std::span<const unsigned char> bytes, std::size_t from) {
  ByteFinders find;
  std::size_t at = from;
  while (at < bytes.size() && !IniLinesSettled(lines)) {
    // Each part's run of bytes that walking would take without a change of part.
    switch (lines.part) {
      case IniLinePart::kLineStart:
        if (lines.section == IniSection::kBeforeSetup) {
          if (bytes[at] == '[') {
            lines.header = IniHeader::kNone;  // as SkipToLineStartBracket leaves it
          } else {
            at = SkipToLineStartBracket(lines, bytes, at, find);
          }
        } else {
          while (at < bytes.size() && IsBlank(bytes[at])) ++at;
        }
        break;
      case IniLinePart::kIgnored:
        // Before Setup, a line end that makes no Setup header is nothing either.
        if (lines.section == IniSection::kBeforeSetup && lines.header != IniHeader::kSetup) {
          at = SkipToLineStartBracket(lines, bytes, at, find);
        } else if (lines.section == IniSection::kInSetup && lines.header == IniHeader::kNone) {
          at = SkipIgnoredLines(lines, bytes, at, find);
        } else {
          at = find.LineEnd(bytes, at);
        }
        break;
      case IniLinePart::kBracketSeek:
        at = std::min(find.LineEnd(bytes, at), find.close.From(bytes, at));
        break;
      case IniLinePart::kKeySeek:
        at = std::min(find.LineEnd(bytes, at), find.equals.From(bytes, at));
        break;
      case IniLinePart::kValue:
        if (ValueHeadFull(lines.value)) {
          at = SkipValueTail(lines.value, bytes, at, find);
          break;
        }
        while (at < bytes.size() && !ValueHeadFull(lines.value) && bytes[at] < 0x80 &&
               bytes[at] != 0 && !IsLineEnd(bytes[at])) {
          AddValueUnit(lines.value, bytes[at++]);
        }
        if (at < bytes.size() && ValueHeadFull(lines.value)) continue;  // on to the tail
        if (at < bytes.size() && bytes[at] >= 0x80) return at;
        break;
      case IniLinePart::kSectionName:
      case IniLinePart::kKeyName:
        // A name is decided within a few units, but blanks after it may run on.
        if (at < bytes.size() && IsBlank(bytes[at])) {
          while (at < bytes.size() && IsBlank(bytes[at])) ++at;
          lines.name.blankPending = lines.name.length > 0;
        }
        break;
    }
    if (at == bytes.size()) break;
    if (lines.part == IniLinePart::kLineStart && !IsBlank(bytes[at])) {
      const std::size_t next = ReadWholeLines(lines, bytes, at);
      if (next != at) {
        at = next;
        continue;
      }
    }
    WalkIniUnit(lines, bytes[at] < 0x80 ? bytes[at] : kSomeUnit);
    // The empty line between the CR and the LF of a pair is nothing to walk.
    const bool pair = bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
    at += pair ? 2 : 1;
  }
  return at;
}

void FinishIniLines(IniLines& lines) {
  if (!IniLinesSettled(lines)) EndLine(lines);
}

bool IniLinesSettled(const IniLines& lines) {
  return lines.section == IniSection::kAfterSetup || lines.unfound == 0;
}

}  // namespace torvik
