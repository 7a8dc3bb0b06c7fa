// SPDX-License-Identifier: MIT
// The unit walker: the rules of ini_lines.h applied to one code unit at a time. The
// byte-level fast paths that WalkIniBytes takes instead are in ini_fast_paths.cpp.
#include "settings/ini_lines.h"

#include <algorithm>
#include <bit>

#include "settings/ini_line_rules.h"

namespace torvik {
namespace {

using ini_rules::AddValueUnit;
using ini_rules::AsciiUpper;
using ini_rules::Found;
using ini_rules::FoundEmpty;
using ini_rules::IsBlank;
using ini_rules::IsLineEnd;
using ini_rules::kSetupBit;
using ini_rules::kSetupSection;
using ini_rules::MayStartKey;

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
  Found(lines, value.key, value.head.data() + start, static_cast<std::size_t>(length));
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
    FoundEmpty(lines, key);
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

void FinishIniLines(IniLines& lines) {
  if (!IniLinesSettled(lines)) EndLine(lines);
}

bool IniLinesSettled(const IniLines& lines) {
  return lines.section == IniSection::kAfterSetup || lines.unfound == 0;
}

}  // namespace torvik
