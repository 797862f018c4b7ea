// A menu bar: a flat strip at the top of its owner's client area showing the
// captions of a chain of top-level menu entries, built by the program as a
// tree of heap nodes. A click shows the entry under the pointer pressed (a
// sunken outline), which stays so after the button is let go over it; every
// other entry's outline is wiped. The bar never consumes an event, and it
// neither copies nor releases the tree: the program owns it.
#pragma once

#include <cstdint>
#include <string_view>

#include "guikit/controls/control.h"
#include "guikit/core/pstring.h"

namespace guikit {

// One item of a menu, a heap node.
struct MenuItem {
  // Builds the node on the heap; chains are built from their last node on.
  static MenuItem* Init(std::string_view text, std::uint8_t tag, MenuItem* next);

  String Text;
  std::uint8_t Tag = 0;  // nothing reads it
  MenuItem* Next = nullptr;
};

// A top-level entry: its Text is the caption in the bar, Next the entry to
// its right, Items the first node of its own chain.
struct SubMenu : MenuItem {
  static SubMenu* Init(std::string_view text, MenuItem* items, SubMenu* next);

  MenuItem* Items = nullptr;
};

class MenuBar : public Control {
 public:
  // Lays the bar out, saves the screen beneath it and draws it; it does not
  // go into the owner's chain by itself.
  void Init(Group* owner, SubMenu* menus);
  // The click walk; every event comes back unhandled.
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;
  // Repaints the whole strip, so that no entry is left pressed.
  void Draw() override;

  // Setters store a validated value, measured against the owner's bounds as
  // they are now (the whole screen while no owner is known).
  void SetX(Word v);
  void SetY(Word v);
  void SetWidth(Word w);
  void SetHeight(Word h);
  void SetFillColor(std::uint8_t c);
  void SetFillPattern(std::uint8_t p);

  using Control::MiddleY;
  // True when the pointer lies on EntryBox, edges included.
  bool MouseInEntry() const;

  // The box of the entry a click walk is looking at.
  struct Box {
    Word left = 0, right = 0, top = 0, bottom = 0;
  };

  std::uint8_t FitWidth = 0;  // 0 to the owner's right edge, 1 as wide as the captions
  std::uint8_t FillColor = 0;
  std::uint8_t FillPattern = 0;
  SubMenu* Menus = nullptr;  // not owned
  std::uint8_t Disabled = 0;
  Box EntryBox;
  MenuItem* WalkEntry = nullptr;  // during a click walk, the entry after the one examined

 protected:
  void Layout();
  void DrawFrame();
  void DrawEntryPressed();
  void EraseEntryBox();
  // Follows a press on the entry until the left button is let go; true when
  // it was let go over the entry.
  bool TrackPress();
  // A press has ended on the entry.
  void SelectEntry();

 private:
  Rect EntryRect() const;
  Word FitBarWidth(Word w) const;
  Word FitBarHeight(Word h) const;
};

}  // namespace guikit
