// controls: two check boxes and a radio group whose state a label tells
// after every change, a clock that a one-second timer moves on the
// machine's clock (so that a replayed session shows the same times), a list
// of twenty cities that the mouse wheel scrolls, an input line that takes a
// paste, and "Aceptar", which ends the program, as the close box does.
#include <cstdint>

#include "guikit/controls/button.h"
#include "guikit/controls/check_box.h"
#include "guikit/controls/input_line.h"
#include "guikit/controls/label.h"
#include "guikit/controls/list_box.h"
#include "guikit/controls/radio_group.h"
#include "guikit/core/clock.h"
#include "guikit/core/program.h"
#include "guikit/core/text.h"
#include "guikit/core/window.h"

namespace {

using guikit::ListItem;

constexpr std::uint8_t kOkCommand = 1;
constexpr std::uint8_t kSoundCommand = 2;
constexpr std::uint8_t kFullScreenCommand = 3;
constexpr std::uint8_t kSizeCommand = 4;
constexpr std::uint8_t kTickCommand = 5;

constexpr guikit::Word kTickMs = 1000;

// The list's items from the top down, numbered so that a scrolled list
// tells how far it went.
constexpr const char* kCities[] = {
    "1. Madrid",  "2. Barcelona",  "3. Valencia",  "4. Sevilla",  "5. Zaragoza",
    "6. Murcia",  "7. Palma",      "8. Bilbao",    "9. Alicante", "10. Valladolid",
    "11. Vigo",   "12. Granada",   "13. Oviedo",   "14. Toledo",  "15. Salamanca",
    "16. Burgos", "17. Santander", "18. Pamplona", "19. Huesca",  "20. Teruel"};

class ControlsWindow : public guikit::Window {
 public:
  void Build();
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;

  guikit::CheckBox SoundBox;
  guikit::CheckBox FullScreenBox;
  guikit::RadioGroup SizeGroup;
  guikit::Label StateLabel;
  guikit::Label ClockLabel;
  guikit::ListBox CityList;
  guikit::InputLine TextLine;
  guikit::Button OkButton;

 private:
  void ShowState();
  void ShowClock();
};

void ControlsWindow::Build() {
  SetWidth(440);
  SetHeight(220);
  Init(20, 20, "Controles");
  SoundBox.Init(10, 8, "Sonido", kSoundCommand, this);
  FullScreenBox.Init(10, 28, "Pantalla completa", kFullScreenCommand, this);
  SizeGroup.Init(
      10, 56, {guikit::Cp437(u8"Pequeño"), guikit::Cp437(u8"Mediano"), guikit::Cp437(u8"Grande")},
      kSizeCommand, this);
  CityList.SetHeight(130);
  CityList.SetWidth(170);
  // Each item gets the one made before it as its next; the list box shows
  // the chain the other way round, so the first city made is on top.
  ListItem* chain = nullptr;
  for (const char* city : kCities)
    chain = ListItem::Init(city, chain);
  CityList.Init(255, 8, chain, this);
  StateLabel.SetWidth(420);
  StateLabel.Init(10, 146, "", this);
  ClockLabel.SetWidth(130);
  ClockLabel.Init(10, 172, "", this);
  TextLine.SetWidth(150);
  TextLine.Init(150, 172, " ", this);
  OkButton.Init(330, 170, "Aceptar", kOkCommand, this);
  ShowState();
  ShowClock();
  // Inserted from the last stop of the Tab walk to the first.
  Insert(&OkButton);
  Insert(&TextLine);
  Insert(&CityList);
  Insert(&ClockLabel);
  Insert(&StateLabel);
  Insert(&SizeGroup);
  Insert(&FullScreenBox);
  Insert(&SoundBox);
  StartTimer(kTickCommand, kTickMs);
}

// "Sonido: sí, pantalla completa: no, Mediano".
void ControlsWindow::ShowState() {
  guikit::String text("Sonido: ");
  text.Append(SoundBox.Checked != 0 ? guikit::Cp437(u8"sí") : guikit::String("no"));
  text.Append(", pantalla completa: ");
  text.Append(FullScreenBox.Checked != 0 ? guikit::Cp437(u8"sí") : guikit::String("no"));
  text.Append(", ");
  text.Append(SizeGroup.Items[SizeGroup.GetChosen()]);
  StateLabel.SetText(text);
}

// The time since the program started, "Hora: hh:mm:ss", on the machine's
// clock: what a replay of the session shows too.
void ControlsWindow::ShowClock() {
  const std::uint64_t seconds = guikit::NowMs() / 1000;
  const unsigned parts[3] = {static_cast<unsigned>(seconds / 3600 % 100),
                             static_cast<unsigned>(seconds / 60 % 60),
                             static_cast<unsigned>(seconds % 60)};
  char text[] = "Hora: 00:00:00";
  for (int i = 0; i < 3; ++i) {
    text[6 + 3 * i] = static_cast<char>('0' + parts[i] / 10);
    text[7 + 3 * i] = static_cast<char>('0' + parts[i] % 10);
  }
  ClockLabel.SetText(text);
}

std::uint8_t ControlsWindow::HandleEvent(std::uint8_t Phase, std::uint8_t Code,
                                         std::uint8_t& Handled) {
  Window::HandleEvent(Phase, Code, Handled);
  if (Phase != guikit::ResultPhase) return 0;
  if (Code == kOkCommand) {
    Done(0);
  } else if (Code == kSoundCommand || Code == kFullScreenCommand || Code == kSizeCommand) {
    ShowState();
  } else if (Code == kTickCommand) {
    ShowClock();
  }
  return 0;
}

ControlsWindow window;

}  // namespace

void guikit::ProgramMain() {
  window.Build();
  while (window.Execute() != 0) {
  }
}
