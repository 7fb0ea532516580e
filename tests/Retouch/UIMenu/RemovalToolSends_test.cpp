// What the removal menu and its panels send the root menu (a recording one, over the real editing
// screen and engine): the brush settings and hints of each mode, the down arrow both ways and
// with a store that refuses blobs, the row's layout and look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OpenGL/Tools/RetouchToolCodes.h"
#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "RemovalToolTestFixture.h"
#include "tests/support/ScopedEnvironment.h"

namespace removal_tool_test {
namespace {

using retouch_codes::KActionHasWork;
using RemovalToolCalls = std::vector<std::string>;

// These are the call names the settings cases read back from the recorder; other recorded calls
// are not compared.
const RemovalToolCalls kRemovalSettingsCalls{"showQuickHintWithText", "showBrushSettingsPanelWithParameters",
                                             "setCurrentBrushSettingsValues", "hideSettingsPanelIfVisible"};

// One case per mode and tool, with the recorder's calls expected in order after the first Settings
// press.
struct RemovalSettingsCase {
  int mode;
  int toolTag;  // pressed before Settings; 0 for none
  RemovalToolCalls expected;
};

TEST_F(RemovalToolRecordingTest, SettingsOpenWithEachModesTitleAndValueAndASecondPressClosesThem) {
  // Objects shows "Brush/Eraser Settings" with the radius 30, Lines shows "Line Thickness" with
  // choice 0, and the Spots brush shows 30; the blemish remover shows 50, the spot default. Lines
  // also sends different first two panel parameters, 0,2 instead of 1,0.
  const RemovalSettingsCase cases[] = {
      {RemovalToolMenu::KModeObjects,
       0,
       {"showQuickHintWithText:brush/eraser settings",
        "showBrushSettingsPanelWithParameters:1,0,Brush/Eraser Settings,1", "setCurrentBrushSettingsValues:30"}},
      {RemovalToolMenu::KModeLines,
       0,
       {"showQuickHintWithText:line thickness", "showBrushSettingsPanelWithParameters:0,2,Line Thickness,1",
        "setCurrentBrushSettingsValues:0"}},
      {RemovalToolMenu::KModeSpots,
       RemovalToolMenu::KTagBrush,
       {"showQuickHintWithText:brush settings", "showBrushSettingsPanelWithParameters:1,0,Brush Settings,1",
        "setCurrentBrushSettingsValues:30"}},
      {RemovalToolMenu::KModeSpots,
       RemovalToolMenu::KTagBlemishRemover,
       {"showQuickHintWithText:remover settings", "showBrushSettingsPanelWithParameters:1,0,Remover Settings,1",
        "setCurrentBrushSettingsValues:50"}},
  };
  for (const RemovalSettingsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " tool " << c.toolTag);
    buildMode(c.mode);
    if (c.toolTag != 0) tap(*button(c.toolTag));
    // This call runs before the presses, so only calls made by the presses are compared.
    recorder.take({});
    // The recorder reports whether the panel is visible: false makes the first press open the
    // panel, and true makes the second press only hide it.
    recorder.settingsVisible = false;
    tap(*button(RemovalToolMenu::KTagSettings));
    EXPECT_EQ(recorder.take(kRemovalSettingsCalls), c.expected);
    recorder.settingsVisible = true;
    tap(*button(RemovalToolMenu::KTagSettings));
    EXPECT_EQ(recorder.take(kRemovalSettingsCalls), RemovalToolCalls{"hideSettingsPanelIfVisible"});
  }
}

TEST_F(RemovalToolRecordingTest, EachToolShowsItsHintAndAnOpenSettingsPanelFollowsTheSpotsTool) {
  buildMode(RemovalToolMenu::KModeObjects);
  tap(*button(RemovalToolMenu::KTagLasso));
  tap(*button(RemovalToolMenu::KTagBrush));
  EXPECT_EQ(recorder.take({"showQuickHintWithText"}),
            (RemovalToolCalls{"showQuickHintWithText:lasso", "showQuickHintWithText:brush"}));

  buildMode(RemovalToolMenu::KModeLines);
  tap(*button(RemovalToolMenu::KTagSegmentRemover));
  tap(*button(RemovalToolMenu::KTagLineRemover));
  EXPECT_EQ(recorder.take({"showQuickHintWithText"}),
            (RemovalToolCalls{"showQuickHintWithText:segment remover", "showQuickHintWithText:line remover"}));

  buildMode(RemovalToolMenu::KModeSpots);
  // With the panel reported as open, each tool switch sends its own value: the quick brush slider
  // is set to 64, the blemish remover shows its default 50, and switching back shows 64 again.
  recorder.settingsVisible = true;
  menu()->setBrushSliderValue(64, 0);
  tap(*button(RemovalToolMenu::KTagBlemishRemover));
  tap(*button(RemovalToolMenu::KTagBrush));
  EXPECT_EQ(recorder.take({"showQuickHintWithText", "setCurrentBrushSettingsValues"}),
            (RemovalToolCalls{"showQuickHintWithText:blemish remover", "setCurrentBrushSettingsValues:50",
                              "showQuickHintWithText:quick brush", "setCurrentBrushSettingsValues:64"}));
}

// With a marking waiting the down arrow leaves without applying (the tool's detach keeps what
// was removed and drops the marking); with nothing waiting it applies and puts the edit tool back.
TEST_F(RemovalToolRecordingTest, TheDownArrowAppliesOnlyWhenNothingWaitsAndAlwaysLeaves) {
  openPhotoWithObject();
  buildMode(RemovalToolMenu::KModeObjects);
  strokeOverObject();
  // The stroke left a marking, so the down arrow must not apply it.
  ASSERT_EQ(query(KActionHasWork), 1);
  recorder.take({});
  tap(*button(RemovalToolMenu::KTagBack));
  EXPECT_EQ(recorder.take({"hideSettingsPanelIfVisible", "onEditToolChanged", "onApplyButtonPressed"}),
            (RemovalToolCalls{"hideSettingsPanelIfVisible", "onApplyButtonPressed"}));
  EXPECT_EQ(query(KActionHasWork), 1) << "not applied";

  buildMode(RemovalToolMenu::KModeObjects);
  // The removal runs, and the pump waits until the recorder sees it finish, so nothing is left
  // waiting.
  recorder.processImage();
  ASSERT_TRUE(pumpUntil([this] { return !recorder.take({"handleRetouchFinished"}).empty(); }));
  ASSERT_EQ(query(KActionHasWork), 0);
  tap(*button(RemovalToolMenu::KTagBack));
  // With nothing waiting, the edit tool change (16,30) comes before apply.
  EXPECT_EQ(recorder.take({"hideSettingsPanelIfVisible", "onEditToolChanged", "onApplyButtonPressed"}),
            (RemovalToolCalls{"hideSettingsPanelIfVisible", "onEditToolChanged:16,30", "onApplyButtonPressed"}))
      << "applied, the edit tool neutral";
}

// An apply that fails for want of disk must not leave session saving off: later work is written.
TEST_F(RemovalToolRecordingTest, SavingResumesAfterAnApplyThatFailsForWantOfDisk) {
  openPhotoWithObject();
  buildMode(RemovalToolMenu::KModeObjects);
  strokeOverObject();
  // The flag is static on the saving interface and so is shared beyond this test; it is set back
  // after the down arrow.
  RemovalToolSavingUserInterface::refuseBlobs = true;
  recorder.processImage();
  // The alert is the sign that the removal's change could not be stored.
  ASSERT_TRUE(pumpUntil([this] { return !presentedAlert().empty(); })) << "the removal's change was not saved";
  ASSERT_TRUE(pumpUntilIdle());
  ASSERT_EQ(query(KActionHasWork), 0);
  recorder.take({});
  tap(*button(RemovalToolMenu::KTagBack));
  RemovalToolSavingUserInterface::refuseBlobs = false;
  // Only apply is recorded, because the failing apply happens before the edit tool would go back.
  EXPECT_EQ(recorder.take({"onEditToolChanged", "onApplyButtonPressed"}), RemovalToolCalls{"onApplyButtonPressed"})
      << "the apply failed before the edit tool went back";

  // A menu switch turns saving on by itself: the later work stays in the tool.
  const std::string before = RemovalToolSavingUserInterface::lastActiveDocument();
  strokeOverObject();
  EXPECT_TRUE(RemovalToolSavingUserInterface::lastActiveDocument() != before) << "the stroke after the failure is written";
}

// Lasso has no settings; the Eraser waits for a marking.
TEST_F(RemovalToolRecordingTest, LassoDisablesSettingsAndTheEraserStartsDisabled) {
  buildMode(RemovalToolMenu::KModeObjects);
  EXPECT_FALSE(button(RemovalToolMenu::KTagEraser)->isEnabled());
  EXPECT_EQ(button(RemovalToolMenu::KTagBrush)->getCurrentState(), CustomButton::kStateActive);
  tap(*button(RemovalToolMenu::KTagLasso));
  EXPECT_FALSE(button(RemovalToolMenu::KTagSettings)->isEnabled());
  tap(*button(RemovalToolMenu::KTagBrush));
  EXPECT_TRUE(button(RemovalToolMenu::KTagSettings)->isEnabled());
  // Disabling the Eraser touches only one that shows its settings indicator.
  CustomTitleIconButton* eraser = button(RemovalToolMenu::KTagEraser);
  // Enabled and active without the settings indicator, the Eraser is left enabled by
  // disableEraserBtn.
  menu()->workPanel()->enableEraserBtn();
  eraser->setButtonState(CustomButton::kStateActive);
  menu()->workPanel()->disableEraserBtn();
  EXPECT_TRUE(eraser->isEnabled());
  // With the settings indicator it is disabled and set back to normal.
  eraser->setButtonState(CustomButton::kStateActiveWithSettings);
  menu()->workPanel()->disableEraserBtn();
  EXPECT_FALSE(eraser->isEnabled());
  EXPECT_EQ(eraser->getCurrentState(), CustomButton::kStateNormal);
}

// The x origins of the row's title-icon buttons, in subview order.
std::vector<double> removalButtonXs(ui::View* row) {
  std::vector<double> xs;
  for (const std::unique_ptr<ui::View>& subview : row->subviews())
    if (dynamic_cast<CustomTitleIconButton*>(subview.get())) xs.push_back(subview->frame().origin.x);
  return xs;
}

class RemovalToolPhoneRow : public RemovalToolRecordingTest {
 protected:
  // This is the scale-2 phone; its row is 320 points wide in portrait.
  RemovalToolPhoneRow() : RemovalToolRecordingTest(kRemovalPhone2) {}
};

TEST_F(RemovalToolPhoneRow, AnObjectsRowOnA320PointPhoneHas64PointButtonsFromTheLeft) {
  buildMode(RemovalToolMenu::KModeObjects);
  // Five buttons share 320 points at 64 each, starting at 0; Spots has four buttons at 80 each.
  EXPECT_EQ(removalButtonXs(recorder.workPanel), (std::vector<double>{0, 64, 128, 192, 256}));
  EXPECT_EQ(button(RemovalToolMenu::KTagBack)->frame().size.width, 64);
  buildMode(RemovalToolMenu::KModeSpots);
  EXPECT_EQ(removalButtonXs(recorder.workPanel), (std::vector<double>{0, 80, 160, 240}));
}

TEST_F(RemovalToolRecordingTest, ATabletRowSpansHalfTheScreenWith15PointGaps) {
  buildMode(RemovalToolMenu::KModeObjects);
  // The five buttons are 90.4 wide and their origins step by 105, starting at 256.
  EXPECT_EQ(removalButtonXs(recorder.workPanel), (std::vector<double>{256, 361, 466, 571, 676}));
  EXPECT_DOUBLE_EQ(button(RemovalToolMenu::KTagBack)->frame().size.width, 90.4);
}

TEST_F(RemovalToolPhoneRow, ANewSizeSharesTheParentViewsSideAcrossItAmongTheButtons) {
  buildMode(RemovalToolMenu::KModeObjects);
  // In landscape the row takes 568: 568 / 5 = 113.6, and the origins step by 113.
  menu()->fitScreenWithSize({568, 320});
  EXPECT_EQ(recorder.workPanel->frame().size.width, 568) << "landscape: the longer side";
  EXPECT_EQ(removalButtonXs(recorder.workPanel), (std::vector<double>{0, 113, 226, 339, 452}));
  menu()->fitScreenWithSize({320, 568});
  EXPECT_EQ(removalButtonXs(recorder.workPanel), (std::vector<double>{0, 64, 128, 192, 256}));
}

TEST_F(RemovalToolRecordingTest, ANewSizeResizesTheParentViewAndCentresTheRowAgain) {
  buildMode(RemovalToolMenu::KModeObjects);
  // At 800 wide the row keeps its tablet span and is centred: 144 = (800 − 512) / 2, where 512 = 5
  // × 90.4 + 4 × 15.
  menu()->fitScreenWithSize({800, 600});
  EXPECT_EQ(screen->view().frame(), ui::Rect(0, 0, 800, 600));
  EXPECT_EQ(recorder.workPanel->frame().size.width, 800);
  EXPECT_EQ(removalButtonXs(recorder.workPanel), (std::vector<double>{144, 249, 354, 459, 564}));
  menu()->fitScreenWithSize({400, 600});
  // At 400 wide, which is less than that span, five buttons of 80 fill the width from 0.
  EXPECT_EQ(removalButtonXs(recorder.workPanel), (std::vector<double>{0, 80, 160, 240, 320}))
      << "narrower than half the screen: the buttons share the whole width";
}

// Per language: the expected brush title, the title font, and the largest point size the title may
// use.
struct RemovalLookCase {
  const char* language;
  const char* brushTitle;
  const char* font;
  double maxSize;
};

TEST_F(RemovalToolRecordingTest, TitlesFollowTheInterfaceLanguagesLook) {
  const RemovalLookCase cases[] = {
      {"en", "brush", "Baron Neue", 7},
      {"ru", "КИСТЬ", "Roboto-Medium", 9},
      {"uk", "ПЕНЗЕЛЬ", "Roboto-Medium", 9},
  };
  for (const RemovalLookCase& c : cases) {
    SCOPED_TRACE(c.language);
    // LANGUAGE is set only for this iteration, before the row is built, so the titles and fonts
    // are picked from it.
    const testsupport::ScopedEnvironment language("LANGUAGE", c.language);
    buildMode(RemovalToolMenu::KModeObjects);
    CustomTitleIconButton* brush = button(RemovalToolMenu::KTagBrush);
    EXPECT_EQ(brush->titleForState(ui::kControlStateNormal), c.brushTitle);
    EXPECT_EQ(button(RemovalToolMenu::KTagBack)->titleForState(ui::kControlStateNormal), "")
        << "the down arrow has no title";
    EXPECT_EQ(brush->titleLabel().font().fontName(), c.font);
    // The title's size may shrink to fit but stays between 4 and the language's maximum, 7 for
    // English and 9 for Russian and Ukrainian.
    EXPECT_LE(brush->titleLabel().font().pointSize(), c.maxSize);
    EXPECT_GE(brush->titleLabel().font().pointSize(), 4);
  }
}

}  // namespace
}  // namespace removal_tool_test
