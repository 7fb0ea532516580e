// The split animation step by step on the virtual clock: 40 grow steps 7.75 ms apart from 0.4 s,
// 41 split steps 11.5 ms apart with the eased spread, the bridge between the drops at a few steps
// against hand-computed points, the closing fade and the first-launch welcome. Its step counters
// are process-wide, so this is the only test of this process.
#include "tests/Retouch/Sources/UserInterface/FirstScreenViewControllerTestApi.h"

#include "platform/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

namespace {

using Api = FirstScreenViewControllerTestApi;
using Screen = FirstScreenViewController;

// A little past a step's delay, so that the step has fallen due.
constexpr double kSlack = 1e-6;

double scaleOf(const ui::View& view) { return view.transform().a; }

void expectNear(const ui::Point& actual, const ui::Point& expected, const char* what, int step) {
  EXPECT_NEAR(actual.x, expected.x, 0.02) << what << " at split step " << step;
  EXPECT_NEAR(actual.y, expected.y, 0.02) << what << " at split step " << step;
}

TEST(FirstScreenAnimation, GrowsSplitsFadesInAndWelcomesOnce) {
  EXPECT_FLOAT_EQ(Screen::interpolate(0), 0);
  EXPECT_FLOAT_EQ(Screen::interpolate(0.5f), 0.8232233f);
  EXPECT_FLOAT_EQ(Screen::interpolate(1), 1);

  testsupport::VirtualMainRunLoop runLoop;
  SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 768, 1024, 2));
  testsupport::TemporaryFolder folder;
  platform::UserDefaults defaults(folder.file("defaults"));
  RecordingFirstScreenManager manager;
  manager.restorable = true;  // three drops: Continue, Albums, Tutorials
  RecordingHelpScreens help;
  Screen screen(manager, help, defaults);
  Api api(screen);
  screen.view().setFrame({0, 0, 768, 1024});
  screen.viewWillAppear(false);
  screen.view().layoutIfNeeded();

  // Set-up: three drops at a hundredth of their size in the middle of the row, the retouch icon
  // showing, the icons transparent.
  ASSERT_EQ(api.drops().size(), 3u);
  ASSERT_EQ(api.icons().size(), 3u);
  for (ui::ImageView* drop : api.drops()) {
    EXPECT_EQ(drop->center(), (ui::Point{384, 48.5}));
    EXPECT_FLOAT_EQ(scaleOf(*drop), 0.01f);
  }
  for (ui::Button* icon : api.icons()) EXPECT_EQ(icon->alpha(), 0);
  EXPECT_EQ(api.retouchIcon()->alpha(), 1);
  EXPECT_EQ(api.retouchIcon()->frame().midX(), 384);

  runLoop.advance(0.4 - 1e-4);
  EXPECT_EQ(Api::growStep(), 0) << "the drop starts growing 0.4 s after the set-up";
  runLoop.advance(1e-4 + kSlack);
  EXPECT_EQ(Api::growStep(), 1);
  EXPECT_EQ(scaleOf(*api.drops()[0]), 0) << "from nothing";

  // Grow steps 1 to 39.
  for (int n = 1; n <= 39; ++n) {
    runLoop.advance(0.00775 - 1e-4);
    ASSERT_EQ(Api::growStep(), n) << "not before its 7.75 ms";
    runLoop.advance(1e-4 + kSlack);
    ASSERT_EQ(Api::growStep(), n + 1);
    if (n == 20) {
      EXPECT_NEAR(scaleOf(*api.drops()[1]), 1.0701903, 1e-6) << "1.3 x eased half way";
      EXPECT_DOUBLE_EQ(api.retouchIcon()->alpha(), 0.5);
      EXPECT_FALSE(api.retouchIcon()->isHidden());
    }
  }
  EXPECT_TRUE(api.retouchIcon()->isHidden()) << "after the last grow step";
  EXPECT_EQ(Api::splitStep(), 1) << "the first split step follows at once";
  for (CustomTrackingButton* bubble : api.bubbles()) EXPECT_FALSE(bubble->isHidden());
  EXPECT_FLOAT_EQ(scaleOf(*api.drops()[0]), 1.3f);
  api.bridge()->layer().backingImage(1);
  ASSERT_TRUE(api.bridge()->path());
  EXPECT_TRUE(api.bridge()->path()->isEmpty()) << "the drops still share their centre";

  // Split steps 1 to 40, with the drops' places and the bridge checked at a few of them.
  struct Expected {
    int step;
    double left, right, width;
    // The first bridge's start, first control point and first curve end; none when too far apart.
    std::optional<std::array<ui::Point, 3>> bridge;
    std::optional<std::array<ui::Point, 3>> bridge2;
  };
  const Expected checks[] = {
      {1, 376.7423, 391.2577, 124.6450,
       std::array<ui::Point, 3>{{{378.2489, 110.8043}, {380.3712, 110.7530}, {382.4933, 110.8043}}},
       std::array<ui::Point, 3>{{{389.7511, -13.8043}, {387.6288, -13.7530}, {385.5067, -13.8043}}}},
      {10, 323.3115, 444.6885, 111.5500,
       std::array<ui::Point, 3>{{{340.6652, 101.5066}, {352.5917, 97.6020}, {366.6463, 101.5066}}},
       std::array<ui::Point, 3>{{{427.3348, -4.5066}, {415.4083, -0.6020}, {401.3537, -4.5066}}}},
      {19, 289.2989, 478.7011, 98.4550,
       std::array<ui::Point, 3>{{{327.4351, 79.6284}, {332.3378, 73.6220}, {345.8638, 79.6284}}},
       std::array<ui::Point, 3>{{{440.5649, 17.3716}, {435.6622, 23.3780}, {422.1362, 17.3716}}}},
      {20, 286.5852, 481.4148, 97, std::nullopt, std::nullopt},
      {40, 265.6667, 502.3333, 97, std::nullopt, std::nullopt},
  };
  const Expected* check = checks;
  for (int m = 1; m <= 40; ++m) {
    runLoop.advance(0.0115 - 1e-4);
    ASSERT_EQ(Api::splitStep(), m) << "not before its 11.5 ms";
    runLoop.advance(1e-4 + kSlack);
    ASSERT_EQ(Api::splitStep(), m + 1);
    const ui::Button& tutorialsIcon = *api.icons()[2];
    if (m == 14) {
      EXPECT_EQ(tutorialsIcon.alpha(), 0) << "the icons begin to fade in";
    }
    if (m == 27) {
      EXPECT_DOUBLE_EQ(tutorialsIcon.alpha(), 0.5);
    }
    if (check == std::end(checks) || check->step != m) continue;

    const ui::ImageView& left = *api.drops()[0];
    const ui::ImageView& middle = *api.drops()[1];
    const ui::ImageView& right = *api.drops()[2];
    expectNear(left.center(), {check->left, 48.5}, "left drop", m);
    expectNear(middle.center(), {384, 48.5}, "middle drop", m);
    expectNear(right.center(), {check->right, 48.5}, "right drop", m);
    EXPECT_NEAR(left.frame().size.width, check->width, 0.01) << m;
    expectNear(api.bubble(Screen::kContinue)->center(), left.center(), "Continue bubble", m);
    expectNear(api.bubble(Screen::kTutorials)->center(), right.center(), "Tutorials bubble", m);
    EXPECT_NEAR(api.label(Screen::kContinue)->frame().midX(), check->left, 0.02) << m;
    EXPECT_EQ(tutorialsIcon.center(), right.center()) << m;

    api.bridge()->layer().backingImage(1);
    for (const auto& [actual, expected] : {std::pair{&api.bridge()->path(), &check->bridge},
                                           std::pair{&api.bridge()->path2(), &check->bridge2}}) {
      ASSERT_EQ(actual->has_value(), expected->has_value()) << "bridge at split step " << m;
      if (!expected->has_value()) continue;
      const auto& elements = (*actual)->elements();
      expectNear(elements[0].points[0], (**expected)[0], "bridge start", m);
      expectNear(elements[1].points[0], (**expected)[1], "first control point", m);
      expectNear(elements[1].points[2], (**expected)[2], "first curve end", m);
    }
    ++check;
  }
  EXPECT_EQ(check, std::end(checks));
  expectNear(api.bubble(Screen::kAlbums)->center(), {384, 48.5}, "Albums bubble", 40);
  EXPECT_FLOAT_EQ(scaleOf(*api.drops()[0]), 1.0f);
  EXPECT_EQ(api.icons()[2]->alpha(), 1);
  EXPECT_FALSE(api.animationDue());

  // The closing fade: labels and the information button come in, the drops' layer goes.
  EXPECT_EQ(api.label(Screen::kAlbums)->alpha(), 1);
  EXPECT_EQ(api.infoButton()->alpha(), 1);
  EXPECT_EQ(api.upperLayer()->alpha(), 0);
  EXPECT_FALSE(api.upperLayer()->isHidden()) << "until the 0.3 s fade ends";
  EXPECT_EQ(help.welcomeCalls, 0);
  runLoop.advanceByFrames(0.35);
  EXPECT_TRUE(api.upperLayer()->isHidden());
  EXPECT_FALSE(api.upperLayer()->isUserInteractionEnabled());

  // The first launch: the welcome, without a bar, and the flag written.
  EXPECT_EQ(help.welcomeCalls, 1);
  auto* welcome = dynamic_cast<ui::NavigationController*>(screen.presentedViewController());
  ASSERT_TRUE(welcome);
  EXPECT_TRUE(welcome->isNavigationBarHidden());
  EXPECT_EQ(platform::UserDefaults(folder.file("defaults")).stringForKey("firstTimeOpened_4_0"), "NO");

  // Nothing further runs, and coming back to the screen places the row directly.
  runLoop.advanceByFrames(1);
  EXPECT_EQ(Api::growStep(), 40);
  EXPECT_EQ(Api::splitStep(), 41);
  screen.viewWillAppear(false);
  screen.view().layoutIfNeeded();
  EXPECT_EQ(api.bubble(Screen::kContinue)->frame().origin.x, 217);
  EXPECT_EQ(api.bubble(Screen::kAlbums)->frame().origin.x, 335);
  EXPECT_EQ(api.bubble(Screen::kTutorials)->frame().origin.x, 453);
  EXPECT_EQ(help.welcomeCalls, 1);
  EXPECT_TRUE(manager.waitForLoad());
}

}  // namespace
