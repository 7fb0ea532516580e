// The desktop's keys and wheel through SDL events made by hand: Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y and
// Escape as key commands routed to the front-most presentation's views and controllers, and the
// wheel scrolling the innermost scroll view under the pointer.
#include "ApplicationFixture.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Popover.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SdlKeyCommands.h"
#include "tests/support/SdlKeyboardEvent.h"
#include "tests/support/SdlMouseEvent.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using ui::KeyCommand;
using ui::Rect;

TEST(KeyCommandsFromSdl, CtrlZUndoesCtrlShiftZAndCtrlYRedoAndEscapeDismisses) {
  struct Case {
    const char* keys;
    SDL_Keycode key;
    uint16_t modifiers;
    std::optional<KeyCommand> command;
  };
  // Either Ctrl key counts, and Caps Lock and Num Lock are ignored. Shift turns Ctrl+Z into Redo,
  // but Ctrl+Shift+Y maps to nothing. Alt, or Ctrl on Escape, also yields nothing.
  const Case cases[] = {
      {"ctrl+z", SDLK_z, KMOD_LCTRL, KeyCommand::Undo},
      {"right ctrl+z", SDLK_z, KMOD_RCTRL, KeyCommand::Undo},
      {"ctrl+z with caps lock", SDLK_z, KMOD_LCTRL | KMOD_CAPS, KeyCommand::Undo},
      {"ctrl+shift+z", SDLK_z, KMOD_LCTRL | KMOD_RSHIFT, KeyCommand::Redo},
      {"ctrl+y", SDLK_y, KMOD_RCTRL, KeyCommand::Redo},
      {"escape", SDLK_ESCAPE, KMOD_NONE, KeyCommand::Dismiss},
      {"escape with num lock", SDLK_ESCAPE, KMOD_NUM, KeyCommand::Dismiss},
      {"z alone", SDLK_z, KMOD_NONE, std::nullopt},
      {"shift+z", SDLK_z, KMOD_LSHIFT, std::nullopt},
      {"ctrl+alt+z", SDLK_z, KMOD_LCTRL | KMOD_LALT, std::nullopt},
      {"ctrl+shift+y", SDLK_y, KMOD_LCTRL | KMOD_LSHIFT, std::nullopt},
      {"ctrl+escape", SDLK_ESCAPE, KMOD_LCTRL, std::nullopt},
      {"ctrl+x", SDLK_x, KMOD_LCTRL, std::nullopt},
  };
  // std::nullopt means the key is not a command.
  for (const Case& c : cases) EXPECT_EQ(ui::keyCommandFor(c.key, c.modifiers), c.command) << c.keys;
}

// A view that answers Undo and Redo, as the editing screen's top bar does.
class KeyCommandsUndoView : public ui::View {
 public:
  // The view keeps a reference to the fixture's log. TearDown destroys the application, and with
  // it this view, before the log goes away.
  KeyCommandsUndoView(const Rect& frame, std::vector<std::string>& log) : ui::View(frame), m_log(log) {}
  bool performKeyCommand(KeyCommand command) override {
    // Returning false for Dismiss leaves Escape unhandled here, so it can go on to the
    // presentations.
    if (command == KeyCommand::Dismiss) return false;
    m_log.push_back(command == KeyCommand::Undo ? "undo" : "redo");
    return true;
  }

 private:
  std::vector<std::string>& m_log;
};

// The fixture is itself the popover's delegate, so a dismissal shows up in the same log as the key
// commands.
class KeyCommandRouting : public uitest::ApplicationTest, public ui::PopoverPresentationDelegate {
 protected:
  void SetUp() override {
    uitest::ApplicationTest::SetUp();
    window = &openWindow({1024, 768});
    application->launch(std::nullopt);
    presenter = window->setRootViewController(std::make_unique<ui::ViewController>());
    // This view answers Undo and Redo, and it is also the anchor for popovers.
    undoView = presenter->view().addSubview(std::make_unique<KeyCommandsUndoView>(Rect{400, 20, 60, 40}, log));
  }
  void TearDown() override { application.reset(); }

  void popoverDidDismiss() override { log.push_back("dismissed as by a touch outside"); }

  // A key pressed as SDL reports it, handled as the run loop handles SDL's queue.
  void press(SDL_Keycode key, uint16_t modifiers = KMOD_NONE, bool repeat = false) {
    // Each key is pushed onto SDL's queue, and pending run-loop work is then run. Handling is
    // therefore finished before the next line of the test. The repeat flag marks a key being held
    // down.
    SDL_Event event = testsupport::sdlKeyDownEvent(key);
    event.key.keysym.mod = modifiers;
    event.key.repeat = repeat ? 1 : 0;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    application->runLoop().runPending();
  }
  void advance(double seconds) {
    // The clock is moved forward first, so work waiting on it runs now. present waits one second
    // so the presentation animation has ended before any key is pressed.
    clock.advance(seconds);
    application->runLoop().runPending();
  }
  void present(std::unique_ptr<ui::ViewController> controller, ui::ModalPresentationStyle style) {
    controller->setModalPresentationStyle(style);
    if (style == ui::ModalPresentationStyle::Popover)
      controller->popoverAnchor() = {undoView, undoView->bounds(), ui::kPopoverArrowDirectionUp, this};
    presenter->presentViewController(std::move(controller), true);
    advance(1.0);
  }

  ui::Window* window = nullptr;
  ui::ViewController* presenter = nullptr;
  ui::View* undoView = nullptr;
  std::vector<std::string> log;
};

TEST_F(KeyCommandRouting, UndoAndRedoReachTheViewThatAnswersThemWhileItTakesTouches) {
  press(SDLK_z, KMOD_LCTRL);
  press(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT);
  press(SDLK_y, KMOD_LCTRL);
  press(SDLK_z, KMOD_LCTRL, true);  // held: the undo steps on
  // Z alone is not a command, so the log ends with four entries.
  press(SDLK_z);
  EXPECT_EQ(log, (std::vector<std::string>{"undo", "redo", "redo", "undo"}));

  log.clear();
  // The unary plus turns each capture-less lambda into a function pointer, so all three fit one
  // initializer list. Each makes the presenter's view unreachable by touch in a different way.
  for (auto hide : {+[](ui::View& view) { view.setHidden(true); }, +[](ui::View& view) { view.setAlpha(0); },
                    +[](ui::View& view) { view.setUserInteractionEnabled(false); }}) {
    hide(presenter->view());
    press(SDLK_z, KMOD_LCTRL);
    // All three settings are restored after each press, so only one condition applies at a time.
    presenter->view().setHidden(false), presenter->view().setAlpha(1), presenter->view().setUserInteractionEnabled(true);
  }
  EXPECT_TRUE(log.empty()) << "a view a touch could not reach hears no key either";
}

TEST_F(KeyCommandRouting, EscapeClosesAPopoverAsATouchOutsideDoesAndNothingBeneathHearsKeysMeanwhile) {
  auto sheet = std::make_unique<ui::AlertController>("", "", ui::AlertControllerStyle::ActionSheet);
  sheet->addAction({"Revert to Original", ui::AlertActionStyle::Destructive, [this] { log.push_back("revert"); }});
  sheet->addAction({"Cancel", ui::AlertActionStyle::Cancel, [this] { log.push_back("cancel"); }});
  present(std::move(sheet), ui::ModalPresentationStyle::Popover);
  // While the popover is shown, the key does not reach the undo view beneath it.
  press(SDLK_z, KMOD_LCTRL);
  EXPECT_TRUE(log.empty()) << "the screen under the popover does not undo";

  press(SDLK_ESCAPE);
  // The second Escape arrives while the popover is closing. The log shows the delegate called only
  // once.
  press(SDLK_ESCAPE);  // during the fade
  advance(1.0);
  EXPECT_EQ(log, std::vector<std::string>{"dismissed as by a touch outside"}) << "once, and no action runs";
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  // Only the presenter's own view remains under the root view.
  EXPECT_EQ(window->rootView().subviews().size(), 1u) << "the popover's host is gone";
  press(SDLK_z, KMOD_LCTRL);
  EXPECT_EQ(log.back(), "undo");
}

TEST_F(KeyCommandRouting, EscapeClosesASheetAndPressesAnAlertsCancelOrItsOnlyButton) {
  present(std::make_unique<ui::ViewController>(), ui::ModalPresentationStyle::FormSheet);
  press(SDLK_ESCAPE);
  press(SDLK_ESCAPE);  // while it slides away
  advance(1.0);
  EXPECT_EQ(presenter->presentedViewController(), nullptr) << "the form sheet";
  EXPECT_EQ(window->rootView().subviews().size(), 1u) << "its backdrop is gone";

  auto alert = std::make_unique<ui::AlertController>("Error", "The photo cannot be opened", ui::AlertControllerStyle::Alert);
  alert->addAction({"Retry", ui::AlertActionStyle::Default, [this] { log.push_back("retry"); }});
  alert->addAction({"Cancel", ui::AlertActionStyle::Cancel, [this] { log.push_back("cancel"); }});
  present(std::move(alert), ui::ModalPresentationStyle::OverFullScreen);
  // Escape presses the action with the Cancel style, running its handler.
  press(SDLK_ESCAPE);
  advance(1.0);
  EXPECT_EQ(log, std::vector<std::string>{"cancel"});
  EXPECT_EQ(presenter->presentedViewController(), nullptr);

  auto onlyOk = std::make_unique<ui::AlertController>("Done", "", ui::AlertControllerStyle::Alert);
  onlyOk->addAction({"OK", ui::AlertActionStyle::Default, [this] { log.push_back("ok"); }});
  present(std::move(onlyOk), ui::ModalPresentationStyle::OverFullScreen);
  // With no cancel action, the single button is pressed. The second Escape during the fade presses
  // nothing more.
  press(SDLK_ESCAPE);
  press(SDLK_ESCAPE);  // during the fade
  advance(1.0);
  EXPECT_EQ(presenter->presentedViewController(), nullptr) << "an alert's only button is its way out";
  EXPECT_EQ(log, (std::vector<std::string>{"cancel", "ok"})) << "pressed once";

  auto twoChoices = std::make_unique<ui::AlertController>("Save", "", ui::AlertControllerStyle::Alert);
  twoChoices->addAction({"Replace", ui::AlertActionStyle::Destructive, [this] { log.push_back("replace"); }});
  twoChoices->addAction({"Keep Both", ui::AlertActionStyle::Default, [this] { log.push_back("keep"); }});
  present(std::move(twoChoices), ui::ModalPresentationStyle::OverFullScreen);
  press(SDLK_ESCAPE);
  advance(1.0);
  // Two choices and no cancel: the alert stays up and nothing runs.
  EXPECT_NE(presenter->presentedViewController(), nullptr) << "two choices and no cancel: Escape picks neither";
  EXPECT_EQ(log, (std::vector<std::string>{"cancel", "ok"}));
}

// A scroll view in a window, with a scroll view inside it, and a plain view beside them that logs
// the touches it gets (the wheel's pinch).
class WheelScrolling : public uitest::ApplicationTest {
 protected:
  class TouchLog : public ui::View {
   public:
    TouchLog(const Rect& frame, std::vector<std::string>& log) : ui::View(frame), m_log(log) {}
    // Logs the identifier of the first touch. The wheel over a view that is not a scroll view
    // arrives as touches.
    void touchesBegan(const ui::TouchSet& touches) override { m_log.push_back("began #" + std::to_string(touches.front()->identifier)); }

   private:
    std::vector<std::string>& m_log;
  };

  void SetUp() override {
    uitest::ApplicationTest::SetUp();
    window = &openWindow({400, 300});
    application->launch(std::nullopt);
    ui::View& root = window->rootView();
    // The outer view can scroll 1000 − 300 = 700 points.
    outer = static_cast<ui::ScrollView*>(root.addSubview(std::make_unique<ui::ScrollView>(Rect{0, 0, 200, 300})));
    outer->setContentSize({200, 1000});
    inner = static_cast<ui::ScrollView*>(outer->addSubview(std::make_unique<ui::ScrollView>(Rect{0, 0, 200, 100})));
    // The inner view can scroll at most 150 − 100 = 50 points.
    inner->setContentSize({200, 150});
    // The photo covers the window's right half, beside the scroll views.
    photo = root.addSubview(std::make_unique<TouchLog>(Rect{200, 0, 200, 300}, log));
  }
  void TearDown() override { application.reset(); }

  // The pointer to the point, then the wheel turned by steps (positive: away from the person).
  void wheel(ui::Point at, int steps) {
    // The motion event is queued before the wheel event, so the wheel applies at the new pointer
    // position.
    SDL_Event motion = testsupport::sdlMouseEvent(SDL_MOUSEMOTION, 0, static_cast<int>(at.x), static_cast<int>(at.y));
    SDL_Event turn{};
    turn.type = SDL_MOUSEWHEEL;
    // Negative steps move the content offset down, toward the content's end.
    turn.wheel.y = steps;
    turn.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    ASSERT_EQ(SDL_PushEvent(&turn), 1);
    application->runLoop().runPending();
  }

  ui::Window* window = nullptr;
  ui::ScrollView* outer = nullptr;
  ui::ScrollView* inner = nullptr;
  ui::View* photo = nullptr;
  std::vector<std::string> log;
};

TEST_F(WheelScrolling, TheInnermostScrollViewThatCanMoveScrollsAndTheWheelElsewhereStaysAPinch) {
  const double step = ui::ScrollView::kWheelStep;
  wheel({100, 50}, -1);
  EXPECT_EQ(inner->contentOffset().y, step) << "a step down over the inner view";
  EXPECT_EQ(outer->contentOffset().y, 0);
  wheel({100, 50}, -1);
  // The offset is clamped at content height minus view height: 150 − 100 = 50.
  EXPECT_EQ(inner->contentOffset().y, 50) << "stopped at its end";
  wheel({100, 50}, 1);
  EXPECT_EQ(inner->contentOffset().y, 50 - step);

  // Content equal to its own height cannot move, so the wheel passes on to the outer view.
  inner->setContentSize({200, 100});
  wheel({100, 50}, -3);
  EXPECT_EQ(outer->contentOffset().y, 3 * step) << "content that fits: the view around it scrolls";
  // Five steps back from 3 × step would overshoot, so the offset is clamped at 0.
  wheel({100, 200}, 5);
  EXPECT_EQ(outer->contentOffset().y, 0) << "not beyond its start";
  EXPECT_TRUE(log.empty());

  // The outer content now equals its height, so neither scroll view can move. The wheel neither
  // scrolls nor turns into touches.
  outer->setContentSize({200, 300});
  wheel({100, 200}, -1);
  EXPECT_EQ(outer->contentOffset().y, 0);
  EXPECT_TRUE(log.empty()) << "over scroll views that cannot move the wheel does nothing, and makes no touches";

  wheel({300, 150}, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"began #3"})) << "over the photo the wheel pinches, as before";
}

TEST_F(WheelScrolling, APagingViewGlidesAPageAStep) {
  // With paging, one wheel step glides a full page, which here is the outer view's height of 300.
  // The offset changes only as the clock moves forward.
  outer->setPagingEnabled(true);
  wheel({100, 200}, -1);
  EXPECT_EQ(outer->contentOffset().y, 0) << "gliding";
  clock.advance(1.0);
  application->runLoop().runPending();
  EXPECT_EQ(outer->contentOffset().y, 300);
  // After the glide the view has stopped.
  EXPECT_FALSE(outer->isDecelerating());
}

}  // namespace
