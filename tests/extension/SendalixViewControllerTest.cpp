// The plug-in's controller fixture.
#include "SendalixViewControllerTest.h"

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/HeadlessGLContext.h"

namespace sendalix_view_controller_test {

// ---- SendalixRecordingRootMenu ----

SendalixRecordingRootMenu::SendalixRecordingRootMenu() {
  // alive counts root menus not yet destroyed, while made counts every one ever built. Together
  // they show whether a new controller got a fresh menu and whether the old one is gone.
  ++alive;
  ++made;
}

SendalixRecordingRootMenu::~SendalixRecordingRootMenu() { --alive; }

// Notes whether the GL view with its display is in place when the root menu is set up over it.
void SendalixRecordingRootMenu::initRootMenuWithView(ui::View& view, RetouchViewControllerDelegate& delegate) {
  // Counts as ready only if some subview is an OpenGLRetouchView that has a GL display and whose
  // canvas is the current photo editor.
  bool glViewReady = false;
  for (const auto& subview : view.subviews()) {
    const auto* glView = dynamic_cast<const OpenGLRetouchView*>(subview.get());
    if (glView != nullptr && glView->getGLDisplay() != nullptr && glView->canvas() == getPhotoEditor()) glViewReady = true;
  }
  DefaultRootMenu::initRootMenuWithView(view, delegate);
  note(glViewReady ? "GL view ready" : "no GL view");
}

// ---- SendalixViewControllerTest ----

void SendalixViewControllerTest::SetUp() {
  // The static local's initialiser runs once per process, so the session types are registered once
  // however many tests call SetUp.
  static const bool registered = [] {
    registerPhotoEditorSessionTypes();
    registerImageProviderSessionTypes();
    return true;
  }();
  (void)registered;
  device.emplace(deviceProfile);
  // Every root menu the controller makes is a recording one, which is what the dynamic_cast in
  // rootMenu relies on.
  RootMenu::setRootMenuMaker([] { return std::make_unique<SendalixRecordingRootMenu>(); });
  tools.emplace(std::set<int>{1, 2, 3});
  mendora_test::RecordingTool::clearCalls();
}

void SendalixViewControllerTest::TearDown() {
  // Undoes SetUp in reverse order, so the controller goes before the root menu maker, the tools
  // and the device it was built with.
  releaseController();
  RootMenu::setRootMenuMaker({});
  tools.reset();
  device.reset();
}

void SendalixViewControllerTest::loadController() {
  controller = std::make_unique<SendalixViewController>([] { return platform::HeadlessGLContext::create(); });
  controller->view();
  watchTools();
}

void SendalixViewControllerTest::releaseController() {
  // Pumps until every job ends before the reset, so no job outlives the controller. A stuck job
  // fails the expectation, but the controller is still destroyed.
  if (!controller) return;
  EXPECT_TRUE(pumpUntilIdle()) << "every job ends";
  controller.reset();
}

bool SendalixViewControllerTest::nothingRuns() const {
  return controller->runningJobs() == 0 && controller->glView()->pendingScopedWork() == 0;
}

bool SendalixViewControllerTest::pumpUntilIdle() {
  const bool idle = pump.untilIdle();
  // Watches the tools again after every pump, as loadController does after loading.
  watchTools();
  return idle;
}

bool SendalixViewControllerTest::switchEngineTo(int menu) {
  // Switches the menu inside the GL view's scope and pumps until idle. The switch's own tool calls
  // are then taken and dropped, so a test sees only the calls it causes.
  controller->glView()->performInScope([menu] { getPhotoEditor()->switchToMenu(static_cast<EActiveMenu>(menu), true); });
  const bool idle = pumpUntilIdle();
  takeToolCalls({});
  return idle;
}

void SendalixViewControllerTest::watchTools() { m_toolCalls.watch(*tools); }

std::vector<std::string> SendalixViewControllerTest::takeToolCalls(const std::vector<std::string>& prefixes) {
  return m_toolCalls.take(prefixes);
}

std::vector<std::string> SendalixViewControllerTest::rootMenuCalls(const std::vector<std::string>& prefixes) const {
  return testsupport::callsStartingWith(rootMenu().calls(), prefixes);
}

SendalixRecordingRootMenu& SendalixViewControllerTest::rootMenu() const {
  // A dynamic_cast to a reference throws std::bad_cast if the installed root menu is not a
  // recording one.
  return dynamic_cast<SendalixRecordingRootMenu&>(RootMenu::rootMenu());
}

}  // namespace sendalix_view_controller_test
