// Conversion between UTF-8 and the two single-byte code pages of the system:
// 1251 (the texts of fields and transfer records) and 866 (the scheme picture).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The Unicode character of a byte. For code page 866 the bytes 01..1F and 7F
// are the glyphs the OEM screen font shows for them (0x18 is ↑, 0x19 is ↓).
// Byte 0x98, undefined in code page 1251, gives U+FFFD.
char32_t Cp1251ToUnicode(unsigned char byte);
char32_t Cp866ToUnicode(unsigned char byte);

std::string Cp1251ToUtf8(std::string_view bytes);
std::string Cp866ToUtf8(std::string_view bytes);

// A character the code page lacks becomes `missing` ('?' by default, which the
// arithmetic interpreter refuses as an invalid symbol). Malformed UTF-8 gives
// `missing` for each bad byte.
std::string Utf8ToCp1251(std::string_view utf8, char missing = '?');
std::string Utf8ToCp866(std::string_view utf8, char missing = '?');

std::u32string Utf8ToUtf32(std::string_view utf8);
std::string Utf32ToUtf8(std::u32string_view text);

// The text cut to its first `characters` characters (not bytes: a Cyrillic
// letter is two bytes), as a field that holds that many keeps it; malformed
// bytes count as one character each and become U+FFFD.
std::string Utf8Prefix(std::string_view utf8, size_t characters);

}  // namespace platform
