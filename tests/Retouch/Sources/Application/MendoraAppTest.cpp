// The application's fixture.
#include "MendoraAppTest.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/Application/MendoraLaunch.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/FrontMostScreen.h"
#include "tests/common/Sessions/SessionManagerTestApi.h"
#include "tests/support/MainLoopPump.h"
#include "tests/support/TestJpeg.h"

namespace application_test {

// Set in the constructor, so the values are in place before SetUp and before any launch. The
// overwrite flag 1 replaces values left by an earlier test.
MendoraAppTest::MendoraAppTest() {
  // SDL's offscreen driver, so the window needs no display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // A small tablet screen keeps the window and the GL view cheap.
  setenv("MENDORA_DEVICE_PROFILE", "tablet 480x360@1", 1);
  setenv("MENDORA_PRINT_MARKERS", "1", 1);
}

void MendoraAppTest::SetUp() {
  // Removing the opened-image default keeps one test's opened photo from carrying into the next.
  prepareEngine();
  platform::UserDefaults::standardUserDefaults().removeObject(KImageWasOpenedDefault);
  // A later start, without the welcome pager: a first start presents it over the start screen
  // when the start screen's animation ends, after however much of the virtual clock the engine's
  // start took.
  platform::UserDefaults::standardUserDefaults().setObject("firstTimeOpened_4_0", platform::PropertyList::string("NO"));
}

// quit does nothing without an application, so a test that already quit passes through here.
void MendoraAppTest::TearDown() { quit(); }

void MendoraAppTest::launch(std::optional<std::string> file) {
  // These services replace the desktop ones. Quick actions are recorded, and each store save is
  // counted, runs the hook, then succeeds or fails according to storeSaveFails.
  AppDelegate::Services services;
  services.installQuickActions = [this](const std::vector<QuickAction>& actions) { installedQuickActions.push_back(actions); };
  services.saveContext = [this](std::string& error, std::string& details) {
    ++storeSaves;
    if (duringStoreSave) duringStoreSave();
    if (!storeSaveFails) return true;
    error = "The store cannot be saved";
    details = "disk full";
    return false;
  };
  delegate = std::make_unique<AppDelegate>(platform::UserDefaults::standardUserDefaults(), std::move(services));
  application = ui::Application::create(*delegate, clock);
  ASSERT_TRUE(application);
  // An ASSERT failure in this void helper returns only from the helper; the calling test goes on.
  application->launch(std::move(file));
  ASSERT_NE(delegate->manager(), nullptr);
}

void MendoraAppTest::launchAndStart(std::optional<std::string> file) {
  launch(std::move(file));
  ASSERT_TRUE(pumpUntil([this] { return screen().isViewLoaded() && screen().isOpenGLInitializationFinished(); }));
  ASSERT_TRUE(pumpUntilIdle());
}

// Each pass advances the virtual clock by 1/60 s, runs pending work, then asks done. Waiting three
// virtual seconds therefore takes 180 passes. The deadline is measured in wall time, not virtual
// time.
bool MendoraAppTest::pumpUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    clock.advance(1.0 / 60);
    application->runLoop().runPending();
    if (done()) return true;
    // Yielding gives worker threads a chance to progress between passes.
    std::this_thread::yield();
  }
  return false;
}

bool MendoraAppTest::pumpUntilIdle() {
  // Idle means no jobs on the manager or the screen and, once the editing view has loaded, no
  // scoped work pending on its GL view. The view is not asked before it loads.
  const auto nothingRuns = [this] {
    return manager().runningJobs() == 0 && screen().runningJobs() == 0 &&
           (!screen().isViewLoaded() || screen().retouchView()->pendingScopedWork() == 0);
  };
  return pumpUntil([&] { return testsupport::idleAfterAPass(application->runLoop(), nothingRuns); });
}

void MendoraAppTest::quit() {
  if (!application) return;
  // Running work is waited for only while a manager exists; a launch that failed goes straight to
  // termination.
  if (delegate->manager() != nullptr) {
    EXPECT_TRUE(pumpUntilIdle());
  }
  // terminate runs the delegate's termination while the application and delegate still exist. The
  // application goes before the delegate it was created with.
  application->terminate();
  application.reset();
  delegate.reset();
  // As at a new launch, the next application starts a new session manager.
  SessionManagerTestApi::reset();
}

int MendoraAppTest::activeEngineMenu() const {
  OpenGLRetouchView::Scope scope = screen().retouchView()->tryScope();
  // When the scope cannot be taken, the expectation fails and -1 is returned instead of a menu
  // value.
  EXPECT_TRUE(scope);
  return scope ? static_cast<int>(getPhotoEditor()->getActiveMenu()) : -1;
}

std::string MendoraAppTest::presentedAlert() const {
  // Looks from the navigation stack's top controller, not from the window's top.
  const auto* alert = dynamic_cast<const ui::AlertController*>(&ui::frontMostScreen(*navigation().topViewController()));
  return alert ? alert->message() : std::string();
}

std::string MendoraAppTest::writePhoto(const std::string& name) const {
  const std::string path = folder.file(name);
  // A failed write is only an expectation failure; the path is returned either way.
  EXPECT_TRUE(testsupport::writeSmoothJpeg(path, 64, 48));
  return path;
}

}  // namespace application_test
