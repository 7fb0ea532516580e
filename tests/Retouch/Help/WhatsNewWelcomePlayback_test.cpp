// The pager's videos played for real from the build's test pattern: page 0 on appear, the still's
// fade, looping, page changes, background and foreground, Done, a missing video, and a pager that
// goes while its video runs.
#include "WhatsNewWelcomeFixture.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Fixture that uses only the test video, under the names given, with the bundle's own videos and
// stills removed. The phone height is 568 for the welcome and 568 + 44 for what's new, matching
// the layout cases.
class WhatsNewWelcomePlayback : public WhatsNewWelcomeTest {
 protected:
  WhatsNewWelcomeVC& showPlayingPager(const std::set<std::string>& videos, EWelcomeViewType type = EWelcomeViewTypeWelcome) {
    useBundleWithVideos(videos, true);
    usePhone(type == EWelcomeViewTypeWelcome ? 568 : 568 + 44);
    WhatsNewWelcomeVC& pager = presentPager(type);
    // presentPager always presents a navigation controller, so the presented controller can be
    // cast to one.
    pagerNavigation = static_cast<ui::NavigationController*>(presenter().presentedViewController());
    return pager;
  }
  // loadState is a set of flags. The wait runs on the wall clock, for up to the fixture's limit,
  // until the playable bit is set.
  bool becomesPlayable(ui::MoviePlayer& player) {
    return runUntil([&] { return (player.loadState() & ui::kMovieLoadStatePlayable) != 0; });
  }
  ui::MoviePlaybackState stateOf(WhatsNewWelcomeVC& pager, int page) { return pager.players()[page]->playbackState(); }

  ui::NavigationController* pagerNavigation = nullptr;
};

// Play starts on appear, before the video has loaded. The still's model alpha drops to 0 as soon
// as the video is ready, but what is drawn waits 0.2 s and then fades over 0.2 s: at 0.1 s it is
// still 1, at 0.3 s it is in between, and at 0.5 s it is 0.
TEST_F(WhatsNewWelcomePlayback, PageZeroPlaysOnAppearAndItsStillFadesOnceTheVideoIsReady) {
  WhatsNewWelcomeVC& pager = showPlayingPager({"welcome_quick fix"});
  ui::MoviePlayer& first = *pager.players()[0];
  EXPECT_EQ(first.playbackState(), ui::MoviePlaybackState::Playing);
  EXPECT_EQ(stateOf(pager, 1), ui::MoviePlaybackState::Stopped);
  ui::ImageView& still = *pager.firstFrameViews()[0];
  EXPECT_EQ(still.alpha(), 1);
  ASSERT_TRUE(becomesPlayable(first));
  EXPECT_FALSE(first.view()->isHidden());
  EXPECT_EQ(still.alpha(), 0) << "the still fades out";
  advance(0.1);
  EXPECT_EQ(still.layer().presentation(clock.now()).opacity, 1) << "not yet: the fade waits 0.2 s";
  advance(0.2);
  EXPECT_GT(still.layer().presentation(clock.now()).opacity, 0);
  EXPECT_LT(still.layer().presentation(clock.now()).opacity, 1) << "fading over 0.2 s";
  advance(0.2);
  EXPECT_EQ(still.layer().presentation(clock.now()).opacity, 0);

  // The test first waits for a first drawn frame and then for a different one, which shows the
  // video moving and not just drawn once.
  ASSERT_TRUE(runUntil([&] { return !drawnPixels(*first.view()).empty(); }));
  const std::vector<uint8_t> before = drawnPixels(*first.view());
  ASSERT_TRUE(runUntil([&] { return drawnPixels(*first.view()) != before; })) << "frames change";
}

TEST_F(WhatsNewWelcomePlayback, EachVideoStartsAgainAtItsEnd) {
  WhatsNewWelcomeVC& pager = showPlayingPager({"welcome_quick fix"});
  int finishes = 0;
  // The observer is keyed by &finishes and listens only to player 0. It must be removed before
  // finishes, which the lambda captures by reference, goes out of scope.
  platform::NotificationCenter::defaultCenter().addObserver(
      &finishes, ui::kMoviePlayerPlaybackDidFinishNotification, [&](const platform::Notification&) { ++finishes; },
      pager.players()[0].get());
  ASSERT_TRUE(runUntil([&] { return finishes == 1; }));
  EXPECT_EQ(stateOf(pager, 0), ui::MoviePlaybackState::Playing) << "played again";
  const std::vector<uint8_t> restarted = drawnPixels(*pager.players()[0]->view());
  EXPECT_TRUE(runUntil([&] { return drawnPixels(*pager.players()[0]->view()) != restarted; })) << "and moving";
  platform::NotificationCenter::defaultCenter().removeObserver(&finishes);
}

TEST_F(WhatsNewWelcomePlayback, ASwipePlaysTheNewPageAndStopsTheOthersBehindTheirStills) {
  WhatsNewWelcomeVC& pager = showPlayingPager(kWhatsNewWelcomeAllVideos);
  ASSERT_TRUE(becomesPlayable(*pager.players()[0]));
  advance(0.5);
  swipe(*pager.scrollView(), true);
  // One page forward on the 320-wide phone leaves the offset at exactly 320.
  EXPECT_EQ(pager.scrollView()->contentOffset().x, 320);
  EXPECT_EQ(pager.indexOfPage(), 1);
  EXPECT_EQ(stateOf(pager, 1), ui::MoviePlaybackState::Playing);
  EXPECT_EQ(stateOf(pager, 0), ui::MoviePlaybackState::Stopped);
  EXPECT_EQ(stateOf(pager, 2), ui::MoviePlaybackState::Stopped);
  EXPECT_EQ(pager.players()[0]->view()->alpha(), 0);
  EXPECT_EQ(pager.firstFrameViews()[0]->alpha(), 1) << "page 0 shows its still again";
  EXPECT_EQ(pager.players()[1]->view()->alpha(), 1);
  // The dots are subviews of the pager view in page order, and each is tagged with its page.
  auto dotImage = [&](int dot) {
    auto& image = dynamic_cast<ui::ImageView&>(*pager.pagerView()->subviews().at(dot));
    EXPECT_EQ(image.tag(), dot);
    return image.image();
  };
  EXPECT_EQ(dotImage(1), ui::Image::imageNamed("pager_active.png"));
  EXPECT_EQ(dotImage(0), ui::Image::imageNamed("pager_not_active.png"));
  ASSERT_TRUE(becomesPlayable(*pager.players()[1]));
  advance(0.5);
  EXPECT_EQ(pager.firstFrameViews()[1]->alpha(), 0);

  swipe(*pager.scrollView(), false);
  EXPECT_EQ(pager.indexOfPage(), 0);
  EXPECT_EQ(dotImage(0), ui::Image::imageNamed("pager_active.png"));
  EXPECT_EQ(dotImage(1), ui::Image::imageNamed("pager_not_active.png"));
  EXPECT_EQ(stateOf(pager, 0), ui::MoviePlaybackState::Playing);
  EXPECT_EQ(stateOf(pager, 1), ui::MoviePlaybackState::Stopped);
}

// The window's pixels over a page's video, as a person sees them: the still above the player
// included.
std::vector<uint8_t> whatsNewPixelsOverVideo(ui::Window& window, ui::View& video) {
  // Crops the rendered window to the video's rect, turning points into pixels by the scale and
  // keeping within the frame. It samples every second row and column: at scale 2, a video 320
  // points wide spans pixels 0 to 640, and 320 of those columns are read. An unreadable frame
  // gives an empty result.
  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  const ui::Point topLeft = video.convertPoint(video.bounds().origin, nullptr);
  const ui::Size size = video.bounds().size;
  const double scale = window.scale();
  std::vector<uint8_t> pixels;
  if (!frame) return pixels;
  const int left = std::max(0, int(topLeft.x * scale)), top = std::max(0, int(topLeft.y * scale));
  const int right = std::min(frame->width(), int((topLeft.x + size.width) * scale));
  const int bottom = std::min(frame->height(), int((topLeft.y + size.height) * scale));
  for (int y = top; y < bottom; y += 2)
    for (int x = left; x < right; x += 2)
      for (uint8_t channel : frame->pixel(x, y)) pixels.push_back(channel);
  return pixels;
}

// A page swiped back to plays its video again, and the window shows it moving: the still that
// covered the stopped video fades once the video is ready again.
TEST_F(WhatsNewWelcomePlayback, APageSwipedBackToShowsItsVideoMovingOnScreen) {
  // The bundle's own stills stay: they cover the video as long as they are opaque.
  useBundleWithVideos(kWhatsNewWelcomeAllVideos);
  // The bundle's own stills are kept here, unlike in the fixture's helper, so the video can only
  // be seen once its still has faded.
  usePhone(568);
  WhatsNewWelcomeVC& pager = presentPager(EWelcomeViewTypeWelcome);
  ui::MoviePlayer& first = *pager.players()[0];
  ASSERT_TRUE(becomesPlayable(first));
  swipe(*pager.scrollView(), true);
  ASSERT_TRUE(becomesPlayable(*pager.players()[1]));
  advance(0.5);
  swipe(*pager.scrollView(), false);
  ASSERT_EQ(pager.indexOfPage(), 0);
  ui::View& video = *first.view();
  const std::vector<uint8_t> shown = whatsNewPixelsOverVideo(*window, video);
  ASSERT_FALSE(shown.empty());
  // Each poll also moves the virtual clock by one frame, so the fade animations keep going while
  // the wall clock waits on the video.
  EXPECT_TRUE(runUntil([&] {
    advance(1.0 / 60);
    return whatsNewPixelsOverVideo(*window, video) != shown;
  })) << "the window shows page 0's video moving";
  EXPECT_TRUE(runUntil([&] {
    advance(1.0 / 60);
    return pager.firstFrameViews()[0]->layer().presentation(clock.now()).opacity == 0;
  })) << "its still faded";
}

// The application is launched before the transitions. Background pauses page 1 at once, without
// running the loop, and foreground resumes only page 1.
TEST_F(WhatsNewWelcomePlayback, BackgroundPausesAndForegroundResumesTheCurrentPage) {
  WhatsNewWelcomeVC& pager = showPlayingPager(kWhatsNewWelcomeAllVideos);
  ASSERT_TRUE(becomesPlayable(*pager.players()[0]));
  swipe(*pager.scrollView(), true);
  ASSERT_EQ(pager.indexOfPage(), 1);
  application->launch(std::nullopt);
  application->enterBackground();
  EXPECT_EQ(stateOf(pager, 1), ui::MoviePlaybackState::Paused);
  application->enterForeground();
  EXPECT_EQ(stateOf(pager, 1), ui::MoviePlaybackState::Playing);
  EXPECT_EQ(stateOf(pager, 0), ui::MoviePlaybackState::Stopped) << "not page 0";
}

// Done stops the current video and hides its view at once. The dismissal takes up to a second. The
// observer here listens to every player, and over half a second of wall time the stop must post no
// finish notification.
TEST_F(WhatsNewWelcomePlayback, DoneStopsTheCurrentVideoAndClosesTheHelpStack) {
  WhatsNewWelcomeVC& pager = showPlayingPager(kWhatsNewWelcomeAllVideos, EWelcomeViewTypeWhatsNew);
  ASSERT_TRUE(becomesPlayable(*pager.players()[0]));
  ui::MoviePlayer& first = *pager.players()[0];
  int finishes = 0;
  platform::NotificationCenter::defaultCenter().addObserver(
      &finishes, ui::kMoviePlayerPlaybackDidFinishNotification, [&](const platform::Notification&) { ++finishes; });
  pager.DismissController();
  EXPECT_EQ(first.playbackState(), ui::MoviePlaybackState::Stopped);
  EXPECT_EQ(first.view()->alpha(), 0);
  advance(1.0);
  EXPECT_FALSE(presenter().presentedViewController()) << "the whole stack went";
  runFor(std::chrono::milliseconds(500));
  EXPECT_EQ(finishes, 0);
  platform::NotificationCenter::defaultCenter().removeObserver(&finishes);
}

// With no videos in the bundle, loadState stays unknown even after half a second, so page 0 keeps
// its still opaque and shown.
TEST_F(WhatsNewWelcomePlayback, AMissingVideoLeavesItsStill) {
  WhatsNewWelcomeVC& pager = showPlayingPager({});
  runFor(std::chrono::milliseconds(500));
  ui::MoviePlayer& first = *pager.players()[0];
  EXPECT_EQ(first.loadState(), ui::kMovieLoadStateUnknown);
  advance(1.0);
  EXPECT_EQ(pager.firstFrameViews()[0]->alpha(), 1);
  EXPECT_FALSE(pager.firstFrameViews()[0]->isHidden());
}

TEST_F(WhatsNewWelcomePlayback, APagerClosedMidVideoHearsNothingAfterwards) {
  showPlayingPager(kWhatsNewWelcomeAllVideos);
  // The videos get 300 ms to start their pipelines before the pager is dismissed. The test passes
  // if nothing that follows crashes.
  runFor(std::chrono::milliseconds(300));
  presenter().dismissViewController(false);
  advance(0.5);
  ASSERT_FALSE(presenter().presentedViewController());
  application->launch(std::nullopt);
  // The pipelines stopped with the players: their threads post nothing that reaches a freed pager,
  // and the application's notifications find no observer left.
  application->enterBackground();
  application->enterForeground();
  runFor(std::chrono::milliseconds(500));
}

}  // namespace
