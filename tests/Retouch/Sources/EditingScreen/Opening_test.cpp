// The editing screen's openings: a split that fails, a load the editor refuses, the program's own inbox copies.
#include "EditingScreenTest.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/EditingScreen/HandedOverFiles.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/AppFolders.h"
#include "platform/RunLoop.h"
#include "tests/support/HeldScope.h"

namespace editing_screen_test {
namespace {

namespace fs = std::filesystem;

// Tells whether a file has been opened since the watch began.
class FileOpenWatch {
 public:
  explicit FileOpenWatch(const std::string& path) : m_events(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(m_events, 0);
    EXPECT_GE(inotify_add_watch(m_events, path.c_str(), IN_OPEN), 0);
  }
  ~FileOpenWatch() { ::close(m_events); }
  FileOpenWatch(const FileOpenWatch&) = delete;
  FileOpenWatch& operator=(const FileOpenWatch&) = delete;

  bool opened() {
    alignas(inotify_event) char buffer[4096];
    while (::read(m_events, buffer, sizeof buffer) > 0) m_opened = true;
    return m_opened;
  }

 private:
  int m_events;
  bool m_opened = false;
};

class Opening : public EditingScreenTest {
 protected:
  void SetUp() override {
    EditingScreenTest::SetUp();
    startScreen([]() -> PhotoEditorUserInterface* { return new TileRefusingUserInterface; });
  }

  // Opens a good picture and waits until it is shown.
  std::shared_ptr<ImageProvider> openGoodPicture() {
    const std::string path = temporaryFile("good.jpg");
    writeJpeg(path, 80, 60);
    EXPECT_TRUE(screen->openImageFromURL(path));
    EXPECT_TRUE(pumpUntil([this] { return screen->imageProvider() != nullptr; }));
    EXPECT_TRUE(pumpUntilIdle());
    return screen->imageProvider();
  }

  // A file the JPEG provider takes by its signature whose data cannot be decoded.
  std::string brokenJpeg() {
    const std::string path = temporaryFile("broken.jpg");
    std::ofstream(path, std::ios::binary) << std::string("\xFF\xD8\xFF\xE0", 4) << std::string(200, '\x11');
    return path;
  }

  int engineMenu() {
    int menu = -1;
    OpenGLRetouchView::Scope scope = screen->retouchView()->tryScope();
    if (scope) menu = static_cast<int>(getPhotoEditor()->getActiveMenu());
    return menu;
  }

  // The end of a failed chain: no wait cursor, rotation allowed, the timer running, an alert.
  void expectChainEndedWithAlert(const char* text) {
    EXPECT_EQ(presentedAlert(), text);
    EXPECT_EQ(rootMenuCalls({"showProgressViewWithTitle", "hideProgressView"}).back(), "hideProgressView");
    EXPECT_TRUE(screen->canRotate());
    EXPECT_TRUE(screen->retouchView()->isAnimating());
  }
};

TEST_F(Opening, AnOpenedPictureIsShownInTheIdleMenuAndTheScreenIsPushed) {
  std::vector<bool> quickActionStates;
  screen->setQuickActionHook([&](bool opened) { quickActionStates.push_back(opened); });
  const std::shared_ptr<ImageProvider> provider = openGoodPicture();
  EXPECT_TRUE(screen->getImageWasOpened());
  EXPECT_EQ(quickActionStates, std::vector<bool>{true}) << "the engine reported the new picture once";
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(engineMenu(), RetouchViewController::KMenuIdle);
  EXPECT_EQ(screen->activeMenu(), RetouchViewController::KMenuIdle);
  EXPECT_EQ(host.navigation.topViewController(), screen);
  EXPECT_EQ(host.calls(), (std::vector<std::string>{"imageWasOpened", "pushWorkViewController",
                                                    "setImageOpenedFromGallery 0"}));
  const std::vector<std::string> menuCalls = rootMenuCalls({"setUndoEnabled", "setRedoEnabled", "onNewImageLoaded"});
  ASSERT_GE(menuCalls.size(), 3u);
  EXPECT_EQ(menuCalls[0], "setUndoEnabled:0") << "undo and redo are off until the engine says otherwise";
  EXPECT_EQ(menuCalls[1], "setRedoEnabled:0");
  EXPECT_EQ(menuCalls.back(), "onNewImageLoaded");
  EXPECT_TRUE(screen->retouchView()->isAnimating());
  EXPECT_TRUE(screen->canRotate());
}

TEST_F(Opening, AFailedSplitWithNoImageOpenReturnsToTheStartScreen) {
  EXPECT_TRUE(screen->openImageFromURL("file://" + brokenJpeg()));
  ASSERT_TRUE(pumpUntil([this] { return !presentedAlert().empty(); }));
  ASSERT_TRUE(pumpUntilIdle());
  expectChainEndedWithAlert(RetouchViewController::KCannotOpenText);
  EXPECT_EQ(screen->imageProvider(), nullptr);
  EXPECT_EQ(host.calls(), (std::vector<std::string>{"returnToStartScreen"}));
  EXPECT_EQ(engineMenu(), RetouchViewController::KMenuStartScreen);
}

TEST_F(Opening, AFailedSplitWithAnImageOpenKeepsThatImage) {
  const std::shared_ptr<ImageProvider> previous = openGoodPicture();
  ASSERT_NE(previous, nullptr);
  EXPECT_TRUE(screen->openImageFromURL(brokenJpeg()));
  ASSERT_TRUE(pumpUntil([this] { return !presentedAlert().empty(); }));
  ASSERT_TRUE(pumpUntilIdle());
  expectChainEndedWithAlert(RetouchViewController::KCannotOpenText);
  EXPECT_EQ(screen->imageProvider(), previous);
  EXPECT_EQ(engineMenu(), RetouchViewController::KMenuIdle);
  for (const std::string& call : host.calls()) EXPECT_NE(call, "returnToStartScreen");
}

// A large file handed over (sparse here) is read by the opening's job, not by the main thread: the
// job is held before it starts, and the main loop serves a step while the file lies unread.
TEST_F(Opening, ALargeFileIsReadByTheJobWhileTheMainLoopAnswers) {
  const std::string path = temporaryFile("padded.jpg");
  writeJpeg(path, 256, 192);
  fs::resize_file(path, uintmax_t{64} << 20);
  FileOpenWatch watch(path);
  testsupport::HeldScope heldScope(*screen->retouchView());
  EXPECT_TRUE(screen->openImageFromURL(path));
  bool served = false;
  platform::RunLoop::main().performOnMainThread([&served] { served = true; }, false);
  EXPECT_TRUE(pumpUntil([&served] { return served; }));
  EXPECT_FALSE(watch.opened()) << "the main thread read the file";
  EXPECT_EQ(screen->runningJobs(), 1);
  heldScope.release();
  ASSERT_TRUE(pumpUntil([this] { return screen->imageProvider() != nullptr; }));
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_TRUE(watch.opened());
  EXPECT_EQ(screen->imageProvider()->selectedSize().width, 256);
  EXPECT_EQ(engineMenu(), RetouchViewController::KMenuIdle);
}

// The person leaves an opening of a large file from its wait while the job waits to start: the file
// is never read, no alert comes, and the screen is back where it was: the start screen with its
// menu when no image was open, else the open image in its menu.
TEST_F(Opening, ACancelledOpeningStopsBeforeReadingAndPutsTheScreenBack) {
  for (const bool imageOpen : {false, true}) {
    SCOPED_TRACE(imageOpen ? "an image open" : "no image open");
    const std::shared_ptr<ImageProvider> previous = imageOpen ? openGoodPicture() : nullptr;
    const std::string path = temporaryFile(imageOpen ? "large-over-image.jpg" : "large.jpg");
    writeJpeg(path, 256, 192);
    fs::resize_file(path, uintmax_t{64} << 20);
    FileOpenWatch watch(path);
    testsupport::HeldScope heldScope(*screen->retouchView());
    const size_t callsBefore = host.calls().size();
    EXPECT_TRUE(screen->openImageFromURL(path));
    EXPECT_TRUE(recordingRootMenu.pressWaitCancel()) << "the opening's wait offers no Cancel";
    heldScope.release();
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_FALSE(watch.opened()) << "the cancelled opening read the file";
    EXPECT_EQ(presentedAlert(), "");
    EXPECT_EQ(rootMenuCalls({"showProgressViewWithTitle", "hideProgressView"}).back(), "hideProgressView");
    EXPECT_TRUE(screen->retouchView()->isAnimating());
    EXPECT_EQ(screen->imageProvider(), previous);
    const std::vector<std::string> calls = host.calls();
    const std::vector<std::string> callsSince(calls.begin() + std::ptrdiff_t(callsBefore), calls.end());
    EXPECT_EQ(callsSince, imageOpen ? std::vector<std::string>{} : std::vector<std::string>{"returnToStartScreen"});
    EXPECT_EQ(engineMenu(), imageOpen ? RetouchViewController::KMenuIdle : RetouchViewController::KMenuStartScreen);
  }
}

// A second file handed over while the first is still opening ends the first: its file is never read
// (its job was held before reading) and never opens, and the wait's one Cancel is the second's.
// Pressed, nothing opens and the screen is as it was; not pressed, the second file opens.
TEST_F(Opening, ANewerOpeningEndsTheOneRunningAndTheCancelOnScreenStopsIt) {
  for (const bool cancelPressed : {false, true}) {
    SCOPED_TRACE(cancelPressed ? "Cancel pressed" : "no Cancel");
    const std::shared_ptr<ImageProvider> previous = screen->imageProvider();
    const std::string first = temporaryFile(cancelPressed ? "first-cancelled.jpg" : "first.jpg");
    const std::string second = temporaryFile(cancelPressed ? "second-cancelled.jpg" : "second.jpg");
    writeJpeg(first, 256, 192);
    fs::resize_file(first, uintmax_t{64} << 20);
    writeJpeg(second, 120, 90);
    FileOpenWatch firstWatch(first);
    FileOpenWatch secondWatch(second);
    const size_t callsBefore = host.calls().size();
    const size_t waitEndsBefore = rootMenuCalls({"hideProgressView"}).size();
    testsupport::HeldScope heldScope(*screen->retouchView());
    EXPECT_TRUE(screen->openImageFromURL(first));
    EXPECT_TRUE(screen->openImageFromURL(second));
    if (cancelPressed) {
      EXPECT_TRUE(recordingRootMenu.pressWaitCancel()) << "the second opening's wait offers no Cancel";
    }
    heldScope.release();
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_FALSE(firstWatch.opened()) << "the ended opening read its file";
    EXPECT_EQ(secondWatch.opened(), !cancelPressed);
    EXPECT_EQ(presentedAlert(), "");
    EXPECT_EQ(rootMenuCalls({"showProgressViewWithTitle", "hideProgressView"}).back(), "hideProgressView");
    ASSERT_EQ(screen->imageProvider() == previous, cancelPressed);
    if (!cancelPressed) {
      EXPECT_EQ(screen->imageProvider()->selectedSize().width, 120);
    }
    const std::vector<std::string> calls = host.calls();
    const std::vector<std::string> callsSince(calls.begin() + std::ptrdiff_t(callsBefore), calls.end());
    EXPECT_EQ(std::count(callsSince.begin(), callsSince.end(), "imageWasOpened"), cancelPressed ? 0 : 1);
    EXPECT_EQ(std::count(callsSince.begin(), callsSince.end(), "returnToStartScreen"), 0);
    EXPECT_EQ(rootMenuCalls({"hideProgressView"}).size(), waitEndsBefore + 1) << "the ended opening ended the wait";
    EXPECT_EQ(engineMenu(), RetouchViewController::KMenuIdle);
  }
}

// Home with a photo open, then a file handed over: a Cancel, or a file that cannot be opened, takes
// the person back to the start screen they were on, the photo kept in its menu for Continue. A
// progress the cancelled opening still reports shows nothing on its ending wait.
TEST_F(Opening, AnOpeningBegunOverTheStartScreenGoesBackToIt) {
  const std::shared_ptr<ImageProvider> previous = openGoodPicture();
  ASSERT_NE(previous, nullptr);
  for (const bool cancelled : {true, false}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "a file that cannot be opened");
    const std::string path = cancelled ? temporaryFile("large.jpg") : brokenJpeg();
    if (cancelled) {
      writeJpeg(path, 256, 192);
      fs::resize_file(path, uintmax_t{64} << 20);
    }
    const size_t callsBefore = host.calls().size();
    testsupport::HeldScope heldScope(*screen->retouchView());
    EXPECT_TRUE(screen->openImageFromURL(path, true));
    if (cancelled) {
      EXPECT_TRUE(recordingRootMenu.pressWaitCancel());
      const size_t progressBefore = rootMenuCalls({"setProgressValue"}).size();
      screen->openingImageWithProgress(100);
      EXPECT_EQ(rootMenuCalls({"setProgressValue"}).size(), progressBefore) << "the cancelled wait showed progress";
    }
    heldScope.release();
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(presentedAlert(), cancelled ? "" : RetouchViewController::KCannotOpenText);
    EXPECT_EQ(screen->imageProvider(), previous);
    const std::vector<std::string> calls = host.calls();
    const std::vector<std::string> callsSince(calls.begin() + std::ptrdiff_t(callsBefore), calls.end());
    EXPECT_EQ(callsSince, std::vector<std::string>{"returnToStartScreen"});
    EXPECT_EQ(engineMenu(), RetouchViewController::KMenuIdle);
  }
}

// A file that cannot be read, found so by the job: the previous image stays, with an alert.
TEST_F(Opening, AnUnreadableFileKeepsTheImageOpen) {
  const std::shared_ptr<ImageProvider> previous = openGoodPicture();
  ASSERT_NE(previous, nullptr);
  EXPECT_TRUE(screen->openImageFromURL(temporaryFile("missing.jpg")));
  ASSERT_TRUE(pumpUntil([this] { return !presentedAlert().empty(); }));
  ASSERT_TRUE(pumpUntilIdle());
  expectChainEndedWithAlert(RetouchViewController::KCannotOpenText);
  EXPECT_EQ(screen->imageProvider(), previous);
  EXPECT_EQ(engineMenu(), RetouchViewController::KMenuIdle);
}

// The manager's provider, split here; the editor refuses it for want of space for its tiles.
TEST_F(Opening, ALoadTheEditorRefusesKeepsThePreviousProvider) {
  const std::shared_ptr<ImageProvider> previous = openGoodPicture();
  ASSERT_NE(previous, nullptr);
  const std::string path = temporaryFile("second.jpg");
  writeJpeg(path, 600, 40);
  auto provider = std::make_unique<JPGImageProvider>(FileInfo::forFile(path));
  // Tiles with textures only: the editor must store their undo files itself.
  provider->setOpenMode(ImageProvider::KOpenTextures);
  TileRefusingUserInterface::refuseTiles = true;
  std::thread manager([this, &provider] { screen->openImageUsingImageProvider(std::move(provider)); });
  ASSERT_TRUE(pumpUntil([this] { return !presentedAlert().empty(); }));
  manager.join();
  ASSERT_TRUE(pumpUntilIdle());
  TileRefusingUserInterface::refuseTiles = false;
  expectChainEndedWithAlert(RetouchViewController::KDiskFullText);
  EXPECT_EQ(screen->imageProvider(), previous);
  EXPECT_EQ(engineMenu(), RetouchViewController::KMenuIdle);
}

TEST_F(Opening, OnlyTheProgramsOwnInboxCopiesAreDeleted) {
  const fs::path inbox = fs::path(platform::temporaryFolder()) / handed_over_files::KInboxFolderName;
  fs::create_directories(inbox);
  struct Case {
    fs::path path;
    bool inInbox;
  };
  const std::vector<Case> cases = {
      {inbox / "copy.jpg", true},
      {fs::path(temporaryFile("outside.jpg")), false},
      {inbox / ".." / "sneaky.jpg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    EXPECT_EQ(handed_over_files::isInboxCopy(c.path.string()), c.inInbox);
    writeJpeg(c.path.string(), 40, 30);
    std::shared_ptr<ImageProvider> before = screen->imageProvider();
    ASSERT_TRUE(screen->openImageFromURL(c.path.string()));
    ASSERT_TRUE(pumpUntil([&] { return screen->imageProvider() != before; }));
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(fs::exists(c.path), !c.inInbox);
  }
}

}  // namespace
}  // namespace editing_screen_test
