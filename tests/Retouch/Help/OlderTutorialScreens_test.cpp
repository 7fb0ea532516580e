// The older step-by-step tutorial screens on phone and tablet: their sections per mode, the header of
// the last section, the top bar, the before/after flips, content of another shape, and how the
// phone screen looks in portrait and landscape.
#include "OlderTutorialFixture.h"
#include "Retouch/Help/TutorialsViewController.h"
#include "Retouch/Help/TutorialsViewControllerIPad.h"
#include "Retouch/Sources/Controls/CustomButton.h"

#include <gtest/gtest.h>

namespace {

using platform::UserInterfaceIdiom;
using Layout = OlderTutorialLayout;

TutorialContent olderTutorialContent(int tutorialId) { return *TutorialsData(tutorialId).getArray(); }

class OlderTutorialScreensTest : public OlderTutorialTest {
 protected:
  TutorialsViewController& pushPhone(int tutorialId = 0) {
    return push(std::make_unique<TutorialsViewController>(olderTutorialContent(tutorialId)));
  }
  TutorialsViewControllerIPad& pushTablet(int tutorialId = 0) {
    return push(std::make_unique<TutorialsViewControllerIPad>(olderTutorialContent(tutorialId)));
  }
};

struct OlderTutorialModeCase {
  const char* name;
  UserInterfaceIdiom idiom;
  ui::Size window;
  double scale;
  std::vector<int> rows;
  double bar;
};

void PrintTo(const OlderTutorialModeCase& mode, std::ostream* out) { *out << mode.name; }

class OlderTutorialModesTest : public OlderTutorialScreensTest,
                               public ::testing::WithParamInterface<OlderTutorialModeCase> {};

TEST_P(OlderTutorialModesTest, SectionsRowsHeaderAndTopBarFollowTheDeviceAndOrientation) {
  const OlderTutorialModeCase& mode = GetParam();
  // Makes the window the mode's device, size and scale before any screen is pushed, so the screen
  // lays itself out for that mode from the start.
  useDevice(mode.idiom, mode.window, mode.scale);
  const bool phone = mode.idiom == UserInterfaceIdiom::Phone;
  ui::TableViewDataSource* source = nullptr;
  ui::TableViewDelegate* delegate = nullptr;
  ui::TableView* table = nullptr;
  ui::Button* back = nullptr;
  ui::View* panel = nullptr;
  // Both screen classes act as their own table data source and delegate, so the rest of the test
  // drives either screen through the same four pointers.
  if (phone) {
    TutorialsViewController& screen = pushPhone();
    source = &screen, delegate = &screen, table = screen.tutorialsTableView(), back = screen.backButton();
    panel = screen.beforeAfterLandscapeView();
  } else {
    TutorialsViewControllerIPad& screen = pushTablet();
    source = &screen, delegate = &screen, table = screen.tutorialsTableView(), back = screen.backButton();
    panel = screen.beforeAfterLandscapeView();
  }
  // The orientation is read from the expected rows: the landscape cases list two sections ({3, 1})
  // and the portrait cases four.
  const bool landscape = mode.rows.size() == 2;
  // rowCounts gives the rows of each section in order. For example, phone portrait expects {1, 4,
  // 1, 1}: four step rows in the second section.
  EXPECT_EQ(rowCounts(*source, *table), mode.rows);
  // bar is both the back button's height and, in portrait only, the y at which the table begins.
  EXPECT_EQ(back->frame().size.height, mode.bar);
  // In landscape the table's top edge is left unchecked; only the portrait layouts place the table
  // directly under the bar.
  if (!landscape) {
    EXPECT_EQ(table->frame().minY(), mode.bar);
  }

  // Only the last section has a header: the next-tutorial section's title.
  const int last = int(mode.rows.size()) - 1;
  // Every section before the last must have a zero header height. For example, in phone portrait
  // these are sections 0 to 2.
  for (int section = 0; section < last; ++section) EXPECT_EQ(delegate->heightForHeader(*table, section), 0);
  EXPECT_GT(delegate->heightForHeader(*table, last), 0);
  std::unique_ptr<ui::View> header = delegate->viewForHeader(*table, last);
  ASSERT_TRUE(header);
  EXPECT_EQ(labelTexts(*header), std::vector<std::string>{"What`s next?"});
  // The first section must yield no header view at all, not just a zero-height one.
  EXPECT_FALSE(delegate->viewForHeader(*table, 0));

  // In landscape the fourth step stands in the panel beside the table instead of in it; the
  // tablet's portrait before/after row carries it too.
  EXPECT_EQ(panel->isHidden(), !landscape);
  // The panel carries the step text whether it is hidden or shown, so the table must be checked to
  // see where the step is actually shown.
  EXPECT_TRUE(showsText(*panel, "Sample usage"));
  // The step is looked for in section 1 in landscape and in kBeforeAfterSection in portrait. The
  // scroll and the half-second advance let the table build that cell so showsText can find it.
  table->scrollToRow({landscape ? 1 : int(Layout::kBeforeAfterSection), 0}, ui::TableViewScrollPosition::Bottom, false);
  advance(0.5);
  // The step text is in the table only in portrait, which complements the panel's hidden flag
  // checked above.
  EXPECT_EQ(showsText(*table, "Sample usage"), !landscape);
}

// There are five modes. The scale-3 phone on 414x736 expects the same 34-point bar as phone
// landscape, while the scale-2 phone portrait and both tablet modes expect 56. Tablet portrait has
// three rows in its second section where the phone has four.
INSTANTIATE_TEST_SUITE_P(
    Modes, OlderTutorialModesTest,
    ::testing::Values(OlderTutorialModeCase{"PhonePortrait", UserInterfaceIdiom::Phone, {320, 568}, 2, {1, 4, 1, 1}, 56},
                      OlderTutorialModeCase{"PhonePortraitScale3", UserInterfaceIdiom::Phone, {414, 736}, 3, {1, 4, 1, 1}, 34},
                      OlderTutorialModeCase{"PhoneLandscape", UserInterfaceIdiom::Phone, {568, 320}, 2, {3, 1}, 34},
                      OlderTutorialModeCase{"TabletPortrait", UserInterfaceIdiom::Pad, {768, 1024}, 2, {1, 3, 1, 1}, 56},
                      OlderTutorialModeCase{"TabletLandscape", UserInterfaceIdiom::Pad, {1024, 768}, 2, {3, 1}, 56}),
    [](const ::testing::TestParamInfo<OlderTutorialModeCase>& info) { return std::string(info.param.name); });

// Content whose shape the screens cannot show: tutorial 0 damaged one way.
struct OlderTutorialShapeCase {
  const char* name;
  UserInterfaceIdiom idiom;
  // damage edits a copy of tutorial 0's content in place to give it a shape the screens cannot
  // show.
  void (*damage)(TutorialContent&);
};

void PrintTo(const OlderTutorialShapeCase& shape, std::ostream* out) { *out << shape.name; }

// Copies tutorial 0 and applies the case's damage to the copy, so each case starts from undamaged
// content.
TutorialContent olderTutorialMisshapen(const OlderTutorialShapeCase& shape) {
  TutorialContent content = olderTutorialContent(0);
  shape.damage(content);
  return content;
}

class OlderTutorialShapesTest : public OlderTutorialScreensTest,
                                public ::testing::WithParamInterface<OlderTutorialShapeCase> {
 protected:
  // The screen in portrait, then turned to landscape with its panel touched: nothing to show.
  template <typename Screen>
  void expectEmptyInBothModes(ui::Size landscape) {
    // Screen must provide tutorialsTableView and beforeAfterLandscapeView; the phone and tablet
    // classes both do, which lets one template serve both.
    Screen& screen = push(std::make_unique<Screen>(olderTutorialMisshapen(GetParam())));
    // An empty rowCounts means the table reports no sections at all, rather than sections that
    // have no rows.
    EXPECT_TRUE(rowCounts(screen, *screen.tutorialsTableView()).empty());
    // Turning to landscape makes the screen lay out again with the damaged content, and the table
    // must still have no sections.
    turnTo(landscape);
    EXPECT_TRUE(rowCounts(screen, *screen.tutorialsTableView()).empty());
    // Tapping the panel's first button checks that flipping before/after does not bring any cell
    // into the empty table.
    tap(*firstOf<ui::Button>(*screen.beforeAfterLandscapeView()));
    EXPECT_TRUE(screen.tutorialsTableView()->visibleCells().empty());
  }
};

// Each idiom uses its own landscape size: 568x320 for the phone and 1024x768 for the tablet.
TEST_P(OlderTutorialShapesTest, ContentOfAnotherShapeShowsAnEmptyTable) {
  if (GetParam().idiom == UserInterfaceIdiom::Phone) {
    usePhone();
    expectEmptyInBothModes<TutorialsViewController>({568, 320});
  } else {
    useTablet();
    expectEmptyInBothModes<TutorialsViewControllerIPad>({1024, 768});
  }
}

void olderTutorialDropAll(TutorialContent& content) { content.clear(); }
void olderTutorialDropLastSection(TutorialContent& content) { content.pop_back(); }
// Removes one step from the steps section, leaving it one row short of what the screens expect.
void olderTutorialDropLastStep(TutorialContent& content) { content[Layout::kStepsSection].pop_back(); }
void olderTutorialEmptyTitle(TutorialContent& content) { content[Layout::kTitleSection].clear(); }
void olderTutorialEmptyBeforeAfter(TutorialContent& content) { content[Layout::kBeforeAfterSection].clear(); }
void olderTutorialEmptyNext(TutorialContent& content) { content[Layout::kNextSection].clear(); }

// There are six phone shapes and three tablet shapes; the tablet list has no empty-all,
// empty-title or empty-next case.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OlderTutorialShapesTest,
    ::testing::Values(OlderTutorialShapeCase{"PhoneNothing", UserInterfaceIdiom::Phone, &olderTutorialDropAll},
                      OlderTutorialShapeCase{"PhoneThreeSections", UserInterfaceIdiom::Phone, &olderTutorialDropLastSection},
                      OlderTutorialShapeCase{"PhoneThreeSteps", UserInterfaceIdiom::Phone, &olderTutorialDropLastStep},
                      OlderTutorialShapeCase{"PhoneNoTitle", UserInterfaceIdiom::Phone, &olderTutorialEmptyTitle},
                      OlderTutorialShapeCase{"PhoneNoBeforeAfter", UserInterfaceIdiom::Phone, &olderTutorialEmptyBeforeAfter},
                      OlderTutorialShapeCase{"PhoneNoNextTutorial", UserInterfaceIdiom::Phone, &olderTutorialEmptyNext},
                      OlderTutorialShapeCase{"TabletThreeSections", UserInterfaceIdiom::Pad, &olderTutorialDropLastSection},
                      OlderTutorialShapeCase{"TabletThreeSteps", UserInterfaceIdiom::Pad, &olderTutorialDropLastStep},
                      OlderTutorialShapeCase{"TabletNoBeforeAfter", UserInterfaceIdiom::Pad, &olderTutorialEmptyBeforeAfter}),
    [](const ::testing::TestParamInfo<OlderTutorialShapeCase>& info) { return std::string(info.param.name); });

TEST_F(OlderTutorialScreensTest, ThePhoneRowFlipsTwiceBackToBeforeWhileThePanelKeepsItsSide) {
  usePhone();
  TutorialsViewController& screen = pushPhone();
  ui::TableView& table = *screen.tutorialsTableView();
  const ui::IndexPath beforeAfter{int(Layout::kBeforeAfterSection), 0};
  // The before/after row can lie below the first screenful. Scrolling it to the middle and
  // advancing lets the table build its cell before cellForRow is asked for it.
  table.scrollToRow(beforeAfter, ui::TableViewScrollPosition::Middle, false);
  advance(0.5);
  ui::TableViewCell* cell = table.cellForRow(beforeAfter);
  ASSERT_TRUE(cell);
  // The flip control is the first CustomButton found in the cell, and the caption is the label
  // carrying kCaptionTag.
  auto* button = firstOf<CustomButton>(*cell);
  ASSERT_TRUE(button);
  ui::Label* caption = taggedLabel(*cell, Layout::kCaptionTag);
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->text(), "Before");

  // Each tap toggles the button between active and normal, its normal background between
  // element3_pressed.png and field.png, and the caption between After and Before. After three taps
  // the row is left on After.
  tap(*button);
  EXPECT_EQ(button->getCurrentState(), CustomButton::kStateActive);
  EXPECT_EQ(button->backgroundImageForState(ui::kControlStateNormal), ui::Image::imageNamed("element3_pressed.png"));
  EXPECT_EQ(caption->text(), "After");
  tap(*button);
  EXPECT_EQ(button->getCurrentState(), CustomButton::kStateNormal);
  EXPECT_EQ(button->backgroundImageForState(ui::kControlStateNormal), ui::Image::imageNamed("field.png"));
  EXPECT_EQ(caption->text(), "Before");
  tap(*button);
  EXPECT_EQ(caption->text(), "After");

  // Landscape: the panel flips on its own flag.
  turnTo({568, 320});
  EXPECT_FALSE(screen.isPortrait());
  // In landscape the panel's first button flips the panel. The row's three taps do not carry over:
  // the first panel tap shows After, right-aligned, with element3, and isBefore turns false.
  ui::Button& flip = *firstOf<ui::Button>(*screen.beforeAfterLandscapeView());
  tap(flip);
  EXPECT_EQ(screen.titleLabelBeforeAfter()->text(), "After");
  EXPECT_EQ(screen.titleLabelBeforeAfter()->textAlignment(), ui::TextAlignment::Right);
  EXPECT_EQ(screen.imgViewBeforeAfter()->image(), ui::Image::imageNamed("element3"));
  EXPECT_FALSE(screen.isBefore());

  // Back in portrait the row is built anew on the before side; the panel keeps its side.
  turnTo({320, 568});
  table.scrollToRow(beforeAfter, ui::TableViewScrollPosition::Middle, false);
  advance(0.5);
  cell = table.cellForRow(beforeAfter);
  ASSERT_TRUE(cell);
  // The row was on After before the turn, but the rebuilt cell shows Before with its button in the
  // normal state.
  EXPECT_EQ(taggedLabel(*cell, Layout::kCaptionTag)->text(), "Before");
  EXPECT_EQ(firstOf<CustomButton>(*cell)->getCurrentState(), CustomButton::kStateNormal);
  turnTo({568, 320});
  // The panel is still on After from its own earlier tap, so one more tap returns it to Before:
  // left-aligned, with element3_pressed.
  EXPECT_EQ(screen.titleLabelBeforeAfter()->text(), "After");
  tap(flip);
  EXPECT_EQ(screen.titleLabelBeforeAfter()->text(), "Before");
  EXPECT_EQ(screen.titleLabelBeforeAfter()->textAlignment(), ui::TextAlignment::Left);
  EXPECT_EQ(screen.imgViewBeforeAfter()->image(), ui::Image::imageNamed("element3_pressed"));
}

TEST_F(OlderTutorialScreensTest, TheTabletRowAndPanelShareOneFlag) {
  useTablet();
  TutorialsViewControllerIPad& screen = pushTablet();
  ui::TableView& table = *screen.tutorialsTableView();
  const ui::IndexPath beforeAfter{int(Layout::kBeforeAfterSection), 0};
  // On the tablet in portrait the before/after row is already built, so no scroll is needed before
  // cellForRow.
  ui::TableViewCell* cell = table.cellForRow(beforeAfter);
  ASSERT_TRUE(cell);
  ui::Label* rowCaption = taggedLabel(*cell, Layout::kCaptionTag);
  ASSERT_TRUE(rowCaption);
  // The caption lies on the picture.
  auto* rowPicture = dynamic_cast<ui::ImageView*>(rowCaption->superview());
  ASSERT_TRUE(rowPicture);
  EXPECT_EQ(rowPicture->image(), ui::Image::imageNamed("tutorial_before_after"));
  // Tapping the first Button in the row's content view flips the row to After and its picture to
  // tutorial_after_before. It also clears the screen's single isBefore flag, which the panel reads
  // too.
  tap(*firstOf<ui::Button>(cell->contentView()));
  EXPECT_EQ(rowCaption->text(), "After");
  EXPECT_EQ(rowPicture->image(), ui::Image::imageNamed("tutorial_after_before"));
  EXPECT_FALSE(screen.isBefore());

  // The panel still shows the before side, but the flag says after: its first touch shows before.
  turnTo({1024, 768});
  ui::Button& flip = *firstOf<ui::Button>(*screen.beforeAfterLandscapeView());
  // The panel was never tapped and still shows Before, but the shared flag says After, so this
  // first tap sets it to Before. The panel reaches After only on the second tap.
  tap(flip);
  EXPECT_EQ(screen.titleLabelBeforeAfter()->text(), "Before");
  EXPECT_EQ(screen.imgViewBeforeAfter()->image(), ui::Image::imageNamed("tutorial_before_after"));
  tap(flip);
  EXPECT_EQ(screen.titleLabelBeforeAfter()->text(), "After");
  EXPECT_EQ(screen.titleLabelBeforeAfter()->textAlignment(), ui::TextAlignment::Right);
  EXPECT_EQ(screen.imgViewBeforeAfter()->image(), ui::Image::imageNamed("tutorial_after_before"));

  // A row built while the flag says after shows before; its first touch leaves it there.
  turnTo({768, 1024});
  cell = table.cellForRow(beforeAfter);
  ASSERT_TRUE(cell);
  rowCaption = taggedLabel(*cell, Layout::kCaptionTag);
  // A row rebuilt while the flag says After still shows Before. Its first tap sets the flag back
  // to Before and changes nothing visible; the second tap shows After.
  EXPECT_EQ(rowCaption->text(), "Before");
  tap(*firstOf<ui::Button>(cell->contentView()));
  EXPECT_EQ(rowCaption->text(), "Before");
  tap(*firstOf<ui::Button>(cell->contentView()));
  EXPECT_EQ(rowCaption->text(), "After");

  // The back button pops the tablet screen, leaving only the root controller on the stack.
  tap(*screen.backButton());
  EXPECT_EQ(navigation().viewControllers().size(), 1u);
}

TEST_F(OlderTutorialScreensTest, BackPopsTheScreen) {
  usePhone();
  // Uses tutorial 1 rather than the default 0, so the back button is also exercised on other
  // content.
  TutorialsViewController& phone = pushPhone(1);
  tap(*phone.backButton());
  EXPECT_EQ(navigation().viewControllers().size(), 1u);
}

// Each in a window opened in its shape: the offscreen window's drawing keeps the size it opened with.
TEST_F(OlderTutorialScreensTest, ThePhoneScreenLooksRightInPortrait) {
  usePhone();
  pushPhone();
  // Compares the drawn window against the stored reference picture with this name.
  expectWindowMatches("older_tutorial_phone_portrait");
}

TEST_F(OlderTutorialScreensTest, ThePhoneScreenLooksRightInLandscape) {
  usePhoneLandscape();
  pushPhone();
  expectWindowMatches("older_tutorial_phone_landscape");
}

}  // namespace
