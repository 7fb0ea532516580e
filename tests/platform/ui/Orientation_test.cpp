// Interface orientation from the window's shape: which orientation a shape gives under the
// screens' rules, the rotation callbacks around a resize in their order, changes and completions
// registered with the transition coordinator, and which controller decides rotation and the
// status bar.
#include "ApplicationFixture.h"

#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ui::InterfaceOrientation;
using ui::ViewController;

// Each case checks which orientation one window shape gives, starting from a current orientation,
// with a mask of supported orientations and a flag that allows or blocks rotation.
TEST(InterfaceOrientation, TheWindowsShapeTurnsTheInterfaceWithinWhatIsSupported) {
  constexpr auto P = InterfaceOrientation::Portrait, U = InterfaceOrientation::PortraitUpsideDown,
                 R = InterfaceOrientation::LandscapeRight, L = InterfaceOrientation::LandscapeLeft;
  constexpr unsigned all = ui::kInterfaceOrientationMaskAll, portrait = ui::kInterfaceOrientationMaskPortrait;
  struct Case {
    ui::Size size;
    InterfaceOrientation current;
    unsigned supported;
    bool mayRotate;
    InterfaceOrientation expected;
  };
  // A wider-than-tall shape keeps a current landscape orientation and otherwise picks one allowed
  // by the mask, and taller-than-wide does the same for portrait. A square keeps whatever is
  // current, and a blocked rotation or a mask without a matching orientation keeps the current
  // one.
  const Case cases[] = {
      {{1024, 768}, P, all, true, R},                                       // turns to landscape
      {{768, 1024}, R, all, true, P},                                       // and back
      {{1024, 768}, L, all, true, L},                                       // already landscape: stays
      {{768, 1024}, U, all, true, U},                                       // already portrait: stays
      {{800, 800}, R, all, true, R},                                        // a square agrees with both
      {{1024, 768}, P, portrait, true, P},                                  // portrait only
      {{1024, 768}, P, ui::kInterfaceOrientationMaskLandscapeLeft, true, L},  // the only landscape offered
      {{768, 1024}, R, ui::kInterfaceOrientationMaskPortraitUpsideDown, true, U},
      {{1024, 768}, P, all, false, P},                                      // rotation blocked
  };
  // On failure, the message shows the size, the current orientation as a number, and the mask.
  for (const Case& c : cases) {
    EXPECT_EQ(ui::orientationForWindowSize(c.size, c.current, c.supported, c.mayRotate), c.expected)
        << c.size.width << "x" << c.size.height << " from " << int(c.current) << " mask " << c.supported;
  }
}

// Logs rotation and size callbacks with the view's width when each comes.
class RotatingController : public ViewController {
 public:
  // Every entry records the width of the controller's view at the moment of the callback, which
  // shows whether that callback came before or after the new layout.
  RotatingController(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

  void willRotateToInterfaceOrientation(InterfaceOrientation to, double) override { record("will rotate to", int(to)); }
  // `onSize` lets a test inspect state in the middle of a resize. When `coordinates` is set, the
  // controller also registers an alongside change and a completion, each of which logs when it
  // runs.
  void viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) override {
    record("size", int(size.width));
    if (onSize) onSize();
    if (!coordinates) return;
    coordinator.animateAlongsideTransition([this](const ui::TransitionCoordinator&) { record("alongside", 0); },
                                           [this](const ui::TransitionCoordinator&) { record("completion", 0); });
  }
  void willAnimateRotationToInterfaceOrientation(InterfaceOrientation to, double) override { record("will animate to", int(to)); }
  void didRotateFromInterfaceOrientation(InterfaceOrientation from) override { record("did rotate from", int(from)); }
  // These overrides return the public fields, so each test can switch the mask, the permission to
  // rotate and the status bar choice.
  unsigned supportedInterfaceOrientations() const override { return supported; }
  bool shouldAutorotate() const override { return mayRotate; }
  bool prefersStatusBarHidden() const override { return hidesStatusBar; }

  unsigned supported = ui::kInterfaceOrientationMaskAll;
  bool mayRotate = true;
  std::function<void()> onSize;
  bool hidesStatusBar = false;
  bool coordinates = false;

 private:
  void record(const std::string& what, int value) {
    m_log.push_back(m_name + " " + what + " " + std::to_string(value) + " at width " +
                    std::to_string(int(view().bounds().size.width)));
  }
  std::string m_name;
  std::vector<std::string>& m_log;
};

// A navigation controller that turns as its top screen allows, as the screens' own does.
class FollowingNavigation : public ui::NavigationController {
 public:
  using NavigationController::NavigationController;
  // Both overrides ask the top controller, so the stack must never be empty while the window
  // consults them.
  unsigned supportedInterfaceOrientations() const override { return topViewController()->supportedInterfaceOrientations(); }
  bool shouldAutorotate() const override { return topViewController()->shouldAutorotate(); }
};

class Orientation : public uitest::ApplicationTest {
 protected:
  void SetUp() override {
    uitest::ApplicationTest::SetUp();
    // The window starts 1024 wide and 768 high, which makes the starting orientation landscape.
    window = &openWindow({1024, 768});
    auto top = std::make_unique<RotatingController>("screen", log);
    screen = top.get();
    window->setRootViewController(std::make_unique<FollowingNavigation>(std::move(top)));
  }

  // One short step of the clock, then the pending work runs: this is where coordinator completions
  // fire.
  void nextPass() {
    clock.advance(0.02);
    application->runLoop().runPending();
  }

  ui::Window* window = nullptr;
  RotatingController* screen = nullptr;
  std::vector<std::string> log;
};

TEST_F(Orientation, AResizeThatTurnsTheShapeRotatesAroundTheNewLayout) {
  EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::LandscapeRight) << "from the first shape";
  window->setSize({768, 1024});
  EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::Portrait);
  // The numbers in the log are the orientations as ints. "Will rotate" and the size callback come
  // while the view is still 1024 wide, and "will animate" and "did rotate" come after the layout
  // at 768.
  EXPECT_EQ(log, (std::vector<std::string>{"screen will rotate to 1 at width 1024", "screen size 768 at width 1024",
                                           "screen will animate to 1 at width 768", "screen did rotate from 3 at width 768"}));
  log.clear();
  // 700 by 1000 is still taller than wide, so only the size callback comes.
  window->setSize({700, 1000});
  EXPECT_EQ(log, std::vector<std::string>{"screen size 700 at width 768"}) << "the same shape: no rotation";
}

TEST_F(Orientation, ChangesRunAlongsideTheNewLayoutAndCompletionsOnALaterPass) {
  screen->coordinates = true;
  window->setSize({768, 1024});
  // The alongside change runs straight after the new layout at width 768, before "will animate".
  // The completion is held back until the next pass.
  EXPECT_EQ(log, (std::vector<std::string>{"screen will rotate to 1 at width 1024", "screen size 768 at width 1024",
                                           "screen alongside 0 at width 768", "screen will animate to 1 at width 768",
                                           "screen did rotate from 3 at width 768"}));
  log.clear();
  nextPass();
  EXPECT_EQ(log, std::vector<std::string>{"screen completion 0 at width 768"});

  log.clear();
  // A resize with the same shape still gives the alongside change and the completion.
  window->setSize({700, 1000});
  nextPass();
  EXPECT_EQ(log, (std::vector<std::string>{"screen size 700 at width 768", "screen alongside 0 at width 700",
                                           "screen completion 0 at width 700"}))
      << "a resize without rotation is accompanied too";
}

TEST_F(Orientation, AScreenThatMayNotTurnKeepsItsOrientationButTakesTheSize) {
  // One pass blocks rotation with every orientation allowed; the other allows rotation but offers
  // only landscape. Both keep landscape-right and get only the size callback.
  for (bool blocked : {true, false}) {
    screen->mayRotate = !blocked;
    screen->supported = blocked ? ui::kInterfaceOrientationMaskAll : ui::kInterfaceOrientationMaskLandscape;
    log.clear();
    window->setSize({768, 1024});
    EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::LandscapeRight) << blocked;
    EXPECT_EQ(log, std::vector<std::string>{"screen size 768 at width 1024"}) << blocked;
    // The landscape size is restored so that the next pass starts from the same shape.
    window->setSize({1024, 768});
  }
}

// The fixture's device is a 1024 x 768 tablet: the window's size does not change the sides, its
// orientation orders them.
TEST_F(Orientation, TheMainScreensBoundsAreTheDevicesSidesInTheWindowsOrientation) {
  const ui::Screen& main = ui::Screen::mainScreen();
  EXPECT_EQ(main.bounds(), (ui::Rect{0, 0, 1024, 768}));
  ui::Rect seenDuringTheResize;
  // The screen's bounds are captured in the middle of the resize, from inside the size callback.
  screen->onSize = [&] { seenDuringTheResize = main.bounds(); };
  window->setSize({600, 900});
  EXPECT_EQ(main.bounds(), (ui::Rect{0, 0, 768, 1024}));
  EXPECT_EQ(seenDuringTheResize, main.bounds()) << "the controllers lay out by the new bounds";
  // With rotation blocked, the screen keeps the portrait sides even though the window becomes
  // wider than tall.
  screen->mayRotate = false;
  window->setSize({900, 600});
  EXPECT_EQ(main.bounds(), (ui::Rect{0, 0, 768, 1024})) << "the interface did not turn";
  screen->mayRotate = true;
  window->setSize({1000, 700});
  EXPECT_EQ(main.bounds(), (ui::Rect{0, 0, 1024, 768}));
  EXPECT_EQ(main.scale(), 2);
}

TEST_F(Orientation, AFullScreenPresentationDecidesRotationAndTheStatusBarAFormSheetDoesNot) {
  screen->hidesStatusBar = true;
  // The navigation controller is not a `RotatingController`, yet the screen's choice hides the
  // status bar, so the stack's top controller is the one asked; a hidden bar has an empty frame.
  EXPECT_TRUE(window->isStatusBarHidden()) << "the navigation controller's top screen decides";
  EXPECT_EQ(window->statusBarFrame(), ui::Rect{});

  auto sheet = std::make_unique<RotatingController>("sheet", log);
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  sheet->supported = ui::kInterfaceOrientationMaskLandscape;
  screen->presentViewController(std::move(sheet), false);
  EXPECT_TRUE(window->isStatusBarHidden());
  window->setSize({768, 1024});
  EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::Portrait) << "the sheet's mask is not asked";
  EXPECT_EQ(log.front(), "screen will rotate to 1 at width 1024");
  // The sheet is 540 wide while it is told about the rotation.
  EXPECT_EQ(log[1], "sheet will rotate to 1 at width 540") << "the presented controller hears it too";

  // The sheet is dismissed without animation, so the full-screen presentation below starts from a
  // clean state.
  screen->dismissViewController(false);
  auto full = std::make_unique<RotatingController>("full", log);
  full->supported = ui::kInterfaceOrientationMaskLandscape;
  screen->presentViewController(std::move(full), false);
  EXPECT_FALSE(window->isStatusBarHidden()) << "a full-screen presentation decides";
  // The window is still 768 wide from the earlier resize, so the status bar spans those 768
  // points.
  EXPECT_EQ(window->statusBarFrame(), (ui::Rect{0, 0, 768, ui::Window::kStatusBarHeight}));
  window->setSize({1024, 768});
  EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::LandscapeRight);
  window->setSize({768, 1024});
  // With only landscape offered by the presented controller, a tall window leaves the orientation
  // at landscape-right.
  EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::LandscapeRight) << "the presented controller's mask";
}

}  // namespace
