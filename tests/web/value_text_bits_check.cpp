// SPDX-License-Identifier: MIT
// Reads the lines the recorder wrote from the native build's fuzz corpus replay and
// converts each text again with this build's rules: every integer and every decimal's
// bits must come out the same. Prints each difference and a closing count; exits 1
// when anything differs or nothing was read.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "settings/value_text.h"

namespace {

// The recorder's writing of a text: ASCII as itself, %XXXX, {XXXX*count}, {} empty.
std::u16string Units(const std::string& written) {
  std::u16string text;
  for (std::size_t i = 0; i < written.size();) {
    if (written[i] == '%') {
      text.push_back(static_cast<char16_t>(std::stoul(written.substr(i + 1, 4), nullptr, 16)));
      i += 5;
    } else if (written[i] == '{') {
      const std::size_t end = written.find('}', i);
      if (end > i + 1) {
        const auto unit = static_cast<char16_t>(std::stoul(written.substr(i + 1, 4), nullptr, 16));
        text.append(std::stoul(written.substr(i + 6, end - i - 6)), unit);
      }
      i = end + 1;
    } else {
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(written[i++])));
    }
  }
  return text;
}

std::string Shown(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text.substr(0, 60)) {
    out.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
  }
  return text.size() > 60 ? out + "..." : out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: value_text_bits_check RECORDED.txt\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  int passed = 0;
  int failed = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    std::string actual;
    std::string expected;
    std::u16string text;
    if (kind == "integer") {
      std::string units;
      fields >> units >> expected;
      text = Units(units);
      const std::optional<int32_t> value = torvik::ReadInteger(text);
      actual = value ? std::to_string(*value) : "-";
    } else if (kind == "decimal") {
      std::string separator;
      std::string units;
      fields >> separator >> units >> expected;
      text = Units(units);
      const std::optional<double> value =
          torvik::ReadDecimal(text, static_cast<char16_t>(std::stoul(separator, nullptr, 16)));
      char bits[20] = "-";
      if (value) {
        std::snprintf(bits, sizeof bits, "%016llX",
                      static_cast<unsigned long long>(std::bit_cast<uint64_t>(*value)));
      }
      actual = bits;
    } else {
      continue;  // the replay's own lines
    }
    if (actual == expected) {
      ++passed;
    } else {
      ++failed;
      std::printf("%s \"%s\": %s here, %s recorded\n", kind.c_str(), Shown(text).c_str(),
                  actual.c_str(), expected.c_str());
    }
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 && passed > 0 ? 0 : 1;
}
