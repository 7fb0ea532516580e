// The clone stamp's row on a phone and on a tablet: layout, the Mirroring icon, touches while a
// finger draws, the down arrow, the language look, and the row as the screen shows it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ViewSnapshot.h"
#include "tests/Retouch/UIMenu/CloneStampTestSupport.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/support/ControlTouch.h"
#include "tests/support/ScopedEnvironment.h"

namespace clone_stamp_test {
namespace {

// Chooses the tablet or phone class by the pad flag, then initialises it as the clone stamp tool
// with the given frame and the title "Clone Stamp". The caller owns the panel and must take its
// view out with takeWorkPanelView before the view can be shown.
std::unique_ptr<CustomCloneWorkMenu> makeCloneRowPanel(bool pad, const ui::Rect& frame) {
  std::unique_ptr<CustomCloneWorkMenu> panel;
  if (pad)
    panel = std::make_unique<CustomCloneWorkMenuiPad>();
  else
    panel = std::make_unique<CustomCloneWorkMenuiPhone>();
  panel->initWithTool(CloneStampToolMenu::KToolType, frame, "Clone Stamp", 0, nullptr);
  return panel;
}

// Frames come back in the order workpaneltest::buttonsIn lists the buttons, so index i in the
// layout cases is the i-th button of the row.
std::vector<ui::Rect> cloneRowFrames(ui::View& row) {
  std::vector<ui::Rect> frames;
  for (CustomButton* button : workpaneltest::buttonsIn(row)) frames.push_back(button->frame());
  return frames;
}

// The panel and recorder are fixture members, not locals of showPanelRow, so they outlive the row
// that each test goes on using.
class CloneStampRowTest : public uitest::ApplicationTest {
 protected:
  // The panel's row in the root menu's parent, shown as its current work view.
  ui::View& showPanelRow(CloneStampRootMenu& root, bool pad) {
    // The row sits on the bottom edge of the parent across its full width: for a 320 by 300
    // parent, y is 300 minus KWorkPanelHeight.
    const ui::Size parent = root.parent().frame().size;
    panel = makeCloneRowPanel(pad, {0, parent.height - CloneStampToolMenu::KWorkPanelHeight, parent.width,
                                    CloneStampToolMenu::KWorkPanelHeight});
    // The delegate is set before the view is taken, so presses on the row reach the recorder, as
    // the "row:" calls in later tests show.
    panel->setDelegate(&recorder);
    ui::View* row = root.parent().addSubview(panel->takeWorkPanelView());
    // After this the root's getCurrentWorkView returns the row, because CloneStampRootMenu answers
    // it with its work panel.
    root.showWorkPanel(row);
    return *row;
  }

  void SetUp() override {
    uitest::ApplicationTest::SetUp();
    // Removes the clone stamp's radius, hardness, flow, opacity and last-menu keys, so a value
    // saved by an earlier test cannot change the row's starting state, such as which button is
    // active.
    forgetCloneStampDefaults();
  }

  workpaneltest::RecordingWorkPanelDelegate recorder;
  std::unique_ptr<CustomCloneWorkMenu> panel;
};

// Each case gives a trace label, whether it is a tablet, the parent width, the expected x of each
// button and the width every button should have.
struct CloneRowLayoutCase {
  const char* what;
  bool pad;
  double width;
  std::vector<double> xs;
  double buttonWidth;
};

TEST_F(CloneStampRowTest, ButtonsSpreadOverAPhoneAndGatherInTheMiddleOfATablet) {
  // In the third case the 400-point frame is narrower than half of a 1024-point screen, so the
  // buttons split the whole width evenly, 400 / 5 = 80 each, from x 0, just as on the phone (320 /
  // 5 = 64).
  const CloneRowLayoutCase cases[] = {
      {"320-point phone", false, 320, {0, 64, 128, 192, 256}, 64},
      // Half the 1024-point screen, 15-point gaps: (512 - 60) / 5.
      {"1024-point tablet", true, 1024, {256, 361, 466, 571, 676}, 90.4},
      {"tablet frame narrower than half the screen", true, 400, {0, 80, 160, 240, 320}, 80},
  };
  for (const CloneRowLayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The profile lasts one loop pass, and the root and panel are built inside it, so each case
    // lays out for its own device class.
    SysInfoTestApi::ScopedProfile device(c.pad ? workpaneltest::tablet() : workpaneltest::phone());
    CloneStampRootMenu root({c.width, 300});
    ui::View& row = showPanelRow(root, c.pad);
    EXPECT_EQ(row.tag(), CustomWorkMenu::KButtonRowTag);
    const std::vector<ui::Rect> frames = cloneRowFrames(row);
    ASSERT_EQ(frames.size(), c.xs.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_DOUBLE_EQ(frames[i].origin.x, c.xs[i]) << i;
      // Near rather than equal because the tablet width of 90.4 is not exact in binary floating
      // point.
      EXPECT_NEAR(frames[i].size.width, c.buttonWidth, 1e-9) << i;
      EXPECT_EQ(frames[i].size.height, CloneStampToolMenu::KWorkPanelHeight);
    }
    const std::vector<CustomButton*> buttons = workpaneltest::buttonsIn(row);
    // The second button of the row is the brush, and it must be active with no saved defaults.
    EXPECT_EQ(buttons[1]->tag(), CloneStampToolMenu::KBrushButtonTag);
    EXPECT_EQ(buttons[1]->getCurrentState(), CustomButton::kStateActive) << "the brush starts chosen";
    // The whole panel counts as visible only on the phone.
    EXPECT_EQ(panel->isPanelWholeVisible(), !c.pad);
  }
}

TEST_F(CloneStampRowTest, ARotationLaysTheRowOutForTheNewWidth) {
  SysInfoTestApi::ScopedProfile device(workpaneltest::phone());
  CloneStampRootMenu root({320, 568});
  ui::View& row = showPanelRow(root, false);
  // The parent is turned to landscape first, and then the panel is told the new size, as a
  // rotation would do.
  root.parent().setFrame({0, 0, 568, 320});
  panel->fitScreenWithSize({568, 320});
  EXPECT_EQ(row.frame().size.width, 568);
  const std::vector<ui::Rect> frames = cloneRowFrames(row);
  ASSERT_EQ(frames.size(), 5u);
  // The fifth button starts at 4 × 113 = 452 and ends at 565, so the truncated widths leave 3 of
  // the 568 points free at the right.
  EXPECT_EQ(frames[4].origin.x, 4 * 113);
  EXPECT_EQ(frames[4].size.width, 113) << "the int part of 568 / 5";
}

TEST_F(CloneStampRowTest, TheMirroringIconShowsModesZeroToThreeAndIgnoresOthers) {
  SysInfoTestApi::ScopedProfile device(workpaneltest::tablet());
  CloneStampRootMenu root({1024, 300});
  ui::View& row = showPanelRow(root, true);
  CustomButton* mirroring = cloneRowButton(row, CloneStampToolMenu::KMirroringButtonTag);
  ASSERT_NE(mirroring, nullptr);
  // With no mode set yet, the button shows the no-mirror icon.
  EXPECT_EQ(mirroring->getButtonImageNameForState(CustomButton::kStateNormal), "stamp_no_mirror_quick_normal");
  const struct {
    int mode;
    const char* icon;
    const char* activeIcon;
  } cases[] = {
      {1, "stamp_hor_mirror_quick_normal", "stamp_hor_mirror_quick_active"},
      {3, "stamp_diag_mirror_quick_normal", "stamp_diag_mirror_quick_active"},
      {4, "stamp_diag_mirror_quick_normal", "stamp_diag_mirror_quick_active"},
      {-1, "stamp_diag_mirror_quick_normal", "stamp_diag_mirror_quick_active"},
      {2, "stamp_ver_mirror_quick_normal", "stamp_ver_mirror_quick_active"},
      {0, "stamp_no_mirror_quick_normal", "stamp_no_mirror_quick_active"},
  };
  // The order matters: modes 4 and -1 come after 3, so the unchanged diagonal icons show that they
  // are ignored, and modes 2 and 0 then show that the icon still follows valid modes.
  for (const auto& c : cases) {
    panel->changeStampMirrorIconWithType(c.mode);
    EXPECT_EQ(mirroring->getButtonImageNameForState(CustomButton::kStateNormal), c.icon) << c.mode;
    EXPECT_EQ(mirroring->getButtonImageNameForState(CustomButton::kStateActive), c.activeIcon) << c.mode;
  }
}

TEST_F(CloneStampRowTest, TheRowIgnoresTouchesWhileAFingerDraws) {
  SysInfoTestApi::ScopedProfile device(workpaneltest::tablet());
  CloneStampRootMenu root({1024, 300});
  ui::View& row = showPanelRow(root, true);
  // While a stroke is drawn, the whole row stops taking touches, and finishing the stroke gives
  // them back.
  panel->handleStartDrawAction();
  EXPECT_FALSE(row.isUserInteractionEnabled());
  panel->handleFinishDrawAction();
  EXPECT_TRUE(row.isUserInteractionEnabled());
}

TEST_F(CloneStampRowTest, ARowPressPulsesTheIconThenTellsTheMenu) {
  SysInfoTestApi::ScopedProfile device(workpaneltest::tablet());
  CloneStampRootMenu root({1024, 300});
  ui::View& row = showPanelRow(root, true);
  std::vector<const void*> posted;
  // The address of this local is only a key, pairing addObserver with removeObserver.
  const int observer = 0;
  platform::NotificationCenter::defaultCenter().addObserver(
      &observer, "WorkPanelBtnPressedNotification",
      [&posted](const platform::Notification& note) { posted.push_back(note.object); });
  CustomButton* eraser = cloneRowButton(row, CloneStampToolMenu::KEraserButtonTag);
  eraser->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  // The observer is removed before the checks, so no later post can call the lambda after posted
  // and observer go out of scope.
  platform::NotificationCenter::defaultCenter().removeObserver(&observer);
  // Exactly one press notification is posted, and its object is the panel itself.
  EXPECT_EQ(posted, std::vector<const void*>{panel.get()});
  // The pulse is an animation under KPulseKey on the icon's layer.
  EXPECT_TRUE(eraser->imageView().layer().hasAnimation(CustomCloneWorkMenu::KPulseKey));
  // The press also reaches the delegate, exactly once.
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"row:102"});
}

TEST_F(CloneStampRowTest, TheDownArrowFiresAsTheFingerLandsOnAPhoneAndAsItLiftsOnATablet) {
  for (const bool pad : {false, true}) {
    SCOPED_TRACE(pad ? "tablet" : "phone");
    SysInfoTestApi::ScopedProfile device(pad ? workpaneltest::tablet() : workpaneltest::phone());
    CloneStampRootMenu root({pad ? 1024.0 : 320.0, 300});
    ui::View& row = showPanelRow(root, pad);
    // The fixture's recorder is shared by both passes, so it is cleared, or the phone's calls
    // would count against the tablet.
    recorder.calls.clear();
    CustomButton* back = cloneRowButton(row, CloneStampToolMenu::KBackButtonTag);
    const ui::Rect start = back->frame();
    testsupport::touchControl(*back, ui::TouchPhase::Began, {10, 10});
    // The phone reports on touch down and the tablet reports nothing yet; after the lift both show
    // the same single call, so the phone does not report a second time.
    EXPECT_EQ(recorder.calls.size(), pad ? 0u : 1u);
    testsupport::touchControl(*back, ui::TouchPhase::Ended, {10, 10});
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"row:122"});
    EXPECT_EQ(back->alpha(), 0) << "the arrow fades";
    // On a tablet the arrow moves left by its own width from where it started; on a phone it ends
    // with its right edge at x 0, wherever it started.
    EXPECT_EQ(back->frame().origin.x, pad ? start.origin.x - start.size.width : -start.size.width);
    if (!pad) {
      // Only on the phone does the arrow stay active after the press.
      EXPECT_EQ(back->getCurrentState(), CustomButton::kStateActive);
    }
  }
}

TEST_F(CloneStampRowTest, TitlesFollowTheInterfaceLanguagesLook) {
  const struct {
    const char* language;
    const char* mirroringTitle;
    const char* font;
    int maxSize;
  } cases[] = {
      {"en", "mirroring", "Baron Neue", 7},
      {"ru", "ОТРАЖЕНИЕ", "Roboto-Medium", 9},
      {"uk", "ВІДДЗЕРКАЛЕННЯ", "Roboto-Medium", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // The language is set before the device profile and the root, so the row's titles and fonts
    // are built under it.
    const testsupport::ScopedEnvironment language("LANGUAGE", c.language);
    SysInfoTestApi::ScopedProfile device(workpaneltest::phone());
    CloneStampRootMenu root({320, 300});
    ui::View& row = showPanelRow(root, false);
    CustomButton* mirroring = cloneRowButton(row, CloneStampToolMenu::KMirroringButtonTag);
    EXPECT_EQ(mirroring->titleForState(ui::kControlStateNormal), c.mirroringTitle);
    for (CustomButton* button : workpaneltest::buttonsIn(row)) {
      EXPECT_EQ(button->titleLabel().font().fontName(), c.font);
      // Any point size from 4 up to the language's limit passes: at most 7 for English and 9 for
      // Russian and Ukrainian.
      EXPECT_LE(button->titleLabel().font().pointSize(), c.maxSize);
      EXPECT_GE(button->titleLabel().font().pointSize(), 4);
    }
  }
}

TEST_F(CloneStampRowTest, TheMirroringButtonWithTheVerticalIconLooksAsAPersonApproved) {
  SysInfoTestApi::ScopedProfile device(workpaneltest::tablet());
  CloneStampRootMenu root({1024, 300});
  ui::View& row = showPanelRow(root, true);
  // An opaque background of fixed colour on both the row and the button keeps the capture the same
  // from run to run.
  row.setBackgroundColor(ui::Color::rgb(40, 44, 52));
  // Mode 2 selects the vertical icons, as in the mirroring icon test.
  panel->changeStampMirrorIconWithType(2);
  // The mirroring button alone: the row's other icons belong to the tools' shared pictures.
  CustomButton* mirroring = cloneRowButton(row, CloneStampToolMenu::KMirroringButtonTag);
  mirroring->setBackgroundColor(ui::Color::rgb(40, 44, 52));
  const ui::ImagePtr image = ui::imageWithView(*mirroring);
  ASSERT_TRUE(image);
  // The capture is written out so that a failing comparison can be looked at.
  image->picture()->writePNG(outputPath("clone_stamp_mirroring_vertical.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*image->picture(), "clone_stamp_mirroring_vertical"));
}

}  // namespace
}  // namespace clone_stamp_test
