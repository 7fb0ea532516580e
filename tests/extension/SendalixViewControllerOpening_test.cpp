// The plug-in's opening of the photo a host hands over: the full-size file shown in the idle tool, the photos it cannot open, one current session, progress.
#include <filesystem>
#include <fstream>
#include <thread>

#include "Retouch/Sources/UserInterface/Settings.h"
#include "SendalixViewControllerEditFixture.h"
#include "Sessions/SessionManagerImpl.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"

namespace sendalix_view_controller_test {
namespace {

namespace fs = std::filesystem;

// A JPEG whose headers read (its properties are there) but whose picture data ends right after
// the scan's header: no row can be decoded, so the provider's split fails.
void writeSendalixOpeningHeadersOnlyJpeg(const std::string& path) {
  // The small smooth JPEG gives a file with valid headers, whose scan is then cut short.
  ASSERT_TRUE(testsupport::writeSmoothJpeg(path, 64, 48));
  std::vector<unsigned char> bytes = testsupport::readFileBytes(path);
  // Looks for the JPEG start-of-scan marker 0xFF 0xDA after the two-byte start-of-image marker.
  // The bound i + 3 < size keeps both length bytes in range.
  for (size_t i = 2; i + 3 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) {
      // The big-endian segment length counts its own two bytes but not the marker. Keeping i + 2 +
      // length bytes therefore keeps the scan header and drops all the picture data: a marker at
      // 600 with length 12 leaves 614 bytes.
      const size_t length = (size_t(bytes[i + 2]) << 8) | bytes[i + 3];
      bytes.resize(i + 2 + length);
      testsupport::writeFileBytes(path, bytes);
      return;
    }
  }
  FAIL() << "no scan in " << path;
}

class SendalixViewControllerOpening : public SendalixViewControllerEditTest {
 protected:
  // Keeps only the progress view's show and hide calls, which are the wait cursor's trace in the
  // root menu's call list.
  std::vector<std::string> waitCursorCalls() const { return rootMenuCalls({"showProgressViewWithTitle", "hideProgressView"}); }
};

TEST_F(SendalixViewControllerOpening, TheFullSizeFileIsShownInTheIdleToolWithoutAWaitCursorLeft) {
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, 640, 480));
  ASSERT_TRUE(start(photo));
  ASSERT_TRUE(opened());
  EXPECT_EQ(editorSize(), std::make_pair(640, 480));
  const std::vector<std::string> waitCursor = waitCursorCalls();
  ASSERT_GE(waitCursor.size(), 2u);
  // rfind with position 0 tests for a prefix, so the first call only has to begin with
  // showProgressViewWithTitle, whatever title follows.
  EXPECT_EQ(waitCursor.front().rfind("showProgressViewWithTitle", 0), 0u);
  EXPECT_EQ(waitCursor.back(), "hideProgressView");
  EXPECT_EQ(rootMenuCalls({"onNewImageLoaded"}), std::vector<std::string>{"onNewImageLoaded"});
  EXPECT_TRUE(controller->canRotate());
  EXPECT_TRUE(controller->glView()->isAnimating());
  EXPECT_EQ(controller->inputMetaData()["PixelWidth"].intValue(), 640);
}

struct SendalixUnopenedPhoto {
  const char* name;
  void (*write)(const std::string& path);
  // A provider was made and failed while splitting: the wait cursor came and went, with the alert.
  bool splitFailed;
};

TEST_F(SendalixViewControllerOpening, APhotoThatCannotBeOpenedLeavesTheStartScreensMenuWithoutAWaitCursor) {
  const SendalixUnopenedPhoto photos[] = {
      {"not a picture", [](const std::string& path) { testsupport::writeFileBytes(path, {'n', 'o', 'p', 'e'}); }, false},
      {"picture data missing", writeSendalixOpeningHeadersOnlyJpeg, true},
  };
  // Each pass ends by releasing the controller and loading a new one, so the second photo does not
  // start on the first one's failed state.
  for (const SendalixUnopenedPhoto& photo : photos) {
    SCOPED_TRACE(photo.name);
    const std::string path = folder.file(std::string(photo.name) + ".jpg");
    photo.write(path);
    ASSERT_TRUE(start(path));
    EXPECT_EQ(controller->imageProvider(), nullptr) << "the provider is released";
    EXPECT_EQ(controller->activeMenu(), KMenuStartScreen);
    const std::vector<std::string> waitCursor = waitCursorCalls();
    // A file that is not a picture never gets a provider, so it shows no wait cursor and no alert.
    // Only a failed split shows the cursor, hides it again and presents the alert.
    if (photo.splitFailed) {
      ASSERT_FALSE(waitCursor.empty());
      EXPECT_EQ(waitCursor.back(), "hideProgressView");
      EXPECT_EQ(presentedAlert(), "This file cannot be opened.");
      EXPECT_TRUE(controller->glView()->isAnimating());
    } else {
      EXPECT_TRUE(waitCursor.empty());
      EXPECT_EQ(presentedAlert(), "");
    }
    EXPECT_TRUE(controller->canRotate());

    const std::shared_ptr<SendalixHandedBack> handedBack = finish();
    ASSERT_TRUE(pumpUntil([&] { return handedBack->received.load(); }));
    // Even after a failed opening, Done still hands something back, but without adjustment data,
    // without rendered content and with no rendered file on disk.
    EXPECT_FALSE(handedBack->output->adjustmentData()) << "a later Done hands back the bare output";
    EXPECT_FALSE(handedBack->output->hasRenderedContent());
    EXPECT_FALSE(fs::exists(rendered));
    releaseController();
    loadController();
  }
}

TEST_F(SendalixViewControllerOpening, AStartLeavesOnlyTheCurrentSessionOnDisk) {
  const fs::path sessions = UndoDataManager::getSessionsDirectory();
  // Two session folders from earlier runs, each with a main.xml, are the ones the start has to
  // remove.
  for (const char* earlier : {"session7001", "session7002"}) {
    fs::create_directories(sessions / earlier);
    std::ofstream(sessions / earlier / "main.xml") << "<earlier run/>";
  }
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, 64, 48));
  ASSERT_TRUE(start(photo));
  ASSERT_TRUE(opened());
  const int current = getSessionManager()->getActiveSessionId();
  EXPECT_FALSE(fs::exists(sessions / "session7001"));
  EXPECT_FALSE(fs::exists(sessions / "session7002"));
  EXPECT_EQ(Settings::sharedSettings().lastSessionId(), current);
  // Every entry left in the sessions directory must be the folder named session plus the active
  // id.
  for (const auto& entry : fs::directory_iterator(sessions))
    EXPECT_EQ(entry.path().filename(), "session" + std::to_string(current));
}

TEST_F(SendalixViewControllerOpening, ProgressFromTheSplittingJobReachesTheProgressViewOnTheMainThread) {
  // The progress is reported on a thread of its own and joined first. Before the main loop runs,
  // no setProgressValue may have reached the root menu; once it runs, 50 arrives as 0.5.
  std::thread splitting([this] { controller->openingImageWithProgress(50); });
  splitting.join();
  EXPECT_TRUE(rootMenuCalls({"setProgressValue"}).empty()) << "not set on the provider's thread";
  ASSERT_TRUE(pumpUntil([this] { return !rootMenuCalls({"setProgressValue"}).empty(); }));
  EXPECT_EQ(rootMenuCalls({"setProgressValue"}), std::vector<std::string>{"setProgressValue:0.5"});
}

}  // namespace
}  // namespace sendalix_view_controller_test
