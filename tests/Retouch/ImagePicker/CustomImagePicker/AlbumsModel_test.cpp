// The album list built from the folder photo library: which albums are listed, what they count,
// and a library that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/Retouch/ImagePicker/CustomImagePicker/AlbumsRecordingModel.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollectionBasedOnPhotosFramework.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosElementBasedOnPhotosFramework.h"
#include "platform/NotificationCenter.h"
#include "tests/Retouch/ImagePicker/CustomImagePicker/AlbumsLibraryFolders.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

// An album reduced to its title and photo count, compared with the defaulted ==.
struct AlbumsModelTile {
  std::string title;
  uint64_t count;
  bool operator==(const AlbumsModelTile&) const = default;
};

std::ostream& operator<<(std::ostream& out, const AlbumsModelTile& tile) {
  // This lets gtest print the tiles when an expectation fails.
  return out << "{" << tile.title << ", " << tile.count << "}";
}

// Each section's albums as titles and counts.
std::vector<std::vector<AlbumsModelTile>> albumsModelSections(const CollectionsModel& model) {
  // Sections are sized to numberOfSections, so sections without albums stay as empty vectors.
  // collectionAtIndex takes the item first and the section second.
  std::vector<std::vector<AlbumsModelTile>> sections(model.numberOfSections());
  for (uint64_t section = 0; section < model.numberOfSections(); ++section) {
    for (uint64_t item = 0; item < model.itemsInSection(section); ++item) {
      std::shared_ptr<PhotosCollection> album = model.collectionAtIndex(item, section);
      sections[section].push_back({album->title(), album->photosQuantity()});
    }
  }
  return sections;
}

// The fixture counts reload notifications. The observer is removed in the destructor so that the
// lambda holding this is not called after the test.
class AlbumsModelTest : public ::testing::Test {
 protected:
  AlbumsModelTest() {
    platform::NotificationCenter::defaultCenter().addObserver(
        this, CollectionsNotifications::KReloadCollectionsView, [this](const platform::Notification&) { ++reloads; });
  }
  ~AlbumsModelTest() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }

  // Builds the albums as the album screen's first appearance does.
  void build(AlbumsRecordingModel& model) {
    model.createCollections();
    // The albums and the reload notification are only in place after the run loop's pending work
    // has run.
    runLoop.loop.runPending();
  }

  testsupport::VirtualMainRunLoop runLoop;
  AlbumsLibraryFolders folders;
  int reloads = 0;
};

// All Photos counts five still images: the two library JPEGs (one with an upper-case extension),
// tom.png, rex.tiff and shot.png. The movies, the text file and the hidden folder are left out.
// Screenshots goes to section 4. Section 5 starts with the library's folder and then runs newest
// photo first: Dogs (age 2) before Cats (age 15).
TEST_F(AlbumsModelTest, ListsOnlyAlbumsWithStillImagesAndCountsOnlyThem) {
  folders.writeFile("Mendora/IMG_0001.jpg", 30);
  folders.writeFile("Mendora/IMG_0002.JPG", 20);
  folders.writeFile("Mendora/clip.mp4", 10);
  folders.writeFile("Holiday/beach.mov", 5);  // only a movie: not an album of the gallery
  folders.writeFile("Cats/tom.png", 15);
  folders.writeFile("Cats/notes.txt", 1);
  folders.writeFile("Dogs/rex.tiff", 2);  // newest photo: the first album after the library's
  folders.writeFile("Screenshots/shot.png", 40);
  folders.writeFile(".hidden/secret.jpg", 1);
  AlbumsRecordingModel model(folders.library());
  build(model);

  // One build sends exactly one reload.
  EXPECT_EQ(reloads, 1);
  const std::vector<std::vector<AlbumsModelTile>> expected = {
      {{"All Photos", 5}}, {}, {}, {}, {{"Screenshots", 1}}, {{"Mendora", 2}, {"Dogs", 1}, {"Cats", 1}}, {}};
  EXPECT_EQ(albumsModelSections(model), expected);
}

// Links inside the pictures folder to the pictures folder, to an album and to the library's folder:
// each folder is one album under its own name, and All Photos counts each photo once.
TEST_F(AlbumsModelTest, AFolderReachedAgainThroughALinkIsOneAlbum) {
  // There are four photos, each counted once even though three folders are also reached through
  // links. "Again" makes the pictures folder itself an album under its own name, holding root.jpg.
  // The linked folders keep their own names, and the links' names are not used. Section 5 runs
  // Mendora, then Cats (age 10), then the pictures folder (age 20).
  folders.writeFile("Mendora/IMG_0001.jpg", 30);
  folders.writeFile("root.jpg", 20);
  folders.writeFile("Cats/tom.png", 10);
  folders.writeFile("Screenshots/shot.png", 40);
  const std::filesystem::path pictures = folders.picturesFolder();
  std::filesystem::create_directory_symlink(pictures, pictures / "Again");
  std::filesystem::create_directory_symlink(pictures / "Cats", pictures / "AKittens");
  std::filesystem::create_directory_symlink(pictures / "Mendora", pictures / "Library");
  std::filesystem::create_directory_symlink(pictures / "Screenshots", pictures / "Shots");
  AlbumsRecordingModel model(folders.library());
  build(model);

  // The pictures folder's title is the last component of the temporary folder's path.
  const std::string picturesTitle = pictures.filename().string();
  const std::vector<std::vector<AlbumsModelTile>> expected = {
      {{"All Photos", 4}}, {}, {}, {}, {{"Screenshots", 1}}, {{"Mendora", 1}, {"Cats", 1}, {picturesTitle, 1}}, {}};
  EXPECT_EQ(albumsModelSections(model), expected);
}

// An album of the library is one album, reached directly or through a link in the pictures folder,
// beside the pictures folder's albums; its kept originals are not its photos.
TEST_F(AlbumsModelTest, TheLibrarysAlbumsAreListedOnceWithTheirPhotos) {
  // All Photos counts three: IMG_0001, Trip's beach and tom. The copy in .originals is not
  // counted. Trip is listed once even though ATrip links to it. Section 4 is empty because there
  // is no Screenshots folder, and section 5 runs Mendora, Trip (age 10), Cats (age 20).
  folders.writeFile("Mendora/IMG_0001.jpg", 30);
  folders.writeFile("Mendora/Trip/beach.jpg", 10);
  folders.writeFile("Mendora/Trip/.originals/beach.jpg", 50);
  folders.writeFile("Cats/tom.png", 20);
  const std::filesystem::path pictures = folders.picturesFolder();
  std::filesystem::create_directory_symlink(pictures / "Mendora" / "Trip", pictures / "ATrip");
  AlbumsRecordingModel model(folders.library());
  build(model);

  const std::vector<std::vector<AlbumsModelTile>> expected = {
      {{"All Photos", 3}}, {}, {}, {}, {}, {{"Mendora", 1}, {"Trip", 1}, {"Cats", 1}}, {}};
  EXPECT_EQ(albumsModelSections(model), expected);
}

TEST_F(AlbumsModelTest, WithoutScreenshotsFolderOnlyTheOtherSectionsHoldAlbums) {
  folders.writeFile("Pets/cat.jpg");
  AlbumsRecordingModel model(folders.library());
  build(model);

  // All seven sections exist even when only All Photos and one album are filled.
  const std::vector<std::vector<AlbumsModelTile>> expected = {{{"All Photos", 1}}, {}, {}, {}, {}, {{"Pets", 1}}, {}};
  EXPECT_EQ(albumsModelSections(model), expected);
}

TEST_F(AlbumsModelTest, UnreadableFoldersLeaveEverySectionEmpty) {
  struct Case {
    const char* name;
    std::string libraryFolder;
    std::string picturesFolder;
  };
  folders.writeFile("Pets/cat.jpg");
  // The file stands in the library folder's place for the first case.
  const std::string notAFolder = folders.writeFile("Mendora.jpg");
  const Case cases[] = {
      {"library folder is a file", notAFolder, folders.picturesFolder()},
      {"pictures folder missing", folders.libraryFolder(), folders.picturesFolder() + "/missing"},
  };
  // The fixture is shared across cases, so reloads is reset each time. In each case the library is
  // denied before building, the build sends no reload, and every section stays empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reloads = 0;
    AlbumsRecordingModel model(platform::PhotoLibraryFetch(c.libraryFolder, c.picturesFolder));
    EXPECT_EQ(model.library().authorizationStatus(), platform::PhotoAuthorizationStatus::Denied);
    build(model);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(model.numberOfSections(), CollectionsModel::KNumberOfSections);
    for (uint64_t section = 0; section < model.numberOfSections(); ++section) EXPECT_EQ(model.itemsInSection(section), 0u);
  }
}

// The ages are 1, 50, 50 and 90, so z comes first and c last. a.png and b.jpg share a time and
// come in name order. Pets is item 0 of section 5, and index 4 lies past its four photos.
TEST_F(AlbumsModelTest, PhotosRunOldestFirstAndOpenAsTheirFilesWhileTheyExist) {
  const std::string newest = folders.writeFile("Pets/c.jpg", 1);
  const std::string sameTimeB = folders.writeFile("Pets/b.jpg", 50);
  const std::string sameTimeA = folders.writeFile("Pets/a.png", 50);
  const std::string oldest = folders.writeFile("Pets/z.jpg", 90);
  AlbumsRecordingModel model(folders.library());
  build(model);

  auto album = std::dynamic_pointer_cast<PhotosCollectionBasedOnPhotosFramework>(model.collectionAtIndex(0, 5));
  ASSERT_TRUE(album);
  std::vector<std::string> paths;
  for (const platform::PhotoLibraryAsset& asset : album->collectionFetch().objects()) paths.push_back(asset.path());
  EXPECT_EQ(paths, (std::vector<std::string>{oldest, sameTimeA, sameTimeB, newest}));
  EXPECT_EQ(album->firstAsset()->path(), oldest);
  EXPECT_FALSE(album->objectAtIndex(4));

  // Index 3 is the newest photo. Its editing input gives the file's path as both the full-size
  // path and the identifier, and it gives no input once the file is gone.
  std::unique_ptr<PhotosElement> element = album->objectAtIndex(3);
  auto* photo = dynamic_cast<PhotosElementBasedOnPhotosFramework*>(element.get());
  ASSERT_TRUE(photo);
  std::optional<platform::AssetEditingInput> input = photo->contentEditingInput(model.library());
  ASSERT_TRUE(input);
  EXPECT_EQ(input->fullSizeImagePath, newest);
  EXPECT_EQ(input->assetLocalIdentifier, newest);

  std::filesystem::remove(newest);
  EXPECT_FALSE(photo->contentEditingInput(model.library()));
}

}  // namespace
