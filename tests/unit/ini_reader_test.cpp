// SPDX-License-Identifier: MIT
#include "settings/ini_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace torvik {
namespace {

constexpr std::array<std::u16string_view, 6> kKeys = {u"AspectRate", u"Type",    u"Count",
                                                      u"Depth",      u"Crystal", u"BigHole"};

// Every bound key's value after feeding `file` in chunks of `chunkBytes`.
std::vector<std::u16string> ReadValues(std::string_view file, std::size_t chunkBytes,
                                       std::span<const std::u16string_view> keys = kKeys) {
  IniReading reading;
  StartIniReading(reading, keys);
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  for (std::size_t at = 0; at < file.size(); at += chunkBytes) {
    FeedIniReading(reading, std::span(bytes + at, std::min(chunkBytes, file.size() - at)));
  }
  FinishIniReading(reading);
  std::vector<std::u16string> values;
  for (std::size_t i = 0; i < keys.size(); ++i) values.emplace_back(IniValue(reading, i));
  return values;
}

std::u16string ValueOf(std::string_view file, std::u16string_view key, std::size_t chunkBytes) {
  const auto values = ReadValues(file, chunkBytes);
  const auto at = std::find(kKeys.begin(), kKeys.end(), key) - kKeys.begin();
  return values[static_cast<std::size_t>(at)];
}

// `text` as UTF-16 bytes behind its BOM.
std::string Utf16(std::u16string_view text, bool littleEndian) {
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += littleEndian ? low : high;
    bytes += littleEndian ? high : low;
  }
  return bytes;
}

struct Case {
  const char* name;
  std::string file;
  std::u16string_view key;
  std::u16string expected;
};

std::vector<Case> Cases() {
  const std::string a3000(3000, 'a');
  const std::u16string a2047(2047, u'a');
  const std::string nul(1, '\0');
  return {
      // Names: ASCII letters in any case, blanks around them trimmed.
      {"exact", "[Setup]\nCount=12\n", u"Count", u"12"},
      {"lower case", "[setup]\ncount=12", u"Count", u"12"},
      {"upper case", "[SETUP]\nCOUNT=12", u"Count", u"12"},
      {"blanks around names", "[ \tSetup\t ]\n \tCount \t= 12", u"Count", u"12"},
      {"every blank",
       "\v\f\x1A[\v\f\x1ASetup\v\f\x1A]\n\v\f\x1A Count\v\f\x1A=\v\f\x1A"
       "12\v\f\x1A",
       u"Count", u"12"},
      {"control units are no blanks",
       "[Setup]\n\x1B"
       "Count=12\nCount=\x1C"
       "12\x1F",
       u"Count",
       u"\x1C"
       u"12\x1F"},
      {"blank inside section name", "[Set up]\nCount=12", u"Count", u""},
      {"blank inside key name", "[Setup]\nCou nt=12", u"Count", u""},
      {"longer section name", "[Setups]\nCount=12", u"Count", u""},
      {"shorter key name", "[Setup]\nCoun=12", u"Count", u""},
      {"no Unicode case folding",
       "[\xC5\xBF"
       "etup]\nCount=12",
       u"Count", u""},  // U+017F
      {"section name with many trailing blanks", "[Setup" + std::string(300, ' ') + "]\nCount=1",
       u"Count", u"1"},
      {"key name with many trailing blanks", "[Setup]\nCount" + std::string(300, '\t') + "=1",
       u"Count", u"1"},
      {"long name before the key", "[Setup]\n" + std::string(10000, 'C') + "=1\nCount=2", u"Count",
       u"2"},

      // A line with a key name and no "=" is that key with an empty value.
      {"name alone", "[Setup]\nCount\nCount=5", u"Count", u""},
      {"name alone with blanks", "[Setup]\n  count \t\nCount=5", u"Count", u""},
      {"name alone at the end", "[Setup]\nCount", u"Count", u""},
      {"name alone after the key", "[Setup]\nCount=5\nCount", u"Count", u"5"},
      {"other name alone", "[Setup]\nCounts\nCount=5", u"Count", u"5"},

      // Values: trimmed, then one pair of matching quotes removed; nothing else.
      {"blanks around value", "[Setup]\nCount= \t 12 \t ", u"Count", u"12"},
      {"blank inside value", "[Setup]\nCount=1 2", u"Count", u"1 2"},
      {"double quotes", "[Setup]\nCount=\"12\"", u"Count", u"12"},
      {"single quotes", "[Setup]\nCount='12'", u"Count", u"12"},
      {"quotes keep inner blanks", "[Setup]\nCount= \" 12 \" ", u"Count", u" 12 "},
      {"quotes and a trailing blank", "[Setup]\nCount=\"12\"\v", u"Count", u"12"},
      {"mismatched quotes stay", "[Setup]\nCount=\"12'", u"Count", u"\"12'"},
      {"lone quote stays", "[Setup]\nCount=\"", u"Count", u"\""},
      {"empty quotes", "[Setup]\nCount=\"\"", u"Count", u""},
      {"only one pair removed", "[Setup]\nCount=\"\"12\"\"", u"Count", u"\"12\""},
      {"empty value", "[Setup]\nCount=\nCount=5", u"Count", u""},
      {"second equals sign is text", "[Setup]\nCount=a=b", u"Count", u"a=b"},
      {"no comment after a value", "[Setup]\nCount=12 ; teeth", u"Count", u"12 ; teeth"},
      {"brackets in a value", "[Setup]\nCount=[12]", u"Count", u"[12]"},

      // A NUL ends a name or a value, with the blanks before it.
      {"NUL after a value", "[Setup]\nCount=12" + nul + "\nType=1", u"Count", u"12"},
      {"NUL and text after a value", "[Setup]\nCount=12" + nul + "34", u"Count", u"12"},
      {"blanks before a NUL stay", "[Setup]\nCount= 12 " + nul + " ", u"Count", u"12 "},
      {"NUL before a value", "[Setup]\nCount=" + nul + "12", u"Count", u""},
      {"NUL after blanks before a value", "[Setup]\nCount= " + nul + "12", u"Count", u""},
      {"quotes before a NUL", "[Setup]\nCount=\"12\"" + nul + "x", u"Count", u"12"},
      {"NUL inside quotes", "[Setup]\nCount=\"12" + nul + "\"", u"Count", u"\"12"},
      {"blank between quote and NUL", "[Setup]\nCount=\"12\" " + nul, u"Count", u"\"12\" "},
      {"NUL in a key name", "[Setup]\nCount" + nul + "junk = 12", u"Count", u"12"},
      {"blanks then NUL in a key name", "[Setup]\nCount " + nul + "= 12", u"Count", u""},
      {"NUL then blanks in a key name", "[Setup]\nCount" + nul + " = 12", u"Count", u"12"},
      {"NUL first in a key name", "[Setup]\n" + nul + "Count=12", u"Count", u""},
      {"NUL in a name alone", "[Setup]\nCount" + nul + "junk\nCount=5", u"Count", u""},
      {"NUL in a long name", "[Setup]\nCount" + nul + std::string(5000, 'x') + "=12", u"Count",
       u"12"},
      {"NUL in a section name", "[Setup" + nul + "junk]\nCount=12", u"Count", u"12"},
      {"NUL in a section name without a bracket", "[Setup" + nul + "\nCount=12", u"Count", u""},
      {"blank then NUL in a section name", "[Setup " + nul + "]\nCount=12", u"Count", u""},
      {"NUL in a header inside Setup", "[Setup]\n[" + nul + "]\nCount=12", u"Count", u""},

      // Comments and lines that are no key line.
      {"comment line", "[Setup]\n;Count=5\nCount=6", u"Count", u"6"},
      {"indented comment", "[Setup]\n \t; Count=5\nCount=6", u"Count", u"6"},
      {"empty key name", "[Setup]\n = 5\nCount=6", u"Count", u"6"},

      // Sections: only the first Setup section, only key lines inside it.
      {"key before any section", "Count=5\n[Setup]\nType=1", u"Count", u""},
      {"key in another section", "[Other]\nCount=5\n[Setup]\nType=1", u"Count", u""},
      {"another section ends Setup", "[Setup]\nType=1\n[Other]\nCount=5", u"Count", u""},
      {"an empty header ends Setup", "[Setup]\nType=1\n[]\nCount=5", u"Count", u""},
      {"a header after ignored lines ends Setup", "[Setup]\n;x\r\nxyz\r\n\r\n [Other]\nCount=5",
       u"Count", u""},
      {"a key after ignored lines", "[Setup]\n;x\r\nxyz\r\r\n\n\tcount=5", u"Count", u"5"},
      {"a key after an ignored non-ASCII line", "[Setup]\n\xC3\x84=1\nCount=5", u"Count", u"5"},
      {"Setup after another", "[Other]\nCount=5\n[Setup]\nCount=6", u"Count", u"6"},
      {"other headers passed over",
       "[Layer1]\r\nCount=4\r\n[ \tlayer2 ]\nx=[Setup]\n[Setup]\nCount=5", u"Count", u"5"},
      {"lower-case Setup after another", "[Other]\n[\t setup]\nCount=5", u"Count", u"5"},
      {"names with an S that are not Setup",
       "[Shapes]\nCount=1\n[Setupx]\nCount=2\n[sETUP]\nCount=3", u"Count", u"3"},
      {"a header's name up to a later bracket", "[Other [Setup]\nCount=5", u"Count", u""},
      {"a bracket and blanks at the end", "[Other]\n[ \t", u"Count", u""},
      {"first key line wins", "[Setup]\nCount=5\nCOUNT=6", u"Count", u"5"},
      {"first section wins", "[Setup]\nCount=5\n[Setup]\nCount=6", u"Count", u"5"},
      {"later Setup not merged", "[Setup]\nType=1\n[Setup]\nCount=6", u"Count", u""},
      {"indented header", "  [Setup]\nCount=5", u"Count", u"5"},
      {"indented header after a line", "[Other]\n \t[Setup]\nCount=5", u"Count", u"5"},
      {"bracket in a comment", "; [Setup]\nCount=5", u"Count", u""},
      {"bracket in a key line", "x = [Setup]\nCount=5\n[Setup]\nType=1", u"Count", u""},
      {"bracket after a character", "\xC3\x84 [Setup]\nCount=5", u"Count", u""},
      {"bracket after a stray byte", "\n\x80[Setup]\nCount=5", u"Count", u""},
      {"bracket after a cut sequence", "\n \xC3[Setup]\nCount=5", u"Count", u""},
      {"text after the bracket", "[Setup] ; wheel\nCount=5", u"Count", u"5"},
      {"name up to the last bracket", "[Setup]]\nCount=5", u"Count", u""},
      {"bracket later on the line", "[Setup] x]\nCount=5", u"Count", u""},
      {"bracket much later on the line", "[Setup]" + std::string(5000, 'x') + "]\nCount=5",
       u"Count", u""},
      {"opening bracket in the name", "[[Setup]\nCount=5", u"Count", u""},
      {"missing bracket opens no section", "[Setup\nCount=5", u"Count", u""},
      {"missing bracket keeps the section", "[Setup]\n[Other\nCount=5", u"Count", u"5"},
      {"missing bracket is no key line", "[Setup]\n[Count=5\nCount=6", u"Count", u"6"},

      // Line ends.
      {"CR LF", "[Setup]\r\nCount=5\r\nType=6\r\n", u"Type", u"6"},
      {"CR LF value", "[Setup]\r\nCount=5\r\n", u"Count", u"5"},
      {"CR alone", "[Setup]\rCount=5\rType=6", u"Type", u"6"},
      {"CR alone after a skipped line", "[Setup]\n;x\rCount=5\n", u"Count", u"5"},
      {"CR alone after a skipped line before Setup", "junk\r[Setup]\nCount=5\n", u"Count", u"5"},
      {"LF CR is two line ends", "[Setup]\n\rCount=5", u"Count", u"5"},
      {"no line end at all", "[Setup]", u"Count", u""},

      // Encodings.
      {"empty file", "", u"Count", u""},
      {"UTF-8 BOM", "\xEF\xBB\xBF[Setup]\nCount=5", u"Count", u"5"},
      {"UTF-8 BOM alone", "\xEF\xBB\xBF", u"Count", u""},
      {"BOM later is part of a name",
       "[Setup]\n\xEF\xBB\xBF"
       "Count=5",
       u"Count", u""},
      {"UTF-8 non-ASCII value", "[Setup]\nCount=\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80", u"Count",
       u"\u00C4\u20AC\U0001F600"},
      {"UTF-16LE", Utf16(u"[Setup]\r\nCount=5\r\n", true), u"Count", u"5"},
      {"UTF-16BE", Utf16(u"[Setup]\r\nCount=5\r\n", false), u"Count", u"5"},
      {"UTF-16LE non-ASCII", Utf16(u"[Setup]\nCount=\u00C4\U0001F600", true), u"Count",
       u"\u00C4\U0001F600"},
      {"UTF-16 lone surrogate passes", Utf16(u"[Setup]\nCount=\xD800", false), u"Count", u"\xD800"},
      {"UTF-16LE odd last byte", Utf16(u"[Setup]\nCount=5", true) + "7", u"Count", u"57"},
      {"UTF-16BE odd last byte", Utf16(u"[Setup]\nCount=5", false) + "7", u"Count", u"57"},
      {"UTF-16 NUL",
       Utf16(u"[Setup]\nCount=5\0"
             u"6",
             true),
       u"Count", u"5"},
      {"UTF-16 without BOM is no UTF-16", std::string("[\0S\0e\0t\0u\0p\0]\0\n\0", 16) + "Count=5",
       u"Count", u""},

      // Ill-formed UTF-8: one U+FFFD per maximal ill-formed subpart.
      {"stray byte",
       "[Setup]\nCount=\xFF"
       "5",
       u"Count", u"\uFFFD5"},
      {"stray continuation",
       "[Setup]\nCount=\x80"
       "5",
       u"Count", u"\uFFFD5"},
      {"cut sequence",
       "[Setup]\nCount=\xE2\x82"
       "5",
       u"Count", u"\uFFFD5"},
      {"cut sequence at the end", "[Setup]\nCount=\xF0\x9F\x98", u"Count", u"\uFFFD"},
      {"cut sequence at the line end", "[Setup]\nCount=\xF0\x9F\x98\nType=1", u"Count", u"\uFFFD"},
      {"overlong form", "[Setup]\nCount=\xC0\x80", u"Count", u"\uFFFD\uFFFD"},
      {"overlong form after E0", "[Setup]\nCount=\xE0\x80\x80", u"Count", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong form after F0", "[Setup]\nCount=\xF0\x80\x80\x80", u"Count",
       u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "[Setup]\nCount=\xED\xA0\x80", u"Count", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "[Setup]\nCount=\xF4\x90\x80\x80", u"Count", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"smallest forms after E0 and F0", "[Setup]\nCount=\xE0\xA0\x80\xF0\x90\x80\x80", u"Count",
       u"\u0800\U00010000"},
      {"ill-formed key name", "[Setup]\nCo\xFFunt=5\nCount=6", u"Count", u"6"},

      // Long values keep their first 2047 units after trimming and unquoting.
      {"long value", "[Setup]\nCount=" + a3000, u"Count", a2047},
      {"2048 units", "[Setup]\nCount=" + std::string(2048, 'a'), u"Count", a2047},
      {"2047 units and blanks", "[Setup]\nCount=" + std::string(2047, 'a') + std::string(50, ' '),
       u"Count", a2047},
      {"2047 units quoted", "[Setup]\nCount=\"" + std::string(2047, 'a') + "\"  ", u"Count", a2047},
      {"2046 units quoted", "[Setup]\nCount='" + std::string(2046, 'a') + "'", u"Count",
       std::u16string(2046, u'a')},
      {"long value quoted", "[Setup]\nCount='" + a3000 + "'", u"Count", a2047},
      {"long value then a quote", "[Setup]\nCount=" + a3000 + "\"", u"Count", a2047},
      {"long value quoted, blanks inside", "[Setup]\nCount=\"" + a3000 + "  \" ", u"Count", a2047},
      {"long quoted value cut by a NUL", "[Setup]\nCount=\"" + a3000 + "\"" + nul, u"Count", a2047},
      {"long quoted value, blank before a NUL", "[Setup]\nCount=\"" + a3000 + "\" " + nul, u"Count",
       u"\"" + std::u16string(2046, u'a')},
      {"long value, non-ASCII tail", "[Setup]\nCount=" + a3000 + "\xC3\x84\xE2\x82", u"Count",
       a2047},
      {"long value quoted, non-ASCII before the quote", "[Setup]\nCount='" + a3000 + "\xC3\x84'",
       u"Count", a2047},
      {"non-ASCII at the head's end",
       "[Setup]\nCount=\"" + std::string(2046, 'a') + "\xF0\x9F\x98\x80\"", u"Count",
       std::u16string(2046, u'a') + u"\xD83D"},
      // Whole lines: where a line lies in the chunk up to its line end, ASCII and free
      // of NUL, it is read in one go, to the same effect as walking it.
      {"whole lines", "[Setup]\nAspectRate=1\nType=4\nCount=32\n", u"Type", u"4"},
      {"whole lines, CR LF", "[Setup]\r\nCount=32\r\nType=4\r\n", u"Type", u"4"},
      {"whole lines, CR", "[Setup]\rCount=32\rType=4\r", u"Type", u"4"},
      {"whole lines, mixed case", "[sEtUp]\ncOuNt=7\n", u"Count", u"7"},
      {"whole line, name a prefix of a key", "[Setup]\nCoun=1\nCount=2\n", u"Count", u"2"},
      {"whole line, key a prefix of the name", "[Setup]\nCountry=1\nCount=2\n", u"Count", u"2"},
      {"whole line, blank inside a name", "[Setup]\nCou nt=1\nCount \t=2\n", u"Count", u"2"},
      {"whole line, blank and more after a key", "[Setup]\nCount x=1\n", u"Count", u""},
      {"whole line, key then a control unit", "[Setup]\nCount\x1B=1\n", u"Count", u""},
      {"whole line, quote of length 1", "[Setup]\nCount=\"\nType=1\n", u"Count", u"\""},
      {"whole line, lone quote in blanks", "[Setup]\nCount= ' \t\n", u"Count", u"'"},
      {"whole line, one quoted unit", "[Setup]\nCount='7'\n", u"Count", u"7"},
      {"whole line, empty quotes", "[Setup]\nCount= \"\" \n", u"Count", u""},
      {"whole line, mismatched quotes", "[Setup]\nCount='7\"\n", u"Count", u"'7\""},
      {"whole line, name alone", "[Setup]\nCount\nCount=5\n", u"Count", u""},
      {"whole line, name alone with blanks", "[Setup]\nCount \t\r\nCount=5\r\n", u"Count", u""},
      {"whole line, blank value", "[Setup]\nCount= \v \nCount=5\n", u"Count", u""},
      {"whole line, equals in the value", "[Setup]\nCount = a=b \n", u"Count", u"a=b"},
      {"whole line, NUL in the value", "[Setup]\nCount=1" + nul + "2\n", u"Count", u"1"},
      {"whole line, NUL after the name", "[Setup]\nCount" + nul + "x=3\n", u"Count", u"3"},
      {"whole line, NUL after blanks", "[Setup]\nCount " + nul + "=3\n", u"Count", u""},
      {"whole line, non-ASCII value", "[Setup]\nCount= \xC3\x84 \n", u"Count", u"\u00C4"},
      {"whole line, non-ASCII after a key", "[Setup]\nCount\xC3\x84=1\nCount=2\n", u"Count", u"2"},
      {"whole line, 2047 units", "[Setup]\nCount=" + std::string(2047, 'a') + "\nType=1\n",
       u"Count", a2047},
      {"whole line, 2048 units", "[Setup]\nCount=" + std::string(2048, 'a') + "\r\nType=1\r\n",
       u"Count", a2047},
      {"whole line, 2047 units quoted",
       "[Setup]\nCount=\"" + std::string(2047, 'a') + "\"\nType=1\n", u"Count", a2047},
      {"whole line, 2048 units quoted", "[Setup]\nCount='" + std::string(2048, 'a') + "'\n",
       u"Count", a2047},
      {"whole line, long blanks", "[Setup]\nCount=" + std::string(5000, ' ') + "x \n", u"Count",
       u"x"},
      {"whole header, text after it", "[Setup] ; x\nCount=5\n", u"Count", u"5"},
      {"whole header, blanks in it", "[ Setup\t]\nCount=5\n", u"Count", u"5"},
      {"whole header, a second bracket", "[Setup] x]\nCount=5\n", u"Count", u""},
      {"whole header, no bracket", "[Setup\nCount=5\n", u"Count", u""},
      {"whole header after a line walked to a chunk's end",
       "[Setup] x]\n[Setup]\nCount=5\n\nType=1\n", u"Type", u"1"},
      {"whole header of another section", "[Other]\nCount=5\n[Setup]\nCount=6\n", u"Count", u"6"},
      {"whole lines, a header ends Setup", "[Setup]\nType=1\n[Other]\nCount=5\n", u"Count", u""},
      {"whole lines, first key line wins", "[Setup]\nCount=1\ncount=2\n", u"Count", u"1"},
      {"whole lines between others", "[Setup]\n;c\njunk=1\n\n  Count = 9 \n", u"Count", u"9"},
      {"whole line after a walked one", "[Setup]\nType=\xC3\x84\nCount=9\n", u"Count", u"9"},
      {"long line elsewhere", "[Other]\nCount=" + a3000 + "\n[Setup]\nCount=5", u"Count", u"5"},
      {"long comment", "[Setup]\n;" + a3000 + "\nCount=5", u"Count", u"5"},
  };
}

TEST(IniReader, Conventions) {
  for (const Case& row : Cases()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ValueOf(row.file, row.key, row.file.size() + 1), row.expected);
  }
}

// A chunk may end anywhere: in a BOM, a character, a CR LF pair or a name.
TEST(IniReader, ChunkBoundariesChangeNothing) {
  for (const Case& row : Cases()) {
    SCOPED_TRACE(row.name);
    const auto whole = ReadValues(row.file, row.file.size() + 1);
    for (const std::size_t chunk : {1u, 2u, 3u, 5u}) {
      SCOPED_TRACE(chunk);
      EXPECT_EQ(ReadValues(row.file, chunk), whole);
    }
  }
}

// The bytes in chunks, cut at each of `cuts` (ascending).
std::vector<std::u16string> ReadValuesCut(std::string_view file,
                                          std::span<const std::size_t> cuts) {
  IniReading reading;
  StartIniReading(reading, kKeys);
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  std::size_t at = 0;
  for (const std::size_t cut : cuts) {
    FeedIniReading(reading, std::span(bytes + at, cut - at));
    at = cut;
  }
  FeedIniReading(reading, std::span(bytes + at, file.size() - at));
  FinishIniReading(reading);
  std::vector<std::u16string> values;
  for (std::size_t i = 0; i < kKeys.size(); ++i) values.emplace_back(IniValue(reading, i));
  return values;
}

// A line is read in one go only when it lies in its chunk with its line end: cut
// anywhere, once or twice (before a line end, between CR and LF, right after a line
// end, with the line before walked from inside), a file reads as when every unit is
// walked one byte at a time.
TEST(IniReader, WholeLinesWhereverTheChunkEnds) {
  for (const Case& row : Cases()) {
    if (row.file.size() > 300) continue;
    SCOPED_TRACE(row.name);
    const auto walked = ReadValues(row.file, 1);
    for (std::size_t cut = 0; cut <= row.file.size(); ++cut) {
      SCOPED_TRACE(cut);
      const std::array<std::size_t, 1> cuts = {cut};
      EXPECT_EQ(ReadValuesCut(row.file, cuts), walked);
    }
    if (row.file.size() > 60) continue;
    for (std::size_t first = 1; first < row.file.size(); ++first) {
      for (std::size_t second = first + 1; second < row.file.size(); ++second) {
        const std::array<std::size_t, 2> cuts = {first, second};
        if (ReadValuesCut(row.file, cuts) != walked) ADD_FAILURE() << first << ", " << second;
      }
    }
  }
}

// Keys that start alike: each line's name is matched against every key not found yet.
TEST(IniReader, KeysThatStartAlike) {
  const std::array<std::u16string_view, 4> keys = {u"Type", u"Types", u"TypeSet", u"T"};
  struct Row {
    const char* name;
    std::string file;
    std::vector<std::u16string> expected;
  };
  const Row rows[] = {
      {"longest first", "[Setup]\ntypeset=1\nTYPES=2\nType=3\nt=4\n", {u"3", u"2", u"1", u"4"}},
      {"shortest first", "[Setup]\nT=4\nType=3\nTypes=2\nTypeSet=1\n", {u"3", u"2", u"1", u"4"}},
      {"names alone", "[Setup]\nTypes\nT \nType=3\n", {u"3", u"", u"", u""}},
      {"longer names", "[Setup]\nTypeSets=1\nTypesX=2\nTy=3\nT y=4\n", {u"", u"", u"", u""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReadValues(row.file, row.file.size(), keys), row.expected);
    EXPECT_EQ(ReadValues(row.file, 1, keys), row.expected);
  }
}

// UTF-8 text is walked byte by byte where it can be, UTF-16 text unit by unit: the
// same ASCII text reads alike in both.
TEST(IniReader, BytesAndUnitsReadAlike) {
  for (const Case& row : Cases()) {
    const bool ascii = std::all_of(row.file.begin(), row.file.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) continue;
    SCOPED_TRACE(row.name);
    const std::u16string units(row.file.begin(), row.file.end());
    const auto utf8 = ReadValues(row.file, row.file.size() + 1);
    EXPECT_EQ(ReadValues(Utf16(units, true), 4), utf8);
    EXPECT_EQ(ReadValues(Utf16(units, false), 7), utf8);
  }
}

TEST(IniReader, AllKeysFromOneReading) {
  const auto values = ReadValues(
      "; wheel\n[Setup]\nBigHole=1\nAspectRate=1\nType=3\nCount=12\nDepth=2.5\nCrystal=0\n", 4);
  EXPECT_EQ(values, (std::vector<std::u16string>{u"1", u"3", u"12", u"2.5", u"0", u"1"}));
}

// The wrapper stops reading once nothing later can change a value.
TEST(IniReader, SettledAfterSetupOrAllKeys) {
  const std::array<std::u16string_view, 1> count = {u"Count"};
  auto feed = [](IniReading& reading, std::string_view text) {
    FeedIniReading(reading,
                   std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
  };
  IniReading reading;
  StartIniReading(reading, count);
  feed(reading, "[Setup]\nType=1\n");
  EXPECT_FALSE(IniReadingSettled(reading));
  feed(reading, "[Other]\n");
  EXPECT_TRUE(IniReadingSettled(reading));

  StartIniReading(reading, count);
  feed(reading, "[Setup]\nCount=5");
  EXPECT_FALSE(IniReadingSettled(reading));  // the value may go on
  feed(reading, "6\n");
  EXPECT_TRUE(IniReadingSettled(reading));
  feed(reading, "[Setup]\nCount=7\n");
  FinishIniReading(reading);
  EXPECT_EQ(IniValue(reading, 0), u"56");
}

}  // namespace
}  // namespace torvik
