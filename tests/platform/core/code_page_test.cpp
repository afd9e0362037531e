#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(CodePage, Cp1251RoundTripsEveryDefinedByte) {
  std::string bytes = AllBytes();
  bytes.erase(0x98, 1);  // the one byte the code page leaves undefined
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(bytes)), bytes);
  EXPECT_EQ(Cp1251ToUnicode(0x98), U'\uFFFD');
  // U+FFFD has no byte of its own: it does not turn back into 0x98.
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8("\x98")), "?");
}

TEST(CodePage, Cp866RoundTripsEveryByte) {
  std::string bytes = AllBytes();
  bytes.erase(0, 1);  // zero stays zero; the rest are screen glyphs
  EXPECT_EQ(Utf8ToCp866(Cp866ToUtf8(bytes)), bytes);
}

TEST(CodePage, KnownCharacters) {
  struct Case {
    unsigned char byte;
    char32_t cp1251;
    char32_t cp866;
  };
  const Case cases[] = {
      {'A', U'A', U'A'},  {0xC5, U'Е', U'┼'}, {0xE5, U'е', U'х'},    {0xA8, U'Ё', U'и'},
      {0xB8, U'ё', U'╕'}, {0x95, U'•', U'Х'}, {0x18, U'\x18', U'↑'}, {0x19, U'\x19', U'↓'},
      {0xC4, U'Д', U'─'}, {0xB3, U'і', U'│'}, {0xF0, U'р', U'Ё'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(Cp1251ToUnicode(c.byte), c.cp1251);
    EXPECT_EQ(Cp866ToUnicode(c.byte), c.cp866);
  }
}

TEST(CodePage, TextBothWays) {
  EXPECT_EQ(Utf8ToCp1251("Ошибка 2*Е"), "\xCE\xF8\xE8\xE1\xEA\xE0 2*\xC5");
  EXPECT_EQ(Cp1251ToUtf8("\xCA\xEE\xFD\xF4\xF4\xE8\xF6\xE8\xE5\xED\xF2"), "Коэффициент");
  EXPECT_EQ(Utf8ToCp866("┌─┐"), "\xDA\xC4\xBF");
  EXPECT_EQ(Cp866ToUtf8("\xC0\xC4\xD9"), "└─┘");
}

TEST(CodePage, MissingAndMalformedCharacters) {
  // Greek and CJK are in neither page; each character becomes one byte.
  EXPECT_EQ(Utf8ToCp1251("φ=1"), "?=1");
  EXPECT_EQ(Utf8ToCp1251("漢字", '#'), "##");
  EXPECT_EQ(Utf8ToCp866("φ"), "?");
  // A lone continuation byte, a truncated sequence and an overlong lead byte.
  EXPECT_EQ(Utf8ToCp1251("a\x80z"), "a?z");
  EXPECT_EQ(Utf8ToCp1251("a\xD0"), "a?");
  EXPECT_EQ(Utf8ToCp1251("\xF8x"), "?x");
  EXPECT_EQ(Utf8ToUtf32("\xD0"), U"\uFFFD");
}

TEST(CodePage, Utf32RoundTrip) {
  const std::u32string text = U"Aж€😀";
  EXPECT_EQ(Utf8ToUtf32(Utf32ToUtf8(text)), text);
  EXPECT_EQ(Utf32ToUtf8(U"😀").size(), 4u);
}

// A field's text is cut by characters, never inside one's bytes.
TEST(CodePage, APrefixCountsCharacters) {
  const struct {
    const char* Text;
    size_t Characters;
    const char* Expected;
  } cases[] = {
      {"Амплитуда", 4, "Ампл"}, {"1e-3", 10, "1e-3"},           {"x€😀y", 3, "x€😀"},
      {"абв", 0, ""},           {"a\xD0z", 2, "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(Utf8Prefix(c.Text, c.Characters), c.Expected);
  }
}

}  // namespace
}  // namespace platform
