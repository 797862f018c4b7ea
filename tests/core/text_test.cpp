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
  const Case cases[] = {
      {"Aceptar", "Aceptar"},
      {"Edición", "Edici\xA2n"},
      {"y algo más", "y algo m\xA0s"},
      {"Año", "A\xA4o"},
      {"¿Qué?", "\xA8Qu\x82?"},
      {"Ñandú", "\xA5" "and\xA3"},
      {"ÉÄ", "\x90\x8E"},
      {"█", "\xDB"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FromUtf8(c.utf8).View(), c.cp437) << c.utf8;
}

TEST(FromUtf8, ACapitalCodePage437LacksBecomesItsBaseLetterAndOtherCharactersAreDropped) {
  EXPECT_EQ(FromUtf8("ÁRBOL Ó").View(), "ARBOL O");
  EXPECT_EQ(FromUtf8("5 € 日本").View(), "5  ");
  EXPECT_EQ(FromUtf8("a\xFF\xC3z").View(), "az");  // bytes that are not UTF-8
}

TEST(FromUtf8, KeepsTheFirst255Characters) {
  std::string long_text;
  for (int i = 0; i < 300; ++i)
    long_text += "é";
  const String s = FromUtf8(long_text);
  EXPECT_EQ(s.Length(), 255);
  EXPECT_EQ(s.View(), std::string(255, '\x82'));
}

}  // namespace
}  // namespace guikit
