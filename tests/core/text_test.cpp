/*
 * Checks the two conversions from UTF-8 to the single-byte code page 437 strings the toolkit uses.
 * FromUtf8 is given text at run time, and its tests also cover characters the code page lacks,
 * malformed bytes and overlong input. Cp437 is given literals, and a static_assert and a constexpr
 * variable force it to run during compilation. Results are compared byte for byte through View().
 */
#include "guikit/core/text.h"

#include <gtest/gtest.h>

#include <string>

namespace guikit {
namespace {

TEST(FromUtf8, GivesTheCodePage437BytesOfTheProgramsTexts) {
  struct Case {
    const char* utf8;
    std::string_view cp437;
  };
  // Some expected strings are split in two because a hex escape takes in every hex digit after it:
  // "\xA5and" would read the 'a' as part of the escape.
  const Case cases[] = {
      {"Aceptar", "Aceptar"},
      {"Edición", "Edici\xA2n"},
      {"y algo más", "y algo m\xA0s"},
      {"Año", "A\xA4o"},
      {"¿Qué?", "\xA8Qu\x82?"},
      {"Ñandú",
       "\xA5"
       "and\xA3"},
      {"ÉÄ", "\x90\x8E"},
      {"█", "\xDB"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FromUtf8(c.utf8).View(), c.cp437) << c.utf8;
}

TEST(FromUtf8, ACapitalCodePage437LacksBecomesItsBaseLetterAndOtherCharactersAreDropped) {
  EXPECT_EQ(FromUtf8("ÁRBOL Ó").View(), "ARBOL O");
  // Both spaces stay, so three characters remain.
  EXPECT_EQ(FromUtf8("5 € 日本").View(), "5  ");
  // \xC3 opens a two-byte sequence, but 'z' cannot continue it; only the broken byte goes and 'z'
  // is kept.
  EXPECT_EQ(FromUtf8("a\xFF\xC3z").View(), "az");  // bytes that are not UTF-8
}

TEST(FromUtf8, KeepsTheFirst255Characters) {
  std::string long_text;
  for (int i = 0; i < 300; ++i)
    long_text += "é";
  // The input is 600 bytes long, two for each character, so the limit counts converted characters,
  // not UTF-8 bytes.
  const String s = FromUtf8(long_text);
  EXPECT_EQ(s.Length(), 255);
  EXPECT_EQ(s.View(), std::string(255, '\x82'));
}

// Cp437 runs while the test compiles: this line is the proof.
static_assert(Cp437(u8"Añadir") == String("A\xA4"
                                          "adir"));

TEST(Cp437, GivesTheCodePage437BytesOfUtf8LiteralsWhileCompiling) {
  struct Case {
    String got;
    std::string_view cp437;
  };
  const Case cases[] = {
      {Cp437(u8"Añadir"), {"A\xA4\x61\x64\x69\x72", 6}},  // 'A', 0xA4, 'a', 'd', 'i', 'r'
      {Cp437(u8"Aceptar"), "Aceptar"},
      {Cp437(u8"Edición"), "Edici\xA2n"},
      {Cp437(u8"¿Qué?"), "\xA8Qu\x82?"},
      {Cp437(u8"Ñandú"),
       "\xA5"
       "and\xA3"},
      {Cp437(u8"ÉÄ ü"), "\x90\x8E \x81"},
      {Cp437(u8"█░ ½ °"), "\xDB\xB0 \xAB \xF8"},
      {Cp437(u8"β μ"), "\xE1 \xE6"},  // the Greek letters for the sharp s and the micro sign
      {Cp437(u8""), ""},
      {Cp437("Añadir"),
       "A\xA4"
       "adir"},  // a plain literal of this UTF-8 file
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.got.View(), c.cp437);
}

TEST(Cp437, KeepsATextOf255Characters) {
  // As constexpr, a conversion that cannot be evaluated while compiling breaks the build.
  constexpr String s = Cp437(
      u8"ñññññññññññññññññññññññññññññññññññññññññññññññññññ"
      u8"ñññññññññññññññññññññññññññññññññññññññññññññññññññ"
      u8"ñññññññññññññññññññññññññññññññññññññññññññññññññññ"
      u8"ñññññññññññññññññññññññññññññññññññññññññññññññññññ"
      u8"ñññññññññññññññññññññññññññññññññññññññññññññññññññ");  // 5 x 51
  EXPECT_EQ(s.View(), std::string(255, '\xA4'));
}

}  // namespace
}  // namespace guikit
