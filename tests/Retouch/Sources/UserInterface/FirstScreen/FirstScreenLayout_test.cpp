// The start screen's bubble row with and without Continue, its tablet sizes, the information
// button, the label fitting, the touch feedback and what each button asks for. The split
// animation is set up by the first layout but never stepped here: a size change shows the final
// row, as it does on the device.
#include "tests/Retouch/Sources/UserInterface/FirstScreenViewControllerTestApi.h"

#include "platform/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextLayout.h"
#include "tests/support/BlockedThread.h"
#include "tests/support/ControlTouch.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThreadGate.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

using Api = FirstScreenViewControllerTestApi;
using testsupport::touchControl;
using platform::UserInterfaceIdiom;

// Fixture that builds a start screen for a chosen device profile and drives it through appearing
// and resizing; the tests read the screen's internals through Api and check what the recording
// manager and help screens were asked for.
class FirstScreen : public ::testing::Test {
 protected:
  // A start screen on a device whose screen has that size, laid out first in a view of that size.
  FirstScreenViewController& open(UserInterfaceIdiom idiom, ui::Size screenSize) {
    // The profile is kept in the fixture rather than a local, so it stays in effect for the whole
    // test; it is set before the screen is made so that the screen reads this idiom and screen
    // size.
    device = std::make_unique<SysInfoTestApi::ScopedProfile>(
        SysInfoTestApi::profile(idiom, screenSize.width, screenSize.height, 2));
    screen = std::make_unique<FirstScreenViewController>(manager, help, defaults);
    api = std::make_unique<Api>(*screen);
    // The frame is set before appear(), so the first layout already sees the full view size and
    // sets up the animation for it.
    screen->view().setFrame({{0, 0}, screenSize});
    appear();
    return *screen;
  }
  void appear() {
    // viewWillAppear comes before layoutIfNeeded, the order in which the screen meets a real
    // appearance; the tests call this again to make the screen lay itself out once more after it
    // has changed.
    screen->viewWillAppear(false);
    screen->view().layoutIfNeeded();
  }
  // A window resize: the final row at once.
  void resize(ui::Size size) {
    // The transition is announced before the frame changes, the order in which a size change
    // reaches the screen; the tests then expect the final row with no animation steps between.
    ui::TransitionCoordinator coordinator(0);
    screen->viewWillTransitionToSize(size, coordinator);
    screen->view().setFrame({{0, 0}, size});
  }

  void TearDown() override {
    // The background load must be over before the manager goes.
    if (screen) {
      EXPECT_TRUE(manager.waitForLoad());
    }
    // The screen is destroyed here, after its load has finished, while the run loop, defaults,
    // manager and help screens that it was built with are still alive.
    screen.reset();
  }

  // Virtual clock for the main thread: delayed steps and fades run only when a test advances it.
  testsupport::VirtualMainRunLoop runLoop;
  testsupport::TemporaryFolder folder;
  // Defaults live in a fresh temporary folder, so flags such as the first-launch flag never carry
  // over between tests.
  platform::UserDefaults defaults{folder.file("defaults")};
  // Records each request from the screen; restorable and sessionGoingToBeRemoved decide whether a
  // Continue bubble is shown.
  RecordingFirstScreenManager manager;
  RecordingHelpScreens help;
  std::unique_ptr<SysInfoTestApi::ScopedProfile> device;
  std::unique_ptr<FirstScreenViewController> screen;
  std::unique_ptr<Api> api;
};

struct RowCase {
  const char* name;
  bool restorable;
  bool sessionGoingToBeRemoved;
  std::vector<int> kinds;  // left to right
  std::vector<double> x;   // the bubbles' left edges in a 768-point wide view
};

// Each RowCase runs the same test on a 768 by 1024 tablet.
class BubbleRow : public FirstScreen, public ::testing::WithParamInterface<RowCase> {};

TEST_P(BubbleRow, PlacesTheBubblesCentredInScreenOrder) {
  const RowCase& c = GetParam();
  manager.restorable = c.restorable;
  manager.sessionGoingToBeRemoved = c.sessionGoingToBeRemoved;
  open(UserInterfaceIdiom::Pad, {768, 1024});
  // The first layout only arms the animation, so every bubble still waits hidden, stacked at 384 -
  // 48.5 = 335.5, with its label transparent.
  ASSERT_TRUE(api->animationDue());
  for (CustomTrackingButton* bubble : api->bubbles()) {
    EXPECT_TRUE(bubble->isHidden()) << "waiting in the middle for the drops";
    EXPECT_EQ(bubble->frame().origin.x, 768 / 2 - 97 / 2.0);
    EXPECT_EQ(api->label(bubble->tag())->alpha(), 0);
  }

  resize({768, 1024});
  // One virtual second is long past the 0.4 s delay, so any step already scheduled would run here
  // if it were not cancelled.
  runLoop.advance(1);
  EXPECT_EQ(Api::growStep(), 0) << "the pending steps end by themselves";
  EXPECT_FALSE(api->animationDue());
  EXPECT_TRUE(api->animationDisrupted());
  EXPECT_TRUE(api->upperLayer()->isHidden());
  // The row is as high as a bubble (97) and starts at half the view's height, 1024 / 2 = 512.
  EXPECT_EQ(api->row()->frame(), (ui::Rect{0, 512, 768, 97}));
  ASSERT_EQ(api->bubbles().size(), c.kinds.size());
  for (size_t i = 0; i < c.kinds.size(); ++i) {
    const CustomTrackingButton& bubble = *api->bubbles()[i];
    EXPECT_EQ(bubble.tag(), c.kinds[i]) << "bubble " << i;
    EXPECT_EQ(bubble.frame(), (ui::Rect{c.x[i], 0, 97, 97})) << "bubble " << i;
    EXPECT_FALSE(bubble.isHidden());
    EXPECT_EQ(bubble.layer().cornerRadius(), 97 / 2.0);
    const ui::Label& label = *api->label(c.kinds[i]);
    EXPECT_EQ(label.alpha(), 1);
    // The label is checked by its centre, so its width may differ from the bubble's.
    EXPECT_NEAR(label.frame().midX(), bubble.frame().midX(), 1e-9) << "label " << i << " centred under its bubble";
    // Label tops are 14 points below the bubble's bottom edge: 97 + 14 = 111 in row coordinates.
    EXPECT_EQ(label.frame().origin.y, 97 + 14);
  }
  EXPECT_EQ(api->infoButton()->alpha(), 1);
}

// Spacing 768 / 36; three bubbles are a spacing apart, two are three spacings apart.
INSTANTIATE_TEST_SUITE_P(
    Tablet, BubbleRow,
    ::testing::Values(RowCase{"NoSession", false, false, {0, 1}, {255, 416}},
                      RowCase{"RestorableSession", true, false, {3, 0, 1}, {217, 335, 453}},
                      RowCase{"SessionBeingRemoved", true, true, {0, 1}, {255, 416}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstScreen, ContinueJoinsAtTheLeftAfterAnImageWasOpened) {
  open(UserInterfaceIdiom::Pad, {768, 1024});
  resize({768, 1024});
  ASSERT_EQ(api->bubbles().size(), 2u);
  // The flag by itself does nothing visible; the next appearance rebuilds the row with Continue
  // added.
  screen->setNeedDisplayContinue(true);
  appear();
  ASSERT_EQ(api->bubbles().size(), 3u);
  EXPECT_EQ(api->bubbles()[0]->tag(), FirstScreenViewController::kContinue);
  EXPECT_FALSE(api->bubbles()[0]->isHidden());
  EXPECT_EQ(api->bubbles()[0]->alpha(), 1);
  EXPECT_EQ(api->label(FirstScreenViewController::kContinue)->alpha(), 1);
  // 384 - 1.5 * 97 - 768 / 36 ≈ 217.17, the left edge of a centred row of three, while the bubbles
  // already on screen are expected at the whole points 335 and 453.
  EXPECT_NEAR(api->bubbles()[0]->frame().origin.x, 384 - 1.5 * 97 - 768 / 36.0, 1e-9) << "made where the row puts it";
  EXPECT_EQ(api->bubble(FirstScreenViewController::kAlbums)->frame().origin.x, 335);
  EXPECT_EQ(api->bubble(FirstScreenViewController::kTutorials)->frame().origin.x, 453);
}

TEST_F(FirstScreen, ANarrowTabletWindowTakesSmallerBubblesAndTheSmallLogo) {
  open(UserInterfaceIdiom::Pad, {1024, 768});
  // On the full 1024-wide landscape tablet the logo sits 70 points in from the left and uses the
  // large image.
  EXPECT_EQ(api->logo()->frame().origin, (ui::Point{70, 88}));
  EXPECT_EQ(api->logo()->image(), ui::Image::imageNamed("launch_logos.png"));
  const ui::Size logoSize = api->logo()->frame().size;

  resize({500, 768});  // below 0.7 of the screen's smaller side (537.6)
  // 500 < 0.7 * 768 = 537.6, so bubbles drop from 97 to 88 points, the corner radius to 44, the
  // logo's inset to half (35), and the small logo image is used.
  EXPECT_EQ(api->bubbleWidth(), 88);
  EXPECT_DOUBLE_EQ(api->spaceBetweenBubbles(), 500 / 36.0);
  EXPECT_EQ(api->bubbles()[0]->frame().size, (ui::Size{88, 88}));
  EXPECT_EQ(api->bubbles()[0]->layer().cornerRadius(), 44);
  EXPECT_EQ(api->logo()->frame(), (ui::Rect{{35, 88}, logoSize})) << "the logo keeps its size";
  EXPECT_EQ(api->logo()->image(), ui::Image::imageNamed("launch_logos_small.png"));

  // Growing back above the threshold restores every tablet value: 97-point bubbles, the 70-point
  // inset and the large logo.
  resize({1024, 768});
  EXPECT_EQ(api->bubbleWidth(), 97);
  EXPECT_EQ(api->bubbles()[0]->frame().size, (ui::Size{97, 97}));
  EXPECT_EQ(api->logo()->frame().origin, (ui::Point{70, 88}));
  EXPECT_EQ(api->logo()->image(), ui::Image::imageNamed("launch_logos.png"));
}

TEST_F(FirstScreen, PhoneBubblesAreLaidOutUpright) {
  open(UserInterfaceIdiom::Phone, {320, 568});
  // Even after a landscape-sized resize, a phone keeps its upright layout: 73-point bubbles, the
  // row 320 wide at y = 284.
  resize({568, 320});
  EXPECT_EQ(api->bubbleWidth(), 73);
  EXPECT_EQ(api->logo()->frame().origin, (ui::Point{35, 48}));
  EXPECT_EQ(api->row()->frame(), (ui::Rect{0, 568 / 2.0, 320, 73})) << "the smaller side across";
}

// A help screen that popped itself tells the start screen the orientation it may have missed.
TEST_F(FirstScreen, ARotationNoticeLaysTheRowOutForThatOrientationAndStopsThePendingAnimation) {
  open(UserInterfaceIdiom::Pad, {768, 1024});
  ASSERT_TRUE(api->animationDue());
  // The notice lays the row out for the new orientation at once, cancels the animation that was
  // due and shows the bubbles.
  screen->willRotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft, 0);
  EXPECT_FALSE(api->animationDue());
  EXPECT_TRUE(api->animationDisrupted());
  // 1024 / 36 ≈ 28.44 points between bubbles, against 768 / 36 ≈ 21.33 upright.
  EXPECT_DOUBLE_EQ(api->spaceBetweenBubbles(), 1024 / 36.0) << "the screen turned: its longer side across";
  EXPECT_EQ(api->row()->frame().size.width, 1024);
  EXPECT_FALSE(api->bubbles()[0]->isHidden());

  screen->willRotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait, 0);
  EXPECT_DOUBLE_EQ(api->spaceBetweenBubbles(), 768 / 36.0);
  EXPECT_EQ(api->row()->frame().size.width, 768);
}

TEST_F(FirstScreen, APhoneStaysUprightWhateverTheRotationNoticeSays) {
  open(UserInterfaceIdiom::Phone, {320, 568});
  // A landscape notice on a phone still ends the pending animation but leaves the upright row.
  screen->willRotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight, 0);
  EXPECT_FALSE(api->animationDue());
  EXPECT_EQ(api->row()->frame(), (ui::Rect{0, 568 / 2.0, 320, 73}));
}

TEST_F(FirstScreen, TheInformationButtonSitsInTheBottomRightCornerWithItsLabelOnTheLeft) {
  open(UserInterfaceIdiom::Pad, {768, 1024});
  // The icon is 44 points wide: the button is 50 points, moved by half the difference.
  const double x = 3 + 768 - 768 / 8.6 - 50, y = 3 + 1024 - 1024 / 11.36 - 50;
  const ui::Rect button = api->infoButton()->frame();
  EXPECT_NEAR(button.minX(), x, 1e-9);
  EXPECT_NEAR(button.minY(), y, 1e-9);
  EXPECT_EQ(button.size, (ui::Size{50, 50}));
  const ui::Rect label = api->label(FirstScreenViewController::kInfoTag)->frame();
  // The information label ends 7 points left of the button and shares its top and its 50-point
  // height.
  EXPECT_NEAR(label.maxX(), x - 7, 1e-9);
  EXPECT_EQ(label.minY(), button.minY());
  EXPECT_EQ(label.size.height, 50);
  EXPECT_EQ(api->label(FirstScreenViewController::kInfoTag)->text(), "info");

  // A size change takes the button's own width (50) for the icon's: no more half difference.
  resize({1024, 768});
  // 1024 - 119.07 - 50 ≈ 854.93 and 768 - 67.61 - 50 ≈ 650.39: the same fractions of the new size,
  // with no 3-point shift.
  EXPECT_NEAR(api->infoButton()->frame().minX(), 1024 - 1024 / 8.6 - 50, 1e-9);
  EXPECT_NEAR(api->infoButton()->frame().minY(), 768 - 768 / 11.36 - 50, 1e-9);
  EXPECT_NEAR(api->label(FirstScreenViewController::kInfoTag)->frame().maxX(), api->infoButton()->frame().minX() - 7, 1e-9);
}

// The window changed size while the editing screen covered the start screen, which heard nothing
// of it: coming back (Home), it lays itself out for the size it comes back at, the information
// button inside the window.
TEST_F(FirstScreen, ComingBackAtAnotherWindowSizeLaysTheTabletScreenOutForIt) {
  // A restorable session gives three bubbles, so the centring below is checked with Continue in
  // the row.
  manager.restorable = true;
  open(UserInterfaceIdiom::Pad, {1024, 768});
  resize({1024, 768});
  // Disappearing, then changing the frame directly, means no size transition is ever announced to
  // the screen.
  screen->viewWillDisappear(false);
  screen->view().setFrame({0, 0, 800, 600});
  appear();
  // 800 - 93.02 - 50 ≈ 656.98 and 600 - 52.82 - 50 ≈ 497.18, with the button inside the 800 by 600
  // window.
  EXPECT_NEAR(api->infoButton()->frame().minX(), 800 - 800 / 8.6 - 50, 1e-9);
  EXPECT_NEAR(api->infoButton()->frame().minY(), 600 - 600 / 11.36 - 50, 1e-9);
  EXPECT_NEAR(api->label(FirstScreenViewController::kInfoTag)->frame().maxX(), api->infoButton()->frame().minX() - 7, 1e-9);
  EXPECT_DOUBLE_EQ(api->spaceBetweenBubbles(), 800 / 36.0);
  const std::vector<CustomTrackingButton*> bubbles = api->bubbles();
  ASSERT_EQ(bubbles.size(), 3u);
  EXPECT_NEAR((bubbles.front()->frame().minX() + bubbles.back()->frame().maxX()) / 2, 400, 1) << "the row centred";
}

TEST_F(FirstScreen, ThePopoverPointsAtTheAlbumsBubble) {
  open(UserInterfaceIdiom::Pad, {768, 1024});
  resize({768, 1024});
  // Without Continue the Albums bubble is the left one of two, at x = 255 on the row at y = 512,
  // 97 points square.
  EXPECT_EQ(screen->getRectForPopover(), (ui::Rect{255, 512, 97, 97}));
}

TEST_F(FirstScreen, LoadsTheEditingScreenOnABackgroundThread) {
  open(UserInterfaceIdiom::Pad, {768, 1024});
  ASSERT_TRUE(manager.waitForLoad());
  // The manager records the thread it was loaded on; the main thread would mean the load blocked
  // the interface.
  EXPECT_FALSE(manager.loadedOnMainThread);
}

// A manager whose request for the editing view stays inside the call until its gate opens, as a
// thread that lost the processor on a busy machine.
class HeldEditingViewRequestManager : public RecordingFirstScreenManager {
 public:
  // The call stays blocked in m_pass() until the gate opens, and only then counts as a request.
  void loadRetouchView() override {
    m_pass();
    RecordingFirstScreenManager::loadRetouchView();
  }
  testsupport::ThreadGate gate;

 private:
  // gate is declared before m_pass, so it is already constructed when its passage is taken here.
  testsupport::ThreadGate::Passage m_pass = gate.passage();
};

// The program may quit while the start screen's request for the editing view is still under way:
// the screen goes only once the call into its manager has ended.
TEST_F(FirstScreen, GoesOnlyOnceItsRequestForTheEditingViewHasEnded) {
  device = std::make_unique<SysInfoTestApi::ScopedProfile>(
      SysInfoTestApi::profile(UserInterfaceIdiom::Pad, 768, 1024, 2));
  // Declared before start, so the manager outlives the screen that points at it.
  HeldEditingViewRequestManager held;
  auto start = std::make_unique<FirstScreenViewController>(held, help, defaults);
  // Asking for the view makes the screen start its request for the editing view on another thread.
  start->view();
  ASSERT_TRUE(held.gate.waitUntilEntered()) << "the start screen asked its manager for the editing view";
  // The hold ends once the main thread waits: in the screen's going for a screen that waits, after
  // the screen has gone for one that does not.
  std::thread releaser([&held, mainThread = testsupport::currentThreadId()] {
    // The gate opens only once the main thread is blocked, that is, inside the screen's
    // destruction below.
    EXPECT_TRUE(testsupport::waitUntilThreadBlocks(mainThread)) << "the main thread never waited";
    held.gate.open();
  });
  // Destruction must wait for the held call to return; with no wait it would end before the gate
  // opened and the count read next would be 0.
  start.reset();
  const int requestsWhenGone = held.loadRetouchViewCalls;
  releaser.join();
  EXPECT_EQ(requestsWhenGone, 1) << "the request had ended when the screen was gone";
  // The load that the request started must still finish before the manager goes out of scope.
  EXPECT_TRUE(held.waitForLoad());
}

// The fitted size of a label 73 points wide and 15 high (a phone's bubble label).
double fittedSize(const std::string& text) {
  ui::Label label;
  label.setFont(*ui::Font::fontWithName("Baron Neue", 11));
  label.setText(text);
  // sizeLabel works on the label's font in place; the 73 by 15 box is the one fittedSize
  // describes.
  FirstScreenViewController::sizeLabel(label, {0, 0, 73, 15});
  return label.font().pointSize();
}

// The height of the text wrapped at 73 points in that size.
double wrappedHeight(const std::string& text, double size) {
  ui::TextStyle style;
  style.font = *ui::Font::fontWithName("Baron Neue", size);
  // Zero lines with word wrapping measures every line the text needs inside 73 points.
  style.numberOfLines = 0;
  style.lineBreakMode = ui::LineBreakMode::WordWrap;
  return ui::TextLayout({text, {}, 0}, style, 73).size().height;
}

TEST_F(FirstScreen, LabelsShrinkToFitTheirHeightDownToSixPoints) {
  // A single word fits at 11 points, so the starting size is kept.
  EXPECT_EQ(fittedSize("albums"), 11);

  const std::string twoWords = "continue editing";  // two lines at 11 points, one line smaller
  // Precondition: without this, the shrink below would prove nothing.
  ASSERT_GT(wrappedHeight(twoWords, 11), 15);
  const double size = fittedSize(twoWords);
  EXPECT_LT(size, 11);
  EXPECT_GT(size, 6);
  EXPECT_LE(wrappedHeight(twoWords, size), 15);
  // Together with the line above this pins the result: the text fits at that size but would
  // overflow at one point more.
  EXPECT_GT(wrappedHeight(twoWords, size + 1), 15) << "the largest size that fits";

  const std::string tooLong = "a caption far too long for any bubble of this screen, whatever size it is set in";
  // When no size fits, the label stays at 6 points and overflows instead of shrinking further.
  EXPECT_EQ(fittedSize(tooLong), 6) << "the last size tried stays";
  EXPECT_GT(wrappedHeight(tooLong, 6), 15);
}

TEST_F(FirstScreen, TouchingABubbleDisablesTheOthersAndColoursItsLabel) {
  manager.restorable = true;
  open(UserInterfaceIdiom::Pad, {768, 1024});
  resize({768, 1024});
  CustomTrackingButton& albums = *api->bubble(FirstScreenViewController::kAlbums);
  const ui::Label& label = *api->label(FirstScreenViewController::kAlbums);
  const ui::Color active = ui::Color::rgb(0, 199, 140);

  // A touch at (40, 40) is inside the 97-point bubble; while one control is tracked, every other
  // control is disabled.
  touchControl(albums, ui::TouchPhase::Began, {40, 40});
  EXPECT_EQ(label.textColor(), active);
  for (CustomTrackingButton* other : {api->bubble(FirstScreenViewController::kContinue),
                                      api->bubble(FirstScreenViewController::kTutorials), api->infoButton()}) {
    EXPECT_FALSE(other->isEnabled());
  }
  EXPECT_TRUE(albums.isEnabled());
  // Dragging 300 points down leaves the tracking area, so the label turns white while the other
  // buttons stay disabled.
  touchControl(albums, ui::TouchPhase::Moved, {40, 300});
  EXPECT_EQ(label.textColor(), ui::Color::white()) << "dragged out of the tracking area";
  touchControl(albums, ui::TouchPhase::Moved, {40, 60});
  EXPECT_EQ(label.textColor(), active);
  // Lifting the finger inside ends the touch: the colour resets, everything is enabled again and
  // Albums asks the manager for the gallery once.
  touchControl(albums, ui::TouchPhase::Ended, {40, 60});
  EXPECT_EQ(label.textColor(), ui::Color::white());
  for (CustomTrackingButton* bubble : api->bubbles()) EXPECT_TRUE(bubble->isEnabled());
  EXPECT_TRUE(api->infoButton()->isEnabled());
  EXPECT_EQ(manager.galleryCalls, 1);

  CustomTrackingButton& info = *api->infoButton();
  touchControl(info, ui::TouchPhase::Began, {25, 25});
  EXPECT_EQ(api->label(FirstScreenViewController::kInfoTag)->textColor(), active);
  touchControl(info, ui::TouchPhase::Moved, {25, 200});
  // Out of its tracking area the information label takes this grey rather than white.
  EXPECT_EQ(api->label(FirstScreenViewController::kInfoTag)->textColor(), ui::Color::rgb(124, 135, 141));
}

TEST_F(FirstScreen, ContinueAsksTheManagerToContinueTheLastSession) {
  manager.restorable = true;
  open(UserInterfaceIdiom::Pad, {768, 1024});
  resize({768, 1024});
  CustomTrackingButton& continueBubble = *api->bubble(FirstScreenViewController::kContinue);
  touchControl(continueBubble, ui::TouchPhase::Began, {40, 40});
  touchControl(continueBubble, ui::TouchPhase::Ended, {40, 40});
  EXPECT_EQ(manager.continueCalls, 1);
  EXPECT_EQ(manager.galleryCalls, 0);
  // Continue is handled by the manager alone: no gallery request and nothing presented.
  EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(FirstScreen, InformationAndTutorialsArePresentedInATitledStack) {
  open(UserInterfaceIdiom::Pad, {768, 1024});
  resize({768, 1024});
  touchControl(*api->infoButton(), ui::TouchPhase::Began, {25, 25});
  touchControl(*api->infoButton(), ui::TouchPhase::Ended, {25, 25});
  EXPECT_EQ(help.infoCalls, 1);
  // The information screen is built for this start screen, which the help screens receive as its
  // startup screen.
  EXPECT_EQ(help.infoStartup, screen.get());
  auto* stack = dynamic_cast<ui::NavigationController*>(screen->presentedViewController());
  ASSERT_TRUE(stack);
  EXPECT_EQ(stack->topViewController()->title(), "info");
  // On a tablet the stack is a form sheet with no Done button.
  EXPECT_EQ(stack->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet) << "a sheet on a tablet";
  EXPECT_FALSE(stack->topViewController()->navigationItem().rightBarButtonItem);
  screen->dismissViewController(false);
  // Half a frame lets the dismissal end before the tutorials stack is presented.
  runLoop.advanceByFrames(0.5);

  CustomTrackingButton& tutorials = *api->bubble(FirstScreenViewController::kTutorials);
  touchControl(tutorials, ui::TouchPhase::Began, {40, 40});
  touchControl(tutorials, ui::TouchPhase::Ended, {40, 40});
  EXPECT_EQ(help.tutorialsCalls, 1);
  stack = dynamic_cast<ui::NavigationController*>(screen->presentedViewController());
  ASSERT_TRUE(stack);
  EXPECT_EQ(stack->topViewController()->title(), "tutorials");
}

TEST_F(FirstScreen, OnAPhoneTheHelpStackClosesWithDone) {
  open(UserInterfaceIdiom::Phone, {375, 667});
  resize({375, 667});
  touchControl(*api->infoButton(), ui::TouchPhase::Began, {25, 25});
  touchControl(*api->infoButton(), ui::TouchPhase::Ended, {25, 25});
  auto* stack = dynamic_cast<ui::NavigationController*>(screen->presentedViewController());
  ASSERT_TRUE(stack);
  // On a phone the stack covers the screen, so its top screen carries a Done button on the right.
  EXPECT_EQ(stack->modalPresentationStyle(), ui::ModalPresentationStyle::FullScreen);
  const auto done = stack->topViewController()->navigationItem().rightBarButtonItem;
  ASSERT_TRUE(done);
  EXPECT_EQ(done->title(), "Done");
  // Done dismisses the stack; half a frame later nothing is presented.
  done->trigger();
  runLoop.advanceByFrames(0.5);
  EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(FirstScreen, WithoutHelpScreensTheButtonsPresentNothing) {
  // The help screens still receive each request but return no screen, so nothing is presented.
  help.available = false;
  open(UserInterfaceIdiom::Pad, {768, 1024});
  resize({768, 1024});
  touchControl(*api->infoButton(), ui::TouchPhase::Began, {25, 25});
  touchControl(*api->infoButton(), ui::TouchPhase::Ended, {25, 25});
  CustomTrackingButton& tutorials = *api->bubble(FirstScreenViewController::kTutorials);
  touchControl(tutorials, ui::TouchPhase::Began, {40, 40});
  touchControl(tutorials, ui::TouchPhase::Ended, {40, 40});
  EXPECT_EQ(help.infoCalls, 1);
  EXPECT_EQ(help.tutorialsCalls, 1);
  EXPECT_FALSE(screen->presentedViewController());

  // This set of help screens yields nothing for information, tutorials or the welcome.
  UnavailableHelpScreens none;
  EXPECT_FALSE(none.createInfoScreen(*screen));
  EXPECT_FALSE(none.createTutorialsList());
  EXPECT_FALSE(none.createWelcomeScreen());
}

}  // namespace
