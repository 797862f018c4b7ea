#include "guikit/controls/drop_down_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "guikit/controls/button.h"
#include "guikit/core/startup.h"
#include "guikit/core/window.h"
#include "support/fake_input.h"
#include "support/glyph_art.h"
#include "support/screen_facts.h"

namespace guikit {
namespace {

using platform::Framebuffer;
using platform::IndexedImage;
using platform::Machine;
using testing::AreaIs;
using testing::FakeMachine;
using testing::SameScreen;
using testing::Snapshot;

// Every pixel of the text's 8x8 cells from (x, y) is ink where the glyph has
// a '#' and paper elsewhere.
::testing::AssertionResult TextIs(const Framebuffer& s, int x, int y, std::string_view text,
                                  int ink, int paper) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(text[i]);
    if (!testing::HasArt(code))
      return ::testing::AssertionFailure() << "no glyph drawn for '" << text[i] << "'";
    const testing::GlyphArt& art = testing::ArtOf(code);
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        const int want = testing::Ink(art, row, col) ? ink : paper;
        const int px = x + 8 * static_cast<int>(i) + col, py = y + row;
        if (s.Pixel(px, py) != want) {
          return ::testing::AssertionFailure()
                 << "\"" << text << "\": (" << px << ", " << py << ") is " << int{s.Pixel(px, py)}
                 << ", not " << want;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

constexpr std::uint8_t kButtonCommand = 99;
constexpr char kEdicion[] = "Edici\xA2n";

// Three menus; "Copiar" has a Tag of 0 and cannot be picked.
SubMenu* TestMenus() {
  MenuItem* file =
      MenuItem::Init("Nuevo", 1, MenuItem::Init("Abrir", 2, MenuItem::Init("Salir", 3, nullptr)));
  MenuItem* edit =
      MenuItem::Init("Cortar", 4, MenuItem::Init("Copiar", 0, MenuItem::Init("Pegar", 6, nullptr)));
  MenuItem* view = MenuItem::Init("Opciones", 7, MenuItem::Init("Cosas", 8, nullptr));
  return SubMenu::Init("Archivo", file,
                       SubMenu::Init(kEdicion, edit, SubMenu::Init("Ver", view, nullptr)));
}

// A window that notes every command handed to it in phase 1.
class RecordingWindow : public Window {
 public:
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    if (Phase == 1 && Code != 0) commands.push_back(Code);
    return Window::HandleEvent(Phase, Code, Handled);
  }
  std::vector<int> commands;
};

// Extended keys by scan code.
constexpr std::uint8_t kF10 = 68, kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kHome = 71,
                       kEnd = 79, kAltA = 30, kAltE = 18, kAltV = 47, kAltX = 45;

struct Options {
  Integer x = 20, y = 20;
  Word width = 300, height = 150;
  bool button = false;          // a button at (33, 81)-(89, 103), under the first menu's box
  bool button_current = false;  // the button inserted after the bar, so that it has the focus
  bool other_window = false;    // another window beneath, at (60, 85)-(260, 202)
};

// The window at (20, 20), 300 wide and 150 high, unless the options say
// otherwise: its client area starts at (23, 41); the bar covers (24, 42) to
// the client area's right edge and down to row 64; its caption boxes span
// x 25-88, 89-152 and 153-184 from row 44 to row 62.
struct Scene {
  explicit Scene(Options o = {}) {
    StartGraphics();
    if (o.other_window) {
      other.SetWidth(200);
      other.SetHeight(100);
      other.Init(60, 85, "Otra");
    }
    window.SetWidth(o.width);
    window.SetHeight(o.height);
    window.Init(o.x, o.y, "Prueba");
    bar.Init(&window, TestMenus());
    if (o.button) button.Init(10, 40, "Boton", kButtonCommand, &window);
    if (o.button && !o.button_current) window.Insert(&button);
    window.Insert(&bar);
    if (o.button && o.button_current) window.Insert(&button);
  }
  // The menu's loop sets the global event flag; later tests start from a
  // plain one.
  ~Scene() { ExtendedEvent = 0; }

  Scene& Key(std::uint8_t ch) {
    fm.Key(ch);
    return *this;
  }
  Scene& Ext(std::uint8_t scan) {
    fm.Key(0, scan);
    return *this;
  }
  // "Archivo/Nuevo": the open menu and its highlighted item, "-" for none;
  // "closed".
  std::string State() const {
    if (bar.Open == nullptr) return "closed";
    return std::string(bar.Open->Text.View()) + "/" +
           (bar.Highlight != nullptr ? std::string(bar.Highlight->Text.View()) : "-");
  }
  // Notes the state at this point of the input.
  Scene& Note() {
    fm.input().Then([this](Machine&) { notes.push_back(State()); });
    return *this;
  }
  Scene& Shoot(IndexedImage& image) {
    fm.input().Then([&image](Machine& m) { image = Snapshot(m.screen); });
    return *this;
  }
  Scene& Check(std::function<void(const Framebuffer&)> check) {
    fm.input().Then([check](Machine& m) { check(m.screen); });
    return *this;
  }
  void Run() {
    testing::RunInput(window);
    EXPECT_EQ(fm.input().StepsLeft(), 0u);
  }

  FakeMachine fm;
  Window other;
  RecordingWindow window;
  DropDownMenu bar;
  Button button;
  std::vector<std::string> notes;
};

using Notes = std::vector<std::string>;
using Commands = std::vector<int>;

TEST(DropDownMenu, F10OpensTheFirstMenuInARaisedBoxJustBelowItsCaption) {
  Scene s;
  s.Ext(kF10).Note();
  s.Check([&](const Framebuffer& f) {
    EXPECT_EQ(s.bar.BoxBounds(), (Rect{25, 65, 80, 110}));
    // Light top and left edges, dark right and bottom ones owning the corners.
    EXPECT_TRUE(AreaIs(f, 25, 65, 79, 65, 15));
    EXPECT_TRUE(AreaIs(f, 25, 66, 25, 109, 15));
    EXPECT_TRUE(AreaIs(f, 80, 65, 80, 110, 0));
    EXPECT_TRUE(AreaIs(f, 25, 110, 80, 110, 0));
    // A pixel of light grey face inside the edges, around the rows.
    EXPECT_TRUE(AreaIs(f, 26, 66, 79, 66, 7));
    EXPECT_TRUE(AreaIs(f, 26, 109, 79, 109, 7));
    EXPECT_TRUE(AreaIs(f, 26, 66, 26, 109, 7));
    EXPECT_TRUE(AreaIs(f, 79, 66, 79, 109, 7));
    // The first item highlighted: a blue row of 14 pixels with white text.
    EXPECT_TRUE(AreaIs(f, 27, 67, 78, 69, 1));
    EXPECT_TRUE(AreaIs(f, 27, 70, 32, 77, 1));
    EXPECT_TRUE(TextIs(f, 33, 70, "Nuevo", 15, 1));
    EXPECT_TRUE(AreaIs(f, 73, 70, 78, 77, 1));
    EXPECT_TRUE(AreaIs(f, 27, 78, 78, 80, 1));
    // The other two in black on the face, 14 pixels apart.
    EXPECT_TRUE(AreaIs(f, 27, 81, 78, 83, 7));
    EXPECT_TRUE(TextIs(f, 33, 84, "Abrir", 0, 7));
    EXPECT_TRUE(AreaIs(f, 27, 92, 78, 97, 7));
    EXPECT_TRUE(TextIs(f, 33, 98, "Salir", 0, 7));
    EXPECT_TRUE(AreaIs(f, 27, 106, 78, 108, 7));
    // The caption drawn sunken: dark top and left, light right and bottom.
    EXPECT_TRUE(AreaIs(f, 25, 44, 87, 44, 0));
    EXPECT_TRUE(AreaIs(f, 25, 45, 25, 61, 0));
    EXPECT_TRUE(AreaIs(f, 88, 44, 88, 62, 15));
    EXPECT_TRUE(AreaIs(f, 25, 62, 88, 62, 15));
    // The window's body right of the box and under it is untouched.
    EXPECT_TRUE(AreaIs(f, 81, 65, 120, 111, 7));
    EXPECT_TRUE(AreaIs(f, 24, 111, 81, 111, 7));
  });
  s.Key(27);
  s.Run();
  EXPECT_EQ(s.notes, (Notes{"Archivo/Nuevo"}));
}

TEST(DropDownMenu, ShowsAnItemWithTagZeroInGreyAndMovesTheHighlightRowByRow) {
  Scene s;
  s.Ext(kAltE);
  s.Check([&](const Framebuffer& f) {
    EXPECT_EQ(s.bar.BoxBounds(), (Rect{89, 65, 152, 110}));
    EXPECT_TRUE(TextIs(f, 97, 70, "Cortar", 15, 1));
    EXPECT_TRUE(TextIs(f, 97, 84, "Copiar", 8, 7));
    EXPECT_TRUE(TextIs(f, 97, 98, "Pegar", 0, 7));
    EXPECT_TRUE(AreaIs(f, 91, 67, 150, 69, 1));
  });
  s.Ext(kDown);
  s.Check([&](const Framebuffer& f) {
    EXPECT_TRUE(AreaIs(f, 91, 67, 150, 69, 7));
    EXPECT_TRUE(TextIs(f, 97, 70, "Cortar", 0, 7));
    EXPECT_TRUE(TextIs(f, 97, 84, "Copiar", 8, 7));
    EXPECT_TRUE(AreaIs(f, 91, 95, 150, 97, 1));
    EXPECT_TRUE(TextIs(f, 97, 98, "Pegar", 15, 1));
    EXPECT_TRUE(AreaIs(f, 91, 106, 150, 108, 1));
    EXPECT_TRUE(AreaIs(f, 90, 109, 151, 109, 7));
  });
  s.Key(27);
  s.Run();
}

// Pixels of the rectangle that differ between two pictures.
int DifferencesIn(const IndexedImage& a, const IndexedImage& b, const Rect& r) {
  int n = 0;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x)
      n += a.At(x, y) != b.At(x, y);
  }
  return n;
}

// Wherever the box opens, closing it puts back every pixel beneath it and
// gives its one heap block back.
TEST(DropDownMenu, PutsBackTheScreenBeneathTheBoxBitForBit) {
  struct Case {
    const char* what;
    Options options;
    bool drag;  // the title bar from (100, 25) to (100, 430) first
    std::uint8_t open_scan;
    Rect box;
    Rect over;  // what the box must cover
  };
  const Case cases[] = {
      {"over the window's own button",
       {.button = true},
       false,
       kAltA,
       {25, 65, 80, 110},
       {33, 81, 80, 103}},
      {"past the window's bottom edge, over the desktop",
       {.height = 40},
       false,
       kAltE,
       {89, 65, 152, 110},
       {89, 78, 152, 110}},
      {"past the window's bottom edge, over another window",
       {.height = 40, .other_window = true},
       false,
       kAltE,
       {89, 65, 152, 110},
       {89, 85, 152, 110}},
      {"after the window was dragged to the bottom, above the bar",
       {},
       true,
       kF10,
       {25, 401, 80, 446},
       {25, 401, 80, 446}},
      {"at the screen's right edge, pushed left",
       {.x = 430, .width = 200},
       false,
       kAltV,
       {560, 65, 639, 96},
       {631, 65, 639, 96}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s(c.options);
    if (c.drag) s.fm.Move(100, 25).Press().Move(100, 430).Release();
    IndexedImage before, during;
    std::size_t blocks = 0, free_bytes = 0;
    s.fm.input().Then([&](Machine& m) {
      before = Snapshot(m.screen);
      blocks = m.heap.LiveBlocks();
      free_bytes = m.heap.FreeBytes();
    });
    s.Ext(c.open_scan).Shoot(during);
    s.fm.input().Then([&](Machine& m) {
      EXPECT_EQ(s.bar.BoxBounds(), c.box);
      EXPECT_EQ(m.heap.LiveBlocks(), blocks + 1);
    });
    s.Key(27);
    s.Run();
    EXPECT_EQ(s.bar.Open, nullptr);
    EXPECT_TRUE(SameScreen(before, s.fm.screen()));
    EXPECT_GT(DifferencesIn(before, during, c.over), (c.over.x2 - c.over.x1 + 1) * 2)
        << "the box was not over the place";
    EXPECT_EQ(s.fm.machine().heap.LiveBlocks(), blocks);
    EXPECT_EQ(s.fm.machine().heap.FreeBytes(), free_bytes);
    EXPECT_TRUE(s.window.commands.empty());
  }
}

TEST(DropDownMenu, TheReleaseOnACaptionOpensItsBox) {
  Scene s;
  s.fm.Click(120, 52);
  s.Note();
  s.Check([&](const Framebuffer& f) {
    EXPECT_EQ(s.bar.BoxBounds(), (Rect{89, 65, 152, 110}));
    EXPECT_TRUE(TextIs(f, 97, 70, "Cortar", 0, 7));
    EXPECT_TRUE(AreaIs(f, 89, 44, 151, 44, 0));  // its caption sunken
    EXPECT_TRUE(AreaIs(f, 152, 44, 152, 62, 15));
  });
  s.Key(27).Note();
  s.Run();
  EXPECT_EQ(s.notes, (Notes{"Edici\xA2n/-", "closed"}));
}

// The caption boxes take the pointer on their own pixels, edges included.
TEST(DropDownMenu, OpensTheMenuWhoseCaptionBoxHoldsThePointer) {
  const struct {
    int x, y;
    std::string want;
  } cases[] = {{25, 52, "Archivo/-"}, {88, 52, "Archivo/-"}, {89, 52, kEdicion + std::string("/-")},
               {184, 44, "Ver/-"},    {184, 62, "Ver/-"},    {24, 52, "closed"},
               {185, 52, "closed"},   {120, 43, "closed"},   {120, 63, "closed"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    Scene s;
    s.fm.Click(c.x, c.y);
    s.Note().Key(27);
    s.Run();
    EXPECT_EQ(s.notes, (Notes{c.want}));
  }
}

TEST(DropDownMenu, APressLetGoOffTheCaptionsOpensNothingAndLeavesTheBarAsItWas) {
  Scene s;
  IndexedImage before;
  s.Shoot(before);
  s.fm.Move(50, 52).Press();
  s.Check([](const Framebuffer& f) { EXPECT_TRUE(AreaIs(f, 25, 44, 87, 44, 0)); });
  s.fm.Move(200, 150).Release();
  s.Note();
  s.Run();
  EXPECT_EQ(s.notes, (Notes{"closed"}));
  EXPECT_TRUE(SameScreen(before, s.fm.screen()));
  EXPECT_TRUE(s.window.commands.empty());
}

TEST(DropDownMenu, SlidesFromMenuToMenuWithTheButtonHeld) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> path;  // pointer positions with the button held
    Notes notes;                            // after each one, then after the release
  };
  const Case cases[] = {
      {"along the bar from an open menu",
       {{50, 52}, {120, 52}, {165, 52}, {60, 52}},
       {"Archivo/-", kEdicion + std::string("/-"), "Ver/-", "Archivo/-", "Archivo/-"}},
      {"from an item up onto another caption",
       {{40, 87}, {40, 100}, {165, 52}},
       {"Archivo/Abrir", "Archivo/Salir", "Ver/-", "Ver/-"}},
      {"from the caption across the window's body and back onto the bar",
       {{50, 52}, {50, 200}, {165, 52}},
       {"Archivo/-", "Archivo/-", "Ver/-", "Ver/-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.fm.Click(50, 52);
    s.fm.Move(c.path[0].first, c.path[0].second).Press();
    s.Note();
    for (std::size_t i = 1; i < c.path.size(); ++i) {
      s.fm.Move(c.path[i].first, c.path[i].second);
      s.Note();
    }
    s.fm.Release();
    s.Note().Key(27);
    s.Run();
    EXPECT_EQ(s.notes, c.notes);
    EXPECT_TRUE(s.window.commands.empty());
  }
}

// A press on a caption opens its menu at once, before the release; the held
// pointer carries the open menu along the bar.
TEST(DropDownMenu, APressOnACaptionOpensItsMenuAtOnceAndTheMenuFollowsTheHeldPointer) {
  Scene s;
  s.fm.Move(50, 52).Press();
  s.Note();
  s.Check([&](const Framebuffer& f) {
    EXPECT_EQ(s.bar.BoxBounds(), (Rect{25, 65, 80, 110}));
    EXPECT_TRUE(TextIs(f, 33, 70, "Nuevo", 0, 7));
  });
  s.fm.Move(165, 52);
  s.Note();
  s.Check([&](const Framebuffer& f) {
    EXPECT_TRUE(AreaIs(f, 25, 44, 88, 44, 7));  // "Archivo" plain again
    EXPECT_TRUE(AreaIs(f, 153, 44, 183, 44, 0));
    EXPECT_TRUE(AreaIs(f, 184, 44, 184, 62, 15));
  });
  s.fm.Release();
  s.Note().Key(27);
  s.Run();
  EXPECT_EQ(s.notes, (Notes{"Archivo/-", "Ver/-", "Ver/-"}));
}

// Where a press that began on a caption is let go decides: an item picks
// it, a caption leaves that menu open, anywhere else closes the menu. A
// click on the caption of the menu already open closes it.
TEST(DropDownMenu, WhereThePressIsLetGoDecidesWhatTheMenuDoes) {
  struct Case {
    const char* what;
    bool open_first;  // Archivo opened by F10 before the press
    std::pair<int, int> press;
    std::vector<std::pair<int, int>> path;  // then, with the button held
    const char* after;
    Commands commands;
  };
  const Case cases[] = {
      {"pressed on Archivo, let go on Nuevo", false, {50, 52}, {{40, 70}}, "closed", {1}},
      {"pressed on Archivo, slid down to Salir",
       false,
       {50, 52},
       {{40, 70}, {40, 100}},
       "closed",
       {3}},
      {"pressed on Archivo, let go on the desktop",
       false,
       {50, 52},
       {{40, 70}, {400, 300}},
       "closed",
       {}},
      {"pressed on Archivo, let go on the window's body",
       false,
       {50, 52},
       {{200, 150}},
       "closed",
       {}},
      {"a click on Archivo", false, {50, 52}, {}, "Archivo/-", {}},
      {"a click on the open Archivo", true, {50, 52}, {}, "closed", {}},
      {"a click on Ver while Archivo is open", true, {165, 52}, {}, "Ver/-", {}},
      {"pressed on the open Archivo, slid to Ver and back",
       true,
       {50, 52},
       {{165, 52}, {50, 52}},
       "Archivo/-",
       {}},
      {"pressed on the open Archivo, let go on Abrir", true, {50, 52}, {{40, 87}}, "closed", {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    if (c.open_first) s.Ext(kF10);
    s.fm.Move(c.press.first, c.press.second).Press();
    for (const auto& [x, y] : c.path)
      s.fm.Move(x, y);
    s.fm.Release();
    s.Note().Key(27);
    s.Run();
    EXPECT_EQ(s.notes, (Notes{c.after}));
    EXPECT_EQ(s.window.commands, c.commands);
  }
}

// A menu that is Disabled opens on nothing: F10, Alt with a letter and a
// click come back unhandled.
TEST(DropDownMenu, ADisabledMenuOpensOnNeitherKeysNorClicks) {
  const struct {
    const char* what;
    std::uint8_t code;
  } cases[] = {{"F10", 196}, {"Alt-A", 158}, {"Alt-E", 146}, {"a click on Archivo", LeftButton}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.bar.Disabled = 1;
    testing::PointAt(50, 52);
    ExtendedEvent = 1;
    std::uint8_t handled = 7;
    EXPECT_EQ(s.bar.HandleEvent(EventPhase, c.code, handled), c.code);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(s.bar.Open, nullptr);
  }
  // And through the window's loop, where the window would offer the keys.
  Scene s;
  s.bar.Disabled = 1;
  s.Ext(kF10).Note().Ext(kAltE).Note();
  s.fm.Click(50, 52);
  s.Note();
  s.Run();
  EXPECT_EQ(s.notes, (Notes{"closed", "closed", "closed"}));
}

// Alt with a letter finds the caption that begins with it in either case.
TEST(DropDownMenu, AltWithALetterOpensACaptionThatBeginsWithItInLowerCase) {
  const struct {
    const char* caption;
    std::uint8_t scan;
    const char* want;
  } cases[] = {{"ver", kAltV, "ver/Opciones"},
               {"Ver", kAltV, "Ver/Opciones"},
               {"archivo", kAltA, "archivo/Opciones"},
               {"zeta", kAltV, "closed"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    FakeMachine fm;
    StartGraphics();
    Window window;
    window.SetWidth(300);
    window.SetHeight(150);
    window.Init(20, 20, "Prueba");
    DropDownMenu bar;
    bar.Init(&window, SubMenu::Init(c.caption, MenuItem::Init("Opciones", 7, nullptr), nullptr));
    window.Insert(&bar);
    std::string state;
    fm.Key(0, c.scan);
    fm.input().Then([&](Machine&) {
      state = bar.Open == nullptr ? "closed"
                                  : std::string(bar.Open->Text.View()) + "/" +
                                        std::string(bar.Highlight->Text.View());
    });
    fm.Key(27);
    testing::RunInput(window);
    EXPECT_EQ(state, c.want);
    ExtendedEvent = 0;
  }
}

// F10 and Alt with a letter open the menu while another child has the
// focus, and the focus stays there.
TEST(DropDownMenu, TheMenuKeysWorkWhileAnotherChildHasTheFocus) {
  Scene s({.button = true, .button_current = true});
  s.Ext(kF10).Note().Key(27);
  s.Ext(kAltE).Note().Key(27);
  s.Key(13);  // Enter still reaches the button
  s.Run();
  EXPECT_EQ(s.notes, (Notes{"Archivo/Nuevo", kEdicion + std::string("/Cortar")}));
  EXPECT_EQ(s.window.Current, &s.button);
  EXPECT_EQ(s.window.commands, (Commands{kButtonCommand}));
}

// A pick closes the box, leaves the screen as it was before the menu opened
// and hands the item's Tag to the owner once.
TEST(DropDownMenu, AClickOnAnItemHandsItsTagToTheOwnerOnce) {
  struct Case {
    const char* what;
    std::pair<int, int> open, press, release;
    int tag;
    const char* picked;
  };
  const Case cases[] = {
      {"Abrir", {50, 52}, {40, 87}, {40, 87}, 2, "Abrir"},
      {"Nuevo's top row", {50, 52}, {40, 67}, {40, 67}, 1, "Nuevo"},
      {"Salir's bottom row", {50, 52}, {78, 108}, {78, 108}, 3, "Salir"},
      {"pressed on Nuevo, let go on Salir", {50, 52}, {40, 70}, {40, 100}, 3, "Salir"},
      {"Cosas", {170, 52}, {200, 85}, {200, 85}, 8, "Cosas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    IndexedImage before;
    s.Shoot(before);
    s.fm.Click(c.open.first, c.open.second);
    s.fm.Move(c.press.first, c.press.second).Press();
    s.fm.Move(c.release.first, c.release.second).Release();
    s.Note();
    s.Run();
    EXPECT_EQ(s.notes, (Notes{"closed"}));
    EXPECT_EQ(s.window.commands, (Commands{c.tag}));
    ASSERT_NE(s.bar.Picked, nullptr);
    EXPECT_EQ(s.bar.Picked->Text.View(), c.picked);
    EXPECT_TRUE(SameScreen(before, s.fm.screen()));
  }
}

// A click outside the box closes it; the click reaches nothing beneath, as
// the button shows, whose own click afterwards gives its command.
TEST(DropDownMenu, AClickOutsideClosesTheBoxAndReachesNothingBeneath) {
  struct Case {
    const char* what;
    int x, y;
  };
  const Case cases[] = {{"on the button beside the box", 86, 95},
                        {"on the bar right of the captions", 250, 52},
                        {"on the window's close box", 310, 30},
                        {"on the desktop", 500, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s({.button = true});
    IndexedImage before;
    s.Shoot(before);
    s.fm.Click(50, 52).Click(c.x, c.y);
    s.Note();
    s.fm.input().Then([&](Machine& m) { EXPECT_TRUE(SameScreen(before, m.screen)); });
    s.fm.Click(86, 95);
    s.Run();
    EXPECT_EQ(s.notes, (Notes{"closed"}));
    EXPECT_EQ(s.window.commands, (Commands{kButtonCommand}));
  }
}

TEST(DropDownMenu, AnItemWithTagZeroCannotBePicked) {
  Scene s;
  s.fm.Click(120, 52).Click(110, 87);
  s.Note();
  s.fm.Move(110, 87).Press(platform::MouseButton::kRight).Release(platform::MouseButton::kRight);
  s.Note();
  // The keys pass it by: down from "Cortar" is "Pegar", and up again "Cortar".
  s.Ext(kHome).Ext(kDown).Note().Ext(kUp).Note();
  s.Key(13).Note();
  s.Run();
  EXPECT_EQ(s.notes, (Notes{"Edici\xA2n/-", "Edici\xA2n/-", "Edici\xA2n/Pegar", "Edici\xA2n/Cortar",
                            "closed"}));
  EXPECT_EQ(s.window.commands, (Commands{4}));
}

TEST(DropDownMenu, TheKeysMoveBetweenMenusAndItemsRoundTheEnds) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> scans;  // extended keys after the first
    std::string state;
  };
  const std::string edicion = kEdicion;
  const Case cases[] = {
      {"F10", {kF10}, "Archivo/Nuevo"},
      {"F10 Down", {kF10, kDown}, "Archivo/Abrir"},
      {"F10 Up, round the top", {kF10, kUp}, "Archivo/Salir"},
      {"F10 Down Down Down, round the bottom", {kF10, kDown, kDown, kDown}, "Archivo/Nuevo"},
      {"F10 End", {kF10, kEnd}, "Archivo/Salir"},
      {"F10 End Home", {kF10, kEnd, kHome}, "Archivo/Nuevo"},
      {"F10 Right", {kF10, kRight}, edicion + "/Cortar"},
      {"F10 Right Right Right, round the right end",
       {kF10, kRight, kRight, kRight},
       "Archivo/Nuevo"},
      {"F10 Left, round the left end", {kF10, kLeft}, "Ver/Opciones"},
      {"F10 Right Up, round the top past a grey item", {kF10, kRight, kUp}, edicion + "/Pegar"},
      {"F10 Right End", {kF10, kRight, kEnd}, edicion + "/Pegar"},
      {"Alt-E", {kAltE}, edicion + "/Cortar"},
      {"Alt-V", {kAltV}, "Ver/Opciones"},
      {"F10 Alt-V", {kF10, kAltV}, "Ver/Opciones"},
      {"Alt-V Alt-A", {kAltV, kAltA}, "Archivo/Nuevo"},
      {"F10 F10", {kF10, kF10}, "closed"},
      {"Alt-X: no caption begins with X", {kAltX}, "closed"},
      {"Down alone", {kDown}, "closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    for (std::uint8_t scan : c.scans)
      s.Ext(scan);
    s.Note().Key(27);
    s.Run();
    EXPECT_EQ(s.notes, (Notes{c.state}));
    EXPECT_TRUE(s.window.commands.empty());
  }
}

TEST(DropDownMenu, EnterPicksTheHighlightedItemAndEscapeClosesWithoutACommand) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> scans;
    std::uint8_t last;  // a plain key
    Commands commands;
  };
  const Case cases[] = {
      {"F10 Enter", {kF10}, 13, {1}},
      {"F10 Down Enter", {kF10, kDown}, 13, {2}},
      {"Alt-E Down Enter", {kAltE, kDown}, 13, {6}},
      {"Alt-V End Enter", {kAltV, kEnd}, 13, {8}},
      {"F10 Down Escape", {kF10, kDown}, 27, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    IndexedImage before;
    s.Shoot(before);
    for (std::uint8_t scan : c.scans)
      s.Ext(scan);
    s.Key(c.last).Note();
    s.Run();
    EXPECT_EQ(s.notes, (Notes{"closed"}));
    EXPECT_EQ(s.window.commands, c.commands);
    EXPECT_TRUE(SameScreen(before, s.fm.screen()));
  }
}

// While a menu is open its keys stay with it: Enter without a highlight and
// Tab do nothing, though the button has the focus.
TEST(DropDownMenu, NoKeyReachesTheControlsBeneathAnOpenMenu) {
  Scene s({.button = true, .button_current = true});
  s.Key(13);  // the button has the focus: its command
  s.fm.Click(50, 52);
  s.Key(13).Key(9).Note().Key(27);
  s.Run();
  EXPECT_EQ(s.notes, (Notes{"Archivo/-"}));
  EXPECT_EQ(s.window.commands, (Commands{kButtonCommand}));
  EXPECT_EQ(s.window.Current, &s.bar) << "the Tab moved the focus";
  EXPECT_EQ(s.button.Focused, 0);
}

TEST(DropDownMenu, LeavesEveryOtherEventToTheOthers) {
  Scene s;
  const struct {
    const char* what;
    std::uint8_t extended, code;
  } cases[] = {{"a click off the captions", 1, LeftButton},
               {"a plain character 133", 0, LeftButton},
               {"Alt-X", 1, 173},
               {"a plain E", 0, 'E'},
               {"Tab", 0, TabKey},
               {"Enter", 0, EnterKey},
               {"Down", 1, DownKey},
               {"a pointer move", 1, MoveDown}};
  testing::PointAt(300, 150);
  for (const auto& c : cases) {
    ExtendedEvent = c.extended;
    std::uint8_t handled = 7;
    EXPECT_EQ(s.bar.HandleEvent(0, c.code, handled), c.code) << c.what;
    EXPECT_EQ(handled, 0) << c.what;
    EXPECT_EQ(s.bar.Open, nullptr) << c.what;
  }
  // Phase 1 is not for the bar.
  ExtendedEvent = 1;
  std::uint8_t handled = 7;
  testing::PointAt(50, 52);
  EXPECT_EQ(s.bar.HandleEvent(1, LeftButton, handled), 0);
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(s.bar.Open, nullptr);
}

// A menu of 40 items, one of 90 characters: the box takes the whole screen
// and shows the 34 rows that fit; End goes to the last of them, Down from
// there round to the first, and closing puts back every pixel.
TEST(DropDownMenu, KeepsAMenuLargerThanTheScreenOnItAndShowsTheRowsThatFit) {
  Scene s;
  MenuItem* items = nullptr;
  for (int i = 0; i < 39; ++i)
    items = MenuItem::Init("Cosas", static_cast<std::uint8_t>(i + 1), items);
  items = MenuItem::Init(std::string(90, 'C'), 50, items);
  s.bar.Menus = SubMenu::Init("Archivo", items, nullptr);
  s.bar.Draw();
  IndexedImage before;
  s.Shoot(before);
  s.Ext(kF10).Ext(kEnd);
  s.Check([&](const Framebuffer& f) {
    EXPECT_EQ(s.bar.BoxBounds(), (Rect{0, 0, 639, 479}));
    EXPECT_EQ(s.bar.RowCount, 34);
    // The last row that fits, from 2 + 33 * 14 = 464 to 477, highlighted.
    EXPECT_TRUE(AreaIs(f, 2, 464, 637, 466, 1));
    EXPECT_TRUE(TextIs(f, 8, 467, "Cosas", 15, 1));
    EXPECT_TRUE(AreaIs(f, 2, 475, 637, 477, 1));
    EXPECT_TRUE(AreaIs(f, 1, 478, 638, 478, 7));
    // The long text stops at the last character that ends inside its row:
    // 78 characters from x 8 to 631.
    EXPECT_TRUE(TextIs(f, 8, 5, std::string(78, 'C'), 0, 7));
    EXPECT_TRUE(AreaIs(f, 632, 2, 637, 15, 7));
  });
  s.Ext(kDown).Note();
  s.Key(27);
  s.Run();
  EXPECT_EQ(s.notes, (Notes{"Archivo/" + std::string(90, 'C')}));
  EXPECT_TRUE(SameScreen(before, s.fm.screen()));
}

// Should the window end while a menu is open (here: its input ran out), the
// box is taken off the screen before the window puts the desktop back.
TEST(DropDownMenu, EndingTheWindowWhileAMenuIsOpenPutsTheDesktopBack) {
  Scene s;
  s.Ext(kF10);
  testing::RunInput(s.window);
  ASSERT_NE(s.bar.Open, nullptr);
  s.window.Done(0);
  EXPECT_EQ(s.bar.Open, nullptr);
  EXPECT_EQ(testing::DifferenceFromDesktop(s.fm.screen()).count, 0);
}

}  // namespace
}  // namespace guikit
