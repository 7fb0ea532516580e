// The editing screen's saving: the photo rendered as a new file of the library or as an edit of its library file.
#include <atomic>
#include <cmath>
#include <future>
#include <utility>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageProviderSaving.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"
#include "iOSUtils/ImageProvider/TIFFImageProvider.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/Bundle.h"
#include "platform/PhotoLibrary.h"
#include "platform/TestMarkers.h"

namespace {

// The editor's actions around a save: the tools put away what they draw over the photo, and back.
constexpr PhotoEditorAction::Action KActionBeforeSave = 102;
constexpr PhotoEditorAction::Action KActionAfterSave = 103;
// The root menu's progress view shown over the editing screen.
constexpr int KSavingParentViewType = 1;
constexpr int KBestJpegQuality = 100;
constexpr int KQualityOfTabletLibrarySaves = KBestJpegQuality;
constexpr int KQualityOfEditSaves = 100;
constexpr int KQualityWhenEditSaveFailed = 95;

std::atomic<uint64_t> g_historySaveCounter{0};

std::string localizedSavingText(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }

std::vector<uint8_t> historyCounterBytes(uint64_t value) {
  std::vector<uint8_t> bytes;
  for (int byte = 0; byte < 8; ++byte) bytes.push_back(static_cast<uint8_t>(value >> (8 * byte)));
  return bytes;
}

// The provider of the chosen format: TIFF, PNG, else JPEG at the quality given.
std::shared_ptr<ImageProvider> makeSavingProvider(const std::string& format, int quality) {
  if (format == "TIFF") return std::make_shared<TIFFImageProvider>();
  if (format == "PNG") return std::make_shared<PNGImageProvider>();
  auto jpeg = std::make_shared<JPGImageProvider>();
  jpeg->setQuality(quality);
  return jpeg;
}

}  // namespace

// ---- Choices and sizes ----

RetouchViewController::ExportChoices RetouchViewController::readExportChoices() const {
  RootMenu& menu = RootMenu::rootMenu();
  ExportChoices choices;
  if (SysInfo::sharedInfo().deviceProfile().isPad()) {
    choices.format = menu.getExportViewIPadFormat();
    choices.coefficient = menu.getExportViewIPadCoef();
    // The tablet's library saves are always of the best quality, whatever its screen shows.
    choices.quality = KQualityOfTabletLibrarySaves;
  } else {
    choices.format = menu.getExportViewIPhoneFormat();
    choices.coefficient = menu.getExportViewIPhoneCoef();
    choices.quality = menu.getExportViewIPhoneHPGQuality();
  }
  choices.quality = writableJpegQuality(choices.quality);
  return choices;
}

// libjpeg would take 0 as 1 and refuse nothing: a quality outside 1–100 (a screen that is gone
// answers 0) is never written, the best one is.
int RetouchViewController::writableJpegQuality(int quality) {
  if (quality >= 1 && quality <= 100) return quality;
  ALGOTEST_LOG_ERROR("The JPEG quality %d is outside 1-100; the photo is saved at quality 100", quality);
  return KBestJpegQuality;
}

// A coefficient outside (0, 1] (the screens answer 0 for a size they do not know) would save no
// picture at all, or a larger one than the editor holds: the photo is saved whole instead.
vect2<int> RetouchViewController::getNewScaledImageSize(float coefficient) {
  if (coefficient == 1) return {-1, -1};
  if (!(coefficient > 0 && coefficient < 1)) {
    ALGOTEST_LOG_ERROR("The export size coefficient %g is outside (0, 1]; the photo is saved at its full size",
                       static_cast<double>(coefficient));
    return {-1, -1};
  }
  PhotoEditor* editor = getPhotoEditor();
  return {static_cast<int>(static_cast<float>(editor->getImageWidth()) * coefficient),
          static_cast<int>(static_cast<float>(editor->getImageHeight()) * coefficient)};
}

uint64_t RetouchViewController::historySaveCounter() { return g_historySaveCounter.load(); }

std::shared_ptr<ImageProvider> RetouchViewController::lastExportImageProvider() const {
  std::lock_guard<std::mutex> lock(m_providerMutex);
  return m_lastExportImageProvider;
}

void RetouchViewController::setLastExportImageProvider(std::shared_ptr<ImageProvider> provider) {
  // The previous provider is destroyed outside the lock.
  std::shared_ptr<ImageProvider> previous;
  {
    std::lock_guard<std::mutex> lock(m_providerMutex);
    previous = std::exchange(m_lastExportImageProvider, std::move(provider));
  }
}

// ---- Before and after ----

void RetouchViewController::performBeforeSaveActions(std::function<void(bool)> done) {
  m_retouchView->stopAnimation();
  m_retouchView->performInScope([this, done = std::move(done)] {
    int errorKind = 0;
    const bool prepared = callEngine("preparing the save",
                                     [] { getPhotoEditor()->doAction(KActionBeforeSave, 0, 0); }, errorKind);
    done(prepared);
    if (!prepared) endChainAfterError(errorKind, ChainKind::Editing);
  });
}

void RetouchViewController::performAfterSaveActions() {
  performInViewScope("ending the save", [this] {
    getPhotoEditor()->doAction(KActionAfterSave, 0, 0);
    m_retouchView->restartTimer();
  });
}

bool RetouchViewController::runBeforeSaveActionsAndWait() {
  auto prepared = std::make_shared<std::promise<bool>>();
  std::future<bool> answer = prepared->get_future();
  postToMainThread([this, prepared] { performBeforeSaveActions([prepared](bool done) { prepared->set_value(done); }); });
  try {
    return answer.get();
  } catch (const std::future_error&) {
    // The screen went before the step ran.
    return false;
  }
}

void RetouchViewController::displaySavingWaitCursor() {
  blockAutoRotate();
  displayWaitCursorWithTitle(localizedSavingText("Saving the photo..."), KSavingParentViewType);
}

// ---- A new photo ----

void RetouchViewController::saveToLibrary() { startLibrarySave(readExportChoices()); }

void RetouchViewController::saveWithHistoryFailed() {
  if (!imageProvider()) return;
  ExportChoices choices = readExportChoices();
  choices.format = "JPG";
  choices.quality = KQualityWhenEditSaveFailed;
  startLibrarySave(choices);
}

void RetouchViewController::startLibrarySave(const ExportChoices& choices) {
  displaySavingWaitCursor();
  m_jobs.start([this, choices] { saveImage(choices); });
}

void RetouchViewController::saveImage(const ExportChoices& choices) {
  if (!runBeforeSaveActionsAndWait()) return;
  OpenGLRetouchView::Scope scope = m_retouchView->blockingScope();
  const std::shared_ptr<ImageProvider> opened = imageProvider();
  setLastExportImageProvider(nullptr);
  if (!opened) {
    image_saving::reportSaveFailure(this, "No photo is open");
    return;
  }
  const std::shared_ptr<ImageProvider> provider = makeSavingProvider(choices.format, choices.quality);
  provider->copyExif(opened.get());
  provider->copyMetaData(opened.get());
  provider->setSavingDelegate(this);
  setLastExportImageProvider(provider);
  int errorKind = 0;
  const bool rendered = callEngine("saving the photo", [&choices, &provider] {
    const vect2<int> size = getNewScaledImageSize(choices.coefficient);
    provider->saveImageWithWidth(size.x, size.y);
  }, errorKind);
  if (!rendered) image_saving::reportSaveFailure(this, "The editor failed while the photo was rendered");
}

void RetouchViewController::saveImageUsingImageProvider(const std::shared_ptr<ImageProvider>& provider,
                                                        vect2<int> size) {
  OpenGLRetouchView::Scope scope = m_retouchView->blockingScope();
  std::optional<std::vector<uint8_t>> bytes;
  int errorKind = 0;
  // The memory save brings the metadata up to date for the size and names the program in it.
  callEngine("rendering a new photo", [&] { bytes = provider->saveToMemoryWithWidth(size.x, size.y); }, errorKind);
  ImageProviderSavingDelegate* delegate = provider->savingDelegate();
  if (!bytes) {
    ALGOTEST_LOG_ERROR("Can't save image. %s", "the photo could not be rendered");
    image_saving::reportSaveFailure(delegate, "The photo could not be rendered");
    return;
  }
  platform::PhotoLibrary::sharedLibrary().writeImageDataToSavedPhotosAlbum(
      *bytes, std::nullopt, provider->saveExtension(), [delegate](const std::string* error) {
        if (error) {
          ALGOTEST_LOG_ERROR("Can't save image. %s", error->c_str());
        } else {
          image_saving::reportSavingProgress(delegate, 100, false);
        }
        if (delegate) delegate->didFinishSavingImageToLibraryWithError(error);
      });
}

std::shared_ptr<platform::PlatformImage> RetouchViewController::createSmallImageFromTextures(int side) {
  OpenGLRetouchView::Scope scope = m_retouchView->blockingScope();
  std::shared_ptr<platform::PlatformImage> image;
  int errorKind = 0;
  callEngine("reading a small picture", [&image, side] {
    const vect2<int> size = ImageProvider::imageSizeWithMaxSize(side);
    if (size.x <= 0 || size.y <= 0) return;
    std::vector<unsigned char> pixels(static_cast<size_t>(size.x) * size.y * 4);
    // The region is given in the scaled picture's pixels.
    if (!getPhotoEditor()->saveLayersToImage(0, 0, size.x, size.y, pixels.data(), size.x, size.y, size.x * 4)) return;
    image = ImageProvider::convertBitmapRGBA8ToUIImage(pixels.data(), size.x, size.y, platform::ImageOrientation::Up);
  }, errorKind);
  return image;
}

// ---- An edit of the library photo ----

// Picked from the library or opened by a path into its folder, the photo is known as its asset
// from then on, also in its session.
void RetouchViewController::rememberLibraryAsset(ImageProvider& provider) {
  if (!provider.photosAssetLocalID().empty() || !provider.fileInfo()) return;
  provider.setPhotosAssetLocalID(platform::PhotoLibrary::sharedLibrary().assetPathOfFile(provider.fileInfo()->fileName));
}

void RetouchViewController::saveWithHistory() {
  const ExportChoices choices = readExportChoices();
  displaySavingWaitCursor();
  m_jobs.start([this, choices] { saveImageWithHistory(choices); });
}

void RetouchViewController::saveImageWithHistory(const ExportChoices& choices) {
  if (!runBeforeSaveActionsAndWait()) return;
  OpenGLRetouchView::Scope scope = m_retouchView->blockingScope();
  const std::shared_ptr<ImageProvider> opened = imageProvider();
  setLastExportImageProvider(nullptr);
  const std::string asset =
      opened ? platform::PhotoLibrary::sharedLibrary().assetPathOfFile(opened->photosAssetLocalID()) : std::string();
  if (asset.empty()) {
    image_saving::reportSaveFailure(this, localizedSavingText(KCannotSaveWithHistoryText));
    return;
  }
  auto provider = std::make_shared<JPGImageProvider>();
  provider->copyExif(opened.get());
  provider->copyMetaData(opened.get());
  provider->setPhotosAssetLocalID(asset);
  provider->setSavingDelegate(this);
  provider->setQuality(KQualityOfEditSaves);
  setLastExportImageProvider(provider);
  int errorKind = 0;
  vect2<int> size{-1, -1};
  if (!callEngine("reading the export size", [&] { size = getNewScaledImageSize(choices.coefficient); }, errorKind)) {
    image_saving::reportSaveFailure(this, "The editor failed while the photo was rendered");
    setLastExportImageProvider(nullptr);
    return;
  }
  saveJpegWithHistoryUsingProvider(provider, size);
  if (provider->photosAssetLocalID() == asset) return;
  // A photo of another format is now its JPEG edit: the open photo, and its session for a later
  // run, are known by the edit's path.
  opened->setPhotosAssetLocalID(provider->photosAssetLocalID());
  callEngine("recording the edited photo in the session", [] { getPhotoEditor()->saveStateToSession(); }, errorKind);
}

// The folder library is synchronous: the rendering and the end run here, on the save job's thread,
// inside its scope.
void RetouchViewController::saveJpegWithHistoryUsingProvider(const std::shared_ptr<ImageProvider>& provider,
                                                             vect2<int> size) {
  platform::AdjustmentData adjustment;
  adjustment.data = historyCounterBytes(g_historySaveCounter.load());
  const auto render = [&provider, size]() {
    std::optional<std::vector<uint8_t>> bytes;
    int errorKind = 0;
    callEngine("rendering the edit", [&] { bytes = provider->saveToMemoryWithWidth(size.x, size.y); }, errorKind);
    return bytes;
  };
  platform::PhotoLibrary::sharedLibrary().performEditOfAsset(
      provider->photosAssetLocalID(), adjustment, render, [this, &provider](const std::string* error, const std::string& path) {
        ImageProviderSavingDelegate* delegate = provider->savingDelegate();
        if (!error) {
          provider->setPhotosAssetLocalID(path);
          image_saving::reportSavingProgress(delegate, 100, false);
        }
        if (delegate) delegate->didFinishSavingImageToLibraryWithError(error);
        if (!error) ++g_historySaveCounter;
        setLastExportImageProvider(nullptr);
      });
}

// ---- The end ----

void RetouchViewController::didFinishSavingImageToLibraryWithError(const std::string* error) {
  if (error) {
    ALGOTEST_LOG_ERROR("Saving image failed: %s", error->c_str());
  } else {
    // Only a photo that is really saved takes the editor's unsaved changes with it.
    m_retouchView->performInScope([] { getPhotoEditor()->notifyImageSaved(); });
  }
  platform::printTestMarker(error ? "photo not saved" : "photo saved");
  std::optional<std::string> reason;
  if (error) reason = *error;
  postToMainThread([this, reason] {
    performAfterSaveActions();
    removeWaitCursor();
    if (reason) showAlert(localizedSavingText(KSaveFailedText), *reason);
  });
}
