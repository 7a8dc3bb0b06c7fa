// SPDX-License-Identifier: MIT
#include "facts/unicode_text.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace torvik::facts {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
  } else {
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// A byte inside a UTF-8 sequence, not its first.
bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The character that starts at `at` in UTF-8 `text`, and its length in bytes; a length
// of 0 for an ill-formed sequence (a stray byte, a truncated sequence, an overlong
// form, a surrogate, a value past U+10FFFF).
struct Decoded {
  char32_t code = 0;
  std::size_t length = 0;
};

Decoded DecodeUtf8(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                             : lead >= 0xE0                ? 3
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                                                           : 0;
  char32_t code = length == 1   ? lead
                  : length == 2 ? (lead & 0x1Fu)
                  : length == 3 ? (lead & 0x0Fu)
                                : (lead & 0x07u);
  bool valid = length != 0 && at + length <= text.size();
  for (std::size_t k = 1; valid && k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    valid = IsContinuationByte(text[at + k]);
    code = (code << 6) | (next & 0x3Fu);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if (valid && ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
                (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF)) {
    valid = false;
  }
  return valid ? Decoded{code, length} : Decoded{};
}

}  // namespace

std::u16string Utf8ToUtf16(const std::string& text) {
  std::u16string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const Decoded decoded = DecodeUtf8(text, at);
    if (decoded.length == 0) {
      out.push_back(static_cast<char16_t>(kReplacement));
      ++at;
      continue;
    }
    AppendUtf16(out, decoded.code);
    at += decoded.length;
  }
  return out;
}

std::string PrintableUtf8(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const Decoded decoded = DecodeUtf8(text, at);
    if (decoded.length == 0) {
      const auto byte = static_cast<unsigned char>(text[at]);
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
      ++at;
      continue;
    }
    out.append(text.substr(at, decoded.length));
    at += decoded.length;
  }
  return out;
}

std::string Utf16ToUtf8(const char16_t* text) {
  std::string out;
  if (text == nullptr) return out;
  for (std::size_t at = 0; text[at] != u'\0'; ++at) {
    char32_t code = text[at];
    if (code >= 0xD800 && code < 0xDC00 && text[at + 1] >= 0xDC00 && text[at + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(text[at + 1]) - 0xDC00);
      ++at;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = kReplacement;
    }
    AppendUtf8(out, code);
  }
  return out;
}

void CopyCutUtf8(std::string_view text, char* out, std::size_t size) {
  if (size == 0) return;
  std::size_t length = text.size();
  if (length >= size) {
    length = size - 1;
    while (length > 0 && IsContinuationByte(text[length])) --length;
  }
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

}  // namespace torvik::facts
