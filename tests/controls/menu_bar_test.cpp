/*
 * Checks a menu bar by the pixels it paints, the heap it holds and the event codes it hands back,
 * on a fake machine with a scripted mouse. A Scene starts graphics, opens a window and builds the
 * menu tree; InitBar then shows the bar and copies its edges into x1, y1 and y2, from which the
 * click and outline helpers compute their coordinates. A press on an entry keeps HandleEvent busy
 * until the left button goes up, so moves and the release are queued on the fake input before the
 * press. Results are read back from the framebuffer, by outline, by glyph or by comparing whole
 * screens.
 */
#include "guikit/controls/menu_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "guikit/core/memory.h"
#include "guikit/core/startup.h"
#include "guikit/core/window.h"
#include "guikit/machine/font.h"
#include "support/fake_input.h"
#include "support/glyph_art.h"
#include "support/screen_facts.h"

namespace guikit {
namespace {

using platform::Framebuffer;
using testing::ArtBits;
using testing::Describe;
using testing::Difference;
using testing::DifferenceBetween;
using testing::FakeMachine;

// The hex escape takes in every hex digit that follows it; it ends after A2 here because n is not
// one. A caption with a letter from a to f in that place would need the literal split.
constexpr char kEdicion[] = "Edici\xA2n";  // "Edición" in code page 437

// The demonstration's tree: three entries of three items each.
SubMenu* DemoMenus() {
  // Each Init takes the next node as its last argument, so a list is built from its tail: the
  // nullptr item is made first and the variable holds the head.
  MenuItem* file =
      MenuItem::Init("Abrir", 0, MenuItem::Init("Nuevo", 0, MenuItem::Init("Salir", 0, nullptr)));
  MenuItem* edit =
      MenuItem::Init("Cortar", 0, MenuItem::Init("Pegar", 0, MenuItem::Init("Copiar", 0, nullptr)));
  MenuItem* view = MenuItem::Init("Opciones", 0, MenuItem::Init("Cosas", 0, nullptr));
  // The entries are chained the same way, which makes the returned head the leftmost caption,
  // "Archivo".
  return SubMenu::Init("Archivo", file,
                       SubMenu::Init(kEdicion, edit, SubMenu::Init("Ver", view, nullptr)));
}

// Pixels in the text's 8x8 cells from (x, y) that are not drawn as the font
// draws the text in ink on paper.
Difference TextMismatch(const Framebuffer& screen, int x, int y, std::string_view text,
                        std::uint8_t ink, std::uint8_t paper) {
  Difference d;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast keeps character codes above 127 positive where char is signed: the accented letter
    // in kEdicion must reach ArtBits as 0xA2, not as a negative number.
    const auto glyph = ArtBits(static_cast<std::uint8_t>(text[i]));
    for (int row = 0; row < platform::kGlyphSize; ++row) {
      for (int col = 0; col < platform::kGlyphSize; ++col) {
        const int px = x + static_cast<int>(i) * platform::kGlyphSize + col;
        // Bit 7 is the leftmost pixel of a glyph row, so column 0 shifts by 7 and column 7 by 0.
        const bool set = (glyph[static_cast<std::size_t>(row)] >> (7 - col)) & 1;
        // Unset pixels have to be paper, so a wrong background inside the cells counts as a
        // mismatch just as a wrong stroke does.
        if (screen.Pixel(px, y + row) == (set ? ink : paper)) continue;
        // Only the first mismatch leaves its position, while the count goes on growing.
        if (d.count++ == 0) d.first_x = px, d.first_y = y + row;
      }
    }
  }
  return d;
}

// Left and right columns of one entry's outline, both part of the box.
struct EntryPlace {
  int left, right;  // from the bar's x1
};
// Where the demo's entry boxes lie; their rows are y1 + 2 to y2 - 2.
constexpr EntryPlace kEntryPlaces[] = {{1, 64}, {65, 128}, {129, 160}};

// How an entry's outline looks: "pressed" (dark top and left, light right
// and bottom), "plain" (all of it in the strip's colour) or "mixed".
std::string OutlineOf(const Framebuffer& s, int l, int r, int t, int b, std::uint8_t fill) {
  // Both guesses start true and each pixel of the outline can only disprove them; if neither
  // survives, the look is "mixed".
  bool pressed = true, plain = true;
  auto check = [&](int x, int y, std::uint8_t pressed_color) {
    pressed = pressed && s.Pixel(x, y) == pressed_color;
    plain = plain && s.Pixel(x, y) == fill;
  };
  // The top and left runs stop one pixel short because the top right and bottom left corners
  // belong to the light edges. Running them to r and b would make a proper pressed outline come
  // out as "mixed".
  for (int x = l; x < r; ++x)
    check(x, t, ShadowColor);
  for (int y = t; y < b; ++y)
    check(l, y, ShadowColor);
  for (int y = t; y <= b; ++y)
    check(r, y, LightColor);
  for (int x = l; x <= r; ++x)
    check(x, b, LightColor);
  return pressed ? "pressed" : plain ? "plain" : "mixed";
}

// A window that counts the events handed to it in phase 1.
class CountingWindow : public Window {
 public:
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    // Counting comes before the call to the base class and changes nothing in what the window does
    // with the event.
    if (Phase == 1) ++phase_one_calls;
    return Window::HandleEvent(Phase, Code, Handled);
  }
  int phase_one_calls = 0;
};

// A window for the bar, and the demonstration's tree.
struct Scene {
  // Graphics must be started before the window draws itself. The bar is left alone here, so that a
  // test can set its FitWidth, colours or Width before InitBar.
  Scene() {
    StartGraphics();
    window.SetWidth(500);
    window.SetHeight(200);
    window.Init(15, 15, "Ejemplos");
    menus = DemoMenus();
  }
  // The walks set the global event flag; later tests start from a plain one.
  ~Scene() { ExtendedEvent = 0; }

  // Until this has run x1, y1 and y2 are 0, and EntryX, StripY and Looks would point at the
  // screen's corner. A test that calls bar.Init itself has to set them by hand if it uses these
  // helpers.
  void InitBar() {
    bar.Init(&window, menus);
    x1 = bar.Bounds.x1;
    y1 = bar.Bounds.y1;
    y2 = bar.Bounds.y2;
  }

  Framebuffer& screen() { return fm.screen(); }
  platform::Mouse& mouse() { return fm.machine().mouse; }

  // The looks of the three entries, left to right.
  std::string Looks() {
    std::string looks;
    for (const EntryPlace& e : kEntryPlaces) {
      // The separator goes before every look but the first, giving strings such as "plain pressed
      // plain" with no trailing space.
      if (!looks.empty()) looks += " ";
      // The strip's two etched lines take up y1, y1 + 1, y2 - 1 and y2, so the outline's rows
      // begin at y1 + 2 and end at y2 - 2.
      looks += OutlineOf(screen(), x1 + e.left, x1 + e.right, y1 + 2, y2 - 2, bar.FillColor);
    }
    return looks;
  }

  // Pointer pixels on the middle of each caption.
  int EntryX(int entry) const { return x1 + kEntryPlaces[entry].left + 20; }
  // Row 11 is the middle of the default 22 pixel height.
  int StripY() const { return y1 + 11; }

  // The left button goes down at (x, y) and the walk runs on what the fake
  // input does next.
  std::uint8_t PressAndWalk(int x, int y) {
    // The pointer is placed before the button goes down, because the bar looks at the mouse itself
    // and HandleEvent gets no coordinates.
    mouse().MoveTo(x, y);
    mouse().SetButton(platform::MouseButton::kLeft, true);
    return Walk();
  }
  std::uint8_t Walk() {
    // LeftButton is also the code of a plain character; a nonzero ExtendedEvent is what marks it
    // as a mouse event.
    ExtendedEvent = 1;
    // Starts at 1 so that a 0 read afterwards shows that the bar wrote it.
    handled = 1;
    return bar.HandleEvent(0, LeftButton, handled);
  }
  // A click where no entry is: nothing waits for its release.
  std::uint8_t ClickOffTheEntries(int x, int y) {
    const std::uint8_t r = PressAndWalk(x, y);
    // The button is put up by hand since no release is queued, leaving the mouse as the next press
    // expects it.
    mouse().SetButton(platform::MouseButton::kLeft, false);
    return r;
  }
  // A click released where it was pressed.
  void ClickEntry(int entry) {
    // The release is queued first: PressAndWalk returns only after the walk has seen the button go
    // up.
    fm.Release();
    PressAndWalk(EntryX(entry), StripY());
  }

  void RunWindow() { testing::RunInput(window); }

  // Declared first, so the fake machine is built before the window and the bar and outlives them
  // both.
  FakeMachine fm;
  CountingWindow window;
  MenuBar bar;
  SubMenu* menus = nullptr;
  int x1 = 0, y1 = 0, y2 = 0;
  std::uint8_t handled = 0;
};

TEST(MenuBar, SitsAtTheTopOfTheClientAreaAndReachesItsRightEdge) {
  Scene s;
  s.InitBar();
  const Rect owner = s.window.Bounds;
  EXPECT_EQ(s.bar.OwnerBounds, owner);
  // The bar starts one pixel inside the owner's top left corner, and y2 = owner.y1 + 1 + 22 is
  // where the +23 comes from.
  EXPECT_EQ(s.bar.Bounds, (Rect{static_cast<Word>(owner.x1 + 1), static_cast<Word>(owner.y1 + 1),
                                owner.x2, static_cast<Word>(owner.y1 + 23)}));
  EXPECT_EQ(s.bar.Height, 22);
  EXPECT_EQ(s.bar.FillColor, ButtonColor);
  EXPECT_EQ(s.bar.FillPattern, SolidFill);
  EXPECT_EQ(s.bar.Shown, 1);
  // These are the gaps between the bar and the owner's left, top, right and bottom edges; the
  // right gap is 0 because the bar reaches that edge.
  EXPECT_EQ(s.bar.SaveOffsets, (Rect{1, 1, 0, static_cast<Word>(owner.y2 - s.y2)}));
  EXPECT_EQ(s.bar.MiddleY(), s.y1 + 11);
}

TEST(MenuBar, DrawsAnEtchedStripWithoutSideEdges) {
  Scene s;
  s.InitBar();
  const int x2 = s.bar.Bounds.x2;
  // Each etched line is a dark row over a light one, and both columns at the ends are probed to
  // show that the lines run the full width.
  for (int x : {s.x1, s.x1 + 200, x2}) {
    EXPECT_EQ(s.screen().Pixel(x, s.y1), ShadowColor) << x;
    EXPECT_EQ(s.screen().Pixel(x, s.y1 + 1), LightColor) << x;
    EXPECT_EQ(s.screen().Pixel(x, s.y2 - 1), ShadowColor) << x;
    EXPECT_EQ(s.screen().Pixel(x, s.y2), LightColor) << x;
  }
  for (int x : {s.x1, s.x1 + 1, x2 - 1, x2})
    EXPECT_EQ(s.screen().Pixel(x, s.y1 + 5), ButtonColor) << x;
  EXPECT_EQ(s.screen().Pixel(s.x1 + 300, s.y1 + 10), ButtonColor);
}

TEST(MenuBar, ShowsTheCaptionsWithSevenPixelsBetweenThem) {
  Scene s;
  s.InitBar();
  const struct {
    std::string_view text;
    int x;
  } captions[] = {{"Archivo", 4}, {kEdicion, 67}, {"Ver", 130}};
  for (const auto& c : captions) {
    // Row 7 centres the 8 pixel glyphs in the 22 pixel strip: (22 - 8) / 2 = 7.
    const Difference d = TextMismatch(s.screen(), s.x1 + c.x, s.y1 + 7, c.text, 0, ButtonColor);
    EXPECT_EQ(d.count, 0) << c.text << ": " << Describe(d);
  }
  // Nothing of a caption one pixel off its place.
  EXPECT_NE(TextMismatch(s.screen(), s.x1 + 5, s.y1 + 7, "Archivo", 0, ButtonColor).count, 0);
  EXPECT_NE(TextMismatch(s.screen(), s.x1 + 4, s.y1 + 8, "Archivo", 0, ButtonColor).count, 0);
}

TEST(MenuBar, DrawsCaptionsInItsStyleColourOnItsFill) {
  Scene s;
  // Set before Init, which has to keep them; values already valid are not replaced by defaults.
  s.bar.Style.Color = 4;
  s.bar.FillColor = 14;
  s.bar.FillPattern = 1;
  s.InitBar();
  EXPECT_EQ(s.bar.Style.Color, 4);
  const Difference d = TextMismatch(s.screen(), s.x1 + 67, s.y1 + 7, kEdicion, 4, 14);
  EXPECT_EQ(d.count, 0) << Describe(d);
}

TEST(MenuBar, IgnoresTheWidthRequestWhenItFillsTheOwnersWidth) {
  Scene s;
  for (Word request : {Word{0}, Word{50}, Word{160}, Word{490}, Word{65535}}) {
    MenuBar b;
    b.Width = request;
    b.Init(&s.window, s.menus);
    EXPECT_EQ(b.Bounds.x2, s.window.Bounds.x2) << request;
    b.SetWidth(request);
    EXPECT_EQ(b.Width, s.window.Bounds.x2 - b.Bounds.x1) << request;
    // Each bar is taken down before the next is shown, so the bars never overlap and their saved
    // backgrounds are put back in turn.
    b.Done(0);
  }
}

TEST(MenuBar, FitsTheCaptionsEachWithASpaceAndDrawsSideEdges) {
  Scene s;
  s.bar.FitWidth = 1;
  s.bar.FillColor = 3;
  s.InitBar();
  // Twenty characters at 8 pixels each, counting the space after "Ver".
  EXPECT_EQ(s.bar.Width, 160);  // "Archivo Edición Ver "
  const int x2 = s.bar.Bounds.x2;
  // Width is x2 - x1, so the bar covers 161 columns.
  EXPECT_EQ(x2, s.x1 + 160);
  const int y = s.y1 + 5;
  EXPECT_EQ(s.screen().Pixel(s.x1, y), LightColor);
  EXPECT_EQ(s.screen().Pixel(s.x1 + 1, y), ShadowColor);
  EXPECT_EQ(s.screen().Pixel(s.x1 + 2, y), 3);
  EXPECT_EQ(s.screen().Pixel(x2 - 2, y), 3);
  EXPECT_EQ(s.screen().Pixel(x2 - 1, y), ShadowColor);
  EXPECT_EQ(s.screen().Pixel(x2, y), LightColor);
  EXPECT_EQ(s.screen().Pixel(x2 + 1, y), WindowColor);  // the s.window body beyond
  // The side edges run from under the top shadow line to the bottom.
  EXPECT_EQ(s.screen().Pixel(s.x1, s.y1 + 1), LightColor);
  EXPECT_EQ(s.screen().Pixel(s.x1 + 1, s.y1 + 2), ShadowColor);
  // The right light edge starts on the top row itself, covering the end of the dark line there,
  // while the left one starts a row lower.
  EXPECT_EQ(s.screen().Pixel(x2, s.y1), LightColor);
  EXPECT_EQ(s.screen().Pixel(x2 - 1, s.y2 - 1), ShadowColor);
}

// Requests on bars that have no owner yet: they are measured against the
// whole screen, (1, 1, 639, 479).
TEST(MenuBar, SettersReplaceInvalidValuesByDefaults) {
  Scene s;
  // The setters and getters are plain function pointers, so the lambdas given for them must not
  // capture anything.
  struct Case {
    const char* what;
    void (*set)(MenuBar&);
    int (*get)(const MenuBar&);
    int want;
  };
  // The braces widen the field to int without narrowing, so failures print as numbers.
  const auto width = [](const MenuBar& b) { return int{b.Width}; };
  const auto height = [](const MenuBar& b) { return int{b.Height}; };
  // The area is 638 by 478. X is valid from 1 to 637 and Y from 1 to 477; anything else becomes 1.
  // Heights under 12 become 22, then are cut at the bottom: at Y 460 a request of 30 gives 478 -
  // 460 = 18. A fitted width is the larger of 160 and the request, cut at the right: at X 500 a
  // request of 200 gives 638 - 500 = 138. Position is set before size because the cut depends on
  // it.
  const Case cases[] = {
      {"x 0", [](MenuBar& b) { b.SetX(0); }, [](const MenuBar& b) { return int{b.X}; }, 1},
      {"x 637", [](MenuBar& b) { b.SetX(637); }, [](const MenuBar& b) { return int{b.X}; }, 637},
      {"x 638", [](MenuBar& b) { b.SetX(638); }, [](const MenuBar& b) { return int{b.X}; }, 1},
      {"x 639", [](MenuBar& b) { b.SetX(639); }, [](const MenuBar& b) { return int{b.X}; }, 1},
      {"y 477", [](MenuBar& b) { b.SetY(477); }, [](const MenuBar& b) { return int{b.Y}; }, 477},
      {"y 478", [](MenuBar& b) { b.SetY(478); }, [](const MenuBar& b) { return int{b.Y}; }, 1},
      {"y 479", [](MenuBar& b) { b.SetY(479); }, [](const MenuBar& b) { return int{b.Y}; }, 1},
      {"colour 0", [](MenuBar& b) { b.SetFillColor(0); },
       [](const MenuBar& b) { return int{b.FillColor}; }, ButtonColor},
      {"colour 15", [](MenuBar& b) { b.SetFillColor(15); },
       [](const MenuBar& b) { return int{b.FillColor}; }, 15},
      {"colour 16", [](MenuBar& b) { b.SetFillColor(16); },
       [](const MenuBar& b) { return int{b.FillColor}; }, ButtonColor},
      {"pattern 0", [](MenuBar& b) { b.SetFillPattern(0); },
       [](const MenuBar& b) { return int{b.FillPattern}; }, 1},
      {"pattern 8", [](MenuBar& b) { b.SetFillPattern(8); },
       [](const MenuBar& b) { return int{b.FillPattern}; }, 8},
      {"pattern 9", [](MenuBar& b) { b.SetFillPattern(9); },
       [](const MenuBar& b) { return int{b.FillPattern}; }, 1},
      {"height 0", [](MenuBar& b) { b.SetHeight(0); }, height, 22},
      {"height 11", [](MenuBar& b) { b.SetHeight(11); }, height, 22},
      {"height 12", [](MenuBar& b) { b.SetHeight(12); }, height, 12},
      {"height ending above the bottom", [](MenuBar& b) { b.SetY(460), b.SetHeight(17); }, height,
       17},
      {"height to the bottom", [](MenuBar& b) { b.SetY(460), b.SetHeight(18); }, height, 18},
      {"height past the bottom", [](MenuBar& b) { b.SetY(460), b.SetHeight(30); }, height, 18},
      {"automatic height near the bottom", [](MenuBar& b) { b.SetY(470), b.SetHeight(0); }, height,
       8},
      {"width to the right edge", [](MenuBar& b) { b.SetX(100), b.SetWidth(5); }, width, 538},
      {"fitted width", [](MenuBar& b) { b.FitWidth = 1, b.SetWidth(0); }, width, 160},
      {"fitted width, request no wider", [](MenuBar& b) { b.FitWidth = 1, b.SetWidth(160); }, width,
       160},
      {"fitted width, wider request", [](MenuBar& b) { b.FitWidth = 1, b.SetWidth(161); }, width,
       161},
      {"fitted width, request past the edge",
       [](MenuBar& b) { b.FitWidth = 1, b.SetX(500), b.SetWidth(200); }, width, 138},
      {"fitted width near the edge", [](MenuBar& b) { b.FitWidth = 1, b.SetX(600), b.SetWidth(0); },
       width, 38},
      {"fitted width of no entries",
       [](MenuBar& b) { b.FitWidth = 1, b.Menus = nullptr, b.SetWidth(0); }, width, 0},
      {"fitted width, request wrapping 16 bits",
       [](MenuBar& b) { b.FitWidth = 1, b.SetWidth(65535); }, width, 160},
      {"free width", [](MenuBar& b) { b.FitWidth = 2, b.SetWidth(300); }, width, 300},
      {"free width cut at the edge", [](MenuBar& b) { b.FitWidth = 2, b.SetWidth(3000); }, width,
       637},
  };
  for (const Case& c : cases) {
    // A fresh bar for each case keeps one case's X, Y or FitWidth from leaking into the next.
    MenuBar b;
    // Assigned directly, without Init, because a fitted width is measured from the captions and
    // nothing needs to be drawn.
    b.Menus = s.menus;
    c.set(b);
    EXPECT_EQ(c.get(b), c.want) << c.what;
  }
}

TEST(MenuBar, MeasuresPositionsAgainstItsOwnersBounds) {
  Scene s;
  s.InitBar();
  s.bar.SetX(s.window.Bounds.x2);
  EXPECT_EQ(s.bar.X, 1);
  // As a screen column this lies inside the window, but X counts from the owner's left edge, so it
  // is too large and falls back to 1.
  s.bar.SetX(static_cast<Word>(s.window.Bounds.x2 - 1));
  EXPECT_EQ(s.bar.X, 1);  // beyond the client area's width
  const Word width = static_cast<Word>(s.window.Bounds.x2 - s.window.Bounds.x1);
  const Word height = static_cast<Word>(s.window.Bounds.y2 - s.window.Bounds.y1);
  s.bar.SetX(static_cast<Word>(width - 1));
  EXPECT_EQ(s.bar.X, width - 1);
  s.bar.SetY(s.window.Bounds.y2);
  EXPECT_EQ(s.bar.Y, 1);
  s.bar.SetY(100);
  // Zero asks for the automatic height, 22, which is cut to the room left: with Y at height - 5
  // only 5 rows remain.
  s.bar.SetHeight(0);
  EXPECT_EQ(s.bar.Height, 22);
  s.bar.SetY(static_cast<Word>(height - 5));
  s.bar.SetHeight(0);
  EXPECT_EQ(s.bar.Height, 5);
}

TEST(MenuBar, ComparesThePixelUnderThePointerWithTheEntryBoxEdgesIncluded) {
  Scene s;
  s.InitBar();
  // The box lists its columns first and then its rows: x from 100 to 150, y from 40 to 60. A Rect
  // instead goes x1, y1, x2, y2.
  s.bar.EntryBox = {100, 150, 40, 60};
  const struct {
    int x, y;
    bool in;
  } cases[] = {{100, 50, true}, {99, 50, false},  {150, 50, true}, {151, 50, false},
               {120, 40, true}, {120, 39, false}, {120, 60, true}, {120, 61, false}};
  for (const auto& c : cases) {
    s.mouse().MoveTo(c.x, c.y);
    EXPECT_EQ(s.bar.MouseInEntry(), c.in) << c.x << "," << c.y;
  }
}

TEST(MenuBar, KeepsTheEntryReleasedOnDrawnPressed) {
  Scene s;
  const std::string want[] = {"pressed plain plain", "plain pressed plain", "plain plain pressed"};
  s.InitBar();
  for (int entry = 0; entry < 3; ++entry) {
    s.fm.Release();
    EXPECT_EQ(s.PressAndWalk(s.EntryX(entry), s.StripY()), LeftButton);
    EXPECT_EQ(s.handled, 0);
    // From the second round on this also shows that the new press wiped the entry left pressed by
    // the round before.
    EXPECT_EQ(s.Looks(), want[entry]) << entry;
    EXPECT_EQ(s.fm.input().StepsLeft(), 0u);
    // The walk's own pointer is cleared at the end, although the outline stays on the screen.
    EXPECT_EQ(s.bar.WalkEntry, nullptr);
  }
  // Only the boxes' own pixels: the strip left of the first one and right
  // of the last one stays plain.
  EXPECT_EQ(s.screen().Pixel(s.x1, s.y1 + 2), ButtonColor);
  EXPECT_EQ(s.screen().Pixel(s.x1 + 161, s.y1 + 2), ButtonColor);
  EXPECT_EQ(s.screen().Pixel(s.x1 + 161, s.y2 - 2), ButtonColor);
}

TEST(MenuBar, WipesTheOutlineWhileTheHeldPointerIsOffTheBar) {
  Scene s;
  s.InitBar();
  const int out_y = s.y2 + 30;  // in the s.window body below the s.bar
  // Each step runs while the bar waits for the button, so it sees the drawing made for the
  // previous pointer position and then sets up the next one.
  s.fm.input().Then([&](platform::Machine& m) {
    EXPECT_EQ(s.Looks(), "plain pressed plain");
    m.mouse.MoveTo(s.EntryX(1), out_y);
  });
  s.fm.input().Then([&](platform::Machine& m) {
    EXPECT_EQ(s.Looks(), "plain plain plain");
    m.mouse.MoveTo(s.EntryX(1) + 3, s.StripY());
  });
  s.fm.input().Then([&](platform::Machine& m) {
    EXPECT_EQ(s.Looks(), "plain pressed plain");
    m.mouse.SetButton(platform::MouseButton::kLeft, false);
  });
  // The steps above run only inside this call, and the StepsLeft check proves that all three did.
  s.PressAndWalk(s.EntryX(1), s.StripY());
  EXPECT_EQ(s.fm.input().StepsLeft(), 0u);
  EXPECT_EQ(s.Looks(), "plain pressed plain");
}

TEST(MenuBar, SlidingToAnotherEntryKeepsTheFirstOutlinedAndPressesTheOneReleasedOn) {
  Scene s;
  s.InitBar();
  s.fm.input().Then([&](platform::Machine& m) {
    EXPECT_EQ(s.Looks(), "pressed plain plain");
    m.mouse.MoveTo(s.EntryX(2), s.StripY());
  });
  s.fm.input().Then([&](platform::Machine& m) {
    EXPECT_EQ(s.Looks(), "pressed plain plain");  // the look does not follow along the s.bar
    m.mouse.SetButton(platform::MouseButton::kLeft, false);
  });
  EXPECT_EQ(s.PressAndWalk(s.EntryX(0), s.StripY()), LeftButton);
  EXPECT_EQ(s.fm.input().StepsLeft(), 0u);
  // The entry pressed first keeps its outline and the release adds one under the pointer, so two
  // entries look pressed at once.
  EXPECT_EQ(s.Looks(), "pressed plain pressed");
  // A walk with the button already up keeps only the entry under the pointer.
  s.Walk();
  EXPECT_EQ(s.Looks(), "plain plain pressed");
}

TEST(MenuBar, WaitsForTheReleaseWhenTheHeldPointerComesBackOntoAnotherEntry) {
  Scene s;
  s.InitBar();
  s.fm.Move(s.EntryX(0), s.y2 + 30).Move(s.EntryX(2), s.StripY());
  s.fm.input().Then([&](platform::Machine& m) {
    // Coming back from off the bar does not outline the new entry while the button is held; only
    // the release below does.
    EXPECT_EQ(s.Looks(), "plain plain plain");
    m.mouse.SetButton(platform::MouseButton::kLeft, false);
  });
  s.PressAndWalk(s.EntryX(0), s.StripY());
  EXPECT_EQ(s.fm.input().StepsLeft(), 0u);
  EXPECT_EQ(s.Looks(), "plain plain pressed");
}

TEST(MenuBar, AClickOffTheEntriesWipesEveryOutline) {
  Scene s;
  s.InitBar();
  const struct {
    const char* what;
    int x, y;
  } places[] = {
      {"strip right of the last caption", s.x1 + 300, s.StripY()},
      {"s.window body", s.x1 + 100, s.y2 + 40},
      {"s.bar's top line", s.EntryX(1), s.y1},
  };
  for (const auto& p : places) {
    // Every round rebuilds two pressed outlines, so that wiping just the latest one would not
    // pass.
    s.fm.Move(s.EntryX(2), s.StripY()).Release();  // slide from the first to the last
    s.PressAndWalk(s.EntryX(0), s.StripY());
    ASSERT_EQ(s.Looks(), "pressed plain pressed");
    // The code comes back unchanged and handled is 0, so the owner may still act on the click even
    // though the bar redrew.
    EXPECT_EQ(s.ClickOffTheEntries(p.x, p.y), LeftButton) << p.what;
    EXPECT_EQ(s.handled, 0) << p.what;
    EXPECT_EQ(s.Looks(), "plain plain plain") << p.what;
    EXPECT_EQ(s.fm.input().StepsLeft(), 0u) << p.what;
  }
}

TEST(MenuBar, LetsOtherEventsPassWithoutDrawing) {
  Scene s;
  struct Case {
    const char* what;
    std::uint8_t phase, code, extended, disabled;
    std::uint8_t want_handled;
  };
  const Case cases[] = {
      {"a plain character 133", 0, LeftButton, 0, 0, 0},
      {"a click on a disabled s.bar", 0, LeftButton, 1, 1, 0},
      {"a pointer move", 0, MoveRight, 1, 0, 0},
      {"the right button", 0, RightButton, 1, 0, 0},
      {"phase 1", 1, LeftButton, 1, 0, 0},
  };
  s.InitBar();
  s.ClickEntry(1);
  ASSERT_EQ(s.Looks(), "plain pressed plain");
  // A copy, not a reference: screen() returns the live framebuffer, which would always equal
  // itself.
  const Framebuffer before = s.screen();
  const std::size_t idle_steps = s.fm.input().IdleSteps();
  // The pointer rests on an entry other than the outlined one, with the button down, so a bar that
  // wrongly took one of these events would change the picture or wait.
  s.mouse().MoveTo(s.EntryX(0), s.StripY());
  for (const Case& c : cases) {
    s.mouse().SetButton(platform::MouseButton::kLeft, true);
    s.bar.Disabled = c.disabled;
    ExtendedEvent = c.extended;
    // A value that is neither 0 nor 1 shows that handled is cleared even for events the bar passes
    // over, phase 1 included.
    s.handled = 7;
    const std::uint8_t r = s.bar.HandleEvent(c.phase, c.code, s.handled);
    if (c.phase == 0) {
      EXPECT_EQ(r, c.code) << c.what;
    }
    EXPECT_EQ(s.handled, c.want_handled) << c.what;
    const Difference d = DifferenceBetween(before, s.screen());
    EXPECT_EQ(d.count, 0) << c.what << ": " << Describe(d);
  }
  EXPECT_EQ(s.fm.input().IdleSteps(), idle_steps);  // nothing waited for the button
}

TEST(MenuBar, DrawingAgainLeavesNoEntryPressed) {
  Scene s;
  s.InitBar();
  const Framebuffer fresh = s.screen();
  s.ClickEntry(0);
  ASSERT_EQ(s.Looks(), "pressed plain plain");
  // Measured with the bar already shown, so the background it saved is part of the figure.
  const std::size_t free_before = MemAvail();
  s.bar.Draw();
  EXPECT_EQ(s.Looks(), "plain plain plain");
  const Difference d = DifferenceBetween(fresh, s.screen());
  EXPECT_EQ(d.count, 0) << Describe(d);
  EXPECT_EQ(MemAvail(), free_before);  // same place: the save-under is kept
}

TEST(MenuBar, DoneRestoresTheDesktopAndKeepsTheTree) {
  Scene s;
  // Closing the window first gives a bare desktop to compare with, and memory figures in which the
  // tree is still counted.
  s.window.Done(0);
  ASSERT_EQ(testing::DifferenceFromDesktop(s.screen()).count, 0);
  const std::size_t free_with_tree = MemAvail();
  const std::size_t blocks_with_tree = s.fm.machine().heap.LiveBlocks();
  s.bar.FitWidth = 1;
  // Without an owner the bar takes the whole screen as its area: x1 = 1 + 1 = 2, x2 = 2 + 160 and
  // y2 = 2 + 22.
  s.bar.Init(nullptr, s.menus);
  EXPECT_EQ(s.bar.OwnerBounds, (Rect{1, 1, 639, 479}));
  EXPECT_EQ(s.bar.Bounds, (Rect{2, 2, 162, 24}));
  EXPECT_GT(testing::DifferenceFromDesktop(s.screen()).count, 0);
  s.bar.Done(0);
  EXPECT_EQ(s.bar.Shown, 0);
  const Difference d = testing::DifferenceFromDesktop(s.screen());
  EXPECT_EQ(d.count, 0) << Describe(d);
  EXPECT_EQ(MemAvail(), free_with_tree);
  EXPECT_EQ(s.fm.machine().heap.LiveBlocks(), blocks_with_tree);
  EXPECT_EQ(s.bar.Menus, s.menus);
  // Reading the tree after Done shows that its nodes are still usable; the bar only borrows them.
  EXPECT_EQ(s.menus->Text, String("Archivo"));
}

TEST(MenuBar, TheTreeTakenAfterAMarkIsGivenBackByTheRelease) {
  Scene s;
  s.window.Done(0);
  const std::size_t free_at_mark = MemAvail();
  // Everything taken from the heap after this point goes back in one step; the Scene's own tree
  // was made earlier and is not touched.
  const HeapMark mark = Mark();
  CountingWindow owner;
  owner.SetWidth(500);
  owner.SetHeight(200);
  owner.Init(15, 15, "Ejemplos");
  MenuBar& b = *New<MenuBar>();
  b.Init(&owner, DemoMenus());
  owner.Insert(&b);
  EXPECT_LT(MemAvail(), free_at_mark);
  // The window is closed before the release because the bar it holds lives in the memory about to
  // be given back. Neither b nor its tree may be used after the next line.
  owner.Done(0);
  Release(mark);
  EXPECT_EQ(MemAvail(), free_at_mark);
  EXPECT_EQ(testing::DifferenceFromDesktop(s.screen()).count, 0);
}

TEST(MenuBar, ABarNotShownDrawsNothing) {
  Scene s;
  s.InitBar();
  s.ClickEntry(2);
  s.bar.Done(0);
  const Framebuffer after_done = s.screen();
  s.bar.Draw();
  // No release is queued, though the pointer is over an entry's old place: a bar that is not shown
  // does not wait for one.
  s.ClickOffTheEntries(s.EntryX(2), s.StripY());  // a click on a s.bar no longer shown
  const Difference d = DifferenceBetween(after_done, s.screen());
  EXPECT_EQ(d.count, 0) << Describe(d);
  EXPECT_EQ(s.handled, 0);
  // A s.bar never initialised neither.
  MenuBar idle;
  // With captions to draw, a blank result can only come from the bar not being shown.
  idle.Menus = s.menus;
  idle.Draw();
  EXPECT_EQ(DifferenceBetween(after_done, s.screen()).count, 0);
}

TEST(MenuBar, MovedInsideItsOwnerItPutsBackItsOldPlace) {
  Scene s;
  s.window.Done(0);
  s.bar.Init(nullptr, s.menus);
  s.bar.SetY(100);
  // SetY only stores the new position; Draw moves the bar, first putting back what its old rows 2
  // to 24 covered.
  s.bar.Draw();
  EXPECT_EQ(s.bar.Bounds.y1, 101);
  for (int x : {2, 50, 300, 639})
    for (int y : {2, 13, 24})
      EXPECT_EQ(s.screen().Pixel(x, y), testing::DesktopColor(x, y)) << x << "," << y;
  EXPECT_EQ(s.screen().Pixel(50, 101), ShadowColor);
  // The caption's offsets move with the bar: 2 + 4 = 6 across and 101 + 7 = 108 down.
  EXPECT_EQ(TextMismatch(s.screen(), 6, 108, "Archivo", 0, ButtonColor).count, 0);
  s.bar.Done(0);
  const Difference d = testing::DifferenceFromDesktop(s.screen());
  EXPECT_EQ(d.count, 0) << Describe(d);
}

TEST(MenuBar, AnEmptyTreeGivesAnEmptyStrip) {
  Scene s;
  s.bar.Init(&s.window, nullptr);
  // Set by hand because InitBar would pass the Scene's tree instead of an empty one.
  s.x1 = s.bar.Bounds.x1, s.y1 = s.bar.Bounds.y1, s.y2 = s.bar.Bounds.y2;
  EXPECT_EQ(s.bar.Bounds.x2, s.window.Bounds.x2);
  EXPECT_EQ(s.bar.Height, 22);
  for (int y = s.y1 + 2; y <= s.y2 - 2; ++y)
    for (int x = s.x1; x <= s.bar.Bounds.x2; ++x)
      ASSERT_EQ(s.screen().Pixel(x, y), ButtonColor) << x << "," << y;
  EXPECT_EQ(s.screen().Pixel(s.x1 + 10, s.y1), ShadowColor);
  EXPECT_EQ(s.screen().Pixel(s.x1 + 10, s.y2), LightColor);
  const Framebuffer drawn = s.screen();
  EXPECT_EQ(s.ClickOffTheEntries(s.x1 + 10, s.StripY()), LeftButton);
  EXPECT_EQ(DifferenceBetween(drawn, s.screen()).count, 0);
}

TEST(MenuBar, LeavesThePointerShownAfterEachDrawing) {
  Scene s;
  ASSERT_TRUE(s.mouse().PointerShown());
  s.InitBar();
  EXPECT_TRUE(s.mouse().PointerShown()) << "Init";
  // Checked after every single operation, so a failure names the one that left the pointer hidden.
  s.bar.Draw();
  EXPECT_TRUE(s.mouse().PointerShown()) << "Draw";
  s.ClickEntry(1);
  EXPECT_TRUE(s.mouse().PointerShown()) << "a click on an entry";
  s.ClickOffTheEntries(s.x1 + 300, s.StripY());
  EXPECT_TRUE(s.mouse().PointerShown()) << "a click off the entries";
  s.bar.Done(0);
  EXPECT_TRUE(s.mouse().PointerShown()) << "Done";
}

TEST(MenuBar, InItsWindowOnlyTheEntryUnderTheReleaseStaysPressed) {
  Scene s;
  s.InitBar();
  s.window.Insert(&s.bar);
  // The s.bar is Current: the s.window offers it the click, then once more in
  // its click walk, since the s.bar never takes an event.
  s.fm.Move(s.EntryX(0), s.StripY()).Press().Move(s.EntryX(2), s.StripY()).Release();
  s.RunWindow();
  // The first offer alone would leave "pressed plain pressed". The second finds the button already
  // up and so keeps only the entry under the pointer.
  EXPECT_EQ(s.Looks(), "plain plain pressed");
  EXPECT_EQ(s.window.phase_one_calls, 0);
  EXPECT_EQ(s.window.GetCurrent(), &s.bar);
}

TEST(MenuBar, TheClickClosingItsWindowLeavesTheDesktopBare) {
  Scene s;
  s.InitBar();
  s.window.Insert(&s.bar);
  // Leaves an outline on the bar, so the closing has to clean up a bar that was drawn on after it
  // was first shown.
  s.ClickEntry(1);
  s.fm.Click(s.window.Right - 10, s.window.Top + 10);
  s.RunWindow();
  EXPECT_EQ(s.window.Active, 0);
  EXPECT_EQ(s.bar.Shown, 0);
  const Difference d = testing::DifferenceFromDesktop(s.screen());
  EXPECT_EQ(d.count, 0) << Describe(d);
}

// Side edges are drawn for every FitWidth but 0: a light line on the bar's
// left column over a dark one beside it, and the same mirrored on the right.
TEST(MenuBar, DrawsSideEdgesForEveryFitWidthButZero) {
  struct Case {
    std::uint8_t fit_width;
    bool edges;
  };
  for (const Case& c :
       {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, true}, Case{200, true}}) {
    // Streamed as a byte the value would print as a character, hence the int.
    SCOPED_TRACE(int{c.fit_width});
    Scene s;
    s.bar.FitWidth = c.fit_width;
    // FitWidth 0 ignores this request and the others take it: with 1 it wins over the fitted 160,
    // being larger.
    s.bar.Width = 200;
    s.InitBar();
    // The middle row lies clear of the etched lines at the top and bottom, so only the side edges
    // can change its colour.
    const int x1 = s.bar.Bounds.x1, x2 = s.bar.Bounds.x2,
              mid = (s.bar.Bounds.y1 + s.bar.Bounds.y2) / 2;
    EXPECT_EQ(s.screen().Pixel(x1, mid), c.edges ? 15 : 7);
    EXPECT_EQ(s.screen().Pixel(x1 + 1, mid), c.edges ? 0 : 7);
    EXPECT_EQ(s.screen().Pixel(x2, mid), c.edges ? 15 : 7);
    EXPECT_EQ(s.screen().Pixel(x2 - 1, mid), c.edges ? 0 : 7);
  }
}

// Pressing an entry of a bar with side edges leaves the edges whole: the
// pressed outline and the wiping of it stay inside them.
TEST(MenuBar, PressingAnEntryKeepsTheSideEdges) {
  Scene s;
  s.bar.FitWidth = 1;  // as wide as "Archivo Edición Ver ": 160
  s.InitBar();
  const int x1 = s.bar.Bounds.x1, x2 = s.bar.Bounds.x2;
  const int y1 = s.bar.Bounds.y1, y2 = s.bar.Bounds.y2;
  ASSERT_EQ(x2 - x1, 160);
  // The row ranges differ because the edges meet the horizontal lines at the corners: the right
  // light edge has the full height, while the left one leaves the top row to the dark line.
  auto edges_whole = [&](const char* when) {
    for (int y = y1 + 1; y <= y2; ++y)
      EXPECT_EQ(s.screen().Pixel(x1, y), 15) << when << ", left light edge at row " << y;
    for (int y = y1 + 2; y <= y2 - 1; ++y)
      EXPECT_EQ(s.screen().Pixel(x1 + 1, y), 0) << when << ", left dark edge at row " << y;
    for (int y = y1; y <= y2; ++y)
      EXPECT_EQ(s.screen().Pixel(x2, y), 15) << when << ", right light edge at row " << y;
    for (int y = y1 + 1; y <= y2 - 1; ++y)
      EXPECT_EQ(s.screen().Pixel(x2 - 1, y), 0) << when << ", right dark edge at row " << y;
  };
  s.fm.Release();
  s.PressAndWalk(x1 + 10, (y1 + y2) / 2);  // Archivo
  edges_whole("Archivo pressed");
  s.fm.Release();
  s.PressAndWalk(x2 - 10, (y1 + y2) / 2);  // Ver, wiping Archivo
  edges_whole("Ver pressed");
  s.fm.Release();
  // Wiping is checked apart from pressing, since painting the fill over an outline could erase an
  // edge just as well as drawing one.
  s.PressAndWalk(x1 + 80, y2 + 20);  // off the bar: every outline wiped
  edges_whole("every outline wiped");
}

}  // namespace
}  // namespace guikit
