#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guikit/controls/button.h"
#include "guikit/core/startup.h"
#include "guikit/core/view.h"
#include "guikit/core/window.h"
#include "guikit/machine/expect.h"
#include "support/fake_input.h"
#include "support/screen_facts.h"
#include "support/scripted_machine.h"

namespace guikit {
namespace {

using testing::FakeMachine;

// Everything the views of a test saw, in order: "name:phase:code".
std::vector<std::string> journal;

void Note(const std::string& name, int phase, int code) {
  journal.push_back(name + ":" + std::to_string(phase) + ":" + std::to_string(code));
}

// A child that consumes the codes it is told to, with a given result.
class Probe : public View {
 public:
  Probe(std::string name, std::vector<int> consumes, std::uint8_t result = 0)
      : name_(std::move(name)), consumes_(std::move(consumes)), result_(result) {}
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    Note(name_, Phase, Code);
    for (int c : consumes_) {
      if (c == Code) {
        Handled = 1;
        return result_;
      }
    }
    return 0;
  }
  void Draw() override { journal.push_back(name_ + ":draw"); }

 private:
  std::string name_;
  std::vector<int> consumes_;
  std::uint8_t result_;
};

// A focusable control as the toolkit's buttons are: it takes Tab when it does
// not have the focus mark, and gives it up when it has it.
class TabStop : public View {
 public:
  explicit TabStop(std::string name) : name_(std::move(name)) {}
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    Note(name_, Phase, Code);
    if (Code == TabKey) {
      focused = !focused;
      Handled = focused ? 1 : 0;
    }
    return 0;
  }
  void Draw() override {}
  bool focused = false;

 private:
  std::string name_;
};

// A control with a focus mark: Tab shows it when it is not shown and passes
// on when it is, a click on it is consumed with result 0, and the group tells
// it when to drop the mark or take it.
class MarkStop : public View {
 public:
  explicit MarkStop(std::string name) : name_(std::move(name)) {}
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    Note(name_, Phase, Code);
    if (Code == TabKey) {
      marked = !marked;
      Handled = marked ? 1 : 0;
    }
    if (Code == LeftButton && clickable) Handled = 1;
    return 0;
  }
  void Draw() override {}
  bool HasFocusMark() const override { return marked; }
  void DropFocus() override { marked = false; }
  void TakeFocus(bool m) override { marked = marked || m; }
  bool marked = false;
  bool clickable = false;

 private:
  std::string name_;
};

class Owner : public Group {
 public:
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code,
                           std::uint8_t& /*Handled*/) override {
    Note("group", Phase, Code);
    return 0;
  }
  void Draw() override {}
};

class ExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    StartGraphics();
    group.Init(1, 1, 100, 100);
  }
  // One Execute step on a key.
  std::uint8_t StepOnKey(std::uint8_t ch) {
    fm.Key(ch);
    return group.Execute();
  }
  std::uint8_t StepOnClick() {
    fm.Press();
    const std::uint8_t r = group.Execute();
    fm.machine().mouse.SetButton(platform::MouseButton::kLeft, false);
    return r;
  }
  FakeMachine fm;
  Owner group;
};

TEST_F(ExecuteTest, InsertPutsChildrenAtTheHeadAndGivesThemTheFocus) {
  Probe a("A", {}), b("B", {}), c("C", {});
  group.Insert(&a);
  group.Insert(&b);
  group.Insert(&c);
  EXPECT_EQ(group.First, &c);
  EXPECT_EQ(c.Next, &b);
  EXPECT_EQ(b.Next, &a);
  EXPECT_EQ(a.Next, nullptr);
  EXPECT_EQ(group.GetCurrent(), &c);
  group.DrawChildren();
  EXPECT_EQ(journal, (std::vector<std::string>{"C:draw", "B:draw", "A:draw"}));
}

TEST_F(ExecuteTest, AGroupWithoutChildrenSeesEveryEventItself) {
  EXPECT_EQ(StepOnKey('x'), 'x');
  EXPECT_EQ(StepOnClick(), LeftButton);
  EXPECT_EQ(journal, (std::vector<std::string>{"group:0:120", "group:0:133"}));
}

struct ProtocolCase {
  const char* what;
  std::vector<int> a_consumes, b_consumes;
  std::uint8_t result;
  bool click;  // a click, else the key 'k'
  std::vector<std::string> journal;
  const char* current;  // after the step
};

TEST_F(ExecuteTest, ChildrenSeeEventsInTheOrderOfTheProtocol) {
  const ProtocolCase cases[] = {
      {"the focused child consumes a key and hands its result over",
       {},
       {'k'},
       7,
       false,
       {"group:0:107", "B:0:107", "group:1:7"},
       "B"},
      {"a key nobody consumes reaches only the group and the focus",
       {'k'},
       {},
       0,
       false,
       {"group:0:107", "B:0:107"},
       "B"},
      {"a click the focused child ignores walks the chain",
       {133},
       {},
       0,
       true,
       {"group:0:133", "B:0:133", "B:0:133", "A:0:133", "group:1:0"},
       "A"},
      {"a click answered with a command leaves the focus",
       {133},
       {},
       5,
       true,
       {"group:0:133", "B:0:133", "B:0:133", "A:0:133", "group:1:5"},
       "B"},
      {"a click no child takes changes nothing",
       {},
       {},
       0,
       true,
       {"group:0:133", "B:0:133", "B:0:133", "A:0:133"},
       "B"},
  };
  for (const ProtocolCase& c : cases) {
    journal.clear();
    Owner g;
    g.Init(1, 1, 100, 100);
    Probe a("A", c.a_consumes, c.result), b("B", c.b_consumes, c.result);
    g.Insert(&a);
    g.Insert(&b);
    if (c.click) {
      fm.Press();
      g.Execute();
      fm.machine().mouse.SetButton(platform::MouseButton::kLeft, false);
    } else {
      fm.Key('k');
      g.Execute();
    }
    EXPECT_EQ(journal, c.journal) << c.what;
    EXPECT_EQ(g.GetCurrent(), std::string(c.current) == "A" ? static_cast<View*>(&a) : &b)
        << c.what;
  }
}

// A plain character 133 (à) goes to the group and to Current only: it is
// not a click, so no other child is offered it and none takes the focus.
TEST_F(ExecuteTest, APlainCharacter133IsNoClick) {
  Probe a("A", {133}), b("B", {});
  group.Insert(&a);
  group.Insert(&b);
  fm.Key(133);
  EXPECT_EQ(group.Execute(), 133);
  EXPECT_EQ(ExtendedEvent, 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"group:0:133", "B:0:133"}));
  EXPECT_EQ(group.GetCurrent(), &b);
}

TEST_F(ExecuteTest, TabWithASingleFocusableChildGivesItBackTheFocus) {
  TabStop only("T");
  group.Insert(&only);
  StepOnKey(TabKey);  // takes the focus
  EXPECT_TRUE(only.focused);
  journal.clear();
  StepOnKey(TabKey);  // drops it, the walk wraps to it, it takes it again
  EXPECT_TRUE(only.focused);
  EXPECT_EQ(group.GetCurrent(), &only);
  EXPECT_EQ(journal, (std::vector<std::string>{"group:0:9", "T:0:9", "T:0:9"}));
}

// The walk goes on round from the first child: a Tab past the last child
// that takes the focus lands on the first one, and the next event reaches it.
TEST_F(ExecuteTest, TabPastTheLastFocusableChildWrapsAndTheNextEventReachesTheFocus) {
  TabStop a("A");
  Probe b("B", {});  // never takes the focus
  group.Insert(&b);
  group.Insert(&a);  // chain A, B; Current A
  StepOnKey(TabKey);
  EXPECT_TRUE(a.focused);
  EXPECT_EQ(group.GetCurrent(), &a);
  journal.clear();
  StepOnKey(TabKey);  // A lets go, B after it does not take it, A takes it again
  EXPECT_TRUE(a.focused);
  EXPECT_EQ(group.GetCurrent(), &a);
  EXPECT_EQ(journal, (std::vector<std::string>{"group:0:9", "A:0:9", "B:0:9", "A:0:9"}));
  journal.clear();
  StepOnKey('z');
  EXPECT_EQ(journal, (std::vector<std::string>{"group:0:122", "A:0:122"}));
}

// A child that hands Tab back without taking it and without a mark (a menu
// bar does) is no stop of the walk: the Tab lands on a child with the mark.
// With no child that takes the focus at all, Tab changes nothing and the
// next event still reaches Current.
TEST_F(ExecuteTest, TabNeverStopsOnAChildThatShowsNoMark) {
  struct Handing : Probe {
    using Probe::Probe;
    std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code,
                             std::uint8_t& Handled) override {
      Probe::HandleEvent(Phase, Code, Handled);
      Handled = 0;
      return Code;  // hands every event back
    }
  };
  {
    MarkStop a("A");
    Handing menu("M", {});
    group.Insert(&a);
    group.Insert(&menu);  // M, A; Current M
    StepOnKey(TabKey);
    EXPECT_EQ(group.GetCurrent(), &a);
    EXPECT_TRUE(a.marked);
    StepOnKey(TabKey);  // A lets go; M shows nothing; round to A again
    EXPECT_EQ(group.GetCurrent(), &a);
    EXPECT_TRUE(a.marked);
  }
  Owner lone;
  lone.Init(1, 1, 100, 100);
  Handing menu("M", {});
  Probe label("L", {});
  lone.Insert(&label);
  lone.Insert(&menu);  // M, L; neither takes the focus
  journal.clear();
  fm.Key(TabKey);
  lone.Execute();
  EXPECT_EQ(lone.GetCurrent(), &menu);
  fm.Key('e');
  lone.Execute();
  EXPECT_EQ(journal, (std::vector<std::string>{"group:0:9", "M:0:9", "L:0:9", "M:0:9",
                                               "group:0:101", "M:0:101"}));
}

TEST_F(ExecuteTest, TabFromTheLastChildWrapsToTheFirst) {
  TabStop a("A");
  TabStop b("B");
  group.Insert(&b);
  group.Insert(&a);   // chain A, B
  StepOnKey(TabKey);  // A takes it
  StepOnKey(TabKey);  // A lets go, B takes it
  EXPECT_TRUE(b.focused);
  EXPECT_EQ(group.GetCurrent(), &b);
  StepOnKey(TabKey);  // B lets go, the walk wraps to A
  EXPECT_FALSE(b.focused);
  EXPECT_TRUE(a.focused);
  EXPECT_EQ(group.GetCurrent(), &a);
}

TEST_F(ExecuteTest, AnInactiveGroupReturnsZeroAndReadsNothing) {
  group.Done(0);
  EXPECT_EQ(group.Execute(), 0);
  EXPECT_EQ(fm.input().IdleSteps(), 0u);
  EXPECT_TRUE(journal.empty());
}

TEST_F(ExecuteTest, DoneEndsEveryChildAndDeactivates) {
  struct Ending : Probe {
    using Probe::Probe;
    void Done(std::uint8_t) override { journal.push_back("done"); }
  };
  Ending a("A", {}), b("B", {});
  group.Insert(&a);
  group.Insert(&b);
  group.Done(0);
  EXPECT_EQ(journal, (std::vector<std::string>{"done", "done"}));
  EXPECT_EQ(group.First, nullptr);
  EXPECT_EQ(group.Active, 0);
}

TEST_F(ExecuteTest, DeleteUnlinksAChildAndMovesTheFocusOffIt) {
  Probe a("A", {}), b("B", {}), c("C", {});
  group.Insert(&a);
  group.Insert(&b);
  group.Insert(&c);  // C, B, A; Current C
  group.Delete(&b);  // the predecessor C becomes Current
  EXPECT_EQ(c.Next, &a);
  EXPECT_EQ(group.GetCurrent(), &c);
  group.Delete(&c);  // First and Current: the focus moves on
  EXPECT_EQ(group.First, &a);
  EXPECT_EQ(group.GetCurrent(), &a);
  Probe stranger("S", {});
  group.Delete(&stranger);  // not a child: nothing changes
  EXPECT_EQ(group.First, &a);
}

// The mark follows Current: a click that makes another child Current
// carries the mark there and the old Current drops it; before any mark was
// shown a click shows none.
TEST_F(ExecuteTest, TheFocusMarkMovesWithAClickThatChangesCurrent) {
  MarkStop a("A"), b("B");
  a.clickable = true;
  group.Insert(&a);
  group.Insert(&b);  // B, A; Current B
  StepOnClick();     // A takes the click: Current, but no mark was shown
  EXPECT_EQ(group.GetCurrent(), &a);
  EXPECT_FALSE(a.marked);
  EXPECT_FALSE(b.marked);
  StepOnKey(TabKey);  // A shows the mark
  EXPECT_TRUE(a.marked);
  StepOnKey(TabKey);  // A passes it on; the walk wraps to B
  EXPECT_EQ(group.GetCurrent(), &b);
  EXPECT_FALSE(a.marked);
  EXPECT_TRUE(b.marked);
  StepOnClick();  // A takes the click, and the mark with it
  EXPECT_EQ(group.GetCurrent(), &a);
  EXPECT_TRUE(a.marked);
  EXPECT_FALSE(b.marked);
  StepOnKey('x');  // nothing moves
  EXPECT_TRUE(a.marked);
  EXPECT_FALSE(b.marked);
}

// Shift-Tab walks the mark back along the chain, round from the first child
// to the last; with no mark shown it marks Current first.
TEST_F(ExecuteTest, ShiftTabWalksTheMarkBackAlongTheChain) {
  MarkStop a("A"), b("B"), c("C");
  Probe label("L", {});
  group.Insert(&a);
  group.Insert(&label);
  group.Insert(&b);
  group.Insert(&c);  // C, B, L, A; Current C
  auto shift_tab = [this] {
    fm.Key(0, 15);
    group.Execute();
  };
  shift_tab();  // no mark yet: C shows it
  EXPECT_EQ(group.GetCurrent(), &c);
  EXPECT_TRUE(c.marked);
  shift_tab();  // from C, the first child, round to A, the last
  EXPECT_EQ(group.GetCurrent(), &a);
  EXPECT_TRUE(a.marked);
  EXPECT_FALSE(c.marked);
  shift_tab();  // back over the label to B
  EXPECT_EQ(group.GetCurrent(), &b);
  EXPECT_TRUE(b.marked);
  EXPECT_FALSE(a.marked);
  StepOnKey(TabKey);  // and Tab walks on forward from there
  EXPECT_EQ(group.GetCurrent(), &a);
  EXPECT_TRUE(a.marked);
  EXPECT_FALSE(b.marked);
}

// Removing a child in the middle of the chain makes its predecessor Current,
// whichever child was Current before.
TEST_F(ExecuteTest, DeleteMakesThePredecessorCurrent) {
  Probe a("A", {}), b("B", {}), c("C", {});
  group.Insert(&a);
  group.Insert(&b);
  group.Insert(&c);  // C, B, A
  group.SelectNext();
  group.SelectNext();
  ASSERT_EQ(group.GetCurrent(), &a);
  group.Delete(&b);
  EXPECT_EQ(group.GetCurrent(), &c);
  EXPECT_EQ(c.Next, &a);
}

// Delete: the focus leaves the deleted child (to its predecessor, or to the
// new First when it was First), and the mark goes along exactly when the
// Current view before showed it.
TEST_F(ExecuteTest, DeletePassesTheMarkOnExactlyWhenOneWasShown) {
  enum Which { kC, kB, kA };
  struct Case {
    const char* what;
    Which current, deleted;
    Which now_current;
  };
  const Case cases[] = {
      {"First and Current", kC, kC, kB},
      {"in the middle, Current before it", kC, kB, kC},
      {"the last, Current", kA, kA, kB},
      {"First, while the last is Current", kA, kC, kA},
  };
  for (const Case& c : cases) {
    for (const bool marked : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (marked ? ", mark shown" : ", no mark"));
      Owner g;
      g.Init(1, 1, 100, 100);
      MarkStop a("A"), b("B"), cc("C");
      g.Insert(&a);
      g.Insert(&b);
      g.Insert(&cc);  // C, B, A
      MarkStop* const views[] = {&cc, &b, &a};
      g.Current = views[c.current];
      views[c.current]->marked = marked;
      g.Delete(views[c.deleted]);
      EXPECT_EQ(g.GetCurrent(), views[c.now_current]);
      for (MarkStop* v : views) {
        EXPECT_EQ(v->marked, marked && v == views[c.now_current]) << "the mark on one of them";
      }
    }
  }
}

// Select makes a child Current and moves the mark to it, as Tab would.
TEST_F(ExecuteTest, SelectMakesAChildCurrentWithTheMark) {
  MarkStop a("A"), b("B");
  group.Insert(&a);
  group.Insert(&b);  // B, A; Current B
  EXPECT_TRUE(group.Select(&a));
  EXPECT_EQ(group.GetCurrent(), &a);
  EXPECT_TRUE(a.marked);
  EXPECT_FALSE(b.marked);
  StepOnKey(TabKey);  // Tab goes on from there
  EXPECT_EQ(group.GetCurrent(), &b);
  EXPECT_TRUE(b.marked);
  MarkStop stranger("S");
  EXPECT_FALSE(group.Select(&stranger));
  EXPECT_FALSE(group.Select(nullptr));
  EXPECT_EQ(group.GetCurrent(), &b);
  EXPECT_FALSE(stranger.marked);
}

// A chain that a machine ended with (a test's, ended without Done) counts
// for nothing under the next machine, whose heap may put a new view at the
// same address: there the view goes into a chain at once, with no message.
TEST_F(ExecuteTest, AChainLeftWhenItsMachineEndedDoesNotCountUnderTheNext) {
  Probe a("A", {});
  Owner left;
  {
    FakeMachine earlier;
    left.Init(1, 1, 100, 100);
    left.Insert(&a);
  }
  ::testing::internal::CaptureStderr();
  group.Insert(&a);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(group.First, &a);
  // Under this machine the link is a real one again.
  ::testing::internal::CaptureStderr();
  group.Insert(&a);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "guikit: Insert of a view that is already in a window's chain is ignored\n");
}

// Inserting a child that is already in a chain, this group's or another's,
// changes nothing and says so on standard error.
TEST_F(ExecuteTest, InsertOfAChildAlreadyInAChainIsReportedAndIgnored) {
  Probe a("A", {}), b("B", {});
  group.Insert(&a);
  group.Insert(&b);  // B, A
  Owner other;
  other.Init(1, 1, 100, 100);
  for (View* again : {static_cast<View*>(&a), static_cast<View*>(&b)}) {
    for (Group* into : {static_cast<Group*>(&group), static_cast<Group*>(&other)}) {
      ::testing::internal::CaptureStderr();
      into->Insert(again);
      EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                "guikit: Insert of a view that is already in a window's chain is ignored\n");
    }
  }
  EXPECT_EQ(group.First, &b);
  EXPECT_EQ(b.Next, &a);
  EXPECT_EQ(a.Next, nullptr);
  EXPECT_EQ(other.First, nullptr);
  group.DrawChildren();  // ends: the chain has no loop
  // Once deleted, a child may go into a chain again.
  group.Delete(&a);
  other.Insert(&a);
  EXPECT_EQ(other.First, &a);
}

// A group whose own phase takes an event keeps it from its children: from
// Current, from the Tab walk and from the click walk.
TEST_F(ExecuteTest, AGroupThatTakesAnEventInItsOwnPhaseKeepsItFromItsChildren) {
  struct Eating : Owner {
    std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code,
                             std::uint8_t& Handled) override {
      Owner::HandleEvent(Phase, Code, Handled);
      Handled = Phase == EventPhase && (Code == 'x' || Code == TabKey || Code == LeftButton);
      return 0;
    }
  };
  Eating g;
  g.Init(1, 1, 100, 100);
  Probe a("A", {133}), b("B", {'y'}, 4);
  g.Insert(&a);
  g.Insert(&b);
  for (const int ch : {int{'x'}, int{TabKey}, int{'y'}}) {
    fm.Key(static_cast<std::uint8_t>(ch));
    g.Execute();
  }
  fm.Press();
  g.Execute();
  EXPECT_EQ(journal, (std::vector<std::string>{"group:0:120", "group:0:9", "group:0:121", "B:0:121",
                                               "group:1:4", "group:0:133"}));
  EXPECT_EQ(g.GetCurrent(), &b);
}

}  // namespace
}  // namespace guikit

namespace guikit {
namespace {

// A child that hides the pointer on a key and, when told to, shows it again.
class Hider : public View {
 public:
  explicit Hider(bool shows) : shows_(shows) {}
  std::uint8_t HandleEvent(std::uint8_t, std::uint8_t Code, std::uint8_t& Handled) override {
    Handled = 0;
    HideMouse();
    if (shows_) ShowMouse();
    return Code;
  }
  void Draw() override {}

 private:
  bool shows_;
};

TEST_F(ExecuteTest, AStepThatShowsThePointerAsOftenAsItHidesItPasses) {
  Hider balanced(true);
  group.Insert(&balanced);
  StepOnKey('h');
  EXPECT_TRUE(fm.machine().mouse.PointerShown());
}

TEST_F(ExecuteTest, AStepThatLeavesThePointerHiddenIsReportedInTheCheckingBuilds) {
  if (!platform::kChecksOn) GTEST_SKIP() << "this build does not check invariants";
  Hider unbalanced(false);
  group.Insert(&unbalanced);
  fm.Key('h');
  EXPECT_DEATH(group.Execute(),
               "view\\.cpp:[0-9]+: broken invariant: a step of the event loop shows the pointer "
               "as often as it hides it");
}

}  // namespace
}  // namespace guikit

namespace guikit {
namespace {

// An ended button is no longer on the screen: deleted afterwards it draws no
// focus frame where it was, whether a mark was shown and whichever child it
// is; the mark goes to the Current view after the Delete exactly when one
// was shown.
TEST(GroupDelete, AnEndedButtonThatIsDeletedDrawsNothingWhereItWas) {
  for (const bool marked : {true, false}) {
    for (int which = 0; which < 6; ++which) {
      // Buttons 3-5: the deleted button itself was Current.
      const bool itself = which >= 3;
      SCOPED_TRACE(std::string(marked ? "mark shown" : "no mark") + ", button " +
                   std::to_string(which % 3) + (itself ? ", Current" : ", not Current"));
      testing::FakeMachine fm;
      StartGraphics();
      Window w;
      w.SetWidth(300);
      w.SetHeight(120);
      w.Init(20, 20, "Borrar");
      Button buttons[3];
      for (int i = 0; i < 3; ++i) {
        buttons[i].Init(10, static_cast<Word>(10 + 30 * i), "Boton", 1, &w);
        w.Insert(&buttons[i]);
      }
      // Chain 2, 1, 0; the Current button with the mark or without.
      Button& deleted = buttons[which % 3];
      Button& current = itself ? deleted : buttons[(which + 1) % 3];
      w.Current = &current;
      if (marked) w.Select(&current);
      deleted.Done(0);
      const platform::IndexedImage before = testing::Snapshot(fm.screen());
      w.Delete(&deleted);
      View* const now = w.GetCurrent();
      ASSERT_NE(now, nullptr);
      EXPECT_NE(now, &deleted);
      // An ended Current shows no mark any more, so none goes on.
      EXPECT_EQ(now->HasFocusMark(), marked && !itself);
      const Rect& r = deleted.Bounds;
      for (Word y = r.y1; y <= r.y2; ++y) {
        for (Word x = r.x1; x <= r.x2; ++x)
          ASSERT_EQ(fm.screen().Pixel(x, y), before.At(x, y)) << x << ", " << y;
      }
      w.Done(0);
    }
  }
}

// A window that notes each timer tick with the clock it came at, each key
// and each button command, and ends on Escape.
class TickWindow : public Window {
 public:
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    Window::HandleEvent(Phase, Code, Handled);
    const auto now = std::to_string(platform::TheMachine().NowMs());
    if (Phase == ResultPhase && Code == kTick) journal.push_back("tick@" + now);
    if (Phase == ResultPhase && Code == kPressed) journal.push_back("button@" + now);
    if (Phase == EventPhase && ExtendedEvent == 0 && Code == 'x') journal.push_back("x@" + now);
    if (Phase == EventPhase && ExtendedEvent == 0 && Code == EscapeKey) Done(0);
    return 0;
  }
  static constexpr std::uint8_t kTick = 7;
  static constexpr std::uint8_t kPressed = 8;
  Button Push;
};

// Runs a window with a timer of period ms, started before the first idle
// step, on a headless script, until Escape closes it; what it noted.
std::vector<std::string> TicksOn(const std::string& script, Word period) {
  journal.clear();
  const testing::ScriptedMachine machine(script);
  StartGraphics();
  TickWindow window;
  window.SetWidth(300);
  window.SetHeight(200);
  window.Init(10, 10, "Reloj");
  window.Push.Init(10, 10, "Pulsa", TickWindow::kPressed, &window);
  window.Insert(&window.Push);
  EXPECT_TRUE(window.StartTimer(TickWindow::kTick, period));
  int steps = 0;
  while (window.Execute() != 0 && ++steps < 10000) {
  }
  EXPECT_FALSE(window.TimerRunning(TickWindow::kTick)) << "Done stops the window's timers";
  return journal;
}

TEST(GroupTimers, TickOnTheScriptsVirtualClockExactlyBetweenTheUsersEvents) {
  struct Case {
    const char* script;
    Word period;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      // A wait of a second with a 250 ms timer: four ticks, each at its time.
      {"wait 1000\nkey Esc\n", 250, {"tick@250", "tick@500", "tick@750", "tick@1000"}},
      {"wait 2500\nkey Esc\n", 1000, {"tick@1000", "tick@2000"}},
      // Escape comes before the first tick is due.
      {"wait 100\nkey Esc\n", 300, {}},
      // A key comes between two ticks, in its place.
      {"wait 150\nkey x\nwait 150\nkey Esc\n", 100, {"tick@100", "x@151", "tick@200", "tick@300"}},
      // A press the button follows (from 31 to its release at 341) holds
      // the ticks of 100, 200 and 300 back until it is let go; then each
      // comes, one a step, after the button's command, and Escape at 381
      // comes before the tick of 400.
      {"move 40 50\nwait 20\npress\nwait 300\nrelease\nwait 30\nkey Esc\n",
       100,
       {"button@341", "tick@341", "tick@341", "tick@341"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TicksOn(c.script, c.period), c.seen) << c.script;
}

TEST(GroupTimers, AStoppedTimerGivesNoMoreTicksAndTheWaitLastsUntilTheUser) {
  journal.clear();
  testing::ScriptedMachine machine("wait 5000\nkey x\nkey Esc\n");
  StartGraphics();
  TickWindow window;
  window.Init(10, 10, "Reloj");
  ASSERT_TRUE(window.StartTimer(TickWindow::kTick, 400));
  EXPECT_EQ(window.Execute(), TimerCode);
  EXPECT_EQ(ExtendedEvent, TimerEvent);
  window.StopTimer(TickWindow::kTick);
  EXPECT_EQ(machine->wake_at_ms, platform::kNeverMs);
  while (window.Execute() != 0) {
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"tick@400", "x@5001"}));
  EXPECT_FALSE(window.StartTimer(TickWindow::kTick, 0)) << "a period of 0 is refused";
  EXPECT_FALSE(window.StartTimer(0, 100)) << "a command of 0 is refused";
}

}  // namespace
}  // namespace guikit
