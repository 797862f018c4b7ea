#include "guikit/core/pstring.h"

#include <gtest/gtest.h>

#include <string>

namespace guikit {
namespace {

// Insert and Erase edit in place: a character goes in at a 0-based index, a
// full string drops its last character to make room, and indexes past the
// end change nothing.
TEST(String, InsertAndEraseEditInPlace) {
  String s("abc");
  s.Insert(0, 'x');
  EXPECT_EQ(std::string(s.View()), "xabc");
  s.Insert(4, 'y');
  EXPECT_EQ(std::string(s.View()), "xabcy");
  s.Insert(2, '-');
  EXPECT_EQ(std::string(s.View()), "xa-bcy");
  s.Insert(7, 'z');  // past the end
  EXPECT_EQ(std::string(s.View()), "xa-bcy");
  s.Erase(2);
  EXPECT_EQ(std::string(s.View()), "xabcy");
  s.Erase(4);
  EXPECT_EQ(std::string(s.View()), "xabc");
  s.Erase(4);  // past the end
  EXPECT_EQ(std::string(s.View()), "xabc");

  std::string text(254, 'a');
  text.push_back('b');
  String full(text);
  ASSERT_EQ(full.Length(), 255);
  full.Insert(0, 'c');
  EXPECT_EQ(full.Length(), 255);
  EXPECT_EQ(full[0], 'c');
  EXPECT_EQ(full[254], 'a');  // the last 'b' is gone
}

}  // namespace
}  // namespace guikit
