// The gallery's navigation over temporary folders: opening an album from its tile, switching how it
// shows, going back and closing, and a tapped photo reaching the picker's client once.
#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerNavigationController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Retouch/ImagePicker/CustomImagePicker/CollectionView.h"
#include "Retouch/ImagePicker/CustomImagePicker/CollectionsViewController.h"
#include "Retouch/ImagePicker/CustomImagePicker/DocumentsManager.h"
#include "Retouch/ImagePicker/CustomImagePicker/LoadImageQueue.h"
#include "Retouch/ImagePicker/CustomImagePicker/MendoraCustomImagePickerNavigationController.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotoView.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosGridViewController.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosPageViewController.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosElementBasedOnFileInfo.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosElementBasedOnPhotosFramework.h"
#include "Retouch/Sources/ImagePicker/ImagePicker.h"
#include "platform/AtomicFile.h"
#include "platform/PlatformImage.h"
#include "tests/Retouch/ImagePicker/CustomImagePicker/AlbumsLibraryFolders.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

// The client of the picker: records every answer.
class CustomImagePickerNavigationClient final : public ImagePickerDelegate {
 public:
  // These tests never ask for the parent; a call aborts the run.
  PhotoPickerParent& getParentViewController() override { std::abort(); }
  // Each opened image is kept in order. Every other answer goes into `others` as text, so two
  // empty lists mean the client heard nothing.
  void openImageUsingImageDescription(const ImageDescription& description) override { descriptions.push_back(description); }
  void imageSelectionCanceled() override { others.push_back("cancelled"); }
  void imageLoadingError(int code, const std::optional<platform::PropertyList>&) override {
    others.push_back("error " + std::to_string(code));
  }
  void openImageUsingImageProvider(std::unique_ptr<ImageProvider>) override { others.push_back("provider"); }
  bool isThereAlreadyOpenedImage() const override { return false; }

  std::vector<ImageDescription> descriptions;
  std::vector<std::string> others;
};

// Keeps every request for the test to answer, as a library with cloud copies would be asked.
class CustomImagePickerNavigationInputs final : public ContentEditingInputRequester {
 public:
  // One request, kept until the test calls its completion.
  struct Request {
    platform::PhotoLibraryAsset asset;
    bool networkAccessAllowed = false;
    Completion completion;
  };
  void requestContentEditingInput(const platform::PhotoLibraryAsset& asset, const ContentEditingInputRequestOptions& options,
                                  Completion completion) override {
    // The completion is stored and not called, so nothing finishes until the test answers.
    requests.push_back({asset, options.networkAccessAllowed, std::move(completion)});
  }
  std::vector<Request> requests;
};

// The screen an album opens in, telling which album and mode it was made for.
class CustomImagePickerNavigationPreview final : public ui::ViewController {
 public:
  CustomImagePickerNavigationPreview(std::shared_ptr<PhotosCollection> album, int mode) : album(std::move(album)), mode(mode) {}
  std::shared_ptr<PhotosCollection> album;
  int mode;
};

// Opening an album here shows a plain screen that records the album and the mode it was made for.
class CustomImagePickerNavigationRecording final : public CustomImagePickerNavigationController {
 public:
  using CustomImagePickerNavigationController::CustomImagePickerNavigationController;
  std::unique_ptr<ui::ViewController> createElementsPreview(int mode) override {
    // The album is the selection at the moment the screen is made.
    return std::make_unique<CustomImagePickerNavigationPreview>(selectedPhotosCollection(), mode);
  }
};

class CustomImagePickerNavigationTest : public ::testing::Test {
 protected:
  // Makes the documents folder before any picture or manager uses it.
  CustomImagePickerNavigationTest() { std::filesystem::create_directories(documentsFolder()); }
  // The Documents tile's picture is made on the loading queue's thread: done before the folders go.
  void TearDown() override {
    LoadImageQueue::getLoadImageQueue().waitUntilAllOperationsAreFinished();
    // Then the main-loop work posted back by the queue runs while the gallery still exists.
    mainLoop.loop.runPending();
  }

  std::string documentsFolder() const { return m_root.file("Documents"); }
  // A small PNG: the PNG provider opens it without the editor.
  static void writePicture(const std::string& path) {
    // 8 x 6 pixels of 4 bytes each, every byte set to 180.
    std::vector<uint8_t> rgba(8 * 6 * 4, 180);
    const std::vector<uint8_t> png = platform::PlatformImage::fromPixels(rgba.data(), 8, 6, 4)->encodePNG();
    // Creates the parent folders, so any path works.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // An ASSERT inside a helper returns only from the helper, not from the test.
    ASSERT_TRUE(platform::writeFileAtomically(path, std::string(png.begin(), png.end())));
  }
  // The gallery, presented without animation over a host screen, its album list loaded.
  template <class Gallery = CustomImagePickerNavigationRecording>
  void present(std::unique_ptr<ContentEditingInputRequester> inputs) {
    auto gallery = std::make_unique<Gallery>(
        folders.library(), std::make_unique<DocumentsManager>(documentsFolder(), m_root.file("Thumbnails")), std::move(inputs));
    gallery->setImagePickerDelegate(&client);
    // Keeps a pointer that does not own the gallery before ownership moves to the host.
    m_gallery = gallery.get();
    host.view().setFrame({{0, 0}, {1024, 768}});
    // Presented without animation; runPending then loads the album list and layout makes its
    // cells.
    host.presentViewController(std::move(gallery), false);
    mainLoop.loop.runPending();
    albumScreen().collectionView()->layoutIfNeeded();
  }
  void presentWithRecordedInputs() {
    auto inputs = std::make_unique<CustomImagePickerNavigationInputs>();
    // Keeps a pointer to the inputs before the gallery takes ownership of them.
    m_inputs = inputs.get();
    present(std::move(inputs));
  }
  CustomImagePickerNavigationController& gallery() { return *m_gallery; }
  CollectionsViewController& albumScreen() { return gallery().collectionsViewController(); }
  CollectionView& tile(int item, int section) {
    ui::CollectionViewCell* cell = albumScreen().collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(item, section));
    // EXPECT, because an ASSERT cannot be used in a function that returns a reference.
    EXPECT_TRUE(cell) << section << "/" << item;
    return dynamic_cast<CollectionView&>(*cell->contentView().subviews().front());
  }
  CustomImagePickerNavigationPreview* shownPreview() {
    // Null whenever the top screen is not a recorded album screen, such as the album list.
    return dynamic_cast<CustomImagePickerNavigationPreview*>(gallery().topViewController());
  }
  // Past the tile's flip and the slide of the push.
  void settle() { mainLoop.advanceByFrames(1.0); }

  SysInfoTestApi::ScopedProfile tablet{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 1)};
  testsupport::VirtualMainRunLoop mainLoop;
  AlbumsLibraryFolders folders;
  CustomImagePickerNavigationClient client;
  ui::ViewController host;
  CustomImagePickerNavigationInputs* m_inputs = nullptr;

 private:
  testsupport::TemporaryFolder m_root;
  CustomImagePickerNavigationController* m_gallery = nullptr;
};

TEST_F(CustomImagePickerNavigationTest, TwoQuickAlbumTapsOpenTheFirstAtTheSmallestThumbnails) {
  folders.writeFile("Pets/cat.jpg", 10);
  folders.writeFile("Trips/sea.jpg", 20);
  presentWithRecordedInputs();
  // Pets (age 10) is newer than Trips (age 20), so it is item 0.
  CollectionView& pets = tile(0, 5);
  CollectionView& trips = tile(1, 5);
  ASSERT_EQ(pets.photosCollection()->title(), "Pets");
  // Both taps come before the flip delay, and only the first opens its album.
  pets.collectionSelected();
  trips.collectionSelected();
  mainLoop.advance(CollectionView::KFlipDelay);
  EXPECT_EQ(gallery().topViewController(), &albumScreen()) << "nothing opens before the flip has started";
  settle();

  ASSERT_TRUE(shownPreview());
  EXPECT_EQ(shownPreview()->album->title(), "Pets");
  // Mode 0 is the first mode an album opens in.
  EXPECT_EQ(shownPreview()->mode, 0);
  EXPECT_EQ(gallery().viewControllers().size(), 2u) << "the second tap's show finds the album list covered";
}

TEST_F(CustomImagePickerNavigationTest, ModesReplaceTheAlbumsScreenAndBackResetsThemThenClosesSilently) {
  folders.writeFile("Pets/cat.jpg");
  presentWithRecordedInputs();
  tile(0, 5).collectionSelected();
  settle();
  // Marks photo 0 as shown, as an open album would.
  gallery().setActiveAssetIndex(0);

  CustomImagePickerNavigationPreview* small = shownPreview();
  gallery().changePreviewMode(0);
  EXPECT_EQ(shownPreview(), small) << "the mode already shown";
  // A new mode replaces the album's screen instead of pushing on top of it, so the stack stays at
  // two.
  gallery().changePreviewMode(2);
  mainLoop.loop.runPending();
  ASSERT_TRUE(shownPreview());
  EXPECT_EQ(shownPreview()->mode, 2);
  EXPECT_EQ(gallery().viewControllers().size(), 2u);
  EXPECT_EQ(gallery().activeAssetIndex(), 0u) << "the new screen takes its place from here";

  // Back from an album resets the mode, the shown photo and the chosen album.
  gallery().popViewController();
  settle();
  EXPECT_EQ(gallery().topViewController(), &albumScreen());
  EXPECT_EQ(gallery().previewMode(), 0);
  EXPECT_EQ(gallery().activeAssetIndex(), CollectionsModel::KNoAssetIndex);
  EXPECT_FALSE(gallery().isCollectionSelected());

  tile(0, 5).collectionSelected();
  settle();
  ASSERT_TRUE(shownPreview()) << "an album opens again after back";

  // The first back returns to the album list and the second closes the gallery. No cancel answer
  // is given.
  gallery().popViewController();
  settle();
  gallery().popViewController();
  settle();
  EXPECT_EQ(host.presentedViewController(), nullptr) << "back on the album list closes the gallery";
  EXPECT_TRUE(client.descriptions.empty());
  EXPECT_TRUE(client.others.empty());
}

TEST_F(CustomImagePickerNavigationTest, ATappedDocumentsPhotoReachesTheClientOnceAndOpens) {
  writePicture(documentsFolder() + "/shot.png");
  presentWithRecordedInputs();
  ASSERT_EQ(gallery().documentsManager()->items().size(), 1u);
  // The same file is chosen twice, through two separate elements built from the same file info.
  auto photo = std::make_shared<PhotosElementBasedOnFileInfo>(gallery().documentsManager()->items().front());
  gallery().selectElement(photo);
  gallery().selectElement(std::make_shared<PhotosElementBasedOnFileInfo>(photo->fileInfo()));
  EXPECT_TRUE(client.descriptions.empty()) << "the client hears on a later pass";
  mainLoop.loop.runPending();

  // Only one answer came from the two choices.
  ASSERT_EQ(client.descriptions.size(), 1u);
  const ImageDescription& description = client.descriptions.front();
  EXPECT_EQ(description.source, "ImageFromDocumentsFolder");
  ASSERT_TRUE(description.fileInfo);
  EXPECT_EQ(description.fileInfo->fileName, documentsFolder() + "/shot.png");
  // The description alone is enough for the picker to build a provider.
  std::unique_ptr<ImageProvider> provider = ImagePicker().createImageProviderUsingImageDescription(description);
  EXPECT_TRUE(provider);
  EXPECT_TRUE(client.others.empty());
}

TEST_F(CustomImagePickerNavigationTest, TheProgramsGalleryShowsGridsOrPagesAndATappedThumbnailOpensOnce) {
  writePicture(documentsFolder() + "/shot.png");
  // Uses the program's gallery with a requester that reads the real library.
  present<MendoraCustomImagePickerNavigationController>(std::make_unique<LibraryContentEditingInputRequester>(folders.library()));
  ASSERT_EQ(gallery().itemsInSection(CollectionsModel::KDocumentsSection), 1u);
  // Chooses the documents album and shows it directly, without going through a tile.
  gallery().setSelectedCollection(gallery().collectionAtIndex(0, CollectionsModel::KDocumentsSection));
  gallery().showSelectedCollection();
  settle();
  auto* grid = dynamic_cast<PhotosGridViewController*>(gallery().topViewController());
  ASSERT_TRUE(grid);
  // The grid's delegate is the gallery, so thumbnail taps reach it.
  EXPECT_EQ(grid->delegate(), &gallery());
  grid->collectionView()->layoutIfNeeded();
  ui::CollectionViewCell* cell = grid->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0));
  ASSERT_TRUE(cell);
  auto& thumbnail = dynamic_cast<PhotoView&>(*cell->contentView().subviews().front());
  // Two taps on the same thumbnail give one answer.
  thumbnail.elementSelected();
  thumbnail.elementSelected();
  mainLoop.loop.runPending();
  ASSERT_EQ(client.descriptions.size(), 1u);
  EXPECT_EQ(client.descriptions.front().fileInfo->fileName, documentsFolder() + "/shot.png");

  struct Case {
    int mode;
    bool pages;
  };
  // Mode 2 shows pages, and modes 1 and 0 show grids. Every mode's screen is a
  // PhotosViewController.
  for (const Case& c : {Case{2, true}, Case{1, false}, Case{0, false}}) {
    gallery().changePreviewMode(c.mode);
    mainLoop.loop.runPending();
    EXPECT_EQ(gallery().previewMode(), c.mode);
    EXPECT_EQ(dynamic_cast<PhotosPageViewController*>(gallery().topViewController()) != nullptr, c.pages) << c.mode;
    EXPECT_TRUE(dynamic_cast<PhotosViewController*>(gallery().topViewController())) << c.mode;
  }
}

TEST_F(CustomImagePickerNavigationTest, ALibraryPhotoOpensThroughItsEditingInputAndAFailedOneFreesTheNextTap) {
  const std::string kept = folders.writeFile("Mendora/kept.png", 10);
  // writeFile makes the file and writePicture overwrites it with a real PNG. `gone` is listed in
  // the album but removed from disk after the gallery opens.
  writePicture(kept);
  const std::string gone = folders.writeFile("Mendora/gone.png", 20);
  present(std::make_unique<LibraryContentEditingInputRequester>(folders.library()));
  std::filesystem::remove(gone);

  // The missing file cannot be opened, so the client hears nothing.
  gallery().selectElement(std::make_shared<PhotosElementBasedOnPhotosFramework>(
      platform::PhotoLibraryAsset{gone, {}, platform::PhotoMediaType::Image}));
  mainLoop.loop.runPending();
  EXPECT_TRUE(client.descriptions.empty());
  EXPECT_FALSE(gallery().selectedPhotosElement()) << "a photo that could not open is no longer chosen";

  gallery().selectElement(std::make_shared<PhotosElementBasedOnPhotosFramework>(
      platform::PhotoLibraryAsset{kept, {}, platform::PhotoMediaType::Image}));
  mainLoop.loop.runPending();
  ASSERT_EQ(client.descriptions.size(), 1u);
  const ImageDescription& description = client.descriptions.front();
  EXPECT_EQ(description.source, "ImageFromPhotosLibrary");
  // In this library both the path and the identifier are the file path.
  EXPECT_EQ(description.fullSizeImagePath, kept);
  EXPECT_EQ(description.assetLocalIdentifier, kept);
  EXPECT_TRUE(ImagePicker().createImageProviderUsingImageDescription(description));
}

TEST_F(CustomImagePickerNavigationTest, ACloudPhotoIsAskedForAgainWithDownloadsWhileTheScreenIsLocked) {
  presentWithRecordedInputs();
  const platform::PhotoLibraryAsset asset{"/cloud/IMG_0001.jpg", {}, platform::PhotoMediaType::Image};
  struct Case {
    const char* name;
    bool secondArrives;
  };
  for (const Case& c : {Case{"download fails", false}, Case{"download arrives", true}}) {
    SCOPED_TRACE(c.name);
    // Clears the requests for each case; the same asset is used every time.
    m_inputs->requests.clear();
    gallery().selectElement(std::make_shared<PhotosElementBasedOnPhotosFramework>(asset));
    ASSERT_EQ(m_inputs->requests.size(), 1u);
    // The first request does not allow network access.
    EXPECT_FALSE(m_inputs->requests[0].networkAccessAllowed);
    // A first answer with no input makes the gallery ask again, this time allowing network access.
    m_inputs->requests[0].completion(std::nullopt, {true, ""});
    ASSERT_EQ(m_inputs->requests.size(), 2u);
    EXPECT_TRUE(m_inputs->requests[1].networkAccessAllowed);
    EXPECT_EQ(m_inputs->requests[1].asset, asset);
    EXPECT_FALSE(albumScreen().view().isUserInteractionEnabled()) << "nothing else is tapped during the download";

    if (c.secondArrives) {
      // The second answer brings the input, and the client hears once.
      m_inputs->requests[1].completion(platform::AssetEditingInput{asset.path(), asset.path()}, {});
      mainLoop.loop.runPending();
      ASSERT_EQ(client.descriptions.size(), 1u);
      EXPECT_EQ(client.descriptions.front().fullSizeImagePath, asset.path());
      EXPECT_FALSE(albumScreen().view().isUserInteractionEnabled()) << "the client closes the gallery";
    } else {
      // The second answer also fails: the screen unlocks and the photo is no longer chosen.
      m_inputs->requests[1].completion(std::nullopt, {true, "offline"});
      mainLoop.loop.runPending();
      EXPECT_TRUE(client.descriptions.empty());
      EXPECT_TRUE(albumScreen().view().isUserInteractionEnabled());
      EXPECT_FALSE(gallery().selectedPhotosElement());
    }
  }
}

TEST_F(CustomImagePickerNavigationTest, AnAnswerAfterTheGalleryHasGoneReachesNobody) {
  presentWithRecordedInputs();
  gallery().selectElement(std::make_shared<PhotosElementBasedOnPhotosFramework>(
      platform::PhotoLibraryAsset{"/x.jpg", {}, platform::PhotoMediaType::Image}));
  ASSERT_EQ(m_inputs->requests.size(), 1u);
  // The request is moved out first, since the requester belongs to the gallery and may go with it.
  CustomImagePickerNavigationInputs::Request request = std::move(m_inputs->requests.front());
  host.dismissViewController(false);
  mainLoop.loop.runPending();
  // The late answer comes after the gallery has closed and reaches no client.
  request.completion(platform::AssetEditingInput{"/x.jpg", "/x.jpg"}, {});
  mainLoop.loop.runPending();
  EXPECT_TRUE(client.descriptions.empty());
}

}  // namespace
