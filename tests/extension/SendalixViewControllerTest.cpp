// The plug-in's controller fixture.
#include "SendalixViewControllerTest.h"

#include <chrono>
#include <thread>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/HeadlessGLContext.h"
#include "platform/RunLoop.h"

namespace sendalix_view_controller_test {

// ---- SendalixRecordingRootMenu ----

SendalixRecordingRootMenu::SendalixRecordingRootMenu() {
  ++alive;
  ++made;
}

SendalixRecordingRootMenu::~SendalixRecordingRootMenu() { --alive; }

// Notes whether the GL view with its display is in place when the root menu is set up over it.
void SendalixRecordingRootMenu::initRootMenuWithView(ui::View& view, RetouchViewControllerDelegate& delegate) {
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
  static const bool registered = [] {
    registerPhotoEditorSessionTypes();
    registerImageProviderSessionTypes();
    return true;
  }();
  (void)registered;
  device.emplace(deviceProfile);
  RootMenu::setRootMenuMaker([] { return std::make_unique<SendalixRecordingRootMenu>(); });
  tools.emplace(std::set<int>{1, 2, 3});
  mendora_test::RecordingTool::clearCalls();
}

void SendalixViewControllerTest::TearDown() {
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
  if (!controller) return;
  EXPECT_TRUE(pumpUntilIdle()) << "every job ends";
  controller.reset();
}

bool SendalixViewControllerTest::pumpUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    mainLoop.advance(1.0 / 60);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

bool SendalixViewControllerTest::pumpUntilIdle() {
  const bool idle = pumpUntil([this] {
    return controller->runningJobs() == 0 && controller->glView()->pendingScopedWork() == 0;
  });
  watchTools();
  return idle;
}

bool SendalixViewControllerTest::switchEngineTo(int menu) {
  controller->glView()->performInScope([menu] { getPhotoEditor()->switchToMenu(static_cast<EActiveMenu>(menu), true); });
  const bool idle = pumpUntilIdle();
  takeToolCalls({});
  return idle;
}

void SendalixViewControllerTest::watchTools() {
  for (auto& [menu, tool] : tools->lastMade) {
    if (tool == nullptr || tool->onRecord) continue;
    tool->onRecord = [this](const std::string& call) {
      const std::string operation = call.substr(call.find(' ') + 1);
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_toolCalls.push_back(operation + (platform::RunLoop::isMainThread() ? " (main)" : " (worker)"));
      }
      if (toolCallHook) toolCallHook(operation);
    };
  }
}

std::vector<std::string> SendalixViewControllerTest::takeToolCalls(const std::vector<std::string>& prefixes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::string> kept;
  for (const std::string& call : m_toolCalls)
    for (const std::string& prefix : prefixes)
      if (call.rfind(prefix, 0) == 0) {
        kept.push_back(call);
        break;
      }
  m_toolCalls.clear();
  return kept;
}

std::vector<std::string> SendalixViewControllerTest::rootMenuCalls(const std::vector<std::string>& prefixes) const {
  std::vector<std::string> kept;
  for (const std::string& call : rootMenu().calls())
    for (const std::string& prefix : prefixes)
      if (call.rfind(prefix, 0) == 0) {
        kept.push_back(call);
        break;
      }
  return kept;
}

SendalixRecordingRootMenu& SendalixViewControllerTest::rootMenu() const {
  return dynamic_cast<SendalixRecordingRootMenu&>(RootMenu::rootMenu());
}

}  // namespace sendalix_view_controller_test
