// The plug-in's controller: opening the photo the host hands over, split and loaded on two jobs.
#include "extension/SendalixViewController.h"

#include <mutex>

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "OpenGL/PhotoEditor/PhotoEditorImageTransform.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/Sources/UserInterface/Settings.h"
#include "Sessions/SessionManagerImpl.h"
#include "algotest/algotest/algotest_log.h"
#include "extension/SendalixMegapixelLimit.h"
#include "iOSUtils/ImageProvider/FileInfo.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"
#include "iOSUtils/ImageProvider/UIImageProvider.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/ContentEditingInput.h"
#include "platform/SystemMemory.h"
#include "platform/TestMarkers.h"

namespace {

// Re-centres the picture in the view.
constexpr int KSendalixOpeningCenterImage = 109;
// The engine's kind of a failure to open.
constexpr int KSendalixOpeningFailureKind = 0;
constexpr char KSendalixOpeningCannotOpenText[] = "This file cannot be opened.";

std::mutex g_sendalixMemoryMutex;
SendalixViewController::PhysicalMemoryReader g_sendalixMemoryReader;  // guarded by g_sendalixMemoryMutex
float g_sendalixMegapixelLimit = sendalix::KSmallMegapixelLimit;     // guarded by g_sendalixMemoryMutex

uint64_t sendalixPhysicalMemory() {
  std::lock_guard<std::mutex> lock(g_sendalixMemoryMutex);
  if (g_sendalixMemoryReader) return g_sendalixMemoryReader();
  const std::optional<uint64_t> bytes = platform::physicalMemoryBytes();
  if (!bytes) ALGOTEST_LOG_ERROR("The physical memory cannot be read: the smaller megapixel limit applies");
  return bytes.value_or(0);
}

void setSendalixMegapixelLimit(float limit) {
  std::lock_guard<std::mutex> lock(g_sendalixMemoryMutex);
  g_sendalixMegapixelLimit = limit;
}

}  // namespace

void SendalixViewController::setPhysicalMemoryReader(PhysicalMemoryReader reader) {
  std::lock_guard<std::mutex> lock(g_sendalixMemoryMutex);
  g_sendalixMemoryReader = std::move(reader);
}

float SendalixViewController::megapixelLimit() {
  std::lock_guard<std::mutex> lock(g_sendalixMemoryMutex);
  return g_sendalixMegapixelLimit;
}

void SendalixViewController::startContentEditingWithInput(std::shared_ptr<const platform::ContentEditingInput> input) {
  // Every undo blob goes to its file at once: the plug-in holds none in memory.
  UndoDataManager::setCacheEnabled(false);
  setInput(input);
  setSendalixMegapixelLimit(sendalix::megapixelLimitForPhysicalMemory(sendalixPhysicalMemory()));
  if (loadImageMetadata() != 0) return;

  // One current session only: the earlier runs' sessions in this process's store go, this one stays
  // until the next start. The hosts keep each process's store apart (sendalix_host::
  // keepSessionsInThisProcessFolder), so another window's live session is never among them.
  performInEngineScope("removing the earlier sessions", [] {
    SessionManager* sessions = getSessionManager();
    sessions->removeUnactiveSessions();
    Settings::sharedSettings().setLastSessionId(sessions->getActiveSessionId());
  });

  std::shared_ptr<ImageProvider> provider;
  // A host that puts the pixels back into its own picture needs them at that picture's size.
  if (m_renderedContent == sendalix::RenderedContent::Photo && sendalix::editsDisplaySize(_inputMetaData, megapixelLimit())) {
    provider = std::make_shared<UIImageProvider>(
        PickerResult{input->displaySizeImage(), input->fullSizeImagePath(), _inputMetaData});
  } else {
    provider = ImageProvider::loadImageWithFileInfo(FileInfo::forFile(input->fullSizeImagePath()));
  }
  if (!provider) return;
  provider->setSelectedSize(provider->originalSize());
  displayProcessingWaitCursor();
  provider->setOpeningDelegate(this);
  stopAnimation();
  m_jobs.start([this, provider] { splitImageInBackgroundWithImageProvider(provider); });
}

int SendalixViewController::loadImageMetadata() {
  const std::shared_ptr<const platform::ContentEditingInput> given = input();
  const std::optional<platform::PropertyList> properties =
      given ? ImageMetaData::loadImageMetaDataUsingURL(given->fullSizeImagePath()) : std::nullopt;
  if (!properties) return 1;
  loadImageMetaData(*properties);
  return 0;
}

void SendalixViewController::loadImageMetaData(const platform::PropertyList& properties) {
  setInputMetaData(properties);
  setOutputMetaData(createDictionaryCopy(properties));
}

platform::PropertyList SendalixViewController::createDictionaryCopy(const platform::PropertyList& dictionary) {
  return dictionary.mutableDeepCopy();
}

void SendalixViewController::openingImageWithProgress(int progress) {
  // Providers report from the job that splits; the progress view is the main thread's.
  postToMainThread([progress] { RootMenu::rootMenu().setProgressValue(progress / 100.0); });
}

void SendalixViewController::splitImageInBackgroundWithImageProvider(std::shared_ptr<ImageProvider> provider) {
  // The split makes textures: it runs in the view's scope, away from a frame a host notice may
  // have started meanwhile.
  OpenGLRetouchView::Scope scope = _glView->blockingScope();
  int errorKind = KSendalixOpeningFailureKind;
  bool split = false;
  try {
    getPhotoEditor()->releaseActiveImageResources();
    witnessGLStep("splitting the photo");
    const int result = provider->splitImage();
    if (result != 0) ALGOTEST_LOG_ERROR("The photo could not be split (%d): %s", result, provider->errorString().c_str());
    split = result == 0;
  } catch (const PhotoEditorError& error) {
    errorKind = error.kind();
  }
  scope.release();
  if (!split) {
    postToMainThread([this, provider, errorKind] { abandonOpening(provider, errorKind); });
    return;
  }
  setImageProvider(provider);
  m_jobs.start([this] { loadImageToPhotoEditor(); });
}

void SendalixViewController::loadImageToPhotoEditor() {
  const std::shared_ptr<ImageProvider> provider = imageProvider();
  std::unique_lock<std::mutex> monitor(m_loadMonitor);
  OpenGLRetouchView::Scope scope = _glView->blockingScope();
  int errorKind = KSendalixOpeningFailureKind;
  bool loaded = false;
  try {
    _glView->checkCanvasAndDisplay();
    PhotoEditor* editor = getPhotoEditor();
    editor->releaseActiveImageResources();
    editor->doAction(KSendalixOpeningCenterImage, 0, 0);
    ImageSplit* split = provider->imageSplit();
    // The providers turn the pixels upright while splitting.
    editor->onNewImageLoaded(split, PhotoEditorImageTransform::KNone);
    // The editor has taken over the tiles.
    split->discardTexturesAndUndoFiles();
    loaded = true;
  } catch (const PhotoEditorError& error) {
    errorKind = error.kind();
  }
  scope.release();
  monitor.unlock();
  if (!loaded) {
    setImageProvider(nullptr);
    postToMainThread([this, provider, errorKind] { abandonOpening(provider, errorKind); });
    return;
  }
  postToMainThread([this] { performAfterOpenImageActions(); });
}

void SendalixViewController::performAfterOpenImageActions() {
  _glView->startAnimation();
  fitToScreen();
  performInEngineScope("showing the new photo", [] {
    Settings::sharedSettings().setLastSessionId(getSessionManager()->getActiveSessionId());
    getPhotoEditor()->doAction(KSendalixOpeningCenterImage, 0, 0);
    getPhotoEditor()->switchToMenu(KMenuDesktop, true);
  });
  _glView->updateGLMargins(view().bounds().size);
  _glView->drawView();
  UndoDataManager::accelerateSave();
  RootMenu::rootMenu().onNewImageLoaded();
  removeWaitCursor();
  platform::printTestMarker("loaded");
}

void SendalixViewController::abandonOpening(std::shared_ptr<ImageProvider> provider, int errorKind) {
  ALGOTEST_LOG_ERROR("The photo could not be opened (engine failure kind %d)", errorKind);
  // Its tiles and undo files go with it; a later finish hands the host the bare output.
  provider.reset();
  removeWaitCursor();
  _glView->startAnimation();
  showAlert(KSendalixOpeningCannotOpenText);
  platform::printTestMarker("opening failed");
}
