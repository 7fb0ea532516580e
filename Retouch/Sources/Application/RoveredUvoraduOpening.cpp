// The window manager's ways into the editor: a file URL, the image picker, the last session.
#include "Retouch/Sources/Application/RoveredUvoradu.h"

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "Retouch/Sources/Application/MainNavigationController.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "Retouch/Sources/ImagePicker/PhotoPickerPresentation.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/ImageProviderCreator.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/RunLoop.h"

namespace {

constexpr char KGalleryEvent[] = "Take_Image_From_Gallery";
// On a phone the render loop stops once the picker has slid in.
constexpr double KPhoneStopAnimationDelay = 0.5;

// Runs engine work in the view's try scope (queued while a job holds the locks); an engine
// failure is logged with what was being done.
void performInEngineScope(OpenGLRetouchView& view, const char* what, std::function<void()> work) {
  view.performInScope([what, work = std::move(work)] {
    try {
      work();
    } catch (const PhotoEditorError& error) {
      ALGOTEST_LOG_ERROR("The editor failed while %s (kind %d)", what, error.kind());
    }
  });
}

}  // namespace

void RoveredUvoradu::setPostponedImportImageUrl(const std::string& url) {
  m_retouchViewController->setPostponedImportImageUrl(url);
}

void RoveredUvoradu::drawStartScreenMenuFrame() {
  if (!m_retouchViewController->isViewLoaded() || !m_retouchViewController->isOpenGLInitializationFinished()) return;
  OpenGLRetouchView& view = *m_retouchViewController->retouchView();
  performInEngineScope(view, "switching to the start-screen menu",
                       [] { getPhotoEditor()->switchToMenu(static_cast<EActiveMenu>(RetouchViewController::KMenuStartScreen), false); });
  // Outside the scope: the draw only tries the locks and skips the frame while a job holds them.
  view.startAnimation();
  view.drawView();
  view.stopAnimation();
}

void RoveredUvoradu::openImageUsingUrl(const std::string& url) {
  ui::ViewController* top = m_mainNavigationController->topViewController();
  const bool overTheStartScreen = top == m_firstViewController && top->presentedViewController() == nullptr;
  bringEditingScreenForward();
  if (!m_retouchViewController->isViewLoaded()) {
    // The editing screen opens it once its GL start-up has finished.
    setPostponedImportImageUrl(url);
    return;
  }
  drawStartScreenMenuFrame();
  m_retouchViewController->openImageFromURL(url, overTheStartScreen);
}

// ---- The image picker ----

void RoveredUvoradu::loadImageFromGallery() {
  m_sessionIsGoingToBeRemoved = false;
  logEventForFlury(KGalleryEvent);
  loadImageFromSource(ImagePicker::KSourcePhotoLibrary);
}

bool RoveredUvoradu::loadImageFromSource(long long source) {
  releaseImagePicker();
  pushToTheFirstVCIfNeeded();
  m_imagePicker = std::make_unique<MendoraImagePicker>();
  m_imagePicker->setSourceType(source);
  m_imagePicker->setDelegate(this);
  m_imagePicker->showImagePicker();
  if (SysInfo::sharedInfo().deviceProfile().isPad()) {
    stopEditingAnimation();
  } else {
    std::weak_ptr<RoveredUvoradu*> self = m_self;
    platform::RunLoop::main().performAfterDelay({this, "stopAnimation", {}}, KPhoneStopAnimationDelay, [self] {
      if (const auto alive = self.lock()) (*alive)->stopEditingAnimation();
    });
  }
  return true;
}

void RoveredUvoradu::stopEditingAnimation() {
  if (m_retouchViewController->isViewLoaded()) m_retouchViewController->stopAnimation();
}

void RoveredUvoradu::releaseImagePicker() {
  if (!m_imagePicker) return;
  m_imagePicker->hideImagePicker();
  m_imagePicker.reset();
}

PhotoPickerParent& RoveredUvoradu::getParentViewController() { return *m_pickerPresentation; }

void RoveredUvoradu::openImageUsingImageDescription(const ImageDescription& description) {
  // The earlier sessions go only once the picked photo has opened (the editing screen sees to it).
  ImageProviderCreator creator;
  openImageUsingImageProvider(creator.createImageProvider(description));
}

void RoveredUvoradu::openImageUsingImageProvider(std::unique_ptr<ImageProvider> provider) {
  if (!provider) return;
  if (!m_retouchViewController->isViewLoaded() || !m_retouchViewController->isOpenGLInitializationFinished()) {
    // The picker is shown long after the start-up; a photo picked before it ended is not opened.
    ALGOTEST_LOG_ERROR("The picked photo is not opened: the editing screen is still starting");
    return;
  }
  // The design also clears the colour buffer of the context current here; on the desktop that is
  // the compositor's, which draws its whole back buffer every frame, so there is nothing to clear.
  sendOrientationSelector(m_mainNavigationController, KSetSupportedVCOrientationAll);
  releaseImagePicker();
  m_retouchViewController->displayOpeningWaitCursor();
  drawStartScreenMenuFrame();
  m_imageOpenedFromGallery = true;
  pushWorkViewController();
  RetouchViewController* screen = m_retouchViewController;
  auto handedOver = std::make_shared<std::unique_ptr<ImageProvider>>(std::move(provider));
  m_jobs.start([screen, handedOver] { screen->openImageUsingImageProvider(std::move(*handedOver)); });
}

void RoveredUvoradu::imageSelectionCanceled() {
  if (m_retouchViewController->isViewLoaded()) m_retouchViewController->startAnimation();
}

void RoveredUvoradu::imageLoadingError(int code, const std::optional<platform::PropertyList>& /*userInfo*/) {
  ALGOTEST_LOG_ERROR("The picker could not load the photo (code %d)", code);
  if (m_retouchViewController->isViewLoaded()) m_retouchViewController->startAnimation();
}

bool RoveredUvoradu::isThereAlreadyOpenedImage() const {
  return m_retouchViewController != nullptr && m_retouchViewController->getImageWasOpened();
}

// ---- The last session ----

void RoveredUvoradu::restoreLastSession() {
  m_sessionIsGoingToBeRemoved = false;
  bringEditingScreenForward();
  if (!m_retouchViewController->getImageWasOpened()) m_retouchViewController->restoreLastSession();
}
