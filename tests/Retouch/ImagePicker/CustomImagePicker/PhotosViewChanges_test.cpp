// The open album following the library: files removed, added, renamed while its grid or pages
// show, and the remembered place moving with the photos around it.
#include <gtest/gtest.h>

#include <filesystem>

#include "Retouch/ImagePicker/CustomImagePicker/PhotosElementBasedOnPhotosFramework.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosGridViewController.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosPageViewController.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosViewControllerPlace.h"
#include "tests/Retouch/ImagePicker/CustomImagePicker/PhotosViewFixture.h"

namespace {

namespace fs = std::filesystem;

TEST(PhotosViewPlaceTest, ThePlaceFollowsRemovedAndInsertedPhotos) {
  constexpr uint64_t none = CollectionsModel::KNoAssetIndex;
  struct Case {
    const char* name;
    uint64_t place;
    std::vector<size_t> removed, inserted;
    uint64_t afterRemovals, afterInsertions;
  };
  // Each removed index at or before the place takes one off it, never below 0, so {3, 9, 10, 11}
  // from 10 counts 3, 9 and 10 and gives 7, the photo that was 8. Inserted indices count when at
  // or before the place as it grows: from 10, 2 gives 11, 10 gives 12, 11 gives 13, and 20 is past
  // 13. In "both", 10 loses 0 and 1 to 8, then 0 makes 9 and 9 makes 10.
  for (const Case& c : std::vector<Case>{
           {"removed before the place move it back", 10, {2, 3, 7}, {}, 7, 7},
           {"removed after the place leave it", 10, {11, 12}, {}, 10, 10},
           {"removing the place's photo goes to the one before the run", 10, {3, 9, 10, 11}, {}, 7, 7},
           {"the first photo stays the first", 0, {0, 1}, {}, 0, 0},
           {"a run from the first photo leaves the place on the first", 3, {0, 1, 2, 3, 4}, {}, 0, 0},
           {"inserted at or before the place move it on", 10, {}, {2, 10, 11, 20}, 10, 13},
           {"inserted after the place leave it", 10, {}, {11, 12}, 10, 10},
           {"both", 10, {0, 1}, {0, 9}, 8, 10},
       }) {
    SCOPED_TRACE(c.name);
    // The insertions start from the place left after the removals, which is the order a change is
    // applied in.
    const uint64_t removed = PhotosViewControllerPlace::afterRemovals(c.place, c.removed);
    EXPECT_EQ(removed, c.afterRemovals);
    EXPECT_EQ(PhotosViewControllerPlace::afterInsertions(removed, c.inserted), c.afterInsertions);
  }
  // clamped turns the missing place into the last index of a non-empty album (11 of 12), keeps an
  // index that is in range, and gives 0 for an empty album.
  EXPECT_EQ(PhotosViewControllerPlace::clamped(none, 12), 11u);
  EXPECT_EQ(PhotosViewControllerPlace::clamped(5, 12), 5u);
  EXPECT_EQ(PhotosViewControllerPlace::clamped(none, 0), 0u);
}

using PhotosViewChangesTest = PhotosViewFixture;

// Photo numbers are positions here because the photos are written oldest first. Removing 2 and 3
// moves place 10 to 8. A between photo after 9 lands at index 10, at the place, and pushes it to
// 11.
TEST_F(PhotosViewChangesTest, RemovedAndAddedFilesMoveThePlaceAndTheItems) {
  struct Case {
    const char* name;
    std::vector<int> remove;   // photo numbers
    std::vector<int> between;  // photos slipped in after these numbers
    uint64_t place;
    int count;
  };
  for (const Case& c : std::vector<Case>{
           {"photos removed before the place", {2, 3}, {}, 8, 18},
           {"the place's photo removed with its neighbours", {9, 10, 11}, {}, 8, 17},
           {"photos added before the place", {}, {1, 4}, 12, 22},
           {"a photo added just at the place", {}, {9}, 11, 21},
           {"removed and added", {0}, {15}, 9, 20},
       }) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh 20-photo album, with no screen left over from the case before.
    closeScreen();
    if (fs::exists(fs::path(folders.picturesFolder()) / "Trip")) fs::remove_all(fs::path(folders.picturesFolder()) / "Trip");
    writePhotos("Trip", 20);
    std::shared_ptr<PhotosCollectionBasedOnPhotosFramework> trip = album("Trip");
    delegate.place = 10;
    PhotosPageViewController& pages = open<PhotosPageViewController>(trip);
    ASSERT_EQ(topItem(), 10);
    for (int number : c.remove) removePhoto("Trip", number);
    // With true, a photo is written half-way to the next one in time, so it sorts just after photo
    // `number`.
    for (int number : c.between) writePhoto("Trip", number, true);
    // Settling after the post lets the pages scroll to the moved place before the checks.
    postLibraryChange();
    settle();
    EXPECT_EQ(delegate.place, c.place);
    EXPECT_EQ(trip->photosQuantity(), uint64_t(c.count));
    EXPECT_EQ(trip->collectionFetch().count(), size_t(c.count));
    EXPECT_EQ(pages.collectionView()->numberOfItems(0), c.count);
    EXPECT_EQ(topItem(), int(c.place)) << "the page shown is the remembered photo";
  }
}

// The grid opens at place 21, and the rename is expected to reset it to 0.
TEST_F(PhotosViewChangesTest, ARenamedAlbumRetitlesTheBarAndResetsThePlace) {
  writePhotos("Trip", 60);
  std::shared_ptr<PhotosCollectionBasedOnPhotosFramework> trip = album("Trip");
  delegate.place = 21;
  PhotosGridViewController& grid = open<PhotosGridViewController>(trip);
  ASSERT_EQ(topItem(), 21);
  fs::rename(fs::path(folders.picturesFolder()) / "Trip", fs::path(folders.picturesFolder()) / "Summer");
  postLibraryChange();
  settle();
  EXPECT_EQ(grid.navigationBar()->title()->text(), "Summer");
  EXPECT_EQ(trip->title(), "Summer");
  // The files are other files now: no details of what moved, so the place starts again and the
  // photos are reloaded as they are now.
  EXPECT_EQ(delegate.place, 0u);
  EXPECT_EQ(trip->photosQuantity(), 60u);
  EXPECT_EQ(grid.collectionView()->numberOfItems(0), 60);
  // The cell at item 21 must hold an element whose asset lies in the renamed folder, so the photos
  // were fetched again rather than kept.
  auto* photo = dynamic_cast<PhotoView*>(
      grid.collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(21, 0))->contentView().subviews().front().get());
  ASSERT_TRUE(photo);
  auto* element = dynamic_cast<PhotosElementBasedOnPhotosFramework*>(photo->photosElement().get());
  ASSERT_TRUE(element);
  EXPECT_EQ(element->asset().path(), folders.picturesFolder() + "/" + photoPath("Summer", 21));
}

// A missing place becomes the last photo: 10 of 11 after a removal, and 12 of 13 after an
// addition.
TEST_F(PhotosViewChangesTest, AfterAChangeThePlaceAlwaysNamesAPhotoThatExists) {
  struct Case {
    const char* name;
    uint64_t place;
    std::vector<int> remove;
    std::vector<int> between;
    uint64_t expected;
  };
  constexpr uint64_t none = CollectionsModel::KNoAssetIndex;
  for (const Case& c : std::vector<Case>{
           {"no place yet, a photo removed: the last photo", none, {4}, {}, 10},
           {"no place yet, a photo added: the last photo", none, {}, {3}, 12},
           {"the place in a run removed from the first photo: the first", 3, {0, 1, 2, 3, 4}, {}, 0},
           {"every photo replaced", 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {11}, 0},
       }) {
    SCOPED_TRACE(c.name);
    closeScreen();
    if (fs::exists(fs::path(folders.picturesFolder()) / "Trip")) fs::remove_all(fs::path(folders.picturesFolder()) / "Trip");
    writePhotos("Trip", 12);
    std::shared_ptr<PhotosCollectionBasedOnPhotosFramework> trip = album("Trip");
    // The pages store no place when they start, so "none yet" reaches the change.
    PhotosPageViewController& pages = open<PhotosPageViewController>(trip);
    // The place is set after opening, so this place, and not one the screen chose, is what the
    // change moves.
    delegate.place = c.place;
    for (int number : c.remove) removePhoto("Trip", number);
    for (int number : c.between) writePhoto("Trip", number, true);
    postLibraryChange();
    settle();
    EXPECT_EQ(delegate.place, c.expected);
    EXPECT_LT(delegate.place, trip->photosQuantity());
    EXPECT_EQ(pages.collectionView()->numberOfItems(0), int(trip->photosQuantity()));
  }
}

// No settle here, so the checks see the state right after the post: the model already counts 0
// while the grid still lists 3.
TEST_F(PhotosViewChangesTest, AnEmptiedAlbumIsLeftToTheNavigation) {
  writePhotos("Trip", 3);
  std::shared_ptr<PhotosCollectionBasedOnPhotosFramework> trip = album("Trip");
  PhotosGridViewController& grid = open<PhotosGridViewController>(trip);
  for (int number = 0; number < 3; ++number) removePhoto("Trip", number);
  postLibraryChange();
  EXPECT_EQ(trip->photosQuantity(), 0u);
  EXPECT_EQ(grid.collectionView()->numberOfItems(0), 3) << "the navigation takes the screen away; it changes nothing";
}

// This is a plain collection rather than a library album. Its count is set by hand, and only the
// reload notification brings the grid up to it.
TEST_F(PhotosViewChangesTest, TheDocumentsFoldersReloadShowsTheAlbumsNewCount) {
  // The navigation brings the Documents album's entries and count up to date before it posts.
  auto documents = std::make_shared<PhotosCollection>();
  documents->setPhotosQuantity(4);
  PhotosGridViewController& grid = open<PhotosGridViewController>(documents);
  ASSERT_EQ(grid.collectionView()->numberOfItems(0), 4);
  documents->setPhotosQuantity(9);
  // The grid shows 9 with no settle, so the reload happens during the post itself.
  platform::NotificationCenter::defaultCenter().post(CollectionsNotifications::KReloadPhotosView, this);
  EXPECT_EQ(grid.collectionView()->numberOfItems(0), 9);
  // A library change does not touch an album that is not the library's.
  postLibraryChange();
  EXPECT_EQ(documents->photosQuantity(), 9u);
}

}  // namespace
