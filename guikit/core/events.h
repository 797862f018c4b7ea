// Mouse and keyboard: the small mouse operations, the console keyboard, and
// ReadEvent, which waits until the user does something and returns it as one
// event code.
#pragma once

#include <cstdint>

#include "guikit/core/graphics.h"
#include "guikit/machine/cxx20.h"

namespace guikit {

using EventCode = std::uint8_t;

// Codes that ReadEvent gives with ExtendedEvent = 1 for the mouse.
inline constexpr EventCode MoveUp = 128;
inline constexpr EventCode MoveDown = 129;
inline constexpr EventCode MoveLeft = 130;
inline constexpr EventCode MoveRight = 131;
inline constexpr EventCode RightButton = 132;
inline constexpr EventCode LeftButton = 133;
inline constexpr EventCode MiddleButton = 134;

// Plain characters the toolkit reacts to.
inline constexpr EventCode CtrlCKey = 3;  // copy
inline constexpr EventCode BackspaceKey = 8;
inline constexpr EventCode TabKey = 9;
inline constexpr EventCode EnterKey = 13;
inline constexpr EventCode CtrlVKey = 22;  // paste
inline constexpr EventCode CtrlXKey = 24;  // cut
inline constexpr EventCode EscapeKey = 27;

// Extended keys: scan code + 128.
inline constexpr EventCode ShiftTabKey = 143;
inline constexpr EventCode HomeKey = 199;
inline constexpr EventCode UpKey = 200;
inline constexpr EventCode PgUpKey = 201;
inline constexpr EventCode LeftKey = 203;
inline constexpr EventCode RightKey = 205;
inline constexpr EventCode EndKey = 207;
inline constexpr EventCode DownKey = 208;
inline constexpr EventCode PgDnKey = 209;
inline constexpr EventCode InsKey = 210;
inline constexpr EventCode DelKey = 211;

// Reads 1 when the last code came from the mouse or an extended key, 0 for a
// plain character. Written by ReadEvent; the machine keeps it.
struct ExtendedEventFlag {
  operator std::uint8_t() const;
  const ExtendedEventFlag& operator=(std::uint8_t extended) const;
};
inline constexpr ExtendedEventFlag ExtendedEvent{};
// Reads 1 while the pointer is shown and 0 while it is hidden, as the mouse
// driver's count of hides says; it keeps no state of its own.
struct PointerShownReading {
  operator std::uint8_t() const;
};
inline constexpr PointerShownReading MouseVisible{};

void ResetMouse();
void ShowMouse();
void HideMouse();
// b := 0 with no button, 1 left, 2 right, 3 middle; other combinations leave b.
void ReadMouseButton(std::uint8_t& b);
// Button bits: bit 0 left, bit 1 right, bit 2 middle.
std::uint8_t MouseButtons();
// Pointer position, 1-based (pixel + 1; in text mode column div 8 + 1).
Word MouseX();
Word MouseY();
void SetMouseXRange(Word max);
void SetMouseYRange(Word max);
bool IsTextMode();

// Whether a key is waiting; the next key (0, then the scan code, for an
// extended key), waiting for one.
bool KeyPressed();
std::uint8_t ReadKey();

// Waits for the user and returns one event code, setting ExtendedEvent.
EventCode ReadEvent();
// The same wait, given up when the clock (NowMs) reaches wake_at_ms, or
// the mouse wheel turns, with no other event from the user: true with the
// code, false then. The drivers' waits
// for the host end at that moment too. Execute waits so while a timer runs.
bool ReadEventBefore(std::uint64_t wake_at_ms, EventCode& code);

// One turn of a loop that waits for the user: the platform's idle step.
void WaitTurn();
// Lets ms milliseconds pass.
void Delay(Word ms);
// The notches the mouse wheel turned since the last call: positive towards
// the user (down the page), negative away from the user.
int TakeWheel();

}  // namespace guikit
