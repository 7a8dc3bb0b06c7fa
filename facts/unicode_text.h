// SPDX-License-Identifier: MIT
// UTF-8 and UTF-16, as the host's texts and the module's texts are written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace torvik::facts {

// UTF-8 text as UTF-16 code units; an ill-formed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);

// UTF-8 text as it can be shown: each byte of an ill-formed sequence becomes "\xHH"
// (a file name that is not UTF-8, say).
std::string PrintableUtf8(std::string_view text);

// NUL-terminated UTF-16 code units as UTF-8; an unpaired surrogate becomes U+FFFD.
// A null pointer is the empty text.
std::string Utf16ToUtf8(const char16_t* text);

// `text` into the C buffer `out` of `size` bytes with its NUL, cut short where it
// does not fit: never inside a UTF-8 sequence, so that what the caller gets of UTF-8
// is still UTF-8. Nothing is written when `size` is 0.
void CopyCutUtf8(std::string_view text, char* out, std::size_t size);

}  // namespace torvik::facts
