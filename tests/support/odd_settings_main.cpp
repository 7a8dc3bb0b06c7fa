// SPDX-License-Identifier: MIT
// odd_settings SEED COUNT OUTPUT
//
// Writes COUNT settings files OUTPUT/00000.ini, OUTPUT/00001.ini, ... of the shapes
// where two readings of an initialisation file tend to part: brackets around and
// inside section names, lines with a key name and no "=", NUL bytes, quotes, blanks,
// CR-only and mixed line ends, names and values around the length caps, byte order
// marks and UTF-16. The same SEED gives the same files on every machine: the
// generator has its own random numbers, not the standard library's distributions.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// SplitMix64, and what the file being made may hold.
struct Random {
  uint64_t state;
  bool beyondAscii = false;  // bytes from 0x80 up: only behind a BOM
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // 0 to n - 1.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  bool OneIn(std::size_t n) { return Below(n) == 0; }
  template <std::size_t N>
  std::string_view Pick(const std::string_view (&from)[N]) {
    return from[Below(N)];
  }
};

using namespace std::string_view_literals;

constexpr std::size_t kValueCap = 2047;

const std::string_view kKeys[] = {"AspectRate", "Type", "Count", "Depth", "Crystal", "BigHole"};

// Value texts that each give a grid of their own for the key they follow.
std::string GoodValue(Random& random, std::size_t key) {
  switch (key) {
    case 0:
      return random.OneIn(2) ? "1" : "0";
    case 1:
      return std::to_string(random.Below(8));
    case 2:
      return std::to_string(3 + random.Below(30));
    case 3:
      return std::to_string(random.Below(40)) + (random.OneIn(2) ? ".5" : "");
    default:
      return random.OneIn(3) ? "0" : "1";
  }
}

const std::string_view kBlanks[] = {"", "", "", " ", "\t", "  ", " \t ", "\v", "\f", "\x1A"};
std::string Blanks(Random& random) { return std::string(random.Pick(kBlanks)); }

const std::string_view kJunk[] = {"\"", "'", " ", "\t", "=", ";", "[", "]", "#", "x", "\0"sv};

// Bytes beyond ASCII, in files whose BOM fixes how they are read: characters, cut and
// stray sequences, overlong forms and an encoded surrogate (a unit of the byte's
// value in UTF-16).
const std::string_view kBeyondAscii[] = {"\xC3\x84",     "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                         "\xE2\x82",     "\xFF",         "\x80",
                                         "\xE0\x80\x80", "\xED\xA0\x80", "\xC3"};
std::string Odd(Random& random) {
  return random.beyondAscii && random.OneIn(2) ? std::string(random.Pick(kBeyondAscii))
                                               : std::string(random.Pick(kJunk));
}

// A name as it may stand on a key line: a key in some spelling, near misses, names
// with NULs or brackets in them, and names around the reader's length cap.
std::string KeyName(Random& random, std::size_t key) {
  std::string name(kKeys[key]);
  switch (random.Below(16)) {
    case 0:
      for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      return name;
    case 1:
      for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      return name;
    case 2:
      return name + std::string(1, '\0');
    case 3:
      return name + std::string(1, '\0') + "x";
    case 4:
      return name.substr(0, name.size() - 1);
    case 5:
      return name + "s";
    case 6:
      return "[" + name;
    case 7:
      return name + "]";
    case 8:
      return std::string(250 + random.Below(12), 'K');
    case 9:
      return name + std::string(240 + random.Below(30), ' ') + "x";
    case 10:
      return "\"" + name + "\"";
    case 11:
      return name.substr(0, 2) + " " + name.substr(2);
    case 12:
      return name.substr(0, 3) + Odd(random) + name.substr(3);
    default:
      return name;
  }
}

// A value text: a good one, dressed in quotes, blanks, NULs and junk, or long.
std::string Value(Random& random, std::size_t key) {
  std::string value = GoodValue(random, key);
  switch (random.Below(18)) {
    case 0:
      return "\"" + value + "\"";
    case 1:
      return "'" + value + "'";
    case 2:
      return "\"" + value + "'";
    case 3:
      return "\"" + value;
    case 4:
      return value + "\"";
    case 5:
      return " \" " + value + " \" ";
    case 6:
      return value + std::string(1, '\0');
    case 7:
      return value + std::string(1, '\0') + "junk";
    case 8:
      return std::string(1, '\0') + value;
    case 9:
      return value + Odd(random) + Odd(random);
    case 10:
      return Odd(random) + value;
    case 11:
      return value + std::string(2030 + random.Below(30), ' ') + "9";
    case 12:
      return std::string(2030 + random.Below(30), '0') + value;
    case 13: {
      // Quoted around the length cap, but not with exactly 2047 units inside: there
      // the platform lookup drops the last of them.
      std::size_t zeros = 2040 + random.Below(12);
      if (zeros + value.size() == kValueCap) ++zeros;
      return "\"" + std::string(zeros, '0') + value + "\"";
    }
    case 14:
      return "";
    case 15:
      return "\"\"";
    default:
      return value;
  }
}

const std::string_view kSectionNames[] = {"Setup", "Setup", "Setup",  "setup",  "SETUP",
                                          "Other", "",      "Set up", "Setups", "Setu"};
const std::string_view kAfterHeader[] = {"",        "",  "",    "]", " ]",   "x]",   "]]",
                                         " ; note", "x", "] x", "[", "\0"sv, "\0]"sv};

std::string Header(Random& random) {
  std::string name(random.Pick(kSectionNames));
  switch (random.Below(10)) {
    case 0:
      name = "[" + name;
      break;
    case 1:
      name = name + std::string(1, '\0');
      break;
    case 2:
      name = name + "]";
      break;
    case 3:
      name = std::string(random.Below(2) == 0 ? 250 : 2050, 'S');
      break;
    default:
      break;
  }
  std::string line = Blanks(random) + "[" + Blanks(random) + name + Blanks(random);
  if (!random.OneIn(10)) line += "]";  // sometimes no closing bracket at all
  return line + std::string(random.Pick(kAfterHeader));
}

std::string Line(Random& random) {
  const std::size_t key = random.Below(std::size(kKeys));
  switch (random.Below(14)) {
    case 0:
    case 1:
      return Header(random);
    case 2:
      return Blanks(random) + KeyName(random, key) + Blanks(random);  // no "="
    case 3:
      return Blanks(random) + (random.OneIn(2) ? ";" : "#") + std::string(kKeys[key]) + "=" +
             GoodValue(random, key);
    case 4:
      return Blanks(random);
    case 5:
      return std::string(1, '\0') + std::string(kKeys[key]) + "=" + GoodValue(random, key);
    case 6:
      return Blanks(random) + "=" + GoodValue(random, key);
    case 7:
      return std::string(random.Below(3000), 'j');
    default:
      return Blanks(random) + KeyName(random, key) + Blanks(random) + "=" + Blanks(random) +
             Value(random, key) + Blanks(random);
  }
}

const std::string_view kLineEnds[] = {"\n", "\n", "\r\n", "\r\n", "\r", "\n\r", "\r\r\n"};

std::string Text(Random& random) {
  std::string text;
  // Most files have a Setup section, where most of the odd lines then fall.
  if (!random.OneIn(6)) text += Blanks(random) + "[Setup]\n";
  const std::size_t lines = 1 + random.Below(12);
  const std::string_view lineEnd = random.Pick(kLineEnds);
  for (std::size_t i = 0; i < lines; ++i) {
    text += Line(random);
    if (i + 1 < lines || !random.OneIn(4)) {
      text += random.OneIn(5) ? random.Pick(kLineEnds) : lineEnd;  // mixed now and then
    }
  }
  return text;
}

enum class Encoding { kPlain, kUtf8Bom, kUtf16Le, kUtf16Be };

Encoding PickEncoding(Random& random) {
  switch (random.Below(8)) {
    case 0:
      return Encoding::kUtf8Bom;
    case 1:
      return Encoding::kUtf16Le;
    case 2:
      return random.OneIn(2) ? Encoding::kUtf16Le : Encoding::kUtf16Be;
    default:
      return Encoding::kPlain;
  }
}

// The text as it is saved: plain bytes, or behind a byte order mark in UTF-8 or
// UTF-16, where each byte of the text becomes the unit of its value.
std::string Encoded(Encoding encoding, const std::string& text) {
  if (encoding == Encoding::kPlain) return text;
  if (encoding == Encoding::kUtf8Bom) return "\xEF\xBB\xBF" + text;
  const bool little = encoding == Encoding::kUtf16Le;
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char c : text) {
    bytes += little ? c : '\0';
    bytes += little ? '\0' : c;
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: odd_settings SEED COUNT OUTPUT\n");
    return 1;
  }
  Random random{std::strtoull(argv[1], nullptr, 10)};
  const unsigned long count = std::strtoul(argv[2], nullptr, 10);
  const std::filesystem::path output(argv[3]);
  for (unsigned long i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%05lu.ini", i);
    const Encoding encoding = PickEncoding(random);
    // Without a BOM the platform lookup takes bytes beyond ASCII in the system's code
    // page, which the module does not follow.
    random.beyondAscii = encoding != Encoding::kPlain;
    const std::string bytes = Encoded(encoding, Text(random));
    std::ofstream out(output / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "odd_settings: cannot write %s\n", (output / name).string().c_str());
      return 1;
    }
  }
  return 0;
}
