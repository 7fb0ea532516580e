// The top toolbar in a window, pressed with the mouse: which events report what, in which order,
// on a phone, on a tablet and in the extension.
#include "Retouch/Sources/Controls/TopToolBarView.h"

#include "Retouch/Sources/Controls/BuildVariant.h"
#include "TopToolBarRecorders.h"
#include "platform/ui/SdlTouchInput.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/support/SdlMouseEvent.h"
#include "tests/support/SysInfoTestApi.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using TopToolBarEvents = std::vector<std::string>;

class TopToolBarTouches : public uitest::ApplicationTest {
 protected:
  // Tests that switch to the extension change a global setting, so it is put back here.
  void TearDown() override { setBuildVariant(BuildVariant::Application); }

  // The bar across the top of a window of the root view's size, its delegate recording.
  TopToolBarView& openBar(bool tablet, ui::Size rootSize, int type) {
    // The device profile is set at scale 1 before the bar is built.
    device.emplace(tablet ? SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, rootSize.width, rootSize.height, 1)
                          : SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, rootSize.width, rootSize.height, 1));
    // The root menu is installed before the bar is built, so its notification observer and
    // settings-panel hide are in place for the first press.
    rootMenu.emplace(log, ui::Rect{{0, 0}, rootSize});
    window = &openWindow(rootSize);
    input.emplace(window->touchDispatcher());
    auto bar = std::make_unique<TopToolBarView>(ui::Rect{0, 0, rootSize.width, 44}, type, ui::Rect{{0, 0}, rootSize});
    bar->setDelegate(&delegate);
    toolbar = static_cast<TopToolBarView*>(window->rootView().addSubview(std::move(bar)));
    return *toolbar;
  }

  void mouse(uint32_t type, double x, double y) {
    // Coordinates are cut to whole numbers, and each event is stamped with the clock's current
    // time, which wait moves forward.
    input->handle(testsupport::sdlMouseEvent(type, SDL_BUTTON_LEFT, int(x), int(y)), window->size(), clock.now());
  }
  ui::Point centreOf(int tag) {
    const ui::Rect frame = toolbar->viewWithTag(tag)->frame();
    return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
  }
  void press(int tag) {
    const ui::Point at = centreOf(tag);
    mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
  }
  void lift(int tag) {
    const ui::Point at = centreOf(tag);
    mouse(SDL_MOUSEBUTTONUP, at.x, at.y);
  }
  // Lifted far below the bar, beyond the button's tracking margin.
  void liftOutside(int tag) {
    const ui::Point at = centreOf(tag);
    // Moving before lifting takes the touch out of the button before the up event arrives.
    mouse(SDL_MOUSEMOTION, at.x, at.y + 200);
    mouse(SDL_MOUSEBUTTONUP, at.x, at.y + 200);
  }
  void click(int tag) {
    press(tag);
    lift(tag);
  }
  void wait(double seconds) {
    // Moves the clock forward, then runs the pending run-loop work so that timers due by the new
    // time, such as the long press, fire.
    clock.advance(seconds);
    application->runLoop().runPending();
  }

  std::optional<SysInfoTestApi::ScopedProfile> device;
  TopToolBarEventLog log;
  TopToolBarRecordingDelegate delegate{log};
  std::optional<TopToolBarRecordingRootMenu> rootMenu;
  ui::Window* window = nullptr;
  std::optional<ui::SdlTouchInput> input;
  TopToolBarView* toolbar = nullptr;
};

TEST_F(TopToolBarTouches, OnAPhoneButtonsReportAfterTheActiveStatesAreReset) {
  TopToolBarView& bar = openBar(false, {320, 568}, TopToolBarView::kPhoneToolbarType);
  bar.setUndoEnabled(true);
  bar.setRedoEnabled(true);
  CustomButton* exportButton = bar.getExportBtnView();
  delegate.watchActiveState(exportButton);

  struct Gesture {
    int tag;
    TopToolBarEvents down, up;
  };
  // Most buttons report only on touch-up, with the notification first. 4001 reports its press on
  // touch-down and its release on touch-up.
  const Gesture gestures[] = {
      {4000, {}, {"notification", "pressed 4000"}},
      {4005, {}, {"notification", "pressed 4005"}},
      {4006, {}, {"notification", "pressed 4006"}},
      {4003, {}, {"notification", "pressed 4003"}},
      {4001, {"notification", "pressed 4001"}, {"released 4001"}},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.tag);
    // Export is made active before each gesture. If it were still active when the delegate hears
    // the press, the entry would end in "(active left)", and none of the expected entries does.
    exportButton->setButtonState(CustomButton::kStateActive);
    press(g.tag);
    EXPECT_EQ(log.take(), g.down) << "on touch-down";
    lift(g.tag);
    EXPECT_EQ(log.take(), g.up) << "on touch-up";
  }

  // Lifted outside: Original still releases, the others report nothing.
  press(4001);
  liftOutside(4001);
  EXPECT_EQ(log.take(), (TopToolBarEvents{"notification", "pressed 4001", "released 4001"}));
  press(4003);
  liftOutside(4003);
  // 4003 lifted outside reports nothing at all.
  EXPECT_EQ(log.take(), TopToolBarEvents{});
}

TEST_F(TopToolBarTouches, DisabledUndoAndADrawingUserAreIgnored) {
  TopToolBarView& bar = openBar(false, {320, 568}, TopToolBarView::kPhoneToolbarType);
  click(4005);
  click(4006);
  EXPECT_EQ(log.take(), TopToolBarEvents{}) << "Undo and Redo start disabled";

  // While a drawing is in progress, even enabled buttons report nothing, until
  // handleFinishDrawAction.
  bar.handleStartDrawAction();
  click(4000);
  click(4001);
  EXPECT_EQ(log.take(), TopToolBarEvents{});
  bar.handleFinishDrawAction();
  click(4000);
  EXPECT_EQ(log.take(), (TopToolBarEvents{"notification", "pressed 4000"}));
}

TEST_F(TopToolBarTouches, TheLongPressOnUndoReportsOnceWhenRecognised) {
  TopToolBarView& bar = openBar(false, {320, 568}, TopToolBarView::kPhoneToolbarType);
  bar.setUndoEnabled(true);
  press(4005);
  // Holding for 0.3 seconds is too short. By 0.7 seconds the long press has been recognised and
  // reported once, with Undo's tag taken from the recognizer's view.
  wait(0.3);
  EXPECT_EQ(log.take(), TopToolBarEvents{});
  wait(0.4);
  EXPECT_EQ(log.take(), (TopToolBarEvents{"long press 4005"}));
  const ui::Point at = centreOf(4005);
  // Small moves of 3 and 5 points after recognition add no further report.
  mouse(SDL_MOUSEMOTION, at.x + 3, at.y);
  wait(0.1);
  mouse(SDL_MOUSEMOTION, at.x + 5, at.y + 1);
  lift(4005);
  EXPECT_EQ(log.take(), TopToolBarEvents{}) << "not on movement, and the press it became is not a tap";
}

TEST_F(TopToolBarTouches, OnATabletTheSettingsPanelHidesFirstAndExportOpensTheSidePanel) {
  TopToolBarView& bar = openBar(true, {768, 1024}, TopToolBarView::kTabletToolbarType);
  bar.setUndoEnabled(true);
  click(4003);
  click(4000);
  click(4005);
  // On the tablet each press posts the notification, hides the settings panel, then calls the
  // delegate. 4003 goes to onActionHistoryOpen rather than to the press report.
  EXPECT_EQ(log.take(), (TopToolBarEvents{"notification", "hideSettingsPanelIfVisible", "history 4003",
                                          "notification", "hideSettingsPanelIfVisible", "pressed 4000",
                                          "notification", "hideSettingsPanelIfVisible", "pressed 4005"}));
}

TEST_F(TopToolBarTouches, TheExtensionsUndoReportsOnTouchDownAndReleasesOnTouchUp) {
  setBuildVariant(BuildVariant::Extension);
  TopToolBarView& bar = openBar(false, {375, 667}, TopToolBarView::kPhoneToolbarType);
  bar.setUndoEnabled(true);
  press(4005);
  EXPECT_EQ(log.take(), (TopToolBarEvents{"notification", "pressed 4005"}));
  // Unlike 4003 on the phone, Undo in the extension still reports its release after being lifted
  // outside.
  liftOutside(4005);
  EXPECT_EQ(log.take(), (TopToolBarEvents{"released 4005"}));
  wait(1.0);
  EXPECT_EQ(log.take(), TopToolBarEvents{}) << "no long press in the extension";
}

}  // namespace
