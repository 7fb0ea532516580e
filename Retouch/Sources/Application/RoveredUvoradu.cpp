// The window manager's window, navigation stack, screens and life cycle.
#include "Retouch/Sources/Application/RoveredUvoradu.h"

#include <chrono>
#include <thread>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/Application/AppDelegate.h"
#include "Retouch/Sources/Application/MainNavigationController.h"
#include "Retouch/Sources/Application/NewExportScreen.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "Retouch/Sources/ImagePicker/PhotoPickerPresentation.h"
#include "Retouch/Sources/UserInterface/FirstScreenViewController.h"
#include "algotest/algotest/algotest_assert.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/DeviceProfile.h"
#include "platform/RunLoop.h"
#include "platform/TestMarkers.h"
#include "platform/ui/FrontMostScreen.h"
#include "platform/ui/Window.h"

namespace {

constexpr char KWindowTitle[] = "Mendora";
// How often the end of the jobs is checked while the main thread serves them.
constexpr std::chrono::milliseconds KJobPollInterval{1};
const ui::Color KWindowBackground = ui::Color::rgb(255, 255, 255);

}  // namespace

RoveredUvoradu::RoveredUvoradu(HelpScreens& helpScreens, platform::UserDefaults& defaults)
    : m_helpScreens(helpScreens), m_defaults(defaults) {}

RoveredUvoradu::~RoveredUvoradu() {
  // The start screen's request for the editing view comes on a thread of its own and reads this
  // manager: it has ended before anything here goes.
  if (m_firstViewController != nullptr) m_firstViewController->waitForTheEditingViewRequest();
  m_self.reset();
  releaseImagePicker();
  if (m_retouchViewController == nullptr) return;
  RetouchViewController& screen = *m_retouchViewController;
  waitForJobs();
  if (screen.isViewLoaded()) {
    screen.retouchView()->stopAnimation();
    // The editor keeps the view's display: it goes first, while the view and its context exist.
    // No job runs and no work waits: the locks are free.
    OpenGLRetouchView::Scope scope = screen.retouchView()->tryScope();
    ALGOTEST_ASSERT(scope.isHeld());
    screen.setImageProvider(nullptr);
    destroyPhotoEditor();
  }
  // The stack goes with the manager (the start screen keeps a reference to it), and with it the
  // editing screen when it is pushed; a slide still under way is dropped.
  m_retouchOwned.reset();
  m_retouchViewController = nullptr;
  if (m_mainNavigationController != nullptr) m_mainNavigationController->setPoppedControllerKeeper(nullptr);
  if (m_delegate != nullptr && m_delegate->window() != nullptr && m_mainNavigationController != nullptr)
    m_delegate->window()->setRootViewController(nullptr);
}

void RoveredUvoradu::waitForJobs() {
  if (m_retouchViewController == nullptr) return;
  const RetouchViewController& screen = *m_retouchViewController;
  while (m_jobs.running() > 0 || screen.runningJobs() > 0 ||
         (screen.isViewLoaded() && screen.retouchView()->pendingScopedWork() > 0)) {
    if (platform::RunLoop::hasMain()) platform::RunLoop::main().runPending();
    std::this_thread::sleep_for(KJobPollInterval);
  }
}

bool RoveredUvoradu::createViewsUsingAppDelegate(AppDelegate& delegate) {
  m_delegate = &delegate;
  // The window comes before the device profile is fixed: the profile takes what its setting leaves
  // open (the scale) from the window.
  const platform::DeviceProfile::Points points = platform::DeviceProfile::firstWindowPoints();
  std::unique_ptr<ui::Window> created = ui::Window::create(KWindowTitle, {points.width, points.height});
  if (!created) {
    ALGOTEST_LOG_ERROR("The application's window cannot be made");
    return false;
  }
  created->rootView().setBackgroundColor(KWindowBackground);
  ui::Window* window = delegate.setWindow(std::move(created));

  // Made before it is ever shown; its view loads later, on the start screen's request.
  const ui::WindowGLContext* windowContext = &window->glContext();
  m_retouchOwned = std::make_unique<RetouchViewController>(*this, [windowContext] {
    return windowContext->createSharedContext();
  });
  m_retouchViewController = m_retouchOwned.get();

  auto first = std::make_unique<FirstScreenViewController>(*this, m_helpScreens, m_defaults);
  m_firstViewController = first.get();
  m_pickerPresentation = std::make_unique<PhotoPickerPresentation>(*m_firstViewController);
  auto navigation = std::make_unique<MainNavigationController>(std::move(first));
  m_mainNavigationController = navigation.get();
  navigation->setNavigationBarHidden(true);
  navigation->setPoppedControllerKeeper([this](std::unique_ptr<ui::ViewController> popped) {
    if (popped.get() != m_retouchViewController) return;  // any other popped screen is destroyed
    m_retouchOwned.reset(static_cast<RetouchViewController*>(popped.release()));
    if (m_pushWhenReturned) {
      m_pushWhenReturned = false;
      pushEditingScreen(false);
    }
  });
  window->setRootViewController(std::move(navigation));
  return true;
}

// ---- Navigation ----

bool RoveredUvoradu::isEditingScreenInStack() const {
  if (m_mainNavigationController == nullptr) return false;
  for (ui::ViewController* controller : m_mainNavigationController->viewControllers())
    if (controller == m_retouchViewController) return true;
  return false;
}

void RoveredUvoradu::pushEditingScreen(bool animated) {
  if (m_retouchOwned) {
    m_mainNavigationController->pushViewController(std::move(m_retouchOwned), animated);
    return;
  }
  // Neither owned nor in the stack: it is still sliding off; it comes back when the slide ends.
  if (!isEditingScreenInStack()) m_pushWhenReturned = true;
}

void RoveredUvoradu::pushWorkViewController() {
  sendOrientationSelector(m_mainNavigationController, KSetSupportedVCOrientationAll);
  if (m_mainNavigationController->topViewController() != m_retouchViewController) pushEditingScreen(true);
}

void RoveredUvoradu::returnToStartScreen() {
  if (isEditingScreenInStack()) m_mainNavigationController->popToViewController(m_firstViewController, true);
}

void RoveredUvoradu::pushToTheFirstVCIfNeeded() {
  ui::ViewController* top = m_mainNavigationController->topViewController();
  if (top->presentedViewController() != nullptr) {
    top->dismissViewController(false, [this, top] {
      if (top != m_firstViewController) m_mainNavigationController->popToViewController(m_firstViewController, false);
    });
    return;
  }
  if (top != m_firstViewController) m_mainNavigationController->popToViewController(m_firstViewController, false);
}

void RoveredUvoradu::bringEditingScreenForward() {
  ui::ViewController* visible = visibleViewController();
  if (visible == m_retouchViewController) return;
  if (visible == m_firstViewController) {
    pushWorkViewController();
    return;
  }
  checkToDismissVisibleVCByClassName(typeid(*visible).name());
}

void RoveredUvoradu::checkToDismissVisibleVCByClassName(const std::string& /*className*/) {
  // The decision is taken from the stack's top controller; the visible one's class changes nothing.
  ui::ViewController* top = m_mainNavigationController->topViewController();
  if (top->presentedViewController() == nullptr) {
    showEditingScreenAfterDismissal(top);
    return;
  }
  top->dismissViewController(false, [this, top] { showEditingScreenAfterDismissal(top); });
}

void RoveredUvoradu::showEditingScreenAfterDismissal(ui::ViewController* top) {
  if (top == m_firstViewController) {
    sendOrientationSelector(m_mainNavigationController, KSetSupportedVCOrientationAll);
    pushEditingScreen(false);
    return;
  }
  if (auto* exportScreen = dynamic_cast<NewExportScreen*>(top)) {
    exportScreen->exportScreenWillBeLeftForOpening();
    m_mainNavigationController->popToViewController(m_retouchViewController, false);
  }
}

// ---- Life cycle ----

void RoveredUvoradu::applicationDidEnterBackground() {
  if (!m_retouchViewController->isViewLoaded()) return;
  m_retouchViewController->retouchView()->setIsApplicationInBackground(true);
  m_retouchViewController->stopAnimation();
}

void RoveredUvoradu::applicationDidBecomeActive() {
  if (!m_retouchViewController->isViewLoaded()) return;
  OpenGLRetouchView& view = *m_retouchViewController->retouchView();
  view.setIsApplicationInBackground(false);
  m_retouchViewController->performAfterBackgroundAction();
  m_retouchViewController->startAnimation();
  view.drawView();
}

void RoveredUvoradu::logEventForFlury(const std::string& event) {
  if (m_delegate != nullptr) m_delegate->logEventForFlury(event);
}

// ---- From the screens ----

void RoveredUvoradu::imageWasOpened() {
  m_firstViewController->setNeedDisplayContinue(true);
  platform::printTestMarker("loaded");
}

void RoveredUvoradu::lastSessionRestored() { imageWasOpened(); }

void RoveredUvoradu::lastSessionNotRestored() {
  // The editing screen holds no image: the start screen is where the user can go on.
  if (isEditingScreenInStack()) m_mainNavigationController->popToViewController(m_firstViewController, false);
  sessionsChanged();
}

void RoveredUvoradu::sessionsChanged() {
  if (m_firstViewController != nullptr) m_firstViewController->refreshContinue();
}

std::unique_ptr<ui::ViewController> RoveredUvoradu::createInfoScreen() { return m_helpScreens.createInfoScreenForEditing(); }

ui::ViewController* RoveredUvoradu::visibleViewController() {
  if (m_mainNavigationController == nullptr) return nullptr;
  return &ui::frontMostScreen(*m_mainNavigationController->topViewController());
}

void RoveredUvoradu::loadRetouchView() {
  // Views are built on the main thread; the editing screen then starts its GL on a job of its own.
  std::weak_ptr<RoveredUvoradu*> self = m_self;
  platform::RunLoop::main().performOnMainThread(
      [self] {
        if (const auto alive = self.lock()) (*alive)->m_retouchViewController->view();
      },
      false);
}

bool RoveredUvoradu::canRestoreLastSession() { return RetouchViewController::canRestoreLastSession(); }

void RoveredUvoradu::continueLastSession() {
  pushWorkViewController();
  if (!m_retouchViewController->getImageWasOpened()) m_retouchViewController->restoreLastSession();
}

void RoveredUvoradu::showCannotOpenAlert() {
  RetouchViewController::presentAlert(*visibleViewController(), RetouchViewController::KCannotOpenText);
}
