// The movie player with real decoding: frames in its view, its states and notifications, files it
// cannot play, and players or views that go while the video runs.
#include "platform/NotificationCenter.h"
#include "platform/ui/MoviePlayer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/platform/ui/MoviePlayer/MoviePlayerTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using movie_player_test::DrawnPicture;
using movie_player_test::drawnPicture;
using movie_player_test::MoviePlayerFixture;

// One received notification: its name, its sending object, and whether it came on the main thread.
struct MoviePlayerNotice {
  std::string name;
  const void* object;
  bool onMainThread;
};

// Records the two movie notifications with the thread they arrived on.
class MoviePlayerNoticeLog {
 public:
  // Registers this object as the observer for both names so the destructor can remove every
  // registration. Copying is deleted because the handlers capture this.
  MoviePlayerNoticeLog() {
    for (const char* name : {ui::kMoviePlayerLoadStateDidChangeNotification, ui::kMoviePlayerPlaybackDidFinishNotification})
      platform::NotificationCenter::defaultCenter().addObserver(this, name, [this](const platform::Notification& n) {
        notices.push_back({n.name, n.object, platform::RunLoop::isMainThread()});
      });
  }
  ~MoviePlayerNoticeLog() { platform::NotificationCenter::defaultCenter().removeObserver(this); }
  MoviePlayerNoticeLog(const MoviePlayerNoticeLog&) = delete;
  MoviePlayerNoticeLog& operator=(const MoviePlayerNoticeLog&) = delete;

  // Counts the notices with the given name, in any order.
  size_t count(const std::string& name) const {
    size_t n = 0;
    for (const MoviePlayerNotice& notice : notices) n += notice.name == name;
    return n;
  }

  std::vector<MoviePlayerNotice> notices;
};

class MoviePlayerTest : public MoviePlayerFixture {
 protected:
  // A player of the test video in a view of the given size over a red background.
  std::unique_ptr<ui::MoviePlayer> makePlayer(const ui::Rect& frame = {0, 0, 160, 96}) {
    auto player = std::make_unique<ui::MoviePlayer>();
    player->view()->setFrame(frame);
    player->view()->setBackgroundColor(ui::Color{1, 0, 0, 1});
    player->setContentURL(MENDORA_TEST_VIDEO);
    return player;
  }

  MoviePlayerNoticeLog log;
};

TEST_F(MoviePlayerTest, PlayingShowsFramesThatChangeFittedIntoTheView) {
  // 320x192 in a square: 200x120, centred between red bands 40 points high.
  auto player = makePlayer({0, 0, 200, 200});
  ui::View& view = *player->view();
  EXPECT_TRUE(view.isHidden()) << "nothing to show before the first frame";
  player->play();
  EXPECT_EQ(player->playbackState(), ui::MoviePlaybackState::Playing);
  // The view stays hidden until a first frame is drawn, so the wait needs both a picture and the
  // view shown.
  ASSERT_TRUE(runUntil([&] { return !drawnPicture(view).empty() && !view.isHidden(); }));

  const DrawnPicture first = drawnPicture(view);
  ASSERT_EQ(first.width, 200);
  // Opaque red is 255, 0, 0, 255 even when premultiplied. y 20 and y 180 lie in the bands from 0
  // to 40 and 160 to 200 around the 120 high video.
  EXPECT_EQ(first.pixel(100, 20), (std::vector<uint8_t>{255, 0, 0, 255})) << "the band above the video";
  EXPECT_EQ(first.pixel(100, 180), (std::vector<uint8_t>{255, 0, 0, 255})) << "the band below the video";
  // x 2, y 45 is just inside the video, which begins at y 40.
  EXPECT_NE(first.pixel(2, 45)[0], 255) << "the video's top left corner, not the background";
  ASSERT_TRUE(waitForPictureChange(view, first)) << "the ball moves";
}

TEST_F(MoviePlayerTest, NotificationsArriveOnTheMainThreadAndPlayAfterTheEndStartsAgain) {
  auto player = makePlayer();
  player->play();
  ASSERT_TRUE(runUntil([&] { return log.count(ui::kMoviePlayerPlaybackDidFinishNotification) == 1; }));
  EXPECT_EQ(player->loadState(), ui::kMovieLoadStatePlayable | ui::kMovieLoadStatePlaythroughOK);
  // By the end there are exactly two notices: the load state change first, then the finish.
  ASSERT_EQ(log.notices.size(), 2u);
  EXPECT_EQ(log.notices[0].name, ui::kMoviePlayerLoadStateDidChangeNotification);
  for (const MoviePlayerNotice& notice : log.notices) {
    EXPECT_EQ(notice.object, player.get()) << notice.name;
    EXPECT_TRUE(notice.onMainThread) << notice.name;
  }

  // At the end nothing moves any more; play starts from the beginning and plays to the end again.
  runFor(std::chrono::milliseconds(200));
  const DrawnPicture last = drawnPicture(*player->view());
  player->play();
  EXPECT_EQ(player->playbackState(), ui::MoviePlaybackState::Playing);
  ASSERT_TRUE(waitForPictureChange(*player->view(), last));
  ASSERT_TRUE(runUntil([&] { return log.count(ui::kMoviePlayerPlaybackDidFinishNotification) == 2; }));
  // A second run to the end gives a second finish but no further load state notice.
  EXPECT_EQ(log.count(ui::kMoviePlayerLoadStateDidChangeNotification), 1u) << "the load state did not change again";
}

TEST_F(MoviePlayerTest, PauseHoldsTheFrameAndStopGoesBackToTheFirst) {
  auto player = makePlayer();
  ui::View& view = *player->view();
  player->prepareToPlay();
  // prepareToPlay loads the video and draws its first frame but does not start playback, so the
  // state stays Stopped.
  ASSERT_TRUE(runUntil([&] { return player->loadState() != ui::kMovieLoadStateUnknown; }));
  ASSERT_TRUE(runUntil([&] { return !drawnPicture(view).empty(); }));
  const DrawnPicture firstFrame = drawnPicture(view);
  EXPECT_EQ(player->playbackState(), ui::MoviePlaybackState::Stopped) << "prepared, not playing";
  // 300 ms of real time would be enough to move a playing video.
  runFor(std::chrono::milliseconds(300));
  EXPECT_EQ(drawnPicture(view), firstFrame) << "a prepared player waits at its first frame";

  player->play();
  ASSERT_TRUE(waitForPictureChange(view, firstFrame));
  player->pause();
  EXPECT_EQ(player->playbackState(), ui::MoviePlaybackState::Paused);
  // The first 200 ms lets the picture settle after the pause, and the next 300 ms must leave it
  // unchanged.
  runFor(std::chrono::milliseconds(200));
  const DrawnPicture paused = drawnPicture(view);
  runFor(std::chrono::milliseconds(300));
  EXPECT_EQ(drawnPicture(view), paused);

  player->stop();
  EXPECT_EQ(player->playbackState(), ui::MoviePlaybackState::Stopped);
  // After stop the first frame comes back asynchronously, hence the wait.
  ASSERT_TRUE(runUntil([&] { return drawnPicture(view) == firstFrame; }));

  player->play();
  EXPECT_EQ(player->playbackState(), ui::MoviePlaybackState::Playing);
  ASSERT_TRUE(waitForPictureChange(view, firstFrame));
  // Playback never reached the end here, so no finish was posted.
  EXPECT_TRUE(log.count(ui::kMoviePlayerPlaybackDidFinishNotification) == 0);
}

TEST_F(MoviePlayerTest, FilesThatCannotPlayAreLoggedAndLeaveTheViewHidden) {
  testsupport::TemporaryFolder folder;
  const std::string text = folder.file("notes.mp4");
  // Two failures are tried: a file that does not exist, and one holding text under a video's
  // extension.
  std::ofstream(text) << "These are notes, not a video.\n";
  for (const std::string& path : {folder.file("missing.mp4"), text}) {
    SCOPED_TRACE(path);
    auto player = makePlayer();
    player->setContentURL(path);
    // The failure is logged asynchronously, so stderr stays captured through play and both waits.
    // The extra 300 ms catches any later lines.
    testing::internal::CaptureStderr();
    player->play();
    // The result is checked only after GetCapturedStderr, so the capture is released even when the
    // wait fails and the assertion returns early.
    const bool ended = runUntil([&] { return player->playbackState() == ui::MoviePlaybackState::Stopped; });
    runFor(std::chrono::milliseconds(300));
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended);
    EXPECT_NE(logged.find("cannot play \"" + path + "\""), std::string::npos) << logged;
    EXPECT_TRUE(player->view()->isHidden());
    EXPECT_EQ(player->loadState(), ui::kMovieLoadStateUnknown);
    // A file that could not play posts neither a load state nor a finish notification.
    EXPECT_TRUE(log.notices.empty());

    // Asking again tries no more and logs nothing more.
    testing::internal::CaptureStderr();
    player->play();
    runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(player->playbackState(), ui::MoviePlaybackState::Stopped);
  }
}

TEST_F(MoviePlayerTest, NothingReachesAPlayerOrViewDestroyedMidVideo) {
  // The view's superview goes first: the player keeps decoding into nothing.
  auto player = makePlayer();
  auto superview = std::make_unique<ui::View>(ui::Rect{0, 0, 160, 96});
  // takeView hands ownership of the view to the caller, while view() still reports it. A second
  // takeView gives nothing.
  ui::View* view = superview->addSubview(player->takeView());
  EXPECT_EQ(player->view(), view);
  EXPECT_EQ(player->takeView(), nullptr);
  player->play();
  ASSERT_TRUE(runUntil([&] { return !drawnPicture(*view).empty(); }));
  // Destroying the superview destroys the view, so view() becomes null. The next 300 ms of
  // decoding must reach no view.
  superview.reset();
  EXPECT_EQ(player->view(), nullptr);
  runFor(std::chrono::milliseconds(300));

  // Then the player itself, with frames and perhaps its end on their way.
  const size_t noticesBefore = log.notices.size();
  player.reset();
  runFor(std::chrono::milliseconds(500));
  EXPECT_EQ(log.notices.size(), noticesBefore);
}

TEST_F(MoviePlayerTest, BundleMovieAddressesAreEscapedAndPlay) {
  testsupport::TemporaryFolder bundle;
  // The copy's name contains a space, and the bundle directory variable points the lookup at this
  // temporary folder.
  std::filesystem::copy_file(MENDORA_TEST_VIDEO, bundle.file("welcome_quick fix.mp4"));
  testsupport::ScopedEnvironment bundleDir("MENDORA_BUNDLE_DIR", bundle.path().c_str());

  const std::string url = ui::bundleMovieURL("welcome_quick fix", "mp4");
  // The space is percent-escaped as %20 in the file URL, and a movie absent from the bundle gives
  // an empty string.
  EXPECT_EQ(url, "file://" + bundle.path().string() + "/welcome_quick%20fix.mp4");
  EXPECT_EQ(ui::bundleMovieURL("welcome_lines", "mp4"), "");

  ui::MoviePlayer player;
  player.setContentURL(url);
  player.prepareToPlay();
  ASSERT_TRUE(runUntil([&] { return player.loadState() != ui::kMovieLoadStateUnknown; }));
  // Once the prepared video has loaded, the view is shown without play being called.
  EXPECT_FALSE(player.view()->isHidden());
}

}  // namespace
