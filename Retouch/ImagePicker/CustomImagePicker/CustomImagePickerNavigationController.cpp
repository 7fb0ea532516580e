// Opening albums, switching how an album shows, going back, and turning a tapped photo into the
// description the picker's client opens.
#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerNavigationController.h"

#include "Retouch/ImagePicker/CustomImagePicker/CollectionsViewController.h"
#include "Retouch/ImagePicker/CustomImagePicker/DocumentsManager.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosElementBasedOnFileInfo.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosElementBasedOnPhotosFramework.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosGridViewController.h"
#include "Retouch/ImagePicker/CustomImagePicker/VisualSettings.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/RunLoop.h"

namespace {

// Built while the controller is still being constructed. Mode 0's counts per row match the mode
// showSelectedCollection pushes.
std::unique_ptr<CollectionsViewController> makeCustomImagePickerAlbumScreen(CollectionsViewControllerDelegate* delegate) {
  auto screen = std::make_unique<CollectionsViewController>();
  screen->setDelegate(delegate);
  const VisualSettings::ElementsInRow counts = VisualSettings::elementsInRow(0);
  screen->setElementsInRow(counts.landscape, counts.portrait);
  return screen;
}

}  // namespace

// One shared library feeds both the albums and the requester that reads their photos' files.
CustomImagePickerNavigationController::CustomImagePickerNavigationController()
    : CustomImagePickerNavigationController(platform::PhotoLibraryFetch::sharedLibrary(), std::make_unique<DocumentsManager>(),
                                            std::make_unique<LibraryContentEditingInputRequester>(
                                                platform::PhotoLibraryFetch::sharedLibrary())) {}

// Bases are built in declaration order, so CollectionsModel exists before the album screen is
// handed `this` as its delegate. The model gets the raw scanner pointer before m_documentsManager
// takes ownership. Moving a unique_ptr keeps the same object, so that pointer stays valid; a null
// scanner gives the model null.
CustomImagePickerNavigationController::CustomImagePickerNavigationController(
    platform::PhotoLibraryFetch library, std::unique_ptr<DocumentsManager> documentsManager,
    std::unique_ptr<ContentEditingInputRequester> inputRequester)
    : CollectionsModel(std::move(library), documentsManager.get()),
      ui::NavigationController(makeCustomImagePickerAlbumScreen(this)),
      m_documentsManager(std::move(documentsManager)),
      m_inputRequester(std::move(inputRequester)) {
  // Right after the base is built the stack holds only the album screen it was given, so the cast
  // is exact.
  m_collectionsViewController = static_cast<CollectionsViewController*>(topViewController());
  // The gallery's screens draw their own bar.
  setNavigationBarHidden(true);
  // A screen is popped from inside its own button's action (back, the mode buttons): it lives
  // until that action has returned.
  setPoppedControllerKeeper([](std::unique_ptr<ui::ViewController> popped) {
    // The popped screen is held only by this empty queued task. It is freed when the task is
    // released on a later pass of the main run loop, after the button action that popped it has
    // returned.
    platform::RunLoop::main().performOnMainThread([gone = std::shared_ptr<ui::ViewController>(std::move(popped))] {}, false);
  });
  // The watcher exists only when there is a folder to watch. Its changes come back through
  // folderDidChange.
  if (m_documentsManager) m_folderWatcher = platform::FolderWatcher::start(m_documentsManager->documentsFolder(), this);
}

CustomImagePickerNavigationController::~CustomImagePickerNavigationController() {
  // Stops the watcher before the members, the model included, are torn down.
  if (m_folderWatcher) m_folderWatcher->invalidate();
}

void CustomImagePickerNavigationController::showSelectedCollection() {
  // A second call while an album is already on top does nothing.
  if (topViewController() != m_collectionsViewController || !isCollectionSelected()) return;
  // Always mode 0, whatever previewMode holds. Only changePreviewMode stores a mode.
  pushViewController(createElementsPreview(0), true);
}

std::unique_ptr<ui::ViewController> CustomImagePickerNavigationController::createElementsPreview(int mode) {
  // The mode only picks the counts per row; the screen is always a grid.
  return preparePreview(std::make_unique<PhotosGridViewController>(selectedPhotosCollection()), mode);
}

std::unique_ptr<ui::ViewController> CustomImagePickerNavigationController::preparePreview(
    std::unique_ptr<PhotosViewController> screen, int mode) {
  screen->setDelegate(this);
  const VisualSettings::ElementsInRow counts = VisualSettings::elementsInRow(uint64_t(mode));
  screen->setElementsInRow(counts.landscape, counts.portrait);
  return screen;
}

void CustomImagePickerNavigationController::changePreviewMode(int mode) {
  // Same mode: nothing changes. Otherwise the old screen is popped and the new one pushed, both
  // without animation, so the swap shows as a single change. The stored mode is what the next call
  // compares against.
  if (mode == previewMode()) return;
  ui::NavigationController::popViewController(false);
  setPreviewMode(mode);
  pushViewController(createElementsPreview(mode), false);
}

void CustomImagePickerNavigationController::popViewController() {
  // The selection is reset even when nothing is popped or dismissed, for example on an album list
  // that was not presented.
  resetSelection();
  if (topViewController() != m_collectionsViewController) {
    ui::NavigationController::popViewController(true);
  } else if (presentingViewController()) {
    // Leaves the client's delegate uncalled, so closing sends no description.
    dismissViewController(true);
  }
}

void CustomImagePickerNavigationController::popTopScreen() {
  // Unlike popViewController, this keeps the selection and never closes the gallery.
  if (topViewController() != m_collectionsViewController) ui::NavigationController::popViewController(true);
}

void CustomImagePickerNavigationController::folderDidChange(platform::FolderWatcher&, const platform::FolderChange&) {
  documentsFolderDidChange();
}

void CustomImagePickerNavigationController::selectElement(std::shared_ptr<PhotosElement> element) {
  // A null element is ignored without becoming the selection.
  if (m_selectedPhotosElement || !element) return;
  m_selectedPhotosElement = std::move(element);
  openImageUsingPhotosElement(*m_selectedPhotosElement);
}

void CustomImagePickerNavigationController::openImageUsingPhotosElement(const PhotosElement& element) {
  // Library photos go through the asynchronous request. Documents photos are described at once
  // from their file entry.
  if (auto* libraryPhoto = dynamic_cast<const PhotosElementBasedOnPhotosFramework*>(&element)) {
    openImageUsingPhotosElementBasedOnPhotosFramework(*libraryPhoto);
    return;
  }
  auto* documentsPhoto = dynamic_cast<const PhotosElementBasedOnFileInfo*>(&element);
  if (!documentsPhoto || !documentsPhoto->fileInfo()) {
    // Goes through the failure path, so the selection is cleared and the next tap works.
    contentEditingInputFailed({false, "The photo has no file entry"});
    return;
  }
  ImageDescription description;
  description.source = ImageDescription::KFromDocumentsFolder;
  description.fileInfo = *documentsPhoto->fileInfo();
  openImageUsingImageDescription(std::move(description));
}

void CustomImagePickerNavigationController::openImageUsingPhotosElementBasedOnPhotosFramework(
    const PhotosElementBasedOnPhotosFramework& element) {
  // The first try never downloads.
  requestContentEditingInput(element.asset(), false);
}

void CustomImagePickerNavigationController::requestContentEditingInput(const platform::PhotoLibraryAsset& asset,
                                                                         bool networkAccessAllowed) {
  ContentEditingInputRequestOptions options;
  options.networkAccessAllowed = networkAccessAllowed;
  // A download's progress only keeps the main run loop turning.
  options.progressHandler = [](double) { platform::RunLoop::main().performOnMainThread([] {}, false); };
  // Only the controller holds m_alive. Once the controller is gone this weak copy expires, and the
  // answer is dropped before `this` is touched.
  std::weak_ptr<int> alive = m_alive;
  m_inputRequester->requestContentEditingInput(
      asset, options,
      [this, alive, asset, networkAccessAllowed](const std::optional<platform::AssetEditingInput>& input,
                                                 const ContentEditingInputResultInfo& info) {
        if (alive.expired()) return;
        if (input) {
          contentEditingInputArrived(*input);
        } else if (info.inCloud && !networkAccessAllowed) {
          // Nothing else may be tapped while the photo downloads.
          if (ui::ViewController* top = topViewController()) {
            top->view().setUserInteractionEnabled(false);
            m_lockedScreen = top;
            // The screen's lifetime token lets a later failure tell whether the locked screen
            // still exists before unlocking it.
            m_lockedScreenLifetime = top->lifetime();
          }
          requestContentEditingInput(asset, true);
        } else {
          contentEditingInputFailed(info);
        }
      });
}

void CustomImagePickerNavigationController::contentEditingInputArrived(const platform::AssetEditingInput& input) {
  // A screen locked for a download stays locked: the client closes the gallery.
  ImageDescription description;
  description.source = ImageDescription::KFromPhotosLibrary;
  description.fullSizeImagePath = input.fullSizeImagePath;
  description.assetLocalIdentifier = input.assetLocalIdentifier;
  openImageUsingImageDescription(std::move(description));
}

void CustomImagePickerNavigationController::contentEditingInputFailed(const ContentEditingInputResultInfo& info) {
  // An empty error is logged as "no input".
  ALGOTEST_LOG_ERROR("Gallery photo not opened: %s", info.error.empty() ? "no input" : info.error.c_str());
  // The screen is unlocked only while it still lives, and the pointer is cleared in both cases.
  if (m_lockedScreen && !m_lockedScreenLifetime.expired()) m_lockedScreen->view().setUserInteractionEnabled(true);
  m_lockedScreen = nullptr;
  // Kept selected, the photo would make every later tap on a photo be ignored.
  m_selectedPhotosElement.reset();
}

void CustomImagePickerNavigationController::openImageUsingImageDescription(ImageDescription description) {
  std::weak_ptr<int> alive = m_alive;
  // Posted rather than called directly, so the client never runs inside a tap handler or a
  // requester's callback. With no delegate, the description is dropped.
  platform::RunLoop::main().performOnMainThread(
      [this, alive, description = std::move(description)] {
        if (!alive.expired() && m_imagePickerDelegate) m_imagePickerDelegate->openImageUsingImageDescription(description);
      },
      false);
}
