// The editing screen's opening jobs: a handed-over file or the manager's provider, split, loaded into the editor, shown.
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "Retouch/Sources/EditingScreen/EditingScreenHost.h"
#include "Retouch/Sources/EditingScreen/HandedOverFiles.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/Sources/UserInterface/Settings.h"
#include "Sessions/SessionManagerImpl.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/Bundle.h"
#include "platform/Presets.h"
#include "platform/TestMarkers.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr char KImageProportionPreset[] = "ImageProportion";
constexpr int KPECannotOpenKind = 0;
// The alert of a photo opened from a damaged file (keys of the strings tables).
constexpr char KDamagedFileTitle[] = "Damaged File";
constexpr char KPartlyReadText[] = "The file is damaged: only part of the photo could be read.";

void storeActiveSessionAsLast() { Settings::sharedSettings().setLastSessionId(getSessionManager()->getActiveSessionId()); }

// An opening shows the start-screen menu over the open image; when it fails, the image's own menu
// comes back with its tool, zoom and history as they were.
void returnToTheImagesMenu() {
  PhotoEditor* editor = getPhotoEditor();
  if (editor->getActiveMenu() == static_cast<EActiveMenu>(RetouchViewController::KMenuStartScreen))
    editor->switchToMenu(editor->getPreviousMenu(), true);
}

}  // namespace

bool RetouchViewController::openImageFromURL(const std::string& url, bool overTheStartScreen) {
  const std::string path = handed_over_files::filePathOfURL(url);
  if (path.empty()) {
    ALGOTEST_LOG_ERROR("Specified url cannot be opened");
    return false;
  }
  if (!m_openGLInitializationFinished) {
    m_postponedImportImageUrl = url;
    return true;
  }
  // The earlier sessions and the last-session id stay until the new photo has opened and its
  // session is on disk: a file that turns out unreadable costs the user nothing.
  RootMenu::rootMenu().hideAdditionalControls();
  displayRenderMessage();
  // A large file takes long to read: the job reads it while the window goes on answering, and the
  // person may leave the opening from its wait, which stops the job at its next step. The wait has
  // one Cancel: an opening still running ends here, its read stopped and its bytes freed, so that
  // the Cancel on screen is always the one of the opening on screen.
  const bool endsOne = m_openingOnScreen != nullptr;
  if (endsOne) m_openingOnScreen->raise();
  // A Cancel goes back to where the person was before the first of them.
  m_openingOverTheStartScreen = overTheStartScreen || (endsOne && m_openingOverTheStartScreen);
  const OpeningCancel cancel = std::make_shared<platform::ReadCancel>();
  m_openingOnScreen = cancel;
  RootMenu::rootMenu().offerProgressCancel([cancel] { cancel->raise(); });
  m_retouchView->stopAnimation();
  m_jobs.start([this, path, cancel] { splitImageInBackground(path, cancel); });
  return true;
}

void RetouchViewController::splitImageInBackground(const std::string& path, const OpeningCancel& cancel) {
  OpenGLRetouchView::Scope scope = m_retouchView->blockingScope();
  int errorKind = KPECannotOpenKind;
  bool split = callEngine("releasing the image for a new one", [] { getPhotoEditor()->releaseActiveImageResources(); },
                          errorKind);
  std::shared_ptr<ImageProvider> provider;
  if (split && !cancel->raised()) {
    provider = ImageProvider::loadImageWithFileInfo(FileInfo::forFile(path), cancel.get());
    if (!provider && !cancel->raised()) {
      ALGOTEST_LOG_ERROR("Cannot create image provider for specified url.");
      // A file handed over from outside stays where it is; only the program's own copy goes.
      handed_over_files::deleteIfInboxCopy(path);
      split = false;
    }
  }
  // A file handed over is held to the same memory rule as a picked one.
  if (split && !cancel->raised()) split = splitForOpening(*provider, errorKind);
  scope.release();
  if (cancel->raised()) {
    // What was read and split goes here, on the job, before the screen hears of it.
    provider.reset();
    handed_over_files::deleteIfInboxCopy(path);
    postToMainThread([this, cancel] {
      if (isOpeningOnScreen(cancel)) abandonOpening(nullptr, std::nullopt);
    });
  } else if (split) {
    postToMainThread([this, provider, cancel] { openImageInMainThread(provider, cancel); });
  } else {
    postToMainThread([this, provider, errorKind, cancel] {
      if (isOpeningOnScreen(cancel)) abandonOpening(provider, errorKind);
    });
  }
}

bool RetouchViewController::splitForOpening(ImageProvider& provider, int& errorKind) {
  provider.setOpeningDelegate(this);
  provider.optimizeForMemory();
  const int result = provider.splitImage();
  if (result == 0) return true;
  ALGOTEST_LOG_ERROR("The image could not be split (%d): %s", result, provider.errorString().c_str());
  if (provider.isTooLargeToOpen()) errorKind = KPictureTooLargeKind;
  return false;
}

void RetouchViewController::openImageUsingImageProvider(std::unique_ptr<ImageProvider> given) {
  std::shared_ptr<ImageProvider> provider = std::move(given);
  m_retouchView->stopAnimation();
  OpenGLRetouchView::Scope scope = m_retouchView->blockingScope();
  int errorKind = KPECannotOpenKind;
  bool split = callEngine("releasing the image for a new one", [] { getPhotoEditor()->releaseActiveImageResources(); },
                          errorKind);
  if (split) split = splitForOpening(*provider, errorKind);
  scope.release();
  if (!split) {
    postToMainThread([this, provider, errorKind] { abandonOpening(provider, errorKind); });
    return;
  }
  provider->setSavingDelegate(this);
  g_presets.set(KImageProportionPreset, platform::PropertyList::integer(1));
  m_jobs.start([this, provider] { loadImageToPhotoEditor(provider, nullptr); });
}

void RetouchViewController::openImageInMainThread(std::shared_ptr<ImageProvider> provider, const OpeningCancel& cancel) {
  // The open image's provider stays until the editor has taken the new image.
  if (provider->fileInfo()) handed_over_files::deleteIfInboxCopy(provider->fileInfo()->fileName);
  // Left after the split, before the editor took the picture.
  if (cancel->raised()) {
    if (isOpeningOnScreen(cancel)) abandonOpening(std::move(provider), std::nullopt);
    return;
  }
  provider->setSavingDelegate(this);
  setUndoEnabled(false);
  setRedoEnabled(false);
  m_jobs.start([this, provider, cancel] { loadImageToPhotoEditor(provider, cancel); });
}

void RetouchViewController::loadImageToPhotoEditor(std::shared_ptr<ImageProvider> provider, const OpeningCancel& cancel) {
  rememberLibraryAsset(*provider);
  std::unique_lock<std::mutex> monitor(m_monitor);
  OpenGLRetouchView::Scope scope = m_retouchView->blockingScope();
  // Left, or ended by a newer opening, while this job waited for the editor.
  if (cancel && cancel->raised()) {
    scope.release();
    monitor.unlock();
    provider.reset();
    postToMainThread([this, cancel] {
      if (isOpeningOnScreen(cancel)) abandonOpening(nullptr, std::nullopt);
    });
    return;
  }
  int errorKind = KPECannotOpenKind;
  const bool loaded = callEngine("loading the image into the editor", [this, &provider] {
    m_retouchView->checkCanvasAndDisplay();
    PhotoEditor* editor = getPhotoEditor();
    editor->releaseActiveImageResources();
    editor->doAction(KActionCenterImage, 0, 0);
    ImageSplit* split = provider->imageSplit();
    // The providers turn the pixels upright while splitting.
    editor->onNewImageLoaded(split, PhotoEditorImageTransform::KNone);
    // The editor has taken over the tiles.
    split->discardTexturesAndUndoFiles();
  }, errorKind);
  scope.release();
  monitor.unlock();
  if (!loaded) {
    postToMainThread([this, provider, errorKind] { abandonOpening(provider, errorKind); });
    return;
  }
  postToMainThread([this, provider, cancel] { performAfterOpenImageActions(provider, cancel); });
}

void RetouchViewController::performAfterOpenImageActions(std::shared_ptr<ImageProvider> provider,
                                                         const OpeningCancel& cancel) {
  const bool partlyRead = provider->isPartlyRead();
  // A newer opening, begun while the editor took this image, keeps its wait and its Cancel.
  const bool newerOpeningRuns = m_openingOnScreen && !isOpeningOnScreen(cancel);
  if (!newerOpeningRuns) m_openingOnScreen.reset();
  // Only now does the previous image's provider go.
  setImageProvider(std::move(provider));
  m_retouchView->startAnimation();
  fitToScreen();
  performInViewScope("showing the new image", [] {
    getPhotoEditor()->doAction(KActionCenterImage, 0, 0);
    getPhotoEditor()->switchToMenu(static_cast<EActiveMenu>(KMenuIdle), true);
    // The editor wrote the session while it took the image, before the provider was set here: a
    // photo left unedited would otherwise come back without its file, unsaveable.
    getPhotoEditor()->saveStateToSession();
  });
  m_retouchView->updateGLMargins(view().bounds().size);
  if (!newerOpeningRuns) removeWaitCursor();
  m_host.imageWasOpened();
  m_retouchView->drawView();
  UndoDataManager::accelerateSave();
  RootMenu::rootMenu().onNewImageLoaded();
  const ui::NavigationController* navigation = navigationController();
  const bool shown = navigation != nullptr && navigation->topViewController() == this;
  if (!m_host.imageOpenedFromGallery() && !shown) m_host.pushWorkViewController();
  m_host.setImageOpenedFromGallery(false);
  if (Settings::sharedSettings().isPhotoFirstLaunch()) Settings::sharedSettings().setIsPhotoFirstLaunch(false);
  retireEarlierSessionsOnceSaved();
  // The photo is open, with grey where the file ended or broke: the person hears why.
  if (partlyRead) {
    const platform::Bundle& bundle = platform::Bundle::mainBundle();
    showAlert(bundle.localizedString(KDamagedFileTitle), bundle.localizedString(KPartlyReadText));
  }
}

void RetouchViewController::retireEarlierSessionsOnceSaved() {
  m_jobs.start([this] {
    if (!UndoDataManager::flushCache(true)) {
      ALGOTEST_LOG_ERROR("The new photo's session is not on disk yet: the earlier sessions are kept");
      return;
    }
    postToMainThread([this] {
      performInViewScope("removing the earlier sessions", [this] {
        storeActiveSessionAsLast();
        getSessionManager()->removeUnactiveSessions();
        m_host.sessionsChanged();
      });
    });
  });
}

void RetouchViewController::abandonOpening(std::shared_ptr<ImageProvider> provider, std::optional<int> errorKind) {
  provider.reset();
  const bool overTheStartScreen = m_openingOnScreen && m_openingOverTheStartScreen;
  m_openingOnScreen.reset();
  if (imageProvider()) {
    performInViewScope("bringing the previous image back", [] {
      getPhotoEditor()->loadActiveImageResources();
      returnToTheImagesMenu();
    });
    if (overTheStartScreen) m_host.returnToStartScreen();
  } else {
    m_host.returnToStartScreen();
    performInViewScope("returning to the start screen",
                       [] { getPhotoEditor()->switchToMenu(static_cast<EActiveMenu>(KMenuStartScreen), true); });
  }
  if (errorKind) {
    endChainAfterError(*errorKind, ChainKind::Opening);
  } else {
    removeWaitCursor();
    m_retouchView->restartTimer();
  }
  // The opening released the image's textures and the render loop draws only what the editor
  // marks as changed: the image brought back is drawn now, as a good opening draws its new one.
  if (imageProvider()) m_retouchView->drawView();
  platform::printTestMarker(errorKind ? "opening failed" : "opening cancelled");
}
