// The editing screen's start: GL start-up off the main thread, then what was asked for meanwhile.
#include "EditingScreenTest.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"

namespace editing_screen_test {
namespace {

// The start-up is begun by createScreen, but its end only comes while the main loop is pumped.
TEST_F(EditingScreenTest, StartUpInstallsTheEngineInterfaceAndTheStartScreenMenu) {
  createScreen();
  EXPECT_FALSE(screen->isOpenGLInitializationFinished()) << "the start-up's end waits for the main loop";
  ASSERT_TRUE(pumpUntil([this] { return screen->isOpenGLInitializationFinished(); }));
  // Pumping until idle also runs the work that the end of the start-up queues, so the checks below
  // see its results.
  ASSERT_TRUE(pumpUntilIdle());
  const OpenGLRetouchView& view = *screen->retouchView();
  EXPECT_TRUE(view.isFramebufferComplete());
  EXPECT_EQ(view.frame().size.width, 320) << "a square of the larger side";
  EXPECT_EQ(view.frame().size.height, 320);
  // A 320 square centred on a screen 240 high overhangs it by 40 at the top and at the bottom:
  // (240 - 320) / 2 = -40.
  EXPECT_EQ(view.frame().origin.y, -40) << "centred on the screen";
  EXPECT_EQ(screen->activeMenu(), RetouchViewController::KMenuStartScreen);
  // Only the named calls are kept, in the order they were made, and the margin call is listed with
  // its arguments.
  EXPECT_EQ(rootMenuCalls({"initRootMenuWithView", "setNewImageTopMargin"}),
            (std::vector<std::string>{"initRootMenuWithView", "setNewImageTopMargin:44,0,47,0"}));
  // The engine's getters are read only inside the view's scope; the assertion stops the test if
  // the scope cannot be taken.
  OpenGLRetouchView::Scope scope = screen->retouchView()->tryScope();
  ASSERT_TRUE(scope);
  EXPECT_NE(dynamic_cast<MendoraUserInterfaceImpl*>(getPhotoEditor()->getUserInterface()), nullptr);
  // The engine's active menu must match the one the screen reports.
  EXPECT_EQ(static_cast<int>(getPhotoEditor()->getActiveMenu()), RetouchViewController::KMenuStartScreen);
}

// The start-up job switches the engine to the start-screen menu inside its scope: it does not wait
// there for the main thread, which runs nothing until the job has ended; the root menu hears of
// the switch afterwards.
TEST_F(EditingScreenTest, TheStartUpEndsWithoutTheMainThread) {
  createScreen();
  // This polls for up to 30 seconds without pumping the main loop, so a job that waited on the
  // main thread would keep the count above zero.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (screen->runningJobs() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(screen->runningJobs(), 0) << "the start-up waited for the main thread";
  // Before the loop is pumped, the root menu has not yet been told of the menu switch.
  EXPECT_TRUE(rootMenuCalls({"handleActiveMenuChanged"}).empty());
  ASSERT_TRUE(pumpUntil([this] { return screen->isOpenGLInitializationFinished(); }));
  ASSERT_TRUE(pumpUntilIdle());
  // After pumping, it is told exactly once.
  EXPECT_EQ(rootMenuCalls({"handleActiveMenuChanged"}).size(), 1u);
  EXPECT_EQ(screen->activeMenu(), RetouchViewController::KMenuStartScreen);
}

// Requests made before GL initialisation finished: only the last of restore and remove survives,
// and a handed-over file wins over both.
TEST_F(EditingScreenTest, RequestsBeforeGLInitialisationAreDeferred) {
  // recorded is the action expected to be deferred right after the requests; restoreRuns tells
  // whether a restoration then shows its progress view.
  struct Case {
    const char* name;
    std::function<void(RetouchViewController&)> ask;
    unsigned recorded;
    bool restoreRuns;
  };
  const std::vector<Case> cases = {
      {"restore, then remove", [](RetouchViewController& s) { s.restoreLastSession(); s.removeUnactiveSessions(); },
       RetouchViewController::KAfterGLInitRemoveSessions, false},
      {"remove, then restore", [](RetouchViewController& s) { s.removeUnactiveSessions(); s.restoreLastSession(); },
       RetouchViewController::KAfterGLInitRestoreSession, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Closing and recreating gives each case a screen whose GL initialisation has not finished
    // yet.
    closeScreen();
    createScreen();
    c.ask(*screen);
    // The second request replaces the first, so only the later one is recorded.
    EXPECT_EQ(screen->afterGLInitAction(), c.recorded);
    ASSERT_TRUE(pumpUntil([this] { return screen->isOpenGLInitializationFinished(); }));
    // Once initialisation has finished, the deferred action has been taken and the record is
    // reset.
    EXPECT_EQ(screen->afterGLInitAction(), RetouchViewController::KAfterGLInitNothing);
    // A call to showProgressViewWithTitle is taken as the sign that a restoration ran.
    EXPECT_EQ(rootMenuCalls({"showProgressViewWithTitle"}).size(), c.restoreRuns ? 1u : 0u);
    ASSERT_TRUE(pumpUntilIdle());
  }
}

TEST_F(EditingScreenTest, AFileHandedOverDuringStartUpOpensAfterItAndNoSessionIsRestored) {
  const std::string path = temporaryFile("handed.jpg");
  writeJpeg(path, 64, 48);
  createScreen();
  // The restoration is asked for first and the file second, both before the start-up has ended.
  screen->restoreLastSession();
  EXPECT_TRUE(screen->openImageFromURL("file://" + path));
  // The URL is held back until the start-up ends.
  EXPECT_EQ(screen->postponedImportImageUrl(), "file://" + path);
  ASSERT_TRUE(pumpUntil([this] { return screen->imageProvider() != nullptr; }));
  // Once the image is open, the held-back URL is cleared.
  EXPECT_FALSE(screen->postponedImportImageUrl());
  EXPECT_EQ(screen->afterGLInitAction(), RetouchViewController::KAfterGLInitRestoreSession)
      << "the opening replaced the restoration";
  EXPECT_EQ(screen->getCurrentImageProvider(), "JPG");
  EXPECT_TRUE(std::filesystem::exists(path)) << "a file handed over from outside is never deleted";
}

TEST_F(EditingScreenTest, AUrlOfAnotherSchemeIsRefused) {
  startScreen();
  // The refusal is only reported on stderr, so stderr is captured to check its message.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(screen->openImageFromURL("http://example.invalid/a.jpg"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Specified url cannot be opened"), std::string::npos);
  EXPECT_EQ(screen->getCurrentImageProvider(), "PNG") << "no image open";
}

}  // namespace
}  // namespace editing_screen_test
