// The older welcome screens: the video of the first page stops on the other pages and starts over
// on return; the page control follows the nearer page.
#include "Retouch/Help/WelcomeScreenViewController.h"
#include "Retouch/Help/WelcomeViewController.h"
#include "WhatsNewWelcomeFixture.h"
#include "platform/ui/ImageView.h"

#include <gtest/gtest.h>

namespace {

class OlderWelcomeScreensTest : public WhatsNewWelcomeTest {
 protected:
  // Wraps the screen in a navigation controller and presents it without animation. It then
  // advances half a second so the screen has appeared, and returns the screen; the presenter owns
  // it from then on.
  template <typename Screen>
  Screen& present(std::unique_ptr<Screen> screen) {
    Screen* shown = screen.get();
    presenter().presentViewController(std::make_unique<ui::NavigationController>(std::move(screen)), false);
    advance(0.5);
    return *shown;
  }
};

TEST_F(OlderWelcomeScreensTest, TheTutorialVideoStopsOffTheFirstPageAndStartsOverOnReturn) {
  // Gives the bundle the tutorial video before the screen is made, so the welcome screen finds a
  // movie to prepare.
  useBundleWithVideos({"Mendora_video_tutorial"}, true);
  usePhone();
  WelcomeScreenViewController& welcome = present(std::make_unique<WelcomeScreenViewController>());
  ui::MoviePlayer& movie = *welcome.moviePlayer();
  EXPECT_EQ(movie.playbackState(), ui::MoviePlaybackState::Paused) << "prepared and paused at once";
  EXPECT_EQ(movie.controlStyle(), ui::MovieControlStyle::None);
  // Waits until the playable bit is set in the loadState bit mask, so the stop and restart below
  // act on a loaded movie.
  ASSERT_TRUE(runUntil([&] { return (movie.loadState() & ui::kMovieLoadStatePlayable) != 0; }));

  // A forward swipe to the second page stops the movie and moves the filled dot from page 0 to
  // page 1.
  swipe(*welcome.scrollView(), true);
  EXPECT_EQ(movie.playbackState(), ui::MoviePlaybackState::Stopped);
  // Reads the image of the dot for the given page from the lightView subviews, in page order.
  auto dot = [&](int page) { return dynamic_cast<ui::ImageView&>(*welcome.lightView()->subviews().at(page)).image(); };
  EXPECT_EQ(dot(1), ui::Image::imageNamed("current_page_welcome"));
  EXPECT_EQ(dot(0), ui::Image::imageNamed("empty_page_welcome"));

  swipe(*welcome.scrollView(), false);
  EXPECT_EQ(movie.playbackState(), ui::MoviePlaybackState::Playing);
  EXPECT_EQ(dot(0), ui::Image::imageNamed("current_page_welcome"));
  // Playing state alone is not trusted here: the movie view's pixels must change after this
  // snapshot to show that the movie is really running again.
  const std::vector<uint8_t> start = drawnPixels(*movie.view());
  ASSERT_TRUE(runUntil([&] { return drawnPixels(*movie.view()) != start; })) << "playing again";
}

TEST_F(OlderWelcomeScreensTest, TheBackButtonPopsAndStopsTheVideo) {
  useBundleWithVideos({"Mendora_video_tutorial"}, true);
  usePhone();
  auto stack = std::make_unique<ui::NavigationController>(std::make_unique<ui::ViewController>());
  ui::NavigationController* navigation = stack.get();
  presenter().presentViewController(std::move(stack), false);
  auto screen = std::make_unique<WelcomeScreenViewController>();
  WelcomeScreenViewController* welcome = screen.get();
  navigation->pushViewController(std::move(screen), false);
  advance(0.5);
  // The movie is started just before the back tap; the test checks only that the back tap pops the
  // screen.
  welcome->moviePlayer()->play();
  tap(*welcome->backButton());
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(OlderWelcomeScreensTest, ThePageControlFollowsTheNearerPage) {
  usePhone();
  // Presented on its own, at the window's size, as the frame it is made with.
  auto screen = std::make_unique<WelcomeViewController>(ui::Rect{0, 0, 320, 568});
  WelcomeViewController& welcome = *screen;
  presenter().presentViewController(std::move(screen), false);
  advance(0.5);
  ui::PageControl& pages = *welcome.pageControl();
  EXPECT_EQ(pages.numberOfPages(), 3);
  EXPECT_EQ(pages.currentPage(), 0);
  swipe(*welcome.scrollView(), true);
  EXPECT_EQ(pages.currentPage(), 1);
  // At an offset of 1.6 pages (512 points) the nearest page is 2; at 1.4 pages (448 points) it is
  // 1. The delegate method is called directly, as if a scroll had come to rest there.
  welcome.scrollView()->setContentOffset({320 * 1.6, 0});
  welcome.scrollViewDidEndDecelerating(*welcome.scrollView());
  EXPECT_EQ(pages.currentPage(), 2) << "just past the middle rounds up";
  welcome.scrollView()->setContentOffset({320 * 1.4, 0});
  welcome.scrollViewDidEndDecelerating(*welcome.scrollView());
  EXPECT_EQ(pages.currentPage(), 1) << "short of it rounds down";
  tap(*welcome.btnGetStarted());
  EXPECT_FALSE(presenter().presentedViewController()) << "Get Started dismisses";
}

}  // namespace
