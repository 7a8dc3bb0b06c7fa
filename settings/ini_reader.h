// The line-walking core of the module's own initialisation-file reader: bytes go in
// chunk by chunk, the value texts of a few bound keys in section "Setup" come out.
// It touches no file; the platform wrapper feeds it what it reads. Memory is fixed
// when the reading starts: a line of any length keeps only bounded state.
//
// The file, as this reader sees it:
//   file     = [bom] { line }              lines end at LF, CR LF or CR
//   bom      = EF BB BF (UTF-8) | FF FE (UTF-16LE) | FE FF (UTF-16BE); none: UTF-8
//   line     = blanks ( ";" any             comment
//                     | "[" name "]" any    section header, text after "]" ignored
//                     | "[" any-without-"]" ignored: no header, the section goes on
//                     | name "=" value      key line
//                     | any-without-"="     ignored )
//   blanks   = { " " | TAB }               trimmed around names and values
// Names match case-insensitively in ASCII letters only; a name longer than
// kMaxIniNameLength units matches nothing. A value loses one pair of matching
// surrounding quotes ("..." or '...') after trimming, then keeps its first
// kMaxIniValueLength units. Only the first "Setup" section counts: a later section
// of that name is not merged. In it the first line of a key wins. Key lines before
// any header belong to no section. Invalid UTF-8 decodes to U+FFFD (one per maximal
// ill-formed subpart); UTF-16 units pass unchanged, an odd last byte becomes U+FFFD.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torvik {

inline constexpr std::size_t kMaxIniValueLength = 2047;
inline constexpr std::size_t kMaxIniNameLength = 255;

enum class IniEncoding : uint8_t { kUndecided, kUtf8, kUtf16Le, kUtf16Be };
enum class IniSection : uint8_t { kBeforeSetup, kInSetup, kAfterSetup };
enum class IniLinePart : uint8_t { kLeadingBlanks, kSectionName, kKeyName, kValue, kRestIgnored };

// Working state of one reading. Set up by StartIniReading; its fields belong to the
// functions below and are only public so that the record stays a plain one. The
// unit arrays start out unset, and StartIniReading leaves them so: a unit is read
// only below the count of units written into it since the line's name or value began.
struct IniReading {
  std::span<const std::u16string_view> keys;
  std::vector<std::u16string> values;  // one per key, final once `found`
  std::vector<uint8_t> found;
  std::size_t keysFound = 0;

  // Byte decoding.
  IniEncoding encoding = IniEncoding::kUndecided;
  std::array<unsigned char, 3> head{};  // first bytes, held until the BOM is known
  std::size_t headLength = 0;
  uint32_t utf8CodePoint = 0;
  uint8_t utf8Needed = 0;
  uint8_t utf8Seen = 0;
  unsigned char utf8Lower = 0x80;
  unsigned char utf8Upper = 0xBF;
  bool haveOddByte = false;  // UTF-16: first byte of a unit seen
  unsigned char oddByte = 0;

  // Line walking.
  IniSection section = IniSection::kBeforeSetup;
  IniLinePart part = IniLinePart::kLeadingBlanks;
  std::array<char16_t, kMaxIniNameLength> name;
  std::size_t nameLength = 0;         // units stored
  std::size_t nameTrimmedLength = 0;  // stored units up to the last non-blank
  bool nameTooLong = false;
  std::size_t valueKey = 0;  // index of the key whose value is being collected
  // The value's first units: an opening quote and the kMaxIniValueLength units kept
  // after it. Its last non-blank unit, the closing quote if any, is kept apart.
  std::array<char16_t, kMaxIniValueLength + 1> value;
  uint64_t valueLength = 0;         // units after the leading blanks, stored or not
  uint64_t valueTrimmedLength = 0;  // up to and including the last non-blank
  char16_t valueLastNonBlank = 0;
};

// Prepares `reading`, fresh or used before, for a new file with the value texts of
// `keys` (section "Setup") to find; `keys` must outlive it. Resets every field but
// the unit arrays. Allocates the value slots once; nothing later allocates except
// the storing of a found value.
void StartIniReading(IniReading& reading, std::span<const std::u16string_view> keys);

// Feeds the next bytes of the file; a chunk may end anywhere, inside a character
// or between CR and LF. Does nothing once the reading is settled.
void FeedIniReading(IniReading& reading, std::span<const unsigned char> bytes);

// Ends the file: an unfinished character decodes to U+FFFD and the last line ends.
void FinishIniReading(IniReading& reading);

// True when no further byte can change a value: every key is found or the first
// "Setup" section has ended. The wrapper may stop reading then.
bool IniReadingSettled(const IniReading& reading);

// Value text of keys[keyIndex] as read so far: empty when not found. Final after
// FinishIniReading or once settled.
std::u16string_view IniValue(const IniReading& reading, std::size_t keyIndex);

}  // namespace torvik
