/*
 * Translates text between UTF-8 and the two code pages through three constant tables: one upper
 * half for each page and the glyphs of the control bytes. Decoding looks a byte up by its index
 * and writes the character as UTF-8; encoding reads one character at a time and searches the same
 * tables backwards, so both directions share one source. Malformed or unencodable input stops
 * nothing: a replacement takes its place and the loop goes on. No state is kept between calls.
 */
#include "platform/code_page.h"

#include <array>

namespace platform {
namespace {

// Upper halves (bytes 80..FF) of the two code pages.
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// The drawing characters at B0..DF split the small Cyrillic letters into A0..AF and E0..EF, so no
// single offset turns a letter into its byte and the table has to be searched.
constexpr std::array<char16_t, 128> kCp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 80
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 88
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 90
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 98
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // A0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // E0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // E8
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // F8
};

// What the OEM screen font shows for the control bytes 00..1F.
constexpr std::array<char16_t, 32> kOemControlGlyphs = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
};

// Kept apart because byte 7F lies outside both tables: above the control bytes 00..1F and below
// the upper half, which starts at 80.
constexpr char16_t kOemDelete = 0x2302;

// Byte for a character: ASCII as it is, then the upper half, then (code page
// 866) the glyphs of the control bytes.
int Encode(char32_t c, const std::array<char16_t, 128>& high, bool oemGlyphs) {
  // ASCII returns before any table is searched, so control characters keep their own codes even
  // for code page 866. A line feed and the glyph U+25D9 therefore both encode to byte 0A, while
  // decoding 0A gives only the glyph.
  if (c < 0x80) return static_cast<int>(c);
  for (int i = 0; i < 128; ++i) {
    // The 1251 table holds U+FFFD at byte 98 as a filler. Without the second test a replacement
    // character in the text would be encoded as that undefined byte instead of being reported as
    // missing.
    if (high[static_cast<size_t>(i)] == c && c != 0xFFFD) return 0x80 + i;
  }
  if (oemGlyphs) {
    // Starts at 1 because entry 0 is U+0000, which the ASCII test has already answered.
    for (int i = 1; i < 32; ++i) {
      if (kOemControlGlyphs[static_cast<size_t>(i)] == c) return i;
    }
    if (c == kOemDelete) return 0x7F;
  }
  return -1;
}

// Puts six bits in each continuation byte and the rest in the lead byte. U+0416 gives 0xC0 | 0x10
// = D0, then 0x80 | 0x16 = 96.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// No sequence that NextUtf8 accepts can decode to this value, so it cannot be mistaken for a
// character of the text.
constexpr char32_t kBad = 0xFFFFFFFFu;

// Decodes one UTF-8 character at `i`, advancing it; kBad for a malformed byte.
char32_t NextUtf8(std::string_view s, size_t& i) {
  // The caller must ensure i < s.size(). At least one byte is consumed even when the result is
  // kBad, which is what makes the callers' loops end.
  unsigned char b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  // A continuation byte 80..BF in lead position gives -1 and is refused below, together with lead
  // bytes above F4.
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0 || b > 0xF4) return kBad;
  // The shifted mask keeps the payload of the lead byte: five bits with one extra byte, four with
  // two, three with three. For D0 96 it leaves 0x10, and the loop then makes (0x10 << 6) | 0x16 =
  // 0x416.
  char32_t c = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed, so it is decoded afresh by the next call:
    // D0 41 gives kBad and then the letter A.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kBad;
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}

std::string Encode(std::string_view utf8, const std::array<char16_t, 128>& high, bool oem,
                   char missing) {
  std::string out;
  // Enough for the whole result: every decoded character takes at least one input byte and yields
  // exactly one output byte.
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = NextUtf8(utf8, i);
    // A malformed sequence and a character absent from the code page end the same way, as
    // `missing`.
    int byte = c == kBad ? -1 : Encode(c, high, oem);
    out += byte < 0 ? missing : static_cast<char>(byte);
  }
  return out;
}

}  // namespace

char32_t Cp1251ToUnicode(unsigned char byte) {
  return byte < 0x80 ? byte : kCp1251High[byte - 0x80u];
}

char32_t Cp866ToUnicode(unsigned char byte) {
  if (byte >= 0x80) return kCp866High[byte - 0x80u];
  if (byte < 0x20) return kOemControlGlyphs[byte];
  if (byte == 0x7F) return kOemDelete;
  return byte;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  for (char b : bytes) AppendUtf8(out, Cp1251ToUnicode(static_cast<unsigned char>(b)));
  return out;
}

// Box-drawing bytes grow to three bytes each: B3 is U+2502, written as E2 94 82.
std::string Cp866ToUtf8(std::string_view bytes) {
  std::string out;
  for (char b : bytes) AppendUtf8(out, Cp866ToUnicode(static_cast<unsigned char>(b)));
  return out;
}

// Control glyphs are not searched for this page, so ↑ becomes `missing` here, while Utf8ToCp866
// turns it into byte 18.
std::string Utf8ToCp1251(std::string_view utf8, char missing) {
  return Encode(utf8, kCp1251High, false, missing);
}

std::string Utf8ToCp866(std::string_view utf8, char missing) {
  return Encode(utf8, kCp866High, true, missing);
}

std::u32string Utf8ToUtf32(std::string_view utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = NextUtf8(utf8, i);
    // Substituting a real character keeps a malformed sequence countable, which Utf8Prefix depends
    // on.
    out += c == kBad ? char32_t{0xFFFD} : c;
  }
  return out;
}

std::string Utf32ToUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

std::string Utf8Prefix(std::string_view utf8, size_t characters) {
  // Cutting in UTF-32 cannot split a multi-byte character: three Cyrillic letters (six bytes) cut
  // to two leave four bytes. Text that is already short enough is still decoded and rewritten, so
  // its malformed bytes are replaced too.
  std::u32string chars = Utf8ToUtf32(utf8);
  if (chars.size() > characters) chars.resize(characters);
  return Utf32ToUtf8(chars);
}

}  // namespace platform
