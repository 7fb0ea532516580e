// Running the editing screen in a window under the scripted driver, for the tests' host programs.
#include "tests/support/EditingScreenWindowRun.h"

#include <cstdio>
#include <optional>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ProgramName.h"
#include "platform/TestMarkers.h"

namespace testsupport {

void EditingScreenMarkingHost::imageWasOpened() { platform::printTestMarker("loaded"); }

namespace {

// The program's folders, fixed before the driver or anything else reads one.
std::unique_ptr<automation::ScriptedDriver> startDriverInTheProgramsFolders() {
  platform::ProgramName::fix("mendora");
  // Returns null when the environment asks for no driver; the constructor only reports that case.
  return automation::ScriptedDriver::startIfRequested();
}

}  // namespace

EditingScreenWindowRun::EditingScreenWindowRun() : m_driver(startDriverInTheProgramsFolders()) {
  // A missing driver is only reported; the object is still built, and driven() tells the caller.
  if (!m_driver) {
    std::fputs("The host runs only under the scripted driver (MENDORA_DRIVER_FD or MENDORA_DRIVER_SCRIPT)\n", stderr);
  }
}

EditingScreenWindowRun::~EditingScreenWindowRun() = default;

ui::Window* EditingScreenWindowRun::openWindow(const std::string& title, ui::Size size) {
  // The application receives the delegate and clock members. Both are declared before
  // m_application, so they are destroyed after it.
  m_application = ui::Application::create(m_delegate, m_clock);
  if (!m_application) return nullptr;
  m_window = m_application->setWindow(ui::Window::create(title, size));
  if (m_window == nullptr) return nullptr;
  // Session types and tools are set up only once a window exists; an earlier failure returns null
  // with none of this done.
  registerPhotoEditorSessionTypes();
  registerImageProviderSessionTypes();
  registerPhotoEditorToolSessionTypes();
  installPhotoEditorTools();
  return m_window;
}

RetouchViewController::ContextMaker EditingScreenWindowRun::contextMaker() const {
  // Captures the window pointer by value, so the maker must not run after the window is gone.
  return [window = m_window] { return window->glContext().createSharedContext(); };
}

void EditingScreenWindowRun::show(std::unique_ptr<RetouchViewController> screen) {
  // A raw pointer is kept for runToEnd, while the window takes ownership of the screen.
  m_screen = screen.get();
  m_window->setRootViewController(std::move(screen));
}

int EditingScreenWindowRun::runToEnd() {
  m_application->launch(std::nullopt);
  m_application->run();

  // The driver goes first and the view's animation stops. The view must then be free of jobs
  // before the image provider and the editor are released.
  m_driver.reset();
  m_screen->retouchView()->stopAnimation();
  OpenGLRetouchView::Scope scope = m_screen->retouchView()->tryScope();
  if (!scope) {
    std::fputs("A job still held the editing view at the end\n", stderr);
    return 3;
  }
  m_screen->setImageProvider(nullptr);
  destroyPhotoEditor();
  return 0;
}

}  // namespace testsupport
