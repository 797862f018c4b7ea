// A menu bar whose menus open: a press on a caption, F10, or Alt with a
// caption's first letter opens that menu's items in a raised box just below
// the caption. While a box is open the menu reads every event
// itself, so nothing reaches the controls beneath it; picking an item closes
// the box and hands the item's Tag to the owner as a command, and closing it
// any other way hands nothing. Items with a Tag of 0 are shown grey and
// cannot be picked. The box keeps the screen beneath it in one heap block and
// puts it back when it closes. F10 and the Alt keys reach the bar whatever
// child has the focus; clicks reach it through the click walk.
#pragma once

#include <cstdint>

#include "guikit/controls/menu_bar.h"
#include "guikit/core/save_under.h"

namespace guikit {

class DropDownMenu : public MenuBar {
 public:
  // Closes an open box first, then ends the bar.
  void Done(std::uint8_t free) override;
  // Phase 0: a left press on a caption, F10, or Alt with a caption's first
  // letter is consumed: the menu opens and runs until it closes; the result
  // is the picked item's Tag, or 0 when nothing was picked. Every other event
  // comes back unhandled.
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;
  // F10 and Alt with a caption's letter open the menu whatever child of the
  // window has the focus.
  bool TakesKeysWithoutFocus() const override { return true; }

  SubMenu* Open = nullptr;        // the menu whose box is shown, or null
  MenuItem* Highlight = nullptr;  // the highlighted item of the open menu, or null
  MenuItem* Picked = nullptr;     // the item picked last, or null
  Word RowHeight = 0;             // the height of an item's row in the box
  Word RowCount = 0;              // how many of the open menu's items fit in its box
  // The open box on the screen, corners included: the rectangle its
  // save-under keeps.
  const Rect& BoxBounds() const { return box_save_.Area(); }

 protected:
  // Runs the open menu until it closes; the picked Tag, or 0.
  std::uint8_t RunOpen();
  // Follows the left button until it is let go: the open menu follows the
  // caption under the pointer, the highlight the item under it; letting go
  // on an item picks it, on a caption leaves that menu open (a click on the
  // caption of the menu already open closes it), elsewhere closes it.
  void FollowPress();
  // One key while a menu is open.
  void OpenKey(std::uint8_t code);

  // Shows menu's box in place of the open one; with first_item the first
  // item that can be picked is highlighted.
  void OpenMenu(SubMenu* menu, bool first_item);
  // Puts back the screen beneath the box and wipes the caption's outline.
  void CloseMenu();
  // Closes the menu and notes the item as picked; its Tag is the result.
  void Pick(MenuItem* item);
  void MoveHighlight(MenuItem* item);

  // The box of the open menu, and the height and count of its rows.
  Rect PlaceBox();
  void DrawBox();
  void DrawItem(const MenuItem* item, Word row, bool highlighted);

  // The caption's box on the bar, as the click walk measures it.
  Box CaptionBox(const SubMenu* menu) const;
  // The entry whose caption box, or the item whose row, holds the pointer.
  SubMenu* CaptionUnderPointer() const;
  MenuItem* ItemUnderPointer() const;
  bool PointerInBox() const;

  // Items of the open menu by row, and the rows of the enabled ones.
  MenuItem* ItemAt(Word row) const;
  Word RowOf(const MenuItem* item) const;
  MenuItem* NextEnabled(const MenuItem* from, bool forward) const;
  // The menu after or before the open one, round the bar.
  SubMenu* Neighbour(bool forward) const;
  // The entry whose caption begins with the letter of an Alt code, or null.
  SubMenu* EntryForAltCode(std::uint8_t code) const;

 private:
  std::uint8_t result_ = 0;
  SaveUnder box_save_;  // the screen beneath the open box
};

}  // namespace guikit
