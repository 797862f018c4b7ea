#include "guikit/controls/message_box.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "guikit/core/memory.h"
#include "guikit/core/startup.h"
#include "guikit/machine/font.h"
#include "support/fake_input.h"
#include "support/glyph_art.h"
#include "support/screen_facts.h"

namespace guikit {
namespace {

using testing::FakeMachine;

// The caller's window: it notes every event that reaches it.
class CallerWindow : public Window {
 public:
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    events.push_back(Code);
    return Window::HandleEvent(Phase, Code, Handled);
  }
  std::vector<int> events;
};

// The label's grid read back: 10-pixel cells from (x1 + 1, y1 + 1), rows 12
// pixels apart; a cell reads as the character whose glyph art its black
// pixels are ('?' for none), and each row ends after its last non-space.
std::vector<std::string> ReadGrid(const platform::Framebuffer& screen, const Rect& label) {
  std::vector<std::string> rows;
  for (int y = label.y1 + 1; y + 8 <= label.y2; y += 12) {
    std::string row;
    for (int x = label.x1 + 1; x + 10 < label.x2; x += 10) {
      std::array<std::uint8_t, 8> seen{};
      for (int r = 0; r < 8; ++r) {
        for (int col = 0; col < 8; ++col) {
          if (screen.Pixel(x + col, y + r) == 0)
            seen[static_cast<std::size_t>(r)] |= static_cast<std::uint8_t>(0x80 >> col);
        }
      }
      char found = '?';
      for (int code = 32; code < 127; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        if (testing::HasArt(c) && testing::ArtBits(c) == seen) {
          found = static_cast<char>(code);
          break;
        }
      }
      row += found;
    }
    row.erase(row.find_last_not_of(' ') + 1);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { StartGraphics(); }
  // Runs a box on a heap block, as the memory demo does; true when Run
  // returned (the box closed) before the input ran out.
  bool RunBox(const std::string& text) {
    box = New<MessageBox>();
    try {
      box->Run("! ejemplo", text, box);
    } catch (const testing::InputRanOut&) {
      return false;
    }
    return true;
  }
  // Checks the state of the open box at the first step of the input.
  void WhileOpen(std::function<void(MessageBox&)> check) {
    fm.input().Then([this, check](platform::Machine&) { check(*box); });
  }
  FakeMachine fm;
  MessageBox* box = nullptr;
};

TEST_F(MessageBoxTest, LaysOutItsWindowLabelAndButton) {
  WhileOpen([](MessageBox& b) {
    EXPECT_EQ((Rect{b.Left, b.Top, b.Right, b.Bottom}), (Rect{200, 200, 400, 307}));
    EXPECT_EQ(b.Bounds, (Rect{203, 221, 396, 303}));
    EXPECT_EQ(b.OkButton.Bounds, (Rect{253, 281, 328, 303}));
    EXPECT_EQ(b.MessageLabel.Bounds, (Rect{204, 222, 384, 277}));
    EXPECT_EQ(b.MessageLabel.MultiLine, 1);
    EXPECT_EQ(b.GetCurrent(), &b.OkButton);  // chain: button, label
    EXPECT_EQ(b.First, &b.OkButton);
    EXPECT_EQ(b.OkButton.Next, &b.MessageLabel);
    EXPECT_FALSE(b.OkButton.HasFocusMark());  // no mark shows at the start
  });
  EXPECT_FALSE(RunBox("hola"));
}

TEST_F(MessageBoxTest, ShowsTheMessageInSeventeenCellRows) {
  // 18 full blocks: 17 in the first row, the 18th at the start of the second.
  WhileOpen([this](MessageBox& b) {
    const int x1 = b.MessageLabel.Bounds.x1, y1 = b.MessageLabel.Bounds.y1;
    for (int cell = 0; cell < 17; ++cell)
      EXPECT_EQ(fm.screen().Pixel(x1 + 1 + 10 * cell, y1 + 1), 0) << cell;
    EXPECT_EQ(fm.screen().Pixel(x1 + 1, y1 + 13), 0);
    EXPECT_EQ(fm.screen().Pixel(x1 + 11, y1 + 13), 7);  // nothing in the second cell of row 2
  });
  EXPECT_FALSE(RunBox(std::string(18, '\xDB')));
}

struct Closing {
  const char* what;
  std::function<void(FakeMachine&)> input;
};

TEST_F(MessageBoxTest, ClosesByAceptarEscapeOrItsCloseBoxAndRestoresTheScreen) {
  const Closing closings[] = {
      {"a click on Aceptar", [](FakeMachine& f) { f.Click(290, 292); }},
      {"Tab, then Enter", [](FakeMachine& f) { f.Key(TabKey).Key(EnterKey); }},
      {"Escape", [](FakeMachine& f) { f.Key(EscapeKey); }},
      {"Escape with the pointer on the button",
       [](FakeMachine& f) { f.Move(290, 292).Key(EscapeKey); }},
      {"the close box", [](FakeMachine& f) { f.Click(390, 210); }},
      {"a press released outside, then Enter",
       [](FakeMachine& f) { f.Move(290, 292).Press().Move(100, 100).Release().Key(EnterKey); }},
  };
  for (const Closing& c : closings) {
    FakeMachine local;
    StartGraphics();
    const std::size_t free_before = MemAvail();
    c.input(local);
    auto* b = New<MessageBox>();
    try {
      b->Run("! ejemplo", "mensaje", b);
    } catch (const testing::InputRanOut&) {
      ADD_FAILURE() << c.what << " did not close the box";
      continue;
    }
    EXPECT_EQ(b->Shown, 0) << c.what;
    const testing::Difference d = testing::DifferenceFromDesktop(local.screen());
    EXPECT_EQ(d.count, 0) << c.what << ": " << testing::Describe(d);
    FreeMem(b, sizeof(MessageBox));
    EXPECT_EQ(MemAvail(), free_before) << c.what;
  }
}

// "Aceptar" starts with the focus: Enter right away closes the box, and so
// does Enter after the first Tab, which shows the button's highlight.
TEST_F(MessageBoxTest, EnterClosesTheBoxAtOnce) {
  const Closing closings[] = {
      {"Enter", [](FakeMachine& f) { f.Key(EnterKey); }},
      {"Tab, then Enter", [](FakeMachine& f) { f.Key(TabKey).Key(EnterKey); }},
  };
  for (const Closing& c : closings) {
    SCOPED_TRACE(c.what);
    FakeMachine local;
    StartGraphics();
    c.input(local);
    auto* b = New<MessageBox>();
    bool closed = true;
    try {
      b->Run("! ejemplo", "mensaje", b);
    } catch (const testing::InputRanOut&) {
      closed = false;
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(b->Shown, 0);
    EXPECT_EQ(testing::DifferenceFromDesktop(local.screen()).count, 0);
    FreeMem(b, sizeof(MessageBox));
  }
}

// The rows of the grid as they read, each cut after its last character:
// the message broken at spaces where the next word fits in a row.
TEST_F(MessageBoxTest, TheMessageBreaksAtSpacesWhereTheWordFitsOnTheNextRow) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"a file's size", "f005.txt: 1234 bytes", {"f005.txt: 1234", "bytes"}},
      {"memdemo's text", "Escirba algo aqui...  Hola", {"Escirba algo", "aqui...  Hola"}},
      {"a word that ends on the row's last cell",
       "abcdefghijkl mnop qr",
       {"abcdefghijkl mnop", "qr"}},
      {"a row filled by one word", "abcdefghijklmnopq rs", {"abcdefghijklmnopq", "rs"}},
      {"a word longer than a row runs on",
       "ab abcdefghijklmnopqrstu vw",
       {"ab abcdefghijklmn", "opqrstu vw"}},
      {"leading spaces kept", "  hola", {"  hola"}},
      {"three rows",
       "uno dos tres cuatro cinco seis siete",
       {"uno dos tres", "cuatro cinco seis", "siete"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMachine local;
    StartGraphics();
    auto* b = New<MessageBox>();
    std::vector<std::string> rows;
    local.input().Then(
        [&rows, b](platform::Machine& m) { rows = ReadGrid(m.screen, b->MessageLabel.Bounds); });
    local.Key(EscapeKey);
    b->Run("! ejemplo", c.text, b);
    EXPECT_EQ(rows, c.rows);
    FreeMem(b, sizeof(MessageBox));
  }
}

TEST_F(MessageBoxTest, TheCallersWindowGetsNoEventsWhileTheBoxIsOpen) {
  CallerWindow caller;
  caller.SetWidth(300);
  caller.Init(20, 20, "Llamador");
  // A click on the caller's close box and keys while the box is open.
  fm.Click(310, 30).Key('a').Key(TabKey).Key(EscapeKey);
  ASSERT_TRUE(RunBox("mensaje"));
  EXPECT_TRUE(caller.events.empty());
  EXPECT_EQ(caller.Shown, 1);
  EXPECT_EQ(fm.screen().Pixel(caller.TitleRight + 2, 30), 15);  // its close box still raised
}

// The label keeps its 180 x 55 (17 x 5 cells) whatever the message's
// length: a long message is cut, nothing reaches past the box, and the fifth
// row's glyphs stay inside the panel. Dragged and closed, the box leaves the
// bare desktop.
TEST(MessageBox, TheLabelStays180By55WhateverTheMessagesLength) {
  for (const std::size_t length : {40u, 41u, 85u, 100u, 255u}) {
    SCOPED_TRACE(std::to_string(length) + " characters");
    FakeMachine fm;
    StartGraphics();
    auto* b = New<MessageBox>();
    fm.input().Then([b, length](platform::Machine& m) {
      EXPECT_EQ(b->MessageLabel.Width, 180);
      EXPECT_EQ(b->MessageLabel.Height, 55);
      EXPECT_EQ(b->MessageLabel.Bounds, (Rect{204, 222, 384, 277}));
      // Right of the panel the box's body, right of the box the desktop.
      for (int y = 222; y <= 277; ++y) {
        for (int x = 385; x <= 396; ++x)
          ASSERT_EQ(m.screen.Pixel(x, y), 7) << x << "," << y;
        for (int x = 401; x <= 460; ++x)
          ASSERT_EQ(m.screen.Pixel(x, y), testing::DesktopColor(x, y)) << x << "," << y;
      }
      // The row under the panel is the box's body: full blocks in the fifth
      // row are cut at the panel's bottom edge.
      for (int x = 204; x <= 384; ++x)
        ASSERT_EQ(m.screen.Pixel(x, 278), 7) << x;
      if (length > 68) {
        EXPECT_EQ(m.screen.Pixel(205, 277), 0);  // the fifth row's first block
      }
    });
    fm.Move(250, 205).Press().Move(620, 205).Move(250, 470).Move(250, 205).Release().Key(EscapeKey);
    b->Run("! ejemplo", std::string(length, '\xDB'), b);
    EXPECT_EQ(b->Shown, 0);
    const testing::Difference d = testing::DifferenceFromDesktop(fm.screen());
    EXPECT_EQ(d.count, 0) << testing::Describe(d);
  }
}

// The command of "Aceptar" closes the box only as a command: a plain code 1
// (Ctrl-A) typed while the button is Current, highlighted or not, is not
// taken as it.
TEST_F(MessageBoxTest, APlainCodeOneLeavesTheBoxOpen) {
  fm.Key(1);
  WhileOpen([](MessageBox& b) { EXPECT_EQ(b.Shown, 1); });
  fm.Key(TabKey).Key(1);
  WhileOpen([](MessageBox& b) { EXPECT_EQ(b.Shown, 1); });
  EXPECT_FALSE(RunBox("mensaje"));
  EXPECT_EQ(box->Shown, 1);
}

TEST_F(MessageBoxTest, AnEmptyMessageLeavesTheLabelBlank) {
  WhileOpen([this](MessageBox& b) {
    const Rect r = b.MessageLabel.Bounds;
    for (int y = r.y1; y <= r.y2; ++y) {
      for (int x = r.x1; x <= r.x2; ++x)
        ASSERT_EQ(fm.screen().Pixel(x, y), 7) << x << "," << y;
    }
  });
  EXPECT_FALSE(RunBox(""));
}

TEST_F(MessageBoxTest, DraggingCarriesTheLabelAndButtonAndClosingRestoresTheLastPlace) {
  fm.Move(250, 205).Press().Move(150, 105).Release().Key(EscapeKey);
  ASSERT_TRUE(RunBox("mensaje"));
  EXPECT_EQ(box->Left, 100);
  EXPECT_EQ(box->OkButton.Bounds.x1, 153);
  EXPECT_EQ(box->MessageLabel.Bounds.y1, 122);
  EXPECT_EQ(testing::DifferenceFromDesktop(fm.screen()).count, 0);
}

}  // namespace
}  // namespace guikit
