// The gallery's navigation: the album list at its root, one album's photos above it, and the
// photo the user taps handed on to the picker's client as an image description.
#pragma once

#include <cstdint>
#include <memory>

#include "Retouch/ImagePicker/CustomImagePicker/CollectionsModel.h"
#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerNavigationControllerEditingInput.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosElement.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosViewControllerDelegate.h"
#include "Retouch/Sources/ImagePicker/ImagePickerDelegate.h"
#include "platform/FolderWatcher.h"
#include "platform/ui/NavigationController.h"

class CollectionsViewController;
class DocumentsManager;
class PhotosElementBasedOnPhotosFramework;
class PhotosViewController;

// Shown modally by the picker presenter. Owns the albums (through its model), the Documents
// folder's scanner and the watcher of that folder. Main thread only, but for the library's change
// callback, which hops there.
class CustomImagePickerNavigationController : public CollectionsModel,
                                              public ui::NavigationController,
                                              public PhotosViewControllerDelegate,
                                              public platform::FolderWatcherDelegate {
 public:
  // The user's photo library and the program's Documents folder.
  CustomImagePickerNavigationController();
  // Any library, Documents scanner (none leaves the Documents section empty and watches nothing)
  // and source of the library photos' editing input.
  CustomImagePickerNavigationController(platform::PhotoLibraryFetch library, std::unique_ptr<DocumentsManager> documentsManager,
                                        std::unique_ptr<ContentEditingInputRequester> inputRequester);
  ~CustomImagePickerNavigationController() override;

  bool prefersStatusBarHidden() const override { return true; }

  ImagePickerDelegate* imagePickerDelegate() const { return m_imagePickerDelegate; }
  void setImagePickerDelegate(ImagePickerDelegate* delegate) { m_imagePickerDelegate = delegate; }
  DocumentsManager* documentsManager() const { return m_documentsManager.get(); }
  // The album screen at the root of the stack.
  CollectionsViewController& collectionsViewController() const { return *m_collectionsViewController; }
  const std::shared_ptr<PhotosElement>& selectedPhotosElement() const { return m_selectedPhotosElement; }

  // Pushes the open album's smallest thumbnails, animated, when the album list is on top and an
  // album was chosen.
  void showSelectedCollection() override;
  // The screen that shows the open album in the mode: here always a thumbnail grid. The caller
  // owns it.
  virtual std::unique_ptr<ui::ViewController> createElementsPreview(int mode);
  // Replaces the album's screen by one for the mode, which takes its place from activeAssetIndex.
  void changePreviewMode(int mode) override;
  int previewMode() const override { return CollectionsModel::previewMode(); }
  uint64_t activeAssetIndex() const override { return CollectionsModel::activeAssetIndex(); }
  void setActiveAssetIndex(uint64_t index) override { CollectionsModel::setActiveAssetIndex(index); }
  // The back button of any gallery screen: the album list again, or, on the album list, the
  // gallery closes without a word to the picker's client.
  void popViewController() override;
  using ui::NavigationController::popViewController;

  // A tapped photo is opened; later taps are ignored while one is chosen. A photo that could not
  // be opened stops being chosen.
  void selectElement(std::shared_ptr<PhotosElement> element) override;
  void openImageUsingPhotosElement(const PhotosElement& element);
  void openImageUsingPhotosElementBasedOnPhotosFramework(const PhotosElementBasedOnPhotosFramework& element);

  void folderDidChange(platform::FolderWatcher& watcher, const platform::FolderChange& change) override;

 protected:
  void popTopScreen() override;
  // Makes the controller the album screen's delegate and gives it the mode's counts per row.
  std::unique_ptr<ui::ViewController> preparePreview(std::unique_ptr<PhotosViewController> screen, int mode);

 private:
  // Asks for the photo's input; a photo kept in the cloud is asked for again with downloads allowed.
  void requestContentEditingInput(const platform::PhotoLibraryAsset& asset, bool networkAccessAllowed);
  void contentEditingInputArrived(const platform::AssetEditingInput& input);
  // Nothing came for the selected photo: it stops being selected, so the next tap opens its photo.
  void contentEditingInputFailed(const ContentEditingInputResultInfo& info);
  // Hands the description to the client on a later pass of the main run loop.
  void openImageUsingImageDescription(ImageDescription description);

  std::unique_ptr<DocumentsManager> m_documentsManager;
  std::unique_ptr<ContentEditingInputRequester> m_inputRequester;
  std::unique_ptr<platform::FolderWatcher> m_folderWatcher;
  CollectionsViewController* m_collectionsViewController = nullptr;  // the stack's root
  ImagePickerDelegate* m_imagePickerDelegate = nullptr;
  std::shared_ptr<PhotosElement> m_selectedPhotosElement;
  // The screen locked while a photo downloads from the cloud.
  ui::ViewController* m_lockedScreen = nullptr;
  std::weak_ptr<const void> m_lockedScreenLifetime;
  // Answers that arrive after the gallery has gone are dropped.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
