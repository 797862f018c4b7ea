// controls as a user sees it: a window at (20, 20) with the check boxes
// "Sonido" and "Pantalla completa", the radio group "Pequeño", "Mediano",
// "Grande", a label that tells their state, a clock label "Hora: hh:mm:ss"
// that counts from the program's start on the script's clock, a list of
// twenty numbered cities that the wheel scrolls, an input line and
// "Aceptar", which ends the program.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/glyph_art.h"
#include "support/run_program.h"
#include "support/screen_model.h"

namespace guikit::testing {
namespace {

using platform::IndexedImage;

constexpr char kStartLine[] = "Modo Grafico [ OK ]\n";

// Where the labels' and the list's first row's texts start.
constexpr int kStateX = 34, kStateY = 194;
constexpr int kClockX = 34, kClockY = 220;
constexpr int kListX = 283, kListY = 52;

// Points on the check boxes, the radio items and the button.
const std::string kOnSonido = At(40, 56), kOnSonidoCaption = At(70, 56);
const std::string kOnPantalla = At(40, 76);
const std::string kOnPequeno = At(40, 103), kOnMediano = At(40, 119), kOnGrande = At(40, 135);
const std::string kOnAceptar = At(390, 222);
const std::string kOnList = At(350, 100);

// The text in a row of 8x8 cells from (x, y), read back from the black
// pixels: each cell gives the code whose glyph has exactly that ink ('?'
// when none has); the spaces at the end are dropped.
std::string ReadText(const IndexedImage& image, int x, int y, int cells) {
  std::string text;
  for (int cell = 0; cell < cells; ++cell) {
    std::array<std::uint8_t, 8> seen{};
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (image.At(x + 8 * cell + col, y + row) == kBlack)
          seen[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80 >> col);
      }
    }
    char found = '?';
    for (std::uint8_t code : ArtCodes()) {
      if (ArtBits(code) == seen) {
        found = static_cast<char>(code);
        break;
      }
    }
    text += found;
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string State(const IndexedImage& image) {
  return ReadText(image, kStateX, kStateY, 48);
}
std::string Clock(const IndexedImage& image) {
  return ReadText(image, kClockX, kClockY, 15);
}
std::string ListRow(const IndexedImage& image, int row) {
  return ReadText(image, kListX, kListY + 15 * row, 16);
}

// The screen after the script, with controls still running at its end.
IndexedImage ScreenAfter(const std::string& script) {
  TempDir dir;
  const RunResult run = RunHeadless("controls", script + Shot("after.png"), dir);
  ExpectStillRunningAtTheEnd(run, kStartLine);
  return LoadShot(dir, "after.png");
}

TEST(Controls, TellsTheStateOfTheCheckBoxesAndTheRadioGroupAfterEveryChange) {
  struct Case {
    const char* what;
    std::string script;
    const char* state;  // code page 437
  };
  const std::vector<Case> cases = {
      {"at the start", "", "Sonido: no, pantalla completa: no, Peque\xA4o"},
      {"Sonido clicked", Click(kOnSonido), "Sonido: s\xA1, pantalla completa: no, Peque\xA4o"},
      {"Sonido's caption clicked", Click(kOnSonidoCaption),
       "Sonido: s\xA1, pantalla completa: no, Peque\xA4o"},
      {"Sonido clicked twice", Click(kOnSonido) + Click(kOnSonido),
       "Sonido: no, pantalla completa: no, Peque\xA4o"},
      {"Pantalla completa clicked", Click(kOnPantalla),
       "Sonido: no, pantalla completa: s\xA1, Peque\xA4o"},
      {"both clicked", Click(kOnSonido) + Click(kOnPantalla),
       "Sonido: s\xA1, pantalla completa: s\xA1, Peque\xA4o"},
      {"Mediano clicked", Click(kOnMediano), "Sonido: no, pantalla completa: no, Mediano"},
      {"Grande clicked", Click(kOnGrande), "Sonido: no, pantalla completa: no, Grande"},
      {"Grande, then Peque\xA4o", Click(kOnGrande) + Click(kOnPequeno),
       "Sonido: no, pantalla completa: no, Peque\xA4o"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(State(ScreenAfter(c.script)), c.state);
  }
}

// The clock counts whole seconds of the machine's clock since the program
// started, which headless is the script's time: each action 10 ms, plus its
// waits. The one-second timer redraws it at every tick.
TEST(Controls, TheClockShowsTheScriptsTimeSinceTheStart) {
  struct Case {
    const char* what;
    std::string script;
    const char* clock;
  };
  const std::vector<Case> cases = {
      {"at the start", "", "Hora: 00:00:00"},
      {"after 2.5 s", "wait 2500\n", "Hora: 00:00:02"},
      {"after 3 s", "wait 3000\n", "Hora: 00:00:03"},
      {"after 61 s", "wait 61000\n", "Hora: 00:01:01"},
      {"after 3 s in clicks and waits",
       Click(kOnSonido) + "wait 1500\n" + Click(kOnGrande) + "wait 1500\n", "Hora: 00:00:03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Clock(ScreenAfter(c.script)), c.clock);
  }
}

// Three rows a notch, as far as the list's ends: eight rows fit, so the
// last top row is the thirteenth city.
TEST(Controls, TheWheelScrollsTheListUnderThePointer) {
  struct Case {
    const char* what;
    std::string script;
    const char *first, *last;  // the first and the eighth row
  };
  const std::vector<Case> cases = {
      {"no turn", Move(kOnList), "1. Madrid", "8. Bilbao"},
      {"a notch down", Move(kOnList) + "wheel 1\n", "4. Sevilla", "11. Vigo"},
      {"two notches down", Move(kOnList) + "wheel 2\n", "7. Palma", "14. Toledo"},
      {"ten notches down: at the end", Move(kOnList) + "wheel 10\n", "13. Oviedo", "20. Teruel"},
      {"a notch down and one up", Move(kOnList) + "wheel 1\nwheel -1\n", "1. Madrid", "8. Bilbao"},
      {"a notch with the pointer off the list", Move(At(100, 120)) + "wheel 1\n", "1. Madrid",
       "8. Bilbao"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const IndexedImage shot = ScreenAfter(c.script);
    EXPECT_EQ(ListRow(shot, 0), c.first);
    EXPECT_EQ(ListRow(shot, 7), c.last);
  }
}

TEST(Controls, AceptarEndsTheProgramWithTheDesktopPutBack) {
  TempDir dir;
  const RunResult run =
      RunHeadless("controls", Click(kOnSonido) + "wait 2000\n" + Click(kOnAceptar), dir);
  ExpectEndedByItself(run, kStartLine);
  EXPECT_EQ(run.exit_code, 0);
  ExpectBareDesktop(LoadShot(dir, "final.png"), "the screen after Aceptar");
}

}  // namespace
}  // namespace guikit::testing
