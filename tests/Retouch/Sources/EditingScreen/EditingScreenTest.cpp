// The editing screen's fixture.
#include "EditingScreenTest.h"

#include <cstdio>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/AppFolders.h"
#include "platform/HeadlessGLContext.h"
#include "platform/ui/AlertController.h"
#include "tests/support/TestJpeg.h"

namespace editing_screen_test {

// ---- NavigationHost ----

NavigationHost::NavigationHost() : navigation(std::make_unique<ui::ViewController>()) {}

// Records the call before anything else, so a repeated push still shows in calls(). The screen
// moves into the navigation controller only while host still holds it; after the first push the
// pointer is gone and later pushes move nothing.
void NavigationHost::pushWorkViewController() {
  record("pushWorkViewController");
  if (screen) navigation.pushViewController(std::move(screen), false);
}

// Hands back a copy taken under the mutex, so a test can read the log while other threads may
// still be recording into it.
std::vector<std::string> NavigationHost::calls() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_calls;
}

void NavigationHost::record(const std::string& call) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_calls.push_back(call);
}

// ---- TileRefusingUserInterface ----

int TileRefusingUserInterface::saveUndoData(const void* data, int length) {
  // Only blobs of at least KTileBlobBytes (64 * 1024) are refused, and only while the static flag
  // is set. A 65536-byte blob answers 0; a 200-byte one, or any blob with the flag clear, goes to
  // the base implementation.
  if (refuseTiles && length >= KTileBlobBytes) return 0;
  return MendoraUserInterfaceImpl::saveUndoData(data, length);
}

// ---- EditingScreenTest ----

void EditingScreenTest::SetUp() {
  // A function-local static initialised by a lambda runs the registrations once per process,
  // however many tests call SetUp.
  static const bool registered = [] {
    registerPhotoEditorSessionTypes();
    registerImageProviderSessionTypes();
    return true;
  }();
  (void)registered;
  // The flag is static and outlives each test, so it is cleared here rather than left to whichever
  // test set it last.
  TileRefusingUserInterface::refuseTiles = false;
  // Installed before any screen is created, so the screen records its menu calls into
  // recordingRootMenu.
  RootMenu::setRootMenu(&recordingRootMenu);
  // Tests that cleared recordingTools in their constructor get no factory and run the program's
  // own tools.
  if (recordingTools) tools.emplace(std::set<int>{1, 2, 3}, recordingDesktopHistory);
  mendora_test::RecordingTool::clearCalls();
}

void EditingScreenTest::TearDown() {
  // The screen is closed while its root menu is still installed; only then is the menu cleared.
  closeScreen();
  RootMenu::setRootMenu(nullptr);
}

void EditingScreenTest::closeScreen() {
  if (screen == nullptr) return;
  // A non-fatal check, so the teardown below still runs when some job does not end.
  EXPECT_TRUE(pumpUntilIdle()) << "every job ends";
  {
    // The editor goes before the view whose display it keeps.
    OpenGLRetouchView::Scope scope = screen->retouchView()->tryScope();
    // If no scope can be taken, ASSERT_TRUE returns from closeScreen here, before the editor is
    // destroyed.
    ASSERT_TRUE(scope);
    // A provider gives its blobs back through the editor.
    screen->setImageProvider(nullptr);
    destroyPhotoEditor();
  }
  // Animation stops only after the scope above has been released.
  screen->retouchView()->stopAnimation();
  // Resetting covers a screen that was never pushed; popping to the root releases one that the
  // navigation controller owns.
  host.screen.reset();
  host.navigation.popToRootViewController(false);
  // Cleared so that TearDown's call after a test's own closeScreen returns at the null check.
  screen = nullptr;
}

void EditingScreenTest::createScreen(RetouchViewController::UserInterfaceMaker makeUserInterface) {
  host.screen = std::make_unique<RetouchViewController>(
      host, [] { return platform::HeadlessGLContext::create(); }, std::move(makeUserInterface));
  screen = host.screen.get();
  // Asking for the view loads it, and loading starts GL initialisation in the background.
  screen->view();
}

void EditingScreenTest::startScreen(RetouchViewController::UserInterfaceMaker makeUserInterface) {
  createScreen(std::move(makeUserInterface));
  // Waits for two conditions: GL start-up must be finished and no job may still be running.
  ASSERT_TRUE(pumpUntil([this] { return screen->isOpenGLInitializationFinished() && screen->runningJobs() == 0; }));
  watchTools();
}

bool EditingScreenTest::startInRemovalMenu() {
  startScreen();
  // The switch runs inside the retouch view's scope, as other engine calls here do.
  screen->retouchView()->performInScope([] { getPhotoEditor()->switchToMenu(KMenuRemoval, true); });
  const bool idle = pumpUntilIdle();
  // Drains the log so that a test sees only the tool calls made after the menu switch.
  takeToolCalls({});
  return idle;
}

bool EditingScreenTest::nothingRuns() const {
  return screen->runningJobs() == 0 && screen->retouchView()->pendingScopedWork() == 0;
}

bool EditingScreenTest::pumpUntilIdle() {
  const bool idle = pump.untilIdle();
  // After every pump the log watches the tools again, so tools that were made in the meantime are
  // heard.
  watchTools();
  return idle;
}

void EditingScreenTest::watchTools() {
  if (tools) m_toolCalls.watch(*tools);
}

void EditingScreenTest::hearToolCall(const std::string& call) {
  if (toolCallHook) toolCallHook(call);
  // rfind(…, 0) == 0 is a prefix test. With failingAction 4 the prefix is "doAction 4 ", so
  // "doAction 40 …" does not match. The hook above hears the call before this throws.
  if (call.rfind("doAction " + std::to_string(failingAction.load()) + " ", 0) == 0) throw PEDiskSpaceError();
}

std::vector<std::string> EditingScreenTest::takeToolCalls(const std::vector<std::string>& prefixes) {
  return m_toolCalls.take(prefixes);
}

std::vector<std::string> EditingScreenTest::rootMenuCalls(const std::vector<std::string>& prefixes) const {
  return testsupport::callsStartingWith(recordingRootMenu.calls(), prefixes);
}

std::string EditingScreenTest::presentedAlert() const {
  // Answers empty both when nothing is presented and when the presented controller is not an
  // alert.
  const auto* alert = dynamic_cast<const ui::AlertController*>(screen->presentedViewController());
  return alert ? alert->message() : std::string();
}

void EditingScreenTest::writeJpeg(const std::string& path, int width, int height, int left, int top, int side) {
  ASSERT_TRUE(testsupport::writeSmoothJpeg(path, width, height, left, top, side));
}

std::string EditingScreenTest::temporaryFile(const std::string& name) const {
  return platform::temporaryFolder() + "/" + name;
}

}  // namespace editing_screen_test
