#include "guikit/controls/list_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "guikit/controls/button.h"
#include "guikit/core/memory.h"
#include "guikit/core/startup.h"
#include "guikit/core/window.h"
#include "support/fake_input.h"
#include "support/screen_facts.h"

namespace guikit {
namespace {

using platform::MouseButton;
using testing::AreaIs;
using testing::CountOnRow;
using testing::DifferenceFromDesktop;
using testing::FakeMachine;
using testing::SameScreen;
using testing::Snapshot;

constexpr std::uint8_t kMove = 2;
constexpr std::uint8_t kClick = 3;
constexpr std::uint8_t kUnset = 7;  // a Handled value that no list box writes

constexpr std::uint8_t kBlack = 0, kRed = 4, kLightGrey = 7, kWhite = 15;

// The nine parts in chain order; a list box shows them the other way round.
const std::vector<std::string_view> kParts = {"Monitor",         "Teclado",    "Mouse",
                                              "Unidad de CDROM", "Cornetas",   "Disquete",
                                              "Procesador",      "Disco Duro", "Memoria"};

// A heap chain linked by Next in the order given.
ListItem* Chain(const std::vector<std::string_view>& texts) {
  ListItem* chain = nullptr;
  for (auto it = texts.rbegin(); it != texts.rend(); ++it)
    chain = ListItem::Init(*it, chain);
  return chain;
}

std::vector<std::string> Texts(const ListBox& list) {
  std::vector<std::string> texts;
  for (const ListItem* item = list.Items; item != nullptr; item = item->Next)
    texts.emplace_back(item->Text.View());
  return texts;
}

// A window that keeps every result its children hand it.
class RecordingWindow : public Window {
 public:
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    Window::HandleEvent(Phase, Code, Handled);
    if (Phase == 1) results.push_back(Code);
    return 0;
  }
  std::vector<std::uint8_t> results;
};

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { StartGraphics(); }

  void OpenWindow() {
    window.SetWidth(300);
    window.SetHeight(150);
    window.Init(100, 100, "Lista");
  }
  // The list box at (1, 5) in the window, which it is the only child of.
  void Open(ListItem* chain, Word height = 110) {
    OpenWindow();
    list.MoveCommand = kMove;
    list.ClickCommand = kClick;
    list.SetHeight(height);
    list.Init(1, 5, chain, &window);
    window.Insert(&list);
  }
  void RunInput() { testing::RunInput(window); }
  // Offers one event straight to the list box.
  std::uint8_t Offer(EventCode code, std::uint8_t extended, std::uint8_t& handled) {
    ExtendedEvent = extended;
    handled = kUnset;
    return list.HandleEvent(0, code, handled);
  }
  void Keys(EventCode key, int times) {
    std::uint8_t handled = 0;
    for (int i = 0; i < times; ++i)
      Offer(key, 1, handled);
  }
  // A left press at the pixel (x, y), let go at the next idle step.
  std::uint8_t ClickAt(int x, int y, std::uint8_t& handled) {
    fm.machine().mouse.MoveTo(x, y);
    fm.machine().mouse.SetButton(MouseButton::kLeft, true);
    fm.Release();
    return Offer(LeftButton, 1, handled);
  }

  // Top of the visible row k, counted from 0.
  int Row(int k) const { return list.Bounds.y1 + 3 + 15 * k; }
  // Whether the selection bar lies on the row whose top is y: its last
  // column is never reached by text.
  bool BarOn(int y) { return screen().Pixel(list.TextRight - 1, y) == SelectColor; }
  // The visible rows that show the selection bar.
  std::vector<int> BarRows() {
    std::vector<int> rows;
    for (int k = 0; k < list.FitCount(); ++k) {
      if (BarOn(Row(k))) rows.push_back(k);
    }
    return rows;
  }
  // The visible row that shows the current item.
  int CurrentRow() const { return list.CurrentItem->Index - list.TopItem->Index; }

  platform::Framebuffer& screen() { return fm.screen(); }

  FakeMachine fm;
  RecordingWindow window;
  ListBox list;
};

// --- Items -------------------------------------------------------------------

TEST_F(ListBoxTest, InitShowsAGivenChainInReverseOrderNumberedFromOne) {
  Open(Chain({"Monitor", "Teclado", "Memoria"}));
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"Memoria", "Teclado", "Monitor"}));
  const ListItem* first = list.Items;
  ASSERT_NE(first, nullptr);
  const ListItem* second = first->Next;
  const ListItem* third = second->Next;
  EXPECT_EQ(first->Index, 1);
  EXPECT_EQ(second->Index, 2);
  EXPECT_EQ(third->Index, 3);
  EXPECT_EQ(third->Next, nullptr);
  EXPECT_EQ(first->Prev, nullptr);
  EXPECT_EQ(second->Prev, first);
  EXPECT_EQ(third->Prev, second);
  EXPECT_EQ(list.ItemCount, 3);
  EXPECT_EQ(list.CurrentItem, first);
  EXPECT_EQ(list.TopItem, first);
  EXPECT_EQ(list.GetIndex(), 1);
  EXPECT_EQ(list.GetText(), String("Memoria"));
  // Three rows carry black text, the fourth is empty.
  const int text_left = list.TextLeft + 2, text_right = list.TextRight - 1;
  for (int k = 0; k < 3; ++k) {
    int ink = 0;
    for (int y = Row(k); y < Row(k) + 8; ++y)
      ink += CountOnRow(screen(), text_left, text_right, y, kBlack);
    EXPECT_GT(ink, 0) << "row " << k;
  }
  EXPECT_TRUE(AreaIs(screen(), text_left, Row(3), text_right, Row(3) + 8, kWhite));
}

TEST_F(ListBoxTest, AnEmptyListReportsNothingAndAddMakesItsFirstItem) {
  Open(nullptr);
  EXPECT_EQ(list.Items, nullptr);
  EXPECT_EQ(list.CurrentItem, nullptr);
  EXPECT_EQ(list.ItemCount, 0);
  EXPECT_EQ(list.GetIndex(), 0);
  EXPECT_TRUE(list.GetText().Empty());
  EXPECT_EQ(list.RowY, Row(0));

  list.Add("Juan Perez");
  ASSERT_NE(list.Items, nullptr);
  EXPECT_EQ(list.Items->Index, 1);
  EXPECT_EQ(list.Items->Prev, nullptr);
  EXPECT_EQ(list.Items->Next, nullptr);
  EXPECT_EQ(list.ItemCount, 1);
  EXPECT_EQ(list.CurrentItem, list.Items);
  EXPECT_EQ(list.GetIndex(), 1);
  EXPECT_EQ(list.GetText(), String("Juan Perez"));
  EXPECT_EQ(list.RowY, Row(0));
}

TEST_F(ListBoxTest, ItemTextsAreCutAtTwoHundredFiftyFiveCharacters) {
  ListItem* item = ListItem::Init(std::string(300, 'a'), nullptr);
  EXPECT_EQ(item->Text.Length(), 255);
  EXPECT_EQ(item->Next, nullptr);
  EXPECT_EQ(item->Prev, nullptr);
  Open(item);
  list.Add(std::string(256, 'b'));
  EXPECT_EQ(list.GetText().Length(), 255);
}

// --- Geometry ----------------------------------------------------------------

TEST_F(ListBoxTest, TheBoxIsPlacedFromTheWindowsClientCorner) {
  Open(Chain(kParts));
  EXPECT_EQ(list.OwnerBounds, window.Bounds);
  EXPECT_EQ(window.Bounds, (Rect{103, 121, 396, 263}));
  EXPECT_EQ(list.Bounds, (Rect{104, 126, 204, 236}));
  EXPECT_EQ(list.TextLeft, 107);
  EXPECT_EQ(list.RowY, 129);
}

TEST_F(ListBoxTest, FitCountCountsTheRowsThatFitUpToTheNumberOfItems) {
  struct Case {
    Word height;
    Word items;
    Word fit;
    std::uint8_t scroll_bar;
  };
  // Height 110: rows at 3, 18, ..., 93 below the top; the eighth, at 108,
  // would end below y2 - 2.
  const Case cases[] = {
      {110, 9, 7, 1}, {110, 8, 7, 1}, {110, 7, 7, 0}, {110, 3, 3, 0},
      {110, 0, 0, 0}, {0, 9, 5, 1},   {41, 9, 2, 1},  {41, 2, 2, 0},
  };
  OpenWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "height " << c.height << ", " << c.items << " items");
    const std::vector<std::string_view> texts(kParts.begin(), kParts.begin() + c.items);
    ListBox box;
    box.SetHeight(c.height);
    box.Init(1, 5, texts.empty() ? nullptr : Chain(texts), &window);
    EXPECT_EQ(box.FitCount(), c.fit);
    EXPECT_EQ(box.ItemCount, c.items);
    EXPECT_EQ(box.HasScrollBar, c.scroll_bar);
    EXPECT_EQ(box.TextRight, box.Bounds.x2 - (c.scroll_bar ? 20 : 2));
    box.Done(0);
  }
}

TEST_F(ListBoxTest, SizeRequestsAreValidatedByTheFirstDraw) {
  struct Case {
    Word x, width, height;
    Word want_width, want_height;
  };
  // The window's client area (103, 121)-(396, 263) is 293 wide.
  const Case cases[] = {
      {1, 0, 0, 100, 80},     // nothing asked: the defaults
      {1, 50, 41, 100, 41},   // 50 is not enough, 41 is
      {1, 51, 40, 51, 80},    // 51 is, 40 is not
      {1, 291, 80, 291, 80},  // ends at 395, left of the edge
      {1, 292, 80, 292, 80},  // ends on the edge
      {1, 293, 80, 100, 80},  // would end past the edge
      {250, 0, 0, 43, 80},    // the default cut at the edge
  };
  OpenWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << ", " << c.width << " x " << c.height);
    ListBox box;
    box.SetWidth(c.width);
    box.SetHeight(c.height);
    EXPECT_EQ(box.Width, c.width);  // stored unchanged until shown
    box.Init(c.x, 5, nullptr, &window);
    EXPECT_EQ(box.Width, c.want_width);
    EXPECT_EQ(box.Height, c.want_height);
    EXPECT_EQ(box.Bounds.x2 - box.Bounds.x1, c.want_width);
    EXPECT_EQ(box.Bounds.y2 - box.Bounds.y1, c.want_height);
    box.Done(0);
  }
}

TEST_F(ListBoxTest, SettersReplaceInvalidValuesByDefaults) {
  struct Case {
    const char* what;
    void (*set)(ListBox&);
    int (*get)(const ListBox&);
    int want;
  };
  const auto width = [](const ListBox& b) { return int{b.Width}; };
  const auto height = [](const ListBox& b) { return int{b.Height}; };
  const auto fill = [](const ListBox& b) { return int{b.FillColor}; };
  const auto pattern = [](const ListBox& b) { return int{b.FillPattern}; };
  const auto frame = [](const ListBox& b) { return int{b.FrameStyle}; };
  const auto x = [](const ListBox& b) { return int{b.X}; };
  const auto y = [](const ListBox& b) { return int{b.Y}; };
  const auto direction = [](const ListBox& b) { return int{b.Style.Direction}; };
  const auto colour = [](const ListBox& b) { return int{b.Style.Color}; };
  const Case cases[] = {
      {"fill colour 14", [](ListBox& b) { b.SetFillColor(14); }, fill, 14},
      {"fill colour 1", [](ListBox& b) { b.SetFillColor(1); }, fill, 1},
      {"fill colour 0", [](ListBox& b) { b.SetFillColor(0); }, fill, FieldColor},
      {"fill colour 16", [](ListBox& b) { b.SetFillColor(16); }, fill, FieldColor},
      {"pattern 8", [](ListBox& b) { b.SetFillPattern(8); }, pattern, 8},
      {"pattern 9", [](ListBox& b) { b.SetFillPattern(9); }, pattern, 1},
      {"pattern 0", [](ListBox& b) { b.SetFillPattern(0); }, pattern, 1},
      {"frame style 3", [](ListBox& b) { b.SetFrameStyle(3); }, frame, 3},
      {"frame style 4 keeps the old one",
       [](ListBox& b) { b.SetFrameStyle(2), b.SetFrameStyle(4); }, frame, 2},
      {"style with a colour",
       [](ListBox& b) {
         b.SetStyle({4, 1, 0, 0});
       },
       direction, 1},
      {"style without a colour resets the direction",
       [](ListBox& b) {
         b.SetStyle({0, 1, 0, 0});
       },
       direction, 0},
      {"style without a colour takes the field text colour",
       [](ListBox& b) {
         b.SetStyle({0, 1, 0, 0});
       },
       colour, FieldTextColor},
      // The client area is 293 wide and 142 high.
      {"x 292", [](ListBox& b) { b.SetX(292); }, x, 292},
      {"x 293", [](ListBox& b) { b.SetX(293); }, x, 1},
      {"x 395, left of the edge's coordinate", [](ListBox& b) { b.SetX(395); }, x, 1},
      {"x 0", [](ListBox& b) { b.SetX(0); }, x, 1},
      {"y 141", [](ListBox& b) { b.SetY(141); }, y, 141},
      {"y 142", [](ListBox& b) { b.SetY(142); }, y, 1},
      {"width 51", [](ListBox& b) { b.SetWidth(51); }, width, 51},
      {"width 50", [](ListBox& b) { b.SetWidth(50); }, width, 100},
      {"width 0 near the edge", [](ListBox& b) { b.SetX(250), b.SetWidth(0); }, width, 43},
      {"height 41", [](ListBox& b) { b.SetHeight(41); }, height, 41},
      {"height 40", [](ListBox& b) { b.SetHeight(40); }, height, 80},
      {"height to the edge", [](ListBox& b) { b.SetHeight(258); }, height, 80},
      {"height 0 near the edge", [](ListBox& b) { b.SetY(110), b.SetHeight(0); }, height, 32},
  };
  OpenWindow();
  for (const Case& c : cases) {
    ListBox box;  // shown, so that the size rules apply at once
    box.Init(1, 5, nullptr, &window);
    c.set(box);
    EXPECT_EQ(c.get(box), c.want) << c.what;
    box.Done(0);
  }
}

TEST_F(ListBoxTest, FrameStylesChooseTheEdgeColours) {
  struct Case {
    std::uint8_t style;
    int outer_light, outer_dark, inner_dark, inner_light;
  };
  // Style 0 is a raised ridge: light outside at the top and left, dark at the
  // bottom and right, the inner edge the other way round. Style 1 is black.
  const Case cases[] = {{0, kWhite, kBlack, kBlack, kWhite}, {1, kBlack, kBlack, kBlack, kBlack}};
  OpenWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "frame style " << int{c.style});
    ListBox box;
    box.SetFrameStyle(c.style);
    box.Init(1, 5, nullptr, &window);
    const auto [x1, y1, x2, y2] = box.Bounds;
    EXPECT_EQ(screen().Pixel(x1 + 20, y1), c.outer_light);
    EXPECT_EQ(screen().Pixel(x1, y1 + 20), c.outer_light);
    EXPECT_EQ(screen().Pixel(x1 + 20, y2), c.outer_dark);
    EXPECT_EQ(screen().Pixel(x2, y1 + 20), c.outer_dark);
    EXPECT_EQ(screen().Pixel(x1 + 20, y1 + 1), c.inner_dark);
    EXPECT_EQ(screen().Pixel(x1 + 1, y1 + 20), c.inner_dark);
    EXPECT_EQ(screen().Pixel(x1 + 20, y2 - 1), c.inner_light);
    EXPECT_EQ(screen().Pixel(x2 - 1, y1 + 20), c.inner_light);
    EXPECT_EQ(screen().Pixel(x1 + 20, y1 + 2), kWhite);  // the background
    box.Done(0);
  }
}

TEST_F(ListBoxTest, AScrollBarWithTwoArrowButtonsShowsOnlyWhenNotEveryItemFits) {
  Open(Chain(kParts));
  const auto [x1, y1, x2, y2] = list.Bounds;
  const int left = list.TextRight;
  ASSERT_EQ(left, x2 - 20);
  // A sunken trough from TextRight to x2 - 2.
  EXPECT_EQ(screen().Pixel(left + 5, y1 + 2), kBlack);
  EXPECT_EQ(screen().Pixel(left, y1 + 20), kBlack);
  EXPECT_EQ(screen().Pixel(left + 5, y2 - 2), kWhite);
  EXPECT_EQ(screen().Pixel(x2 - 2, y1 + 20), kWhite);
  // Above the arrow buttons the light grey track, from y1 + 3 to y2 - 42,
  // with the raised thumb at its top: rows y1 + 3 to y1 + 53, 51 of the
  // track's 66 for the 7 of 9 items shown.
  EXPECT_EQ(screen().Pixel(left + 5, y1 + 3), kWhite);
  EXPECT_EQ(screen().Pixel(left + 1, y1 + 30), kWhite);
  EXPECT_EQ(screen().Pixel(left + 5, y1 + 53), kBlack);
  EXPECT_EQ(screen().Pixel(x2 - 3, y1 + 30), kBlack);
  EXPECT_TRUE(AreaIs(screen(), left + 2, y1 + 4, x2 - 4, y1 + 52, kLightGrey));
  EXPECT_TRUE(AreaIs(screen(), left + 1, y1 + 54, x2 - 3, y2 - 42, kLightGrey));

  struct Button {
    const char* name;
    int top, bottom;
    bool points_up;
  };
  const Button buttons[] = {{"up", y2 - 40, y2 - 22, true}, {"down", y2 - 20, y2 - 3, false}};
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.name);
    const int l = left + 1, r = x2 - 3;
    // Raised: light at the top and left, dark at the bottom and right.
    EXPECT_EQ(screen().Pixel(l + 5, b.top), kWhite);
    EXPECT_EQ(screen().Pixel(l, b.top + 5), kWhite);
    EXPECT_EQ(screen().Pixel(l + 5, b.bottom), kBlack);
    EXPECT_EQ(screen().Pixel(r, b.top + 5), kBlack);
    // The triangle, turned upright, lies inside the button: one black pixel
    // at its point and seven at its base.
    std::vector<int> ink_rows;
    for (int y = b.top + 1; y < b.bottom; ++y) {
      if (CountOnRow(screen(), l + 1, r - 1, y, kBlack) > 0) ink_rows.push_back(y);
    }
    ASSERT_EQ(ink_rows.size(), 7u);
    const int point = b.points_up ? ink_rows.front() : ink_rows.back();
    const int base = b.points_up ? ink_rows.back() : ink_rows.front();
    EXPECT_EQ(CountOnRow(screen(), l + 1, r - 1, point, kBlack), 1);
    EXPECT_EQ(CountOnRow(screen(), l + 1, r - 1, base, kBlack), 7);
    EXPECT_EQ(CountOnRow(screen(), l + 1, l + 1, point, kBlack) +
                  CountOnRow(screen(), r - 1, r - 1, point, kBlack),
              0);
  }
}

// The thumb shows where the visible rows are: its first and last rows, from
// the box's top, for the item on the top row; never shorter than 4 rows.
TEST_F(ListBoxTest, TheThumbShowsWhereTheVisibleRowsAre) {
  struct Case {
    const char* what;
    int items;
    std::vector<std::pair<EventCode, int>> keys;  // each key so many times
    int want_first, want_last;                    // from y1
  };
  const Case cases[] = {
      {"9 items from the first", 9, {}, 3, 53},
      {"9 items scrolled by one", 9, {{DownKey, 7}}, 10, 60},
      {"9 items scrolled to the end", 9, {{EndKey, 1}}, 17, 67},
      {"9 items scrolled back by one", 9, {{EndKey, 1}, {UpKey, 7}}, 10, 60},
      {"200 items from the first: 4 rows", 200, {}, 3, 6},
      {"200 items a page down", 200, {{PgDnKey, 1}}, 3, 6},
      {"200 items at the end: at the track's foot", 200, {{EndKey, 1}}, 65, 68},
      {"200 items half way", 200, {{PgDnKey, 14}}, 33, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMachine machine;
    StartGraphics();
    std::vector<std::string> names(static_cast<std::size_t>(c.items), "x");
    std::vector<std::string_view> views(names.begin(), names.end());
    ListBox box;
    box.SetHeight(110);
    box.Init(100, 100, Chain(views), nullptr);
    std::uint8_t handled = kUnset;
    ExtendedEvent = 0;
    box.HandleEvent(0, TabKey, handled);
    ExtendedEvent = 1;
    for (const auto& [key, times] : c.keys) {
      for (int i = 0; i < times; ++i)
        box.HandleEvent(0, key, handled);
    }
    const int x = box.TextRight + 5, y1 = box.Bounds.y1;
    for (int dy = 3; dy <= 68; ++dy) {
      const int want = dy == c.want_first ? kWhite : dy == c.want_last ? kBlack : kLightGrey;
      EXPECT_EQ(machine.screen().Pixel(x, y1 + dy), want) << "y1 + " << dy;
    }
    box.Done(0);
  }
}

TEST_F(ListBoxTest, TheWheelOverTheListScrollsThreeRowsANotchAndLeavesTheCurrentItem) {
  struct Case {
    const char* what;
    int items;
    std::vector<int> turns;  // notches, one turn after another
    int want_top;            // the item on the first row
    std::vector<int> bar_rows;
    int thumb_first, thumb_last;  // from y1
  };
  // Seven rows fit; the bar is on item 1 throughout. The track runs from
  // y1 + 3 to y1 + 68, 66 pixels: a thumb of 66 * 7 / items pixels, as far
  // down as 66 * (top - 1) / items.
  const Case cases[] = {
      {"9 items, one notch down: as far as the end, two rows", 9, {1}, 3, {}, 17, 67},
      {"9 items, down and back up", 9, {1, -1}, 1, {0}, 3, 53},
      {"9 items, up at the top: nothing moves", 9, {-1}, 1, {0}, 3, 53},
      {"20 items, one notch down", 20, {1}, 4, {}, 12, 34},
      {"20 items, two notches in one turn", 20, {2}, 7, {}, 22, 44},
      {"20 items, down by four (to 13) and up by one", 20, {4, -1}, 10, {}, 32, 54},
      {"20 items, far down: the last seven rows", 20, {50}, 14, {}, 45, 67},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMachine machine;
    StartGraphics();
    std::vector<std::string> names;
    for (int i = 0; i < c.items; ++i)
      names.push_back("item " + std::to_string(i));
    std::vector<std::string_view> views(names.begin(), names.end());
    ListBox box;
    box.SetHeight(110);
    box.Init(100, 100, Chain(views), nullptr);
    std::uint8_t handled = kUnset;
    ExtendedEvent = 0;
    box.HandleEvent(0, TabKey, handled);
    machine.machine().mouse.MoveTo(box.Bounds.x1 + 10, box.Bounds.y1 + 10);
    for (int notches : c.turns)
      EXPECT_TRUE(box.TurnWheel(notches));
    EXPECT_EQ(box.TopItem->Index, c.want_top);
    EXPECT_EQ(box.GetIndex(), 1) << "the current item stays";
    std::vector<int> bars;
    for (int k = 0; k < box.FitCount(); ++k) {
      if (machine.screen().Pixel(box.TextRight - 1, box.Bounds.y1 + 3 + 15 * k) == SelectColor)
        bars.push_back(k);
    }
    EXPECT_EQ(bars, c.bar_rows);
    const int x = box.TextRight + 5, y1 = box.Bounds.y1;
    EXPECT_EQ(machine.screen().Pixel(x, y1 + c.thumb_first), kWhite);
    if (c.thumb_first > 3) {
      EXPECT_EQ(machine.screen().Pixel(x, y1 + c.thumb_first - 1), kLightGrey);
    }
    EXPECT_EQ(machine.screen().Pixel(x, y1 + c.thumb_last), kBlack);
    EXPECT_EQ(machine.screen().Pixel(x, y1 + c.thumb_last + 1), kLightGrey);
    box.Done(0);
  }
}

TEST_F(ListBoxTest, TheWheelElsewhereLeavesTheListAndAKeyBringsAHiddenCurrentItemBack) {
  Open(Chain(kParts));
  std::uint8_t handled = kUnset;
  Offer(TabKey, 0, handled);
  fm.machine().mouse.MoveTo(list.Bounds.x2 + 20, list.Bounds.y1 + 10);
  EXPECT_FALSE(list.TurnWheel(1)) << "the pointer is not over the list";
  EXPECT_EQ(list.TopItem->Index, 1);
  fm.machine().mouse.MoveTo(list.Bounds.x1 + 10, list.Bounds.y1 + 10);
  // Through the window's loop: the wheel's step reaches the list under the pointer.
  fm.input().Then([](platform::Machine& m) { m.mouse.TurnWheel(1); });
  EXPECT_EQ(window.Execute(), WheelCode);
  EXPECT_EQ(ExtendedEvent, WheelEvent);
  EXPECT_EQ(list.TopItem->Index, 3);
  EXPECT_TRUE(BarRows().empty());
  EXPECT_TRUE(window.results.empty()) << "the wheel hands no command";
  EXPECT_EQ(Offer(DownKey, 1, handled), kMove);
  EXPECT_EQ(list.TopItem->Index, 1);
  EXPECT_EQ(list.GetIndex(), 2);
  EXPECT_EQ(BarRows(), std::vector<int>{1});
}

// What the wheel brought up stays through a repaint: the window dragged
// shows the same rows and thumb at its new place, and the next key brings
// the current item back as before.
TEST_F(ListBoxTest, AWindowMovedAfterTheWheelKeepsTheRowsTheWheelBroughtUp) {
  Open(Chain(kParts));
  std::uint8_t handled = kUnset;
  Offer(TabKey, 0, handled);
  fm.machine().mouse.MoveTo(list.Bounds.x1 + 10, list.Bounds.y1 + 10);
  ASSERT_TRUE(list.TurnWheel(1));
  ASSERT_EQ(list.TopItem->Index, 3) << "nine items, seven rows: the last page";
  auto picture = [&] {
    std::vector<std::uint8_t> pixels;
    for (int y = list.Bounds.y1; y <= list.Bounds.y2; ++y) {
      for (int x = list.Bounds.x1; x <= list.Bounds.x2; ++x)
        pixels.push_back(screen().Pixel(x, y));
    }
    return pixels;
  };
  const std::vector<std::uint8_t> scrolled = picture();
  for (const auto& [dx, dy] : {std::pair{13, 7}, std::pair{-5, 20}, std::pair{0, 0}}) {
    SCOPED_TRACE(::testing::Message() << "moved by (" << dx << ", " << dy << ")");
    window.MoveTo(static_cast<Word>(window.Left + dx), static_cast<Word>(window.Top + dy));
    window.Draw();
    EXPECT_EQ(list.TopItem->Index, 3);
    EXPECT_EQ(list.GetIndex(), 1);
    EXPECT_TRUE(BarRows().empty()) << "the current item is still out of sight";
    EXPECT_TRUE(picture() == scrolled) << "the rows and the thumb are those the wheel left";
  }
  EXPECT_EQ(Offer(DownKey, 1, handled), kMove);
  EXPECT_EQ(list.TopItem->Index, 1);
  EXPECT_EQ(list.GetIndex(), 2);
  EXPECT_EQ(BarRows(), std::vector<int>{1});
  // Scrolled back into sight by the wheel, a repaint leaves the rows alone too.
  fm.machine().mouse.MoveTo(list.Bounds.x1 + 10, list.Bounds.y1 + 10);
  ASSERT_TRUE(list.TurnWheel(1));
  ASSERT_TRUE(list.TurnWheel(-1));
  window.Draw();
  EXPECT_EQ(list.TopItem->Index, 1);
  EXPECT_EQ(BarRows(), std::vector<int>{1});
}

TEST_F(ListBoxTest, WithoutAScrollBarTheTextRunsToTheFrame) {
  Open(Chain({"Monitor", "Teclado"}));
  const auto [x1, y1, x2, y2] = list.Bounds;
  EXPECT_EQ(list.TextRight, x2 - 2);
  EXPECT_TRUE(AreaIs(screen(), x2 - 20, y1 + 2, x2 - 2, y2 - 2, kWhite));
}

TEST_F(ListBoxTest, TextThatWouldReachTextRightIsCut) {
  struct Case {
    std::size_t items;
    Word width;
    int last_ink;  // columns after x1
  };
  // Blocks from x1 + 5, eight pixels each, while their end stays left of
  // TextRight: x1 + 80 with a scroll bar, x1 + 98 without; at width 105 the
  // tenth block would end exactly on TextRight (x1 + 85).
  const Case cases[] = {{9, 100, 76}, {1, 100, 92}, {9, 105, 76}};
  OpenWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.items << " items, width " << c.width);
    std::vector<std::string_view> texts(c.items - 1, "x");
    const std::string blocks(30, '\xDB');
    texts.push_back(blocks);  // shown first
    ListBox box;
    box.SetWidth(c.width);
    box.SetHeight(110);
    box.Init(1, 5, Chain(texts), &window);
    const int x1 = box.Bounds.x1, y = box.Bounds.y1 + 6;
    EXPECT_TRUE(AreaIs(screen(), x1 + 5, y, x1 + c.last_ink, y, kBlack));
    EXPECT_TRUE(AreaIs(screen(), x1 + c.last_ink + 1, y, box.TextRight - 1, y, kWhite));
    box.Done(0);
  }
}

// --- Arrow keys --------------------------------------------------------------

TEST_F(ListBoxTest, ArrowKeysAtEitherEndOrOnAnEmptyListMoveNothingButReportTheMove) {
  struct Case {
    const char* what;
    Word items;
    int downs_first;
    EventCode key;
    Word want_index;
  };
  const Case cases[] = {
      {"Down on the last item", 3, 2, DownKey, 3},
      {"Up on the first item", 3, 0, UpKey, 1},
      {"Down on an empty list", 0, 0, DownKey, 0},
      {"Up on an empty list", 0, 0, UpKey, 0},
  };
  OpenWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string_view> texts(kParts.begin(), kParts.begin() + c.items);
    ListBox box;
    box.MoveCommand = kMove;
    box.Init(1, 5, texts.empty() ? nullptr : Chain(texts), &window);
    ExtendedEvent = 1;
    std::uint8_t handled = kUnset;
    for (int i = 0; i < c.downs_first; ++i)
      box.HandleEvent(0, DownKey, handled);
    const Word row = box.RowY;
    handled = kUnset;
    EXPECT_EQ(box.HandleEvent(0, c.key, handled), kMove);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(box.GetIndex(), c.want_index);
    EXPECT_EQ(box.RowY, row);
    box.Done(0);
  }
}

// A walk with the arrow keys over the nine parts, of which seven fit, one
// step per key, each with where it leaves the highlight: the current item's
// index and text, the index of the item in the first row, and the row (from
// 0) that shows the bar. The list shows the chain the other way round:
// 1 Memoria, 2 Disco Duro, 3 Procesador, 4 Disquete, 5 Cornetas,
// 6 Unidad de CDROM, 7 Mouse, 8 Teclado, 9 Monitor.
struct WalkStep {
  EventCode key;
  Word index;
  const char* text;
  Word top;
  int row;
};
// Downs and then Ups that bring the list to where the walk starts, and where
// that is.
struct WalkStart {
  int downs, ups;
  Word index, top;
  int row;
};
struct Walk {
  const char* name;
  WalkStart start;
  std::vector<WalkStep> steps;
};
void PrintTo(const Walk& w, std::ostream* out) {
  *out << w.name;
}

const Walk kWalks[] = {
    {"DownWalksTheHighlightToTheLastRow",
     {0, 0, 1, 1, 0},
     {{DownKey, 2, "Disco Duro", 1, 1},
      {DownKey, 3, "Procesador", 1, 2},
      {DownKey, 4, "Disquete", 1, 3},
      {DownKey, 5, "Cornetas", 1, 4},
      {DownKey, 6, "Unidad de CDROM", 1, 5},
      {DownKey, 7, "Mouse", 1, 6}}},
    // Down compares the current row, not the item's place in the whole list,
    // with the rows that fit: after scrolling down and back up, the highlight
    // walks down to the last row again before the list scrolls, and the last
    // row never shows blank while items are hidden above. Eight Downs put
    // "Monitor" on the last row, the list scrolled by two; six Ups go back
    // to the first row, still scrolled.
    {"DownAfterScrollingBackUpWalksToTheLastRowFirst",
     {8, 6, 3, 3, 0},
     {{DownKey, 4, "Disquete", 3, 1},
      {DownKey, 5, "Cornetas", 3, 2},
      {DownKey, 6, "Unidad de CDROM", 3, 3},
      {DownKey, 7, "Mouse", 3, 4},
      {DownKey, 8, "Teclado", 3, 5},
      {DownKey, 9, "Monitor", 3, 6}}},
    // From the seventh row; the last Down is on the last item: nothing moves.
    {"ScrollsWhenDownLeavesTheLastRowAndStopsOnTheLastItem",
     {6, 0, 7, 1, 6},
     {{DownKey, 8, "Teclado", 2, 6}, {DownKey, 9, "Monitor", 3, 6}, {DownKey, 9, "Monitor", 3, 6}}},
    // Seven Downs scroll by one; six Ups go up to the first visible row.
    {"UpOnTheFirstVisibleRowOfAScrolledListScrollsBack",
     {7, 6, 2, 2, 0},
     {{UpKey, 1, "Memoria", 1, 0}}},
};

class ListBoxWalk : public ListBoxTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(ListBoxWalk, UpAndDownMoveTheBarRowByRowAndScrollOnlyPastTheFirstOrLastRow) {
  const Walk& walk = GetParam();
  Open(Chain(kParts));
  Keys(DownKey, walk.start.downs);
  Keys(UpKey, walk.start.ups);
  ASSERT_EQ(list.GetIndex(), walk.start.index);
  ASSERT_EQ(list.TopItem->Index, walk.start.top);
  ASSERT_EQ(list.RowY, Row(walk.start.row));
  for (std::size_t k = 0; k < walk.steps.size(); ++k) {
    const WalkStep& s = walk.steps[k];
    SCOPED_TRACE("after key " + std::to_string(k + 1));
    std::uint8_t handled = kUnset;
    EXPECT_EQ(Offer(s.key, 1, handled), kMove);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(list.GetIndex(), s.index);
    EXPECT_EQ(list.GetText(), String(s.text));
    // The item in the first row is the top-th of the chain the list holds.
    const ListItem* top = list.Items;
    for (Word i = 1; i < s.top && top != nullptr; ++i)
      top = top->Next;
    EXPECT_EQ(list.TopItem, top);
    EXPECT_EQ(list.TopItem->Index, s.top);
    EXPECT_EQ(list.RowY, Row(s.row));
    // The old row lost the bar, the new one has it.
    EXPECT_EQ(BarRows(), std::vector<int>{s.row});
    EXPECT_EQ(list.FitCount(), 7);  // counted from the first item, scrolled or not
    // The bar's row shows the current item's text, in white on the bar.
    int ink = 0;
    for (int y = Row(s.row); y < Row(s.row) + 8; ++y)
      ink += CountOnRow(screen(), list.TextLeft + 2, list.TextRight - 1, y, kWhite);
    EXPECT_GT(ink, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(, ListBoxWalk, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<Walk>& walk) {
                           return std::string(walk.param.name);
                         });

TEST_F(ListBoxTest, TheSelectionBarSpansTextLeftToTextRightAndOneLinePlusTwoDown) {
  Open(Chain(kParts));
  Keys(DownKey, 2);
  const int top = Row(2), left = list.TextLeft, right = list.TextRight - 1;
  EXPECT_EQ(screen().Pixel(left, top), SelectColor);
  EXPECT_EQ(screen().Pixel(right, top), SelectColor);
  EXPECT_EQ(screen().Pixel(left, top + 10), SelectColor);
  EXPECT_EQ(screen().Pixel(right, top + 10), SelectColor);
  EXPECT_EQ(screen().Pixel(left - 1, top + 5), kWhite);
  EXPECT_EQ(screen().Pixel(right + 1, top + 5), kBlack);  // the trough's dark edge
  EXPECT_EQ(CountOnRow(screen(), left, right, top - 1, SelectColor), 0);
  EXPECT_EQ(CountOnRow(screen(), left, right, top + 11, SelectColor), 0);
  // The text ("Procesador") shows in the background colour at the row's top,
  // where the list's rows have it: the top of its 'P' is "#####..." from
  // TextLeft + 2; letters stand on their seventh row, so the bar's last four
  // rows carry no text.
  for (int x = left + 2; x <= left + 6; ++x)
    EXPECT_EQ(screen().Pixel(x, top), kWhite) << x;
  EXPECT_EQ(screen().Pixel(left + 7, top), SelectColor);
  for (int y = top + 7; y <= top + 10; ++y)
    EXPECT_EQ(CountOnRow(screen(), left, right, y, kWhite), 0) << y;
}

// --- Arrow buttons -----------------------------------------------------------

TEST_F(ListBoxTest, AHeldArrowButtonMovesOneItemForEachEvent) {
  struct Case {
    const char* what;
    int downs_first;
    bool up_button;
    Word want_index;
  };
  const Case cases[] = {
      {"down button from the first item", 0, false, 5},
      {"up button from the sixth item", 5, true, 2},
      {"up button on the first item", 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMachine machine;
    StartGraphics();
    RecordingWindow w;
    w.SetWidth(300);
    w.SetHeight(150);
    w.Init(100, 100, "Lista");
    ListBox box;
    box.MoveCommand = kMove;
    box.SetHeight(110);
    box.Init(1, 5, Chain(kParts), &w);
    w.Insert(&box);
    ExtendedEvent = 1;
    std::uint8_t handled = 0;
    for (int i = 0; i < c.downs_first; ++i)
      box.HandleEvent(0, DownKey, handled);
    const int y = c.up_button ? box.Bounds.y2 - 31 : box.Bounds.y2 - 12;
    machine.Move(box.TextRight + 8, y).Press().Nothing(3).Release();
    const std::uint64_t ms = machine.input().NowMs();
    const std::size_t idle = machine.input().IdleSteps();
    testing::RunInput(w);
    EXPECT_EQ(box.GetIndex(), c.want_index);
    EXPECT_EQ(w.results, std::vector<std::uint8_t>(4, kMove));  // the press and three more
    // 100 ms of pressed display for each of the four events.
    EXPECT_EQ(machine.input().NowMs() - ms - (machine.input().IdleSteps() - idle), 400u);
  }
}

// Fake input that can act while the list box waits in Delay, the only moment
// a pointer can leave an arrow button that shows pressed.
class DelayingInput : public testing::FakeInput {
 public:
  void Delay(std::uint32_t ms) override {
    FakeInput::Delay(ms);
    ++delays;
    if (during_delay) std::exchange(during_delay, nullptr)(machine());
  }
  std::function<void(platform::Machine&)> during_delay;
  int delays = 0;
};

struct DelayingMachine {
  DelayingMachine() {
    auto driver = std::make_unique<DelayingInput>();
    input = driver.get();
    machine = std::make_unique<platform::Machine>(std::move(driver));
    machine->console = platform::Console(out, in);
    StartGraphics();
  }
  std::ostringstream out;
  std::istringstream in;
  DelayingInput* input;
  std::unique_ptr<platform::Machine> machine;
};

TEST_F(ListBoxTest, AnArrowButtonShowsPressedForItsHundredMilliseconds) {
  DelayingMachine dm;
  ListBox box;
  box.SetHeight(110);
  box.Init(100, 100, Chain(kParts), nullptr);
  const int l = box.TextRight + 1, top = box.Bounds.y2 - 20;
  dm.machine->mouse.MoveTo(l + 7, top + 8);
  dm.machine->mouse.SetButton(MouseButton::kLeft, true);
  bool looked = false;
  dm.input->during_delay = [&](platform::Machine& m) {
    looked = true;
    EXPECT_EQ(m.screen.Pixel(l + 5, top), kBlack);  // pressed: the colours exchanged
    EXPECT_EQ(m.screen.Pixel(l, top + 5), kBlack);
    EXPECT_EQ(m.screen.Pixel(l + 5, box.Bounds.y2 - 3), kWhite);
  };
  ExtendedEvent = 1;
  std::uint8_t handled = kUnset;
  box.HandleEvent(0, LeftButton, handled);
  EXPECT_TRUE(looked);
  EXPECT_EQ(dm.input->delays, 1);
  EXPECT_EQ(dm.machine->screen.Pixel(l + 5, top), kWhite);  // raised again
  EXPECT_EQ(box.GetIndex(), 2);
  box.Done(0);
}

TEST_F(ListBoxTest, APressWhosePointerLeavesTheButtonCountsForNothing) {
  struct Case {
    const char* what;
    bool up_button;
    // Where the pointer goes while the button shows pressed, as a pixel.
    std::function<std::pair<int, int>(const ListBox&)> to;
    Word want_index;
    std::uint8_t want_handled, want_result;
    int want_delays;
  };
  const auto trough = [](const ListBox& b) { return std::pair{b.TextRight + 8, b.Bounds.y1 + 10}; };
  const auto down_button = [](const ListBox& b) {
    return std::pair{b.TextRight + 8, b.Bounds.y2 - 12};
  };
  const auto fourth_row = [](const ListBox& b) {
    return std::pair{b.TextLeft + 10, b.Bounds.y1 + 3 + 45 + 3};
  };
  const Case cases[] = {
      {"the down button to the trough", false, trough, 3, 0, LeftButton, 1},
      {"the up button to the down button", true, down_button, 4, 1, kMove, 2},
      {"the down button to an item", false, fourth_row, 4, 1, kClick, 1},
      {"the down button to nowhere: it stays", false, nullptr, 4, 1, kMove, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DelayingMachine dm;
    ListBox box;
    box.MoveCommand = kMove;
    box.ClickCommand = kClick;
    box.SetHeight(110);
    box.Init(100, 100, Chain(kParts), nullptr);
    ExtendedEvent = 1;
    std::uint8_t handled = kUnset;
    box.HandleEvent(0, DownKey, handled);
    box.HandleEvent(0, DownKey, handled);  // the third item
    const int y = c.up_button ? box.Bounds.y2 - 31 : box.Bounds.y2 - 12;
    dm.machine->mouse.MoveTo(box.TextRight + 8, y);
    dm.machine->mouse.SetButton(MouseButton::kLeft, true);
    if (c.to) {
      const auto [x, y_to] = c.to(box);
      dm.input->during_delay = [x = x, y_to = y_to](platform::Machine& m) {
        m.mouse.MoveTo(x, y_to);
      };
    }
    dm.input->Then([](platform::Machine& m) { m.mouse.SetButton(MouseButton::kLeft, false); });
    handled = kUnset;
    EXPECT_EQ(box.HandleEvent(0, LeftButton, handled), c.want_result);
    EXPECT_EQ(handled, c.want_handled);
    EXPECT_EQ(box.GetIndex(), c.want_index);
    EXPECT_EQ(dm.input->delays, c.want_delays);
    box.Done(0);
  }
}

// --- Clicks on items ---------------------------------------------------------

TEST_F(ListBoxTest, AClickPicksTheRowUnderThePointerAndNothingBetweenRows) {
  struct Case {
    const char* what;
    int dx;  // from TextLeft, or from TextRight when from_right
    bool from_right;
    int dy;  // from the third row's top
    Word want_index;
  };
  // A row is hit on the pixels of its selection bar: from its top to its top
  // + 10, and from TextLeft to TextRight - 1 across.
  const Case cases[] = {
      {"the middle of the third row", 10, false, 3, 3},
      {"the row's top", 10, false, 0, 3},
      {"the pixel above the row's top", 10, false, -1, 1},
      {"the bar's bottom, ten pixels under the row's top", 10, false, 10, 3},
      {"eleven pixels under the row's top, in the gap", 10, false, 11, 1},
      {"the gap between the second and third rows", 10, false, -4, 1},
      {"the bar's first column", 0, false, 3, 3},
      {"left of the bar", -1, false, 3, 1},
      {"the bar's last column", -1, true, 3, 3},
      {"the scroll bar's first column", 0, true, 3, 1},
      {"right of the text, on the scroll bar", 5, true, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMachine machine;
    StartGraphics();
    ListBox box;
    box.ClickCommand = kClick;
    box.SetHeight(110);
    box.Init(100, 100, Chain(kParts), nullptr);
    const int x = (c.from_right ? box.TextRight : box.TextLeft) + c.dx;
    const int y = box.Bounds.y1 + 3 + 30 + c.dy;
    machine.machine().mouse.MoveTo(x, y);
    machine.machine().mouse.SetButton(MouseButton::kLeft, true);
    machine.Release();
    ExtendedEvent = 1;
    std::uint8_t handled = kUnset;
    const std::uint8_t result = box.HandleEvent(0, LeftButton, handled);
    const bool picked = c.want_index != 1;
    EXPECT_EQ(result, picked ? kClick : LeftButton);  // a click not taken comes back
    EXPECT_EQ(handled, picked ? 1 : 0);
    EXPECT_EQ(box.GetIndex(), c.want_index);
    EXPECT_EQ(machine.input().StepsLeft(), 0u);  // it waited for the release
    // The current row is highlighted, picked or not, and no other.
    const int row = box.RowY;
    EXPECT_EQ(row, box.Bounds.y1 + 3 + 15 * (c.want_index - 1));
    EXPECT_EQ(machine.screen().Pixel(box.TextRight - 1, row), SelectColor);
    for (int k = 0; k < 7; ++k) {
      const int top = box.Bounds.y1 + 3 + 15 * k;
      if (top != row) {
        EXPECT_NE(machine.screen().Pixel(box.TextRight - 1, top), SelectColor) << k;
      }
    }
    // The bar is the focus mark, and Focused tells that it is shown.
    EXPECT_EQ(box.Focused, 1);
    box.Done(0);
  }
}

// The picked row shows on the bar: the list becomes its window's Current
// view and the control that had the focus mark drops it, while the click's
// command still goes to the window. A click that picks nothing leaves the
// focus where it was.
TEST_F(ListBoxTest, AClickThatPicksARowMakesTheListCurrentAndTakesTheMarkFromTheOther) {
  struct Case {
    const char* what;
    int row_dy;  // from the third row's top
    bool picks;
  };
  const Case cases[] = {{"on the third row", 3, true}, {"in the gap under it", 12, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMachine machine;
    StartGraphics();
    RecordingWindow w;
    w.SetWidth(300);
    w.SetHeight(150);
    w.Init(100, 100, "Lista");
    ListBox box;
    box.ClickCommand = kClick;
    box.SetHeight(110);
    box.Init(1, 5, Chain(kParts), &w);
    Button ok;
    ok.Init(150, 100, "Aceptar", 9, &w);
    w.Insert(&box);
    w.Insert(&ok);
    machine.Key(TabKey);  // the button: Current and highlighted
    testing::RunInput(w);
    ASSERT_EQ(w.GetCurrent(), &ok);
    ASSERT_TRUE(ok.HasFocusMark());
    const int y = box.Bounds.y1 + 3 + 30 + c.row_dy;
    machine.Click(box.TextLeft + 10, y);
    testing::RunInput(w);
    EXPECT_EQ(w.GetCurrent(), c.picks ? static_cast<View*>(&box) : &ok);
    EXPECT_EQ(ok.HasFocusMark(), !c.picks);
    EXPECT_EQ(box.HasFocusMark(), c.picks);
    EXPECT_EQ(box.GetIndex(), c.picks ? 3 : 1);
    const int bar_top = box.Bounds.y1 + 3 + 30;
    // Blue at the bar's last column on the picked row; white there otherwise.
    EXPECT_EQ(machine.screen().Pixel(box.TextRight - 1, bar_top + 5), c.picks ? 1 : 15);
    if (c.picks) {
      EXPECT_EQ(w.results, (std::vector<std::uint8_t>{0, kClick}));  // the Tab's 0, then the click
    }
    w.Done(0);
  }
}

TEST_F(ListBoxTest, AClickRightOfTheTextWithoutAScrollBarPicksNothing) {
  Open(Chain({"Monitor", "Teclado", "Memoria"}));
  Keys(DownKey, 1);
  std::uint8_t handled = kUnset;
  EXPECT_EQ(ClickAt(list.Bounds.x2 - 1, Row(2) + 3, handled), LeftButton);
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(list.GetIndex(), 2);
  EXPECT_EQ(BarRows(), std::vector<int>{1});
}

TEST_F(ListBoxTest, APressOnOneItemReleasedOnAnotherPicksTheOneAtTheRelease) {
  Open(Chain(kParts));
  fm.machine().mouse.MoveTo(list.TextLeft + 10, Row(1) + 3);
  fm.machine().mouse.SetButton(MouseButton::kLeft, true);
  fm.Move(list.TextLeft + 20, Row(4) + 3).Release();
  std::uint8_t handled = kUnset;
  EXPECT_EQ(Offer(LeftButton, 1, handled), kClick);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(list.GetIndex(), 5);
  EXPECT_EQ(list.GetText(), String("Cornetas"));
  EXPECT_EQ(list.RowY, Row(4));
  EXPECT_EQ(BarRows(), std::vector<int>{4});
}

TEST_F(ListBoxTest, AClickInAScrolledListPicksFromTheTopRow) {
  Open(Chain(kParts));
  Keys(DownKey, 8);  // scrolled by two
  std::uint8_t handled = kUnset;
  EXPECT_EQ(ClickAt(list.TextLeft + 10, Row(0) + 3, handled), kClick);
  EXPECT_EQ(list.GetIndex(), 3);
  EXPECT_EQ(list.RowY, Row(0));
}

TEST_F(ListBoxTest, AClickOutsideMarksTheCurrentRowWithADottedOutline) {
  for (const std::uint8_t focused : {0, 1}) {
    SCOPED_TRACE(::testing::Message() << "Focused " << int{focused});
    FakeMachine machine;
    StartGraphics();
    ListBox box;
    box.ClickCommand = kClick;
    box.SetHeight(110);
    box.Init(100, 100, Chain(kParts), nullptr);
    std::uint8_t handled = kUnset;
    ExtendedEvent = 0;
    if (focused == 1) box.HandleEvent(0, TabKey, handled);
    ExtendedEvent = 1;
    box.HandleEvent(0, DownKey, handled);
    const int top = box.RowY, left = box.TextLeft, right = box.TextRight - 1;
    machine.machine().mouse.MoveTo(400, 400);
    // The outline has a colour of its own, the text's black, whatever colour
    // was current before.
    SetColor(kRed);
    handled = kUnset;
    EXPECT_EQ(box.HandleEvent(0, LeftButton, handled), LeftButton);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(box.Focused, 0);  // the bar, the focus mark, is gone
    EXPECT_EQ(box.GetIndex(), 2);
    // Dotted: two pixels on, two off, on each edge of the bar's rectangle;
    // the left edge, clear of the text, is walked from the bottom up
    // (top + 10, 9 on, 8, 7 off, ...), its top pixel the top edge's first.
    for (const int dy : {0, 1, 2, 5, 6, 9, 10})
      EXPECT_EQ(machine.screen().Pixel(left, top + dy), kBlack) << dy;
    for (const int dy : {3, 4, 7, 8})
      EXPECT_EQ(machine.screen().Pixel(left, top + dy), kWhite) << dy;
    EXPECT_EQ(machine.screen().Pixel(right, top + 10), kBlack);
    EXPECT_GT(CountOnRow(machine.screen(), left, right, top + 10, kBlack), 10);
    EXPECT_EQ(machine.screen().Pixel(right - 1, top + 5), kWhite);  // no bar inside
    EXPECT_EQ(CountOnRow(machine.screen(), left, right, top + 5, SelectColor), 0);
    // The next Tab offered to it gives it the focus mark again.
    ExtendedEvent = 0;
    handled = kUnset;
    EXPECT_EQ(box.HandleEvent(0, TabKey, handled), 0);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(box.Focused, 1);
    box.Done(0);
  }
}

// --- Tab ---------------------------------------------------------------------

TEST_F(ListBoxTest, TabGivesTheFocusAndTakesItAway) {
  Open(Chain(kParts));
  fm.Key(TabKey);
  window.Execute();
  EXPECT_EQ(list.Focused, 1);
  EXPECT_EQ(window.results, std::vector<std::uint8_t>{0});  // consumed with result 0
  EXPECT_EQ(BarRows(), std::vector<int>{0});
  EXPECT_EQ(window.GetCurrent(), &list);

  std::uint8_t handled = kUnset;
  EXPECT_EQ(Offer(TabKey, 0, handled), TabKey);
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(list.Focused, 0);
  EXPECT_TRUE(BarRows().empty());
  // The text is drawn in its own colour again.
  int ink = 0;
  for (int y = Row(0) + 1; y <= Row(0) + 9; ++y)
    ink += CountOnRow(screen(), list.TextLeft + 2, list.TextRight - 1, y, kBlack);
  EXPECT_GT(ink, 0);
}

TEST_F(ListBoxTest, TabOnAnEmptyListOutlinesOneLineAtTheFirstRow) {
  Open(nullptr);
  std::uint8_t handled = kUnset;
  EXPECT_EQ(Offer(TabKey, 0, handled), 0);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(list.Focused, 1);
  const int top = Row(0), bottom = top + 10, left = list.TextLeft, right = list.TextRight - 1;
  // Black, the colour the items were drawn in last.
  EXPECT_EQ(screen().Pixel(left, top), kBlack);
  EXPECT_EQ(screen().Pixel(left + 2, top), kWhite);
  EXPECT_EQ(screen().Pixel(right, bottom), kBlack);
  EXPECT_GT(CountOnRow(screen(), left, right, top, kBlack), 10);
  EXPECT_GT(CountOnRow(screen(), left, right, bottom, kBlack), 10);
  EXPECT_EQ(CountOnRow(screen(), left, right, top - 1, kBlack), 0);
  EXPECT_EQ(CountOnRow(screen(), left, right, bottom + 1, kBlack), 0);
  EXPECT_TRUE(AreaIs(screen(), left + 1, top + 1, right - 1, bottom - 1, kWhite));
  EXPECT_EQ(CountOnRow(screen(), left, right, top + 5, SelectColor), 0);
}

TEST_F(ListBoxTest, PlainCharactersAndOtherExtendedCodesPassOver) {
  Open(Chain(kParts));
  const platform::IndexedImage before = Snapshot(screen());
  const std::pair<EventCode, std::uint8_t> events[] = {{'a', 0},        {EnterKey, 0}, {DownKey, 0},
                                                       {LeftButton, 0}, {MoveDown, 1}, {InsKey, 1},
                                                       {HomeKey, 0},    {LeftKey, 1}};
  for (const auto& [code, extended] : events) {
    std::uint8_t handled = kUnset;
    EXPECT_EQ(Offer(code, extended, handled), code) << int{code};
    EXPECT_EQ(handled, 0) << int{code};
  }
  EXPECT_EQ(list.GetIndex(), 1);
  EXPECT_TRUE(SameScreen(before, screen()));
}

// --- Repaints ----------------------------------------------------------------

TEST_F(ListBoxTest, ADraggedWindowKeepsTheCurrentItemOnTheHighlightedRow) {
  struct Case {
    int downs;
    Word want_index, want_top;
    int want_row;
  };
  const Case cases[] = {{3, 4, 1, 3}, {8, 9, 3, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.downs << " times Down");
    FakeMachine machine;
    StartGraphics();
    RecordingWindow w;
    w.SetWidth(300);
    w.SetHeight(150);
    w.Init(100, 100, "Lista");
    ListBox box;
    box.SetHeight(110);
    box.Init(1, 5, Chain(kParts), &w);
    w.Insert(&box);
    machine.Key(TabKey);
    for (int i = 0; i < c.downs; ++i)
      machine.Key(0, 80);
    machine.Move(150, 105).Press().Move(200, 155);
    bool looked = false;
    // While the button is still down, after the window has been repainted in
    // its new place.
    machine.input().Then([&](platform::Machine& m) {
      looked = true;
      EXPECT_EQ(w.Left, 150);
      EXPECT_EQ(box.Bounds.y1, 176);
      EXPECT_EQ(box.GetIndex(), c.want_index);
      EXPECT_EQ(box.TopItem->Index, c.want_top);
      EXPECT_EQ(box.RowY, box.Bounds.y1 + 3 + 15 * c.want_row);
      for (int k = 0; k < 7; ++k) {
        const int top = box.Bounds.y1 + 3 + 15 * k;
        EXPECT_EQ(m.screen.Pixel(box.TextRight - 1, top) == SelectColor, k == c.want_row) << k;
      }
    });
    machine.Release();
    testing::RunInput(w);
    EXPECT_TRUE(looked);
    // The click that dragged reaches the list too, outside it: the row loses
    // its highlight but stays where it is.
    EXPECT_EQ(box.GetIndex(), c.want_index);
    EXPECT_EQ(box.RowY, box.Bounds.y1 + 3 + 15 * c.want_row);
    // The next step goes on from the row it shows.
    ExtendedEvent = 1;
    std::uint8_t handled = kUnset;
    box.HandleEvent(0, UpKey, handled);
    EXPECT_EQ(box.GetIndex(), c.want_index - 1);
    EXPECT_EQ(machine.screen().Pixel(box.TextRight - 1, box.RowY), SelectColor);
    w.Done(0);
    EXPECT_EQ(DifferenceFromDesktop(machine.screen()).count, 0);
  }
}

TEST_F(ListBoxTest, AddShowsTheFirstRowAgainWithTheNewEntryCurrent) {
  Open(Chain(kParts));
  std::uint8_t handled = kUnset;
  Offer(TabKey, 0, handled);
  Keys(DownKey, 8);  // scrolled by two
  list.Add("Nuevo");
  EXPECT_EQ(list.ItemCount, 10);
  EXPECT_EQ(list.Items->Index, 1);
  EXPECT_EQ(list.Items->Next->Prev, list.Items);
  EXPECT_EQ(list.CurrentItem, list.Items);
  EXPECT_EQ(list.TopItem, list.Items);
  EXPECT_EQ(list.RowY, Row(0));
  EXPECT_EQ(list.GetText(), String("Nuevo"));
  EXPECT_EQ(BarRows(), std::vector<int>{0});
  Keys(DownKey, 1);
  EXPECT_EQ(list.GetText(), String("Memoria"));
  EXPECT_EQ(BarRows(), std::vector<int>{1});
}

// --- Taking items out and choosing one ----------------------------------------

// The heap block one item takes, measured.
std::size_t ItemBlock() {
  const std::size_t before = MemAvail();
  ListItem* probe = ListItem::Init("x", nullptr);
  const std::size_t block = before - MemAvail();
  FreeMem(probe, sizeof(ListItem));
  return block;
}

// The nine parts show as 1 Memoria, 2 Disco Duro, 3 Procesador, 4 Disquete,
// 5 Cornetas, 6 Unidad de CDROM, 7 Mouse, 8 Teclado, 9 Monitor; seven rows
// fit. Each case walks down, has the bar (Tab), then takes items out.
TEST_F(ListBoxTest, TakingItemsOutKeepsTheCurrentItemTheTopRowTheScrollBarAndTheNumbering) {
  struct Case {
    const char* what;
    int downs;
    std::function<void(ListBox&)> remove;
    int removed;  // items given back to the heap
    const char* want_text;
    Word want_index, want_top;
    bool want_scroll_bar;
  };
  const Case cases[] = {
      {"the current item in the middle: the next one", 3, [](ListBox& l) { l.RemoveCurrent(); }, 1,
       "Cornetas", 4, 1, true},
      {"the first item, current", 0, [](ListBox& l) { l.RemoveCurrent(); }, 1, "Disco Duro", 1, 1,
       true},
      {"the last item, current: the one before; the top row pulled back", 8,
       [](ListBox& l) { l.RemoveCurrent(); }, 1, "Teclado", 8, 2, true},
      {"an item above the top row", 8, [](ListBox& l) { l.RemoveItem(1); }, 1, "Monitor", 8, 2,
       true},
      {"an item below the current one", 2, [](ListBox& l) { l.RemoveItem(5); }, 1, "Procesador", 3,
       1, true},
      {"two, so that all fit: the scroll bar goes", 0,
       [](ListBox& l) {
         l.RemoveItem(9);
         l.RemoveItem(8);
       },
       2, "Memoria", 1, 1, false},
      {"a position past the end", 3, [](ListBox& l) { l.RemoveItem(10); }, 0, "Disquete", 4, 1,
       true},
      {"position 0", 3, [](ListBox& l) { l.RemoveItem(0); }, 0, "Disquete", 4, 1, true},
      {"all of them", 5, [](ListBox& l) { l.RemoveAll(); }, 9, "", 0, 0, false},
      {"all of them one by one", 0,
       [](ListBox& l) {
         for (int i = 0; i < 9; ++i)
           l.RemoveCurrent();
       },
       9, "", 0, 0, false},
      {"one more than there are", 0,
       [](ListBox& l) {
         for (int i = 0; i < 10; ++i)
           l.RemoveCurrent();
       },
       9, "", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMachine machine;
    StartGraphics();
    const std::size_t block = ItemBlock();
    RecordingWindow w;
    w.SetWidth(300);
    w.SetHeight(150);
    w.Init(100, 100, "Lista");
    ListBox box;
    box.MoveCommand = kMove;
    box.ClickCommand = kClick;
    box.SetHeight(110);
    box.Init(1, 5, Chain(kParts), &w);
    w.Insert(&box);
    machine.Key(TabKey);
    for (int i = 0; i < c.downs; ++i)
      machine.Key(0, 80);
    testing::RunInput(w);
    w.results.clear();
    const std::size_t free_before = MemAvail();
    c.remove(box);
    EXPECT_EQ(MemAvail() - free_before, c.removed * block);
    EXPECT_TRUE(w.results.empty());  // no command for the program's own change
    EXPECT_EQ(box.ItemCount, 9 - c.removed);
    EXPECT_EQ(box.GetText(), String(c.want_text));
    EXPECT_EQ(box.GetIndex(), c.want_index);
    EXPECT_EQ(box.TopItem != nullptr ? box.TopItem->Index : 0, c.want_top);
    EXPECT_EQ(box.HasScrollBar, c.want_scroll_bar ? 1 : 0);
    // Numbered from 1 along the chain, linked both ways.
    Word n = 0;
    for (const ListItem* item = box.Items; item != nullptr; item = item->Next) {
      EXPECT_EQ(item->Index, ++n);
      if (item->Next != nullptr) {
        EXPECT_EQ(item->Next->Prev, item);
      }
    }
    if (box.Items != nullptr) {
      EXPECT_EQ(box.Items->Prev, nullptr);
    }
    // On the screen: the bar on the current item's row, and no other; the
    // scroll bar's light grey trough or the white item area at its place;
    // no text below the last item.
    const int x2 = box.Bounds.x2;
    EXPECT_EQ(machine.screen().Pixel(x2 - 10, box.Bounds.y1 + 15),
              c.want_scroll_bar ? kLightGrey : kWhite);
    const int current_row = c.want_index == 0 ? 0 : c.want_index - c.want_top;
    const int shown = std::min(7, 9 - c.removed - (c.want_top == 0 ? 0 : c.want_top - 1));
    for (int k = 0; k < 7; ++k) {
      const int top = box.Bounds.y1 + 3 + 15 * k;
      EXPECT_EQ(machine.screen().Pixel(box.TextRight - 1, top + 5) == SelectColor,
                c.want_index != 0 && k == current_row)
          << "row " << k;
      if (k >= shown && !(c.want_index == 0 && k == 0)) {
        EXPECT_TRUE(
            AreaIs(machine.screen(), box.TextLeft, top, box.TextRight - 1, top + 10, kWhite))
            << "row " << k << " is empty";
      }
    }
    w.Done(0);
    EXPECT_EQ(DifferenceFromDesktop(machine.screen()).count, 0);
  }
}

// SelectItem makes an item current and scrolls as little as it takes; the
// rows follow from the top row (counted from 0).
TEST_F(ListBoxTest, SelectItemMakesAnItemCurrentAndScrollsAsLittleAsItTakes) {
  Open(Chain(kParts));
  std::uint8_t handled = kUnset;
  Offer(TabKey, 0, handled);
  struct Step {
    Word index;
    Word want_index, want_top;
  };
  const Step steps[] = {
      {9, 9, 3},              // below the last row: scrolled so that it is on the last row
      {5, 5, 3},              // visible: no scroll
      {1, 1, 1},              // above the top row: it becomes the top row
      {8, 8, 2}, {10, 8, 2},  // past the end: nothing changes
      {0, 8, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << "SelectItem(" << step.index << ")");
    list.SelectItem(step.index);
    EXPECT_EQ(list.GetIndex(), step.want_index);
    EXPECT_EQ(list.TopItem->Index, step.want_top);
    EXPECT_EQ(BarRows(), std::vector<int>{step.want_index - step.want_top});
  }
  EXPECT_EQ(window.results, std::vector<std::uint8_t>{});  // the Tab was offered straight
  // Without the focus the choice shows once the list gets it.
  Offer(TabKey, 0, handled);
  list.SelectItem(4);
  EXPECT_TRUE(BarRows().empty());
  Offer(TabKey, 0, handled);
  EXPECT_EQ(BarRows(), std::vector<int>{2});
}

// Home, End, PgUp and PgDn move the current item of the Current list to the
// first, the last, seven rows up or down, each handing MoveCommand over.
TEST_F(ListBoxTest, HomeEndPgUpAndPgDnMoveTheCurrentItemOfTheCurrentList) {
  std::vector<std::string> names;
  for (int i = 20; i >= 1; --i)
    names.push_back("item " + std::to_string(i));
  std::vector<std::string_view> views(names.begin(), names.end());
  Open(Chain(views));  // shown from "item 1" to "item 20"
  fm.Key(TabKey);
  struct Step {
    const char* key;
    EventCode code;
    Word want_index, want_top;
  };
  const Step steps[] = {
      {"PgDn", PgDnKey, 8, 2},
      {"PgDn", PgDnKey, 15, 9},
      {"PgDn", PgDnKey, 20, 14},
      {"PgDn at the end", PgDnKey, 20, 14},
      {"PgUp", PgUpKey, 13, 13},
      {"PgUp", PgUpKey, 6, 6},
      {"PgUp", PgUpKey, 1, 1},
      {"PgUp at the start", PgUpKey, 1, 1},
      {"End", EndKey, 20, 14},
      {"Home", HomeKey, 1, 1},
      {"Home at the start", HomeKey, 1, 1},
  };
  for (const Step& step : steps)
    fm.Key(0, static_cast<std::uint8_t>(step.code - 128));
  RunInput();  // the Tab, then the keys
  ASSERT_EQ(window.results.size(), std::size(steps) + 1);
  // The walk ends where it began, on "item 1": walked again one key at a
  // time, offered straight to the list, to look at each step.
  ASSERT_EQ(list.GetIndex(), 1);
  std::size_t i = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << step.key << ", step " << ++i);
    std::uint8_t handled = kUnset;
    EXPECT_EQ(Offer(step.code, 1, handled), kMove);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(list.GetText(), String("item " + std::to_string(step.want_index)));
    EXPECT_EQ(list.TopItem->Index, step.want_top);
    EXPECT_EQ(BarRows(), std::vector<int>{step.want_index - step.want_top});
  }
  // Through the window every key handed MoveCommand over.
  for (std::size_t k = 1; k < window.results.size(); ++k)
    EXPECT_EQ(window.results[k], kMove) << k;
}

// A pick puts the bar on the picked row; once the list has dropped its focus
// mark (it is not its window's Current view) a repaint shows no bar either.
TEST_F(ListBoxTest, ARepaintWithoutTheFocusShowsNoHighlight) {
  Open(Chain(kParts));
  std::uint8_t handled = kUnset;
  EXPECT_EQ(ClickAt(list.TextLeft + 10, Row(3) + 3, handled), kClick);
  EXPECT_EQ(BarRows(), std::vector<int>{3});
  list.DropFocus();
  EXPECT_TRUE(BarRows().empty());
  list.Draw();
  EXPECT_TRUE(BarRows().empty());
  EXPECT_EQ(list.GetIndex(), 4);
  EXPECT_EQ(CurrentRow(), 3);
  EXPECT_EQ(list.RowY, Row(3));
}

TEST_F(ListBoxTest, AListMovedInsideItsWindowTakesItsSaveUnderAgain) {
  Open(Chain(kParts));
  const std::size_t free_before = MemAvail();
  list.X = 50;
  window.Draw();
  EXPECT_EQ(list.Bounds.x1, 153);
  EXPECT_EQ(list.SaveOffsets.x1, 50);
  EXPECT_EQ(MemAvail(), free_before);  // one save-under given back, one taken
  window.Done(0);
  EXPECT_EQ(DifferenceFromDesktop(screen()).count, 0);
}

TEST_F(ListBoxTest, AListThatShrinksScrollsSoThatTheCurrentItemKeepsItsRow) {
  Open(Chain(kParts));
  Keys(DownKey, 6);  // the seventh item, on the seventh row
  list.SetHeight(41);
  list.Draw();
  ASSERT_EQ(list.FitCount(), 2);
  EXPECT_EQ(list.GetIndex(), 7);
  EXPECT_EQ(list.TopItem->Index, 6);
  EXPECT_EQ(list.RowY, Row(1));
}

TEST_F(ListBoxTest, ThePointerIsShownAgainAfterEveryDrawing) {
  struct Place {
    const char* what;
    int x, y;
  };
  // Over a row, over the down button, and away from the box.
  const Place places[] = {
      {"over a row", 120, 110}, {"over the down button", 190, 199}, {"outside", 500, 400}};
  for (const Place& p : places) {
    SCOPED_TRACE(p.what);
    FakeMachine machine;
    StartGraphics();
    platform::Mouse& mouse = machine.machine().mouse;
    mouse.MoveTo(p.x, p.y);
    ListBox box;
    box.SetHeight(110);
    box.Init(100, 100, Chain(kParts), nullptr);  // (101, 101)-(201, 211)
    EXPECT_TRUE(mouse.PointerShown()) << "Init";
    std::uint8_t handled = 0;
    ExtendedEvent = 0;
    box.HandleEvent(0, TabKey, handled);
    EXPECT_TRUE(mouse.PointerShown()) << "Tab";
    ExtendedEvent = 1;
    for (int i = 0; i < 8; ++i)
      box.HandleEvent(0, DownKey, handled);
    EXPECT_TRUE(mouse.PointerShown()) << "Down";
    box.HandleEvent(0, UpKey, handled);
    EXPECT_TRUE(mouse.PointerShown()) << "Up";
    mouse.SetButton(MouseButton::kLeft, true);
    machine.Release();
    box.HandleEvent(0, LeftButton, handled);
    EXPECT_TRUE(mouse.PointerShown()) << "click";
    box.Add("Nuevo");
    EXPECT_TRUE(mouse.PointerShown()) << "Add";
    box.Done(0);
    EXPECT_TRUE(mouse.PointerShown()) << "Done";
  }
}

// --- The end -----------------------------------------------------------------

TEST_F(ListBoxTest, DoneRestoresTheScreenAndGivesBackEveryHeapByte) {
  const std::size_t free_before = MemAvail();
  Open(Chain(kParts));
  list.Add("Uno");
  list.Add("Dos");
  EXPECT_LT(MemAvail(), free_before);
  window.Done(0);
  EXPECT_EQ(list.Shown, 0);
  EXPECT_EQ(list.Items, nullptr);
  EXPECT_EQ(list.CurrentItem, nullptr);
  EXPECT_EQ(MemAvail(), free_before);
  const testing::Difference d = DifferenceFromDesktop(screen());
  EXPECT_EQ(d.count, 0) << testing::Describe(d);
}

TEST_F(ListBoxTest, AListWithoutAnOwnerRestoresTheDesktop) {
  const std::size_t free_before = MemAvail();
  list.SetHeight(110);
  list.Init(300, 200, Chain(kParts), nullptr);
  EXPECT_EQ(list.OwnerBounds, (Rect{1, 1, 639, 479}));
  EXPECT_EQ(list.Bounds, (Rect{301, 201, 401, 311}));
  list.Done(0);
  EXPECT_EQ(MemAvail(), free_before);
  EXPECT_EQ(DifferenceFromDesktop(screen()).count, 0);
}

TEST_F(ListBoxTest, ASecondDoneGivesBackNothing) {
  Open(Chain(kParts));
  list.Add("Uno");
  window.Done(0);
  platform::Heap& heap = fm.machine().heap;
  // A new block may sit where an item was; a second release of the items
  // would give it back.
  void* probe = GetMem(sizeof(ListItem));
  const std::size_t live = heap.LiveBlocks();
  const std::size_t free_now = MemAvail();
  list.Done(0);
  EXPECT_EQ(heap.LiveBlocks(), live);
  EXPECT_EQ(MemAvail(), free_now);
  FreeMem(probe, sizeof(ListItem));
}

TEST_F(ListBoxTest, AHiddenListBoxIgnoresEventsAndDrawsNothing) {
  Open(Chain(kParts));
  window.Done(0);
  const platform::IndexedImage before = Snapshot(screen());
  fm.machine().mouse.MoveTo(list.TextLeft + 10, Row(2) + 3);  // where a row was
  struct Event {
    EventCode code;
    std::uint8_t extended;
  };
  const Event events[] = {{DownKey, 1}, {UpKey, 1}, {LeftButton, 1}, {TabKey, 0}, {MoveDown, 1}};
  for (const Event& e : events) {
    std::uint8_t handled = kUnset;
    EXPECT_EQ(Offer(e.code, e.extended, handled), 0) << int{e.code};
    EXPECT_EQ(handled, 0) << int{e.code};
  }
  EXPECT_EQ(list.Focused, 0);
  list.Draw();
  EXPECT_TRUE(SameScreen(before, screen()));
  EXPECT_EQ(DifferenceFromDesktop(screen()).count, 0);
}

TEST_F(ListBoxTest, TheCloseBoxClickReachingTheCurrentListDrawsNothingOnTheDesktop) {
  Open(Chain(kParts));
  std::uint8_t handled = kUnset;
  Offer(TabKey, 0, handled);
  ASSERT_EQ(window.GetCurrent(), &list);
  fm.Click(389, 110);  // the close box
  RunInput();
  EXPECT_EQ(window.Shown, 0);
  EXPECT_EQ(window.Execute(), 0);
  const testing::Difference d = DifferenceFromDesktop(screen());
  EXPECT_EQ(d.count, 0) << testing::Describe(d);
}

// Counting the rows that fit measures the line height in the list's style
// and leaves the text style that drawing uses as it was.
TEST_F(ListBoxTest, CountingTheRowsThatFitLeavesTheTextStyleAsItWas) {
  Open(Chain({"Monitor", "Teclado", "Memoria"}));
  SetTextStyle(3, VertDir, 2);
  EXPECT_EQ(list.FitCount(), 3);
  const TextSettings after = GetTextSettings();
  EXPECT_EQ(after.font, 3);
  EXPECT_EQ(after.direction, VertDir);
  EXPECT_EQ(after.size, 2);
}

}  // namespace
}  // namespace guikit
