// The plug-in's controller: its creation, the editing screen it builds, the host's activity, memory warnings and its teardown.
#include "extension/SendalixViewController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/ResourceManagerImpl.h"
#include "OpenGL/Tools/UserInterface/MendoraUserInterface.h"
#include "Retouch/Sources/EditingScreen/EngineCalls.h"
#include "Retouch/Sources/EditingScreen/EngineContextOnGLMutex.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "algotest/algotest/MyGLResources.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/ui/Application.h"

namespace {

SendalixViewController::GLStepWitness g_sendalixGLStepWitness;

// The square GL view keeps its size and stays centred whichever way the root view turns.
constexpr unsigned KSendalixGLViewAutoresizing = ui::kAutoresizingFlexibleLeftMargin |
                                                 ui::kAutoresizingFlexibleRightMargin |
                                                 ui::kAutoresizingFlexibleTopMargin |
                                                 ui::kAutoresizingFlexibleBottomMargin;

}  // namespace

PhotoEditorUserInterface* SendalixViewController::makeEngineUserInterface() {
  return MendoraUserInterface::createUserInterface();
}

SendalixViewController::SendalixViewController(ContextMaker makeContext, UserInterfaceMaker makeUserInterface)
    : m_makeContext(std::move(makeContext)),
      m_makeUserInterface(std::move(makeUserInterface)),
      m_self(std::make_shared<SendalixViewController*>(this)) {
  // The removal tool takes only the GL mutex for its tile reads and write-backs on the removal's
  // job: the engine's context must follow the mutex.
  installEngineContextOnGLMutex();
}

SendalixViewController::~SendalixViewController() {
  m_self.reset();
  if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
  m_jobs.waitUntilIdle();
  if (_glView != nullptr) tearDownEngine();
  if (g_RetouchMainView == this) g_RetouchMainView = nullptr;
  setInput(nullptr);
}

void SendalixViewController::tearDownEngine() {
  _glView->stopAnimation();
  {
    OpenGLRetouchView::Scope scope = _glView->tryScope();
    if (!scope) {
      std::fputs("Context set error\n", stderr);
      std::abort();
    }
    // A provider gives its blobs back through the editor, so it goes first.
    setImageProvider(nullptr);
    destroyPhotoEditor();
    _glView->setDisplay(nullptr);
    algotest::MyGL::releaseResources();
    g_programs.release();
    destroyResourceManager();
  }
  removeHostNotifications();
  _glView->setCanvas(nullptr);
  // The view goes with its context; the next controller's view becomes the live one.
  _glView->removeFromSuperview();
  _glView = nullptr;
  RootMenu::freeRootMenu();
}

void SendalixViewController::loadView() {
  const platform::DeviceProfile& device = SysInfo::sharedInfo().deviceProfile();
  setView(std::make_unique<ui::View>(ui::Rect(0, 0, device.screenWidth, device.screenHeight)));
}

void SendalixViewController::viewDidLoad() {
  _cancelEditing = false;
  _setNeedsLayout = false;
  view().setBackgroundColor(ui::Color::rgb(KBackgroundRed, KBackgroundGreen, KBackgroundBlue));
  g_RetouchMainView = this;

  // A square of the larger side covers the root view in either orientation.
  const ui::Size size = view().frame().size;
  const double side = std::max(size.width, size.height);
  std::unique_ptr<OpenGLRetouchView> glView =
      OpenGLRetouchView::createWithFrame(ui::Rect(0, 0, side, side), m_makeContext());
  glView->layoutSubviews();
  const ui::Rect bounds = view().bounds();
  glView->setCenter({bounds.midX(), bounds.midY()});
  glView->setAutoresizingMask(KSendalixGLViewAutoresizing);
  _glView = static_cast<OpenGLRetouchView*>(view().addSubview(std::move(glView)));

  RootMenu& rootMenu = RootMenu::rootMenu();
  rootMenu.initRootMenuWithView(view(), *this);
  rootMenu.updateBottomContainerView();

  _activeMenu = KMenuStartScreen;
  performInEngineScope("installing the engine's user interface", [this] {
    PhotoEditor* editor = getPhotoEditor();
    editor->setUserInterface(m_makeUserInterface());
    editor->switchToMenu(KMenuStartScreen, true);
  });

  // A new photo keeps room for the top bar twice over (the host's bar sits above it) and for the
  // bottom container.
  rootMenu.setNewImageTopMargin(static_cast<int>(rootMenu.getToolbarView()->frame().size.height * 2), 0,
                                static_cast<int>(rootMenu.getMainMenuBtnsFrame().height), 0);
  _glView->drawView();
  unblockAutoRotate();
  registerHostNotifications();
}

void SendalixViewController::registerHostNotifications() {
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  // On a desktop a window without the focus is still seen, and keeps drawing: only hiding or
  // minimising it stops the drawing.
  center.addObserver(this, ui::kApplicationWillEnterForegroundNotification,
                     [this](const platform::Notification&) { appWillEnterForeground(); });
  center.addObserver(this, ui::kApplicationDidEnterBackgroundNotification,
                     [this](const platform::Notification&) { appDidEnterBackground(); });
}

void SendalixViewController::removeHostNotifications() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// While the host's window is hidden or minimised the view draws nothing and the controller's
// delayed timer start leaves the timer off.
void SendalixViewController::appDidEnterBackground() {
  _glView->stopAnimation();
  _glView->setIsApplicationInBackground(true);
}

// Shown again, the window shows at once what happened meanwhile (a removal that ended).
void SendalixViewController::appWillEnterForeground() {
  _glView->setIsApplicationInBackground(false);
  _glView->startAnimation();
  _glView->drawView();
}

// Undo blobs are written to their files at once from now on instead of being held in memory.
bool SendalixViewController::performKeyCommand(ui::KeyCommand command) {
  return command == ui::KeyCommand::Dismiss && RootMenu::rootMenu().closeBrushSettings();
}

void SendalixViewController::didReceiveMemoryWarning() {
  performInEngineScope("releasing temporary resources", [] { getPhotoEditor()->releaseTemporaryResources(); });
  UndoDataManager::setCacheEnabled(false);
}

std::shared_ptr<const platform::ContentEditingInput> SendalixViewController::input() const {
  std::lock_guard<std::mutex> lock(m_inputMutex);
  return _input;
}

void SendalixViewController::setInput(std::shared_ptr<const platform::ContentEditingInput> input) {
  std::lock_guard<std::mutex> lock(m_inputMutex);
  _input = std::move(input);
}

void SendalixViewController::setGLStepWitness(GLStepWitness witness) { g_sendalixGLStepWitness = std::move(witness); }

void SendalixViewController::witnessGLStep(const char* step) {
  if (g_sendalixGLStepWitness) g_sendalixGLStepWitness(step);
}
