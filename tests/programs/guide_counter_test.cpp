// The guide's control of one's own (examples/guide/counter.cpp) as a user
// sees it: a white box at (33, 51)-(93, 67) with a black frame and the
// number at (37, 56); Up and Down change it while it has the focus, a click
// adds 1 and a second click within 300 ms adds 10, Tab puts a black inner
// frame on it and takes it on to the button, and "Reset" sets 0 again.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/screen_model.h"

namespace guikit::testing {
namespace {

constexpr Rect kCounter = {33, 51, 93, 67};
constexpr char kCounterAt[] = "60 58";
constexpr char kResetAt[] = "140 58";  // the button beside it

// The counter showing text, with its inner frame black when focused.
void ExpectCounter(const platform::IndexedImage& image, const std::string& text, bool focused,
                   const std::string& what) {
  Picture p;
  p.Fill(kCounter, kWhite, "the counter's field");
  p.Outline(kCounter, kBlack, "the counter's frame");
  p.Outline(Rect{34, 52, 92, 66}, focused ? kBlack : kWhite, "the counter's inner frame");
  for (std::size_t i = 0; i < text.size(); ++i)
    p.Glyph(37 + 8 * static_cast<int>(i), 56, text[i], kBlack, "the number");
  ExpectPictureInside(image, p, kCounter, what);
}

TEST(GuideCounter, ShowsItsNumberAfterKeysClicksAndTheResetButton) {
  struct Case {
    const char* what;
    std::string script;
    const char* shown;
    bool focused;
  };
  const std::string click = "click " + std::string(kCounterAt) + "\n";
  const Case cases[] = {
      {"at the start", "", "0", false},
      {"Up three times", Key("Up", 3), "3", false},
      {"Down once", Key("Down"), "-1", false},
      {"two clicks 500 ms apart", click + "wait 500\n" + click, "2", false},
      {"two clicks 10 ms apart: a double click", click + click, "11", false},
      {"a third click starts again", click + click + click, "12", false},
      {"200 ms between them: a double click", click + "wait 200\n" + click, "11", false},
      {"400 ms between them: two single clicks", click + "wait 400\n" + click, "2", false},
      {"Tab", Key("Tab"), "0", true},
      {"Tab and Tab: the focus went on to the button", Key("Tab", 2), "0", false},
      {"Up, then Reset", Key("Up", 4) + "click " + kResetAt + "\n", "0", false},
      // A click that hands a command leaves the focus where it was.
      {"Reset, then Up: the focus stayed on the counter",
       "click " + std::string(kResetAt) + "\n" + Key("Up"), "1", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const RunResult run = RunHeadless("guide/counter", c.script + "shot s.png\n", dir);
    EXPECT_EQ(run.exit_code, 3) << c.what << ": " << run.err;
    ExpectCounter(LoadShot(dir, "s.png"), c.shown, c.focused, c.what);
  }
}

TEST(GuideCounter, EscapeEndsTheProgramWithTheDesktopBareAgain) {
  TempDir dir;
  const RunResult run = RunHeadless("guide/counter", Key("Up") + Key("Esc"), dir);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  ExpectBareDesktop(LoadShot(dir, "final.png"), "after Escape");
}

}  // namespace
}  // namespace guikit::testing
