// SPDX-License-Identifier: MIT
// The byte-level fast paths of the line walker (ini_lines.h): where the text is UTF-8,
// runs of its bytes are taken in one go instead of walking each unit. They are the
// module's way of reading, and walking each unit (WalkIniUnit) is what they must
// leave: the reader's fuzz target (fuzz/ini_reader_fuzz.cpp) reads every input both
// ways, FeedIniReading and FeedIniReadingUnitByUnit (ini_reader.h), and requires the
// same values.
//
// The paths, each in ini_fast_paths.cpp:
//   - before Setup, lines passed over up to the next "[" that starts a line and may
//     start a Setup header (SkipToLineStartBracket);
//   - in Setup, ignored lines passed over up to one whose first unit may start a key
//     not found yet or a header (SkipIgnoredLines);
//   - the rest of an ignored line, or of a header or key name waiting for its "]" or
//     "=", found by a byte search;
//   - a value's ASCII units put into its stored head, and the tail past the head
//     passed over, keeping only where it ends, its last non-blank and its last unit
//     (TakeValueBytes, SkipValueTail);
//   - blanks after a name so far;
//   - whole lines read in one go: a header before Setup, key lines in it
//     (ReadWholeLines).
#pragma once

#include <cstddef>
#include <span>

#include "settings/ini_lines.h"

namespace torvik {

// Walks `bytes` from `from` on, which must be ASCII-transparent text
// (IniBytesAreAsciiTransparent in ini_decoding.h): each byte below 0x80 is the unit
// of its value, and bytes from 0x80 up stand only for units above U+007F. The byte
// searches of the reader rest on that fact: a byte search for the ASCII units
// that end or change a part ("\r", "\n", NUL, "[", "]", "=") finds them where the
// walking of every unit would, and passes over the others as walking would, as
// units that are no blank and nothing the walker looks for, whose count is only
// compared with lengths that the stored head already decides. Where a unit's value
// beyond ASCII is needed (in the stored head of a value), it stops at the byte and
// returns its position for the caller to decode; otherwise it returns the end of
// `bytes`, or where the reading became settled.
//
// Whole lines rest on a second one: a line that lies in `bytes` from its first
// non-blank up to its CR or LF, holds only bytes below 0x80 and no NUL, and is not
// too long, is the same text as its units, so reading it in one go by the rules at
// the top of ini_lines.h (name against the keys not found yet, value trimmed,
// unquoted, capped, a "Setup" header before the section) leaves what walking each
// unit would: the same values, the next line's start, no header pending. A line the
// chunk cuts, a header inside Setup, the last line without a line end, and any line
// of UTF-16 text are walked.
std::size_t WalkIniBytes(IniLines& lines, std::span<const unsigned char> bytes, std::size_t from);

}  // namespace torvik
