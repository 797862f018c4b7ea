/*
 * Checks the conversions between code page 437, Unicode and UTF-8 from several sides. The
 * single-character functions are tested over the whole code range, against a list of landmarks and
 * against the C library's iconv. The string functions are then tested with small texts, where the
 * rules for bad bytes and missing characters differ from one function to another. DecodeUtf8 is
 * tried on both sides of the limits of valid UTF-8.
 */
#include "guikit/machine/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>
#include <string_view>

namespace guikit::platform {
namespace {

TEST(Cp437, EveryCodeButZeroComesBackFromItsUnicodeCharacter) {
  for (int code = 1; code < 256; ++code) {
    const char32_t c = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_EQ(UnicodeToCp437(c), std::optional<std::uint8_t>(static_cast<std::uint8_t>(code)))
        << "code " << code << " shows U+" << std::hex << static_cast<std::uint32_t>(c);
  }
}

// Code 0 takes part here, unlike in the round trip, so its value must also differ from the space
// at 0x20 and the no-break space at 0xFF.
TEST(Cp437, EveryCodeShowsADifferentCharacter) {
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    EXPECT_TRUE(seen.insert(Cp437ToUnicode(static_cast<std::uint8_t>(code))).second) << code;
  }
}

TEST(Cp437, CodeZeroHasNoCharacter) {
  EXPECT_FALSE(UnicodeToCp437(U'\0').has_value());
}

struct Shown {
  std::uint8_t code;
  char32_t c;
};

// Landmarks across the table: the ends of each run and the ones easily mixed up.
constexpr Shown kShown[] = {
    {0x01, U'☺'}, {0x07, U'•'}, {0x0F, U'☼'},      {0x10, U'►'}, {0x14, U'¶'}, {0x15, U'§'},
    {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'},      {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'},
    {0x82, U'é'}, {0x8F, U'Å'}, {0x90, U'É'},      {0x9E, U'₧'}, {0x9F, U'ƒ'}, {0xA8, U'¿'},
    {0xA9, U'⌐'}, {0xAF, U'»'}, {0xB0, U'░'},      {0xB3, U'│'}, {0xC4, U'─'}, {0xC5, U'┼'},
    {0xCD, U'═'}, {0xDA, U'┌'}, {0xDB, U'█'},      {0xDF, U'▀'}, {0xE0, U'α'}, {0xE1, U'ß'},
    {0xE6, U'µ'}, {0xEA, U'Ω'}, {0xEF, U'∩'},      {0xF0, U'≡'}, {0xF9, U'∙'}, {0xFA, U'·'},
    {0xFD, U'²'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
};

TEST(Cp437, CodesShowTheStandardCharacters) {
  for (const Shown& s : kShown) {
    EXPECT_EQ(static_cast<std::uint32_t>(Cp437ToUnicode(s.code)), static_cast<std::uint32_t>(s.c))
        << "code " << static_cast<int>(s.code);
  }
}

// The C library's own conversion from code page 437, for codes 0x20-0xFF
// (below that and at 0x7F it gives control characters, not the symbols shown).
std::optional<char32_t> SystemCp437ToUnicode(iconv_t cd, std::uint8_t code) {
  char in[1] = {static_cast<char>(code)};
  char32_t out[1] = {0};
  // iconv moves the pointers and lowers the counts it is given, so it gets copies and the arrays
  // stay reachable.
  char* in_at = in;
  char* out_at = reinterpret_cast<char*>(out);
  // Sizes are in bytes: one byte in and four out, room for exactly one UTF-32 character.
  std::size_t in_left = sizeof in, out_left = sizeof out;
  if (iconv(cd, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  return out[0];
}

TEST(Cp437, AgreesWithTheCLibraryOnThePrintableCodes) {
  // Naming the byte order keeps iconv from writing a byte order mark first, which would take up
  // the single output slot.
  iconv_t cd = iconv_open("UTF-32LE", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "the C library has no IBM437 conversion";
  for (int code = 0x20; code < 0x100; ++code) {
    if (code == 0x7F) continue;
    const auto expected = SystemCp437ToUnicode(cd, static_cast<std::uint8_t>(code));
    ASSERT_TRUE(expected.has_value()) << code;
    EXPECT_EQ(static_cast<std::uint32_t>(Cp437ToUnicode(static_cast<std::uint8_t>(code))),
              static_cast<std::uint32_t>(*expected))
        << "code 0x" << std::hex << code;
  }
  iconv_close(cd);
}

// Some codes are reached from two characters: U+0001 and the face U+263A both give code 1, and
// U+007F and the house U+2302 both give 0x7F.
TEST(Cp437, ControlCharactersAndAsciiMapToThemselves) {
  for (char32_t c = 1; c < 128; ++c) {
    EXPECT_EQ(UnicodeToCp437(c), std::optional<std::uint8_t>(static_cast<std::uint8_t>(c)))
        << static_cast<std::uint32_t>(c);
  }
}

TEST(Cp437, AccentedCapitalsItLacksGiveTheirBaseLetter) {
  // UTF-32 holds one element for each of these letters, so index i in one string pairs with index
  // i in the other.
  const std::u32string_view capitals = U"ÁÀÂÃÈÊËÍÌÎÏÓÒÔÕÚÙÛÝŠŽČŘŸ";
  const std::string_view bases = "AAAAEEEIIIIOOOOUUUYSZCRY";
  ASSERT_EQ(capitals.size(), bases.size());
  for (std::size_t i = 0; i < bases.size(); ++i) {
    EXPECT_EQ(UnicodeToCp437(capitals[i]), std::optional<std::uint8_t>(bases[i]))
        << "U+" << std::hex << static_cast<std::uint32_t>(capitals[i]);
  }
}

TEST(Cp437, LettersOfTheirOwnAreNotTakenForAccentedOnes) {
  // A stroke makes another letter, not an accented one.
  EXPECT_FALSE(UnicodeToCp437(U'Ł').has_value());
  EXPECT_FALSE(UnicodeToCp437(U'Ø').has_value());
  // Lower-case accented letters it lacks are not turned into capitals or bases.
  EXPECT_FALSE(UnicodeToCp437(U'ã').has_value());
}

// The exact character must win over the base-letter fallback: É gives 0x90, not the 0x45 of a
// plain E.
TEST(Cp437, AccentedCapitalsItHasKeepTheirOwnCode) {
  EXPECT_EQ(UnicodeToCp437(U'É'), std::optional<std::uint8_t>(0x90));
  EXPECT_EQ(UnicodeToCp437(U'Ä'), std::optional<std::uint8_t>(0x8E));
  EXPECT_EQ(UnicodeToCp437(U'Ç'), std::optional<std::uint8_t>(0x80));
  EXPECT_EQ(UnicodeToCp437(U'Ñ'), std::optional<std::uint8_t>(0xA5));
}

// U+0080 would fit in a byte, but code 0x80 is Ç, so a character's number must not be passed
// through as a code above 127.
TEST(Cp437, CharactersOutsideItGiveNothing) {
  for (char32_t c : {U'ã', U'õ', U'€', U'ł', U'中', U'😀', U'\u0080', U'\u00AD', U'\uFFFD'}) {
    EXPECT_FALSE(UnicodeToCp437(c).has_value())
        << "U+" << std::hex << static_cast<std::uint32_t>(c);
  }
}

// One question mark stands for one character, not one byte: the three bytes of the euro sign give
// a single mark. Control characters become marks too, although UnicodeToCp437 maps them to
// themselves, so the clipboard conversion has to treat them separately.
TEST(Cp437, TheClipboardsTextTakesAQuestionMarkForWhatItCannotShow) {
  struct Case {
    const char* utf8;
    std::string cp437;
  };
  const Case cases[] = {
      {"Hola", "Hola"},
      {"a\xC3\xB1o \xC3\xA9", "a\xA4o \x82"},  // ñ and é
      {"10 \xE2\x82\xAC", "10 ?"},             // the euro sign
      {"\xE4\xB8\xAD\xF0\x9F\x98\x80", "??"},  // a Chinese character and an emoji
      {"\xC3\x81"
       "rbol",
       "Arbol"},              // Á, which it lacks, as its base letter
      {"a\tb\r\n", "a?b??"},  // control characters
      {"a\x7F", "a?"},
      {"a\xFF"
       "b",
       "a?b"},                   // a byte that is not UTF-8
      {"\xE2\x98\xBA", "\x01"},  // the face that code 1 shows
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClipboardToCp437(c.utf8), c.cp437) << c.utf8;
}

// Code 0 comes out as a space. Its case gives the length 3 explicitly, since a plain literal would
// end at the zero byte and lose the b.
TEST(Cp437, TextGoesToTheHostsClipboardAsTheCharactersItShows) {
  struct Case {
    std::string cp437;
    const char* utf8;
  };
  const Case cases[] = {
      {"Hola", "Hola"},
      {"a\xA4o \x82", "a\xC3\xB1o \xC3\xA9"},
      {"\x01\x7F", "\xE2\x98\xBA\xE2\x8C\x82"},  // a face and a house
      {std::string("a\0b", 3), "a b"},
      {"\xC4\xDB", "\xE2\x94\x80\xE2\x96\x88"},  // a line and a full block
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8) << c.utf8;
}

// The first text has sequences of 1, 2, 3 and 4 bytes, ten bytes for four characters. U+10FFFF and
// U+D7FF are the last values before a forbidden range; the sequences just after them, F4 90 80 80
// and ED A0 80, are refused in the next test.
TEST(Cp437, DecodesValidUtf8OfEveryLength) {
  const auto decoded = DecodeUtf8("a\xC3\xA9\xE2\x94\x80\xF0\x9F\x98\x80");
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, std::u32string(U"aé─😀"));
  // Empty input is valid: the result holds an empty string and is not nullopt.
  EXPECT_EQ(DecodeUtf8(""), std::optional<std::u32string>(U""));
  EXPECT_EQ(DecodeUtf8("\xF4\x8F\xBF\xBF"), std::optional<std::u32string>(U"\U0010FFFF"));
  EXPECT_EQ(DecodeUtf8("\xED\x9F\xBF"), std::optional<std::u32string>(U"\uD7FF"));
}

// An overlong form spends more bytes than the value needs: C0 AF carries the bits of 0x2F, a
// slash, which fits in one byte. DecodeUtf8 must refuse the whole input, not just skip the bad
// part.
TEST(Cp437, RejectsInvalidUtf8) {
  const struct {
    const char* what;
    std::string_view bytes;
  } kBad[] = {
      {"a lone continuation byte", "\x80"},
      {"an overlong slash", "\xC0\xAF"},
      {"an overlong two-byte form", "\xC1\xBF"},
      {"an overlong three-byte form", "\xE0\x80\xAF"},
      {"an overlong four-byte form", "\xF0\x80\x80\xAF"},
      {"a surrogate", "\xED\xA0\x80"},
      {"the last surrogate", "\xED\xBF\xBF"},
      {"a character beyond U+10FFFF", "\xF4\x90\x80\x80"},
      {"a lead byte beyond F4", "\xF5\x80\x80\x80"},
      {"a sequence cut short", "a\xC3"},
      {"a three-byte sequence cut short", "\xE2\x94"},
      {"a lead byte followed by ASCII", "\xC3(a"},
      {"byte FF", "\xFF"},
  };
  for (const auto& bad : kBad) {
    EXPECT_FALSE(DecodeUtf8(bad.bytes).has_value()) << bad.what;
  }
}

// Unlike ClipboardToCp437, this conversion leaves no mark for what it drops: the euro sign between
// x and y gives "xy".
TEST(Cp437, Utf8ToCp437DropsInvalidBytesAndMissingCharacters) {
  EXPECT_EQ(Utf8ToCp437("caf\xC3\xA9"), "caf\x82");
  EXPECT_EQ(Utf8ToCp437("\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90"), "\xDA\xC4\xBF");
  // The literal is split because a hex escape takes in every hex digit after it, and b is one.
  EXPECT_EQ(Utf8ToCp437("a\xFF"
                        "b\xC3"),
            "ab");
  EXPECT_EQ(Utf8ToCp437("x\xE2\x82\xACy"), "xy");  // the euro sign is not in it
  EXPECT_EQ(Utf8ToCp437("\xC3\x81rbol"), "Arbol");
}

}  // namespace
}  // namespace guikit::platform
