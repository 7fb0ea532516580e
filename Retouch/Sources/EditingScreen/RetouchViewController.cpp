// The editing screen's life: creation, the view and its GL start-up, layout and rotation, memory warnings.
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "OpenGL/Tools/UserInterface/MendoraUserInterface.h"
#include "Retouch/Sources/EditingScreen/EngineContextOnGLMutex.h"
#include "Retouch/Sources/Tutorials/FluryManager.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/Sources/UserInterface/Settings.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/ImageProvider/TIFFImageProvider.h"
#include "iOSUtils/ImageProvider/UIImageProvider.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/Presets.h"

namespace {

constexpr unsigned KGLViewAutoresizing = ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                                         ui::kAutoresizingFlexibleTopMargin |
                                         ui::kAutoresizingFlexibleBottomMargin;
constexpr char KLandscapeModePreset[] = "LandscapeMode";

bool isLandscape(const ui::Size& size) { return size.width > size.height; }

}  // namespace

PhotoEditorUserInterface* RetouchViewController::makeEngineUserInterface() {
  return MendoraUserInterface::createUserInterface();
}

RetouchViewController::RetouchViewController(EditingScreenHost& host, ContextMaker makeContext,
                                             UserInterfaceMaker makeUserInterface)
    : m_host(host),
      m_makeContext(std::move(makeContext)),
      m_makeUserInterface(std::move(makeUserInterface)),
      m_self(std::make_shared<RetouchViewController*>(this)) {
  g_RetouchMainView = this;
  ImageProviderEnvironment::install(&m_providerEnvironment);
  installEngineContextOnGLMutex();
}

RetouchViewController::~RetouchViewController() {
  m_self.reset();
  m_jobs.waitUntilIdle();
  ImageProviderEnvironment::install(nullptr);
  if (m_rootMenu) RootMenu::setRootMenu(nullptr);
  if (g_RetouchMainView == this) g_RetouchMainView = nullptr;
}

void RetouchViewController::loadView() {
  const platform::DeviceProfile& device = SysInfo::sharedInfo().deviceProfile();
  setView(std::make_unique<ui::View>(ui::Rect(0, 0, device.screenWidth, device.screenHeight)));
}

void RetouchViewController::viewDidLoad() {
  Settings::sharedSettings().setSendInfoToFlury(true);
  FluryManager::setIsFluryEnabled(true);
  const ui::Size size = view().bounds().size;
  char eventName[32];
  std::snprintf(eventName, sizeof eventName, "%s_Orientation",
                SysInfo::sharedInfo().deviceProfile().isPad() ? "iPad" : "iPhone");
  const FluryManager::Parameters orientation{{"orientation", isLandscape(size) ? "Landscape" : "Portrait"}};
  FluryManager::startTimedEvent(eventName, &orientation);

  const double side = std::max(size.width, size.height);
  auto glView = std::make_unique<OpenGLRetouchView>(ui::Rect(0, 0, side, side), m_makeContext());
  m_retouchView = glView.get();
  m_retouchView->setEngineFailureHandler([this](int errorKind) { onEngineFailure(errorKind); });
  view().addSubview(std::move(glView));
  layoutGLViewAsSquare(side);

  if (RootMenu::installedRootMenu() == nullptr) {
    // The screen's own root menu, unless one was installed before (a host that records the calls).
    m_rootMenu = std::make_unique<EditingRootMenu>();
    RootMenu::setRootMenu(m_rootMenu.get());
  }
  RootMenu::rootMenu().initRootMenuWithView(view(), *this);
  m_activeMenu = KMenuStartScreen;
  RootMenu& menu = RootMenu::rootMenu();
  menu.setNewImageTopMargin(static_cast<int>(menu.getToolbarView()->frame().size.height), 0,
                          static_cast<int>(menu.getMainMenuBtnsFrame().height), 0);
  unblockAutoRotate();
  view().setBackgroundColor(ui::Color::rgb(26, 30, 41));
  startGLInBackground({side, side});
}

void RetouchViewController::startGLInBackground(const ui::Size& size) {
  m_jobs.start([this, size] {
    OpenGLRetouchView::Scope scope = m_retouchView->blockingScope();
    m_retouchView->startGL(size);
    int errorKind = 0;
    callEngine("the GL start-up", [this] {
      PhotoEditor* editor = getPhotoEditor();
      editor->setUserInterface(m_makeUserInterface());
      editor->switchToMenu(static_cast<EActiveMenu>(KMenuStartScreen), true);
    }, errorKind);
    scope.release();
    postToMainThread([this] { finishViewLoading(); });
  });
}

void RetouchViewController::finishViewLoading() {
  // The square GL view is larger than the screen: the engine fits photos into the part the screen
  // shows, which it must know before the first photo is fitted.
  m_retouchView->updateGLMargins(view().bounds().size);
  m_laidOutSize = view().bounds().size;
  onOpenGLInitializationFinished();
}

void RetouchViewController::onOpenGLInitializationFinished() {
  if (m_openGLInitializationFinished) return;
  m_openGLInitializationFinished = true;
  std::vector<EngineWork> workBeforeGL = std::move(m_engineWorkBeforeGL);
  m_engineWorkBeforeGL.clear();
  for (EngineWork& work : workBeforeGL) performInViewScope(work.what, std::move(work.work));
  if (m_postponedImportImageUrl) {
    const std::string url = *m_postponedImportImageUrl;
    m_postponedImportImageUrl.reset();
    openImageFromURL(url);
    return;
  }
  if (m_afterGLInitAction == KAfterGLInitRemoveSessions)
    removeUnactiveSessions();
  else if (m_afterGLInitAction == KAfterGLInitRestoreSession)
    restoreLastSession();
  m_afterGLInitAction = KAfterGLInitNothing;
}

void RetouchViewController::layoutGLViewAsSquare(double side) {
  m_retouchView->setFrame(ui::Rect(0, 0, side, side));
  const ui::Rect bounds = view().bounds();
  m_retouchView->setCenter({bounds.midX(), bounds.midY()});
  m_retouchView->setAutoresizingMask(KGLViewAutoresizing);
}

void RetouchViewController::viewWillAppear(bool) {
  view().setClipsToBounds(true);
  const ui::Rect bounds = view().bounds();
  m_retouchView->setCenter({bounds.midX(), bounds.midY()});
  m_retouchView->setAutoresizingMask(KGLViewAutoresizing);
  RootMenu::rootMenu().resetBottomContainerBtns();
  m_setNeedsLayout = true;
  view().setNeedsLayout();
}

// The window may have changed size while another screen covered this one, which then heard nothing
// of it: the screen comes back laid out, and its photo fitted, as a size change on screen does.
void RetouchViewController::viewDidLayoutSubviews() {
  if (!m_setNeedsLayout) return;
  m_setNeedsLayout = false;
  m_retouchView->willBeginRotate();
  layoutForSize(view().bounds().size);
}

void RetouchViewController::viewWillDisappear(bool) { view().setClipsToBounds(true); }

void RetouchViewController::viewDidAppear(bool) {
  fitToScreen();
  performInViewScope("re-centring the image", [] { getPhotoEditor()->doAction(KActionCenterImage, 0, 0); });
  m_retouchView->didFinishRotate(view().frame());
}

// The bars are laid out alongside the transition, once the window has given the view its new size
// and autoresizing has moved them: laid out before it, they would be stretched a second time.
void RetouchViewController::viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) {
  m_retouchView->willBeginRotate();
  coordinator.animateAlongsideTransition([this, size](const ui::TransitionCoordinator&) { layoutForSize(size); });
}

void RetouchViewController::layoutForSize(const ui::Size& size) {
  RootMenu::rootMenu().updateControlsOnRotateToFitWindowSize(size);
  const double side = std::max(size.width, size.height);
  // Asked for before the margins and the fit below: while a job (a restore) holds the view, they
  // wait behind the new framebuffer and meet its size, as the restore's own fit does.
  if (m_retouchView->frame().size.width < side) {
    layoutGLViewAsSquare(side);
    m_retouchView->updateOpenGLContentWithSize({side, side});
  }
  m_retouchView->didFinishRotate(ui::Rect(0, 0, size.width, size.height));
  fitToScreen();
  // The photo fits between the bars of a new size, as it did when it was opened; laid out again at
  // the size it was fitted for, it keeps the zoom the person chose.
  const bool newSize = size != m_laidOutSize;
  m_laidOutSize = size;
  if (newSize && imageProvider()) fitPhotoBetweenTheBars();
}

void RetouchViewController::fitPhotoBetweenTheBars() {
  performInViewScope("fitting the photo", [] { getPhotoEditor()->zoomToFitScreen(nullptr, false); });
}

void RetouchViewController::fitToScreen() {
  if (!canRotate()) return;
  if (g_presets.boolValue(KLandscapeModePreset) || !isLandscape(view().bounds().size)) {
    m_retouchView->setNeedsLayout();
    m_retouchView->layoutIfNeeded();
  }
}

bool RetouchViewController::performKeyCommand(ui::KeyCommand command) {
  return command == ui::KeyCommand::Dismiss && RootMenu::rootMenu().closeBrushSettings();
}

void RetouchViewController::didReceiveMemoryWarning() {
  performInViewScope("releasing temporary resources", [] { getPhotoEditor()->releaseTemporaryResources(); });
  UndoDataManager::setCacheEnabled(false);
  // A photo prepared for sharing and not yet handed over is made again on the next share.
  dropExportImageData();
}

std::string RetouchViewController::getCurrentImageProvider() {
  const std::shared_ptr<ImageProvider> provider = imageProvider();
  if (dynamic_cast<JPGImageProvider*>(provider.get())) return "JPG";
  if (dynamic_cast<TIFFImageProvider*>(provider.get())) return "TIFF";
  if (dynamic_cast<UIImageProvider*>(provider.get())) {
    std::string extension = provider->extension();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return extension;
  }
  return "PNG";
}
