// The tutorial video cell: where the video and its still lie on phones and tablets, the still's
// fade once the real player can play the build's test video, the loop at the end, a missing video
// or still, and a cell destroyed while its video runs.
#include "HelpScreenFixture.h"
#include "Retouch/Help/CustomVideoCell.h"
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include "tests/support/LoadScaledDeadline.h"

namespace {

class CustomVideoCellTest : public HelpScreenTest {
 protected:
  // Stem of the tutorial video's file, matched against std::filesystem stems, which is why it
  // carries no extension.
  static constexpr const char* kVideoName = "tutorials_removing object";
  static constexpr const char* kStillName = "tut_test_still.png";

  // The build's bundle with the test pattern as the article's video (or without it) and a still
  // made from one of the bundle's pictures.
  void useBundleWithTestVideo(bool withVideo = true) {
    // The predicate leaves out any bundle file whose stem is the video's name, so only the test
    // video copied below can answer to that name.
    const std::filesystem::path& bundle = useBundleCopy([](const std::filesystem::path& file) {
      return file.stem() != kVideoName;
    });
    if (withVideo) std::filesystem::copy_file(MENDORA_TEST_VIDEO, bundle / (std::string(kVideoName) + ".mp4"));
    // Any bundle picture serves as the still; only its presence matters, not its content.
    std::filesystem::copy_file(bundle / "back_thick_white_icon.png", bundle / kStillName);
  }

  std::unique_ptr<CustomVideoCell> makeCell(double width, double height = 215) {
    auto cell = std::make_unique<CustomVideoCell>();
    cell->setFrame({0, 0, width, height});
    // Lays out at once so that the frames tested below are already set when the cell is returned.
    cell->layoutIfNeeded();
    return cell;
  }

  // GStreamer runs on the wall clock: the main run loop is run until the condition holds.
  bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // The limit is stretched by the machine's load so that a busy runner does not fail the wait.
    testsupport::LoadScaledDeadline end(limit);
    while (true) {
      // Runs the main run loop's pending work, where the player's notifications arrive, before the
      // condition is checked.
      application->runLoop().runPending();
      if (condition()) return true;
      if (end.passed()) return false;
      // Sleeps 5 ms between checks so the wait does not spin a core while the pipeline works on
      // wall-clock time.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  static std::vector<uint8_t> drawnPixels(ui::View& view) {
    // Reads the layer's backing image at scale 1. An empty result means nothing has been drawn
    // yet, and callers treat the empty vector as "no frame".
    const ui::Layer::BackingImage& backing = view.layer().backingImage(1.0);
    std::vector<uint8_t> rgba;
    if (backing.empty()) return rgba;
    // Tightly packed RGBA, 4 bytes per pixel, with a row stride of width × 4.
    rgba.resize(size_t(backing.width()) * backing.height() * 4);
    backing.picture->copyRGBA(rgba.data(), backing.width() * 4);
    return rgba;
  }
};

// One layout case: `video` is the frame expected of both the player's view and the still.
struct CustomVideoCellPlacement {
  const char* device;
  bool tablet;
  ui::Size screen;
  double cellWidth;
  ui::Rect video;
};

TEST_F(CustomVideoCellTest, VideoAndStillLieCentredAtTwoThirdsOfTheirWidth) {
  // The height is 0.67 of the video's width (320 → 214.4, 300 → 201, 768 → 514.56). A cell wider
  // than the short side centres a video of short-side width: (568 − 320) / 2 = 124 and (1024 −
  // 768) / 2 = 128.
  const CustomVideoCellPlacement cases[] = {
      {"phone, cell as wide as the screen", false, {320, 568}, 320, {0, 0, 320, 214.4f}},
      {"phone, content narrower than the short side", false, {320, 568}, 300, {0, 0, 300, 201}},
      {"phone, cell wider than the short side", false, {320, 568}, 568, {124, 0, 320, 214.4f}},
      {"tablet, the top 50 points above the cell", true, {768, 1024}, 768, {0, -50, 768, 514.56f}},
      {"tablet turned", true, {1024, 768}, 1024, {128, -50, 768, 514.56f}},
  };
  for (const CustomVideoCellPlacement& placement : cases) {
    SCOPED_TRACE(placement.device);
    useDevice(placement.tablet ? platform::UserInterfaceIdiom::Pad : platform::UserInterfaceIdiom::Phone,
              placement.screen);
    std::unique_ptr<CustomVideoCell> cell = makeCell(placement.cellWidth);
    EXPECT_EQ(cell->movie()->view()->frame(), placement.video);
    EXPECT_EQ(cell->firstFrameMovieView()->frame(), placement.video);
    EXPECT_TRUE(cell->movie()->view()->isHidden()) << "hidden until the screen shows a video";
    EXPECT_EQ(cell->firstFrameMovieView()->alpha(), 1);
    EXPECT_TRUE(cell->placeVideoInTheMiddle());
  }
}

TEST_F(CustomVideoCellTest, TheStillFadesOnceThePlayerCanPlayAndTheVideoLoops) {
  useBundleWithTestVideo();
  usePhone();
  std::unique_ptr<CustomVideoCell> cell = makeCell(320);
  int finishes = 0;
  // Counts only the finish notifications whose sender is this cell's player; the counter's address
  // serves as the observer key.
  platform::NotificationCenter::defaultCenter().addObserver(
      &finishes, ui::kMoviePlayerPlaybackDidFinishNotification, [&](const platform::Notification&) { ++finishes; },
      cell->movie());
  cell->showVideo(kVideoName, kStillName);
  ui::MoviePlayer& player = *cell->movie();
  ui::ImageView& still = *cell->firstFrameMovieView();
  EXPECT_EQ(player.playbackState(), ui::MoviePlaybackState::Playing);
  EXPECT_FALSE(player.view()->isHidden());
  EXPECT_EQ(player.controlStyle(), ui::MovieControlStyle::None);
  EXPECT_FALSE(player.view()->isUserInteractionEnabled());
  EXPECT_EQ(still.alpha(), 1);

  ASSERT_TRUE(runUntil([&] { return (player.loadState() & ui::kMovieLoadStatePlayable) != 0; }));
  // The model alpha is 0 at once, while the presentation layer below still shows the delayed 0.2 s
  // fade.
  EXPECT_EQ(still.alpha(), 0);
  advance(0.1);
  EXPECT_EQ(still.layer().presentation(clock.now()).opacity, 1) << "the fade waits 0.1 s";
  advance(0.1);
  const double halfway = still.layer().presentation(clock.now()).opacity;
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 1);
  advance(0.1);
  EXPECT_EQ(still.layer().presentation(clock.now()).opacity, 0) << "gone 0.2 s after it began";

  ASSERT_TRUE(runUntil([&] { return !drawnPixels(*player.view()).empty(); }));
  const std::vector<uint8_t> first = drawnPixels(*player.view());
  EXPECT_TRUE(runUntil([&] { return drawnPixels(*player.view()) != first; })) << "frames move";
  // One finish with the state still Playing shows that the player restarted the video at its end.
  ASSERT_TRUE(runUntil([&] { return finishes == 1; }));
  EXPECT_EQ(player.playbackState(), ui::MoviePlaybackState::Playing) << "started again at its end";
  const std::vector<uint8_t> restarted = drawnPixels(*player.view());
  EXPECT_TRUE(runUntil([&] { return drawnPixels(*player.view()) != restarted; }));

  const std::string playing = player.contentURL();
  cell->showVideo("tutorials_removing lines", "");
  EXPECT_EQ(player.contentURL(), playing) << "a playing cell keeps its video";
  // The observer key is a local's address, so it is removed before `finishes` goes out of scope.
  platform::NotificationCenter::defaultCenter().removeObserver(&finishes);
}

TEST_F(CustomVideoCellTest, ALoadStateWithoutPlayableBitsLeavesTheStill) {
  usePhone();
  std::unique_ptr<CustomVideoCell> cell = makeCell(320);
  // A load-state notification is posted while the player's load state has no playable bit, so the
  // still must stay.
  platform::NotificationCenter::defaultCenter().post(ui::kMoviePlayerLoadStateDidChangeNotification, cell->movie());
  advance(1.0);
  EXPECT_EQ(cell->firstFrameMovieView()->layer().presentation(clock.now()).opacity, 1);
  EXPECT_TRUE(cell->movie()->view()->isHidden());
}

TEST_F(CustomVideoCellTest, AMissingVideoKeepsTheStillAndIsLoggedOnce) {
  useBundleWithTestVideo(false);
  usePhone();
  std::unique_ptr<CustomVideoCell> cell = makeCell(320);
  testing::internal::CaptureStderr();
  cell->showVideo(kVideoName, kStillName);
  // Called twice on purpose, because the missing file must be reported only once.
  cell->showVideo(kVideoName, kStillName);
  const std::string log = testing::internal::GetCapturedStderr();
  const std::string said = "\"tutorials_removing object.mp4\" is not in the bundle";
  ASSERT_NE(log.find(said), std::string::npos) << log;
  // Searches again from just after the first match; a second hit would mean the message was logged
  // twice.
  EXPECT_EQ(log.find(said, log.find(said) + 1), std::string::npos) << "logged once: " << log;
  EXPECT_EQ(cell->movie()->playbackState(), ui::MoviePlaybackState::Stopped);
  EXPECT_EQ(cell->firstFrameMovieView()->alpha(), 1);
  EXPECT_TRUE(cell->firstFrameMovieView()->image()) << "the bundle's still stays in place";
}

TEST_F(CustomVideoCellTest, AMissingStillLeavesTheWhiteCoverUntilTheVideoIsReady) {
  useBundleWithTestVideo();
  usePhone();
  std::unique_ptr<CustomVideoCell> cell = makeCell(320);
  cell->showVideo(kVideoName, "no_such_still.jpg");
  EXPECT_FALSE(cell->firstFrameMovieView()->image());
  EXPECT_EQ(cell->firstFrameMovieView()->backgroundColor(), ui::Color::white());
  EXPECT_EQ(cell->firstFrameMovieView()->alpha(), 1);
  EXPECT_EQ(cell->movie()->playbackState(), ui::MoviePlaybackState::Playing);
}

TEST_F(CustomVideoCellTest, ACellDestroyedMidVideoHearsNothingAfterwards) {
  useBundleWithTestVideo();
  usePhone();
  std::unique_ptr<CustomVideoCell> cell = makeCell(320);
  cell->showVideo(kVideoName, kStillName);
  // The address is kept only as a sender key for the posts below and is never dereferenced.
  const void* player = cell->movie();
  ASSERT_TRUE(runUntil([&] { return (cell->movie()->loadState() & ui::kMovieLoadStatePlayable) != 0; }));
  cell.reset();
  // Whatever names the freed player reaches no cell: the observers went with it.
  auto& center = platform::NotificationCenter::defaultCenter();
  // Both notifications that the cell observed are posted with the freed player as sender; a
  // leftover observer would reach the destroyed cell.
  center.post(ui::kMoviePlayerPlaybackDidFinishNotification, player);
  center.post(ui::kMoviePlayerLoadStateDidChangeNotification, player);
  // The player stopped its pipeline as it went: what it had posted before waits on the main loop.
  advance(1.0);
}

}  // namespace
