// The album screen over temporary folders: tiles flowing across sections, and the library's
// changes (real files, real folder notices) reaching its tiles.
#include "Retouch/ImagePicker/CustomImagePicker/CollectionsViewController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "Retouch/ImagePicker/CustomImagePicker/CollectionView.h"
#include "Retouch/ImagePicker/CustomImagePicker/DocumentsManager.h"
#include "platform/DeviceProfile.h"
#include "platform/ui/TransitionCoordinator.h"
#include "tests/Retouch/ImagePicker/CustomImagePicker/AlbumsLibraryFolders.h"
#include "tests/Retouch/ImagePicker/CustomImagePicker/AlbumsRecordingModel.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

// Answers fixed counts per section, as the album list's delegate would.
class CollectionsLayoutCounts final : public ui::CollectionViewDataSource {
 public:
  // Holds one item count per section; the section number is the index.
  explicit CollectionsLayoutCounts(std::vector<int> counts) : m_counts(std::move(counts)) {}
  int numberOfSections(ui::CollectionView&) override { return int(m_counts.size()); }
  // Expects `section` to be below the count numberOfSections reports.
  int numberOfItems(ui::CollectionView&, int section) override { return m_counts[size_t(section)]; }
  // The cells are plain, because these checks only read frames from the layout.
  std::unique_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, const ui::IndexPath&) override {
    return std::make_unique<ui::CollectionViewCell>();
  }

 private:
  std::vector<int> m_counts;
};

// Seven sections, of which only sections 0 and 5 have two items each. The empty sections take no
// space, so four tiles flow into one grid of three columns.
TEST(CollectionsLayoutTest, TilesFlowAcrossSectionsIntoOneGrid) {
  testsupport::VirtualMainRunLoop mainLoop;
  CollectionsLayoutCounts counts({2, 0, 0, 0, 0, 2, 0});
  auto layout = std::make_unique<CollectionsViewLayout>();
  layout->setNumberOfColumns(3);
  layout->setItemSize({105, 105});
  layout->setInterItemSpacingY(2);
  CollectionsViewLayout& tiles = *layout;
  // The view sits at y 40, yet the frames checked below start at (0, 0). Layout frames are in
  // content coordinates.
  ui::CollectionView view(ui::Rect{{0, 40}, {320, 440}}, std::move(layout));
  view.setDataSource(&counts);
  // Layout runs once before attributes are read, so the layout knows the data source's counts.
  view.layoutIfNeeded();

  struct Case {
    ui::IndexPath indexPath;
    ui::Point origin;
  };
  // Columns share the 5 points left over: 2.5 between tiles, the last touching the right edge.
  for (const Case& c : {Case{ui::IndexPath::forItem(0, 0), {0, 0}}, Case{ui::IndexPath::forItem(1, 0), {107, 0}},
                        Case{ui::IndexPath::forItem(0, 5), {215, 0}}, Case{ui::IndexPath::forItem(1, 5), {0, 107}}}) {
    // Returns an empty optional when the layout has no tile at that index path, and the ASSERT
    // stops there.
    std::optional<ui::CollectionViewLayoutAttributes> attributes = tiles.layoutAttributesForItemAtIndexPath(c.indexPath);
    ASSERT_TRUE(attributes) << c.indexPath.section << "/" << c.indexPath.item();
    EXPECT_EQ(attributes->frame, (ui::Rect{c.origin, {105, 105}})) << c.indexPath.section << "/" << c.indexPath.item();
  }
  // The width is the view's 320. The height is two rows: 105 + 2 + 105 = 212.
  EXPECT_EQ(tiles.collectionViewContentSize(), (ui::Size{320, 212}));
  // The first row ends at 105 and the second starts at 107, so the strip from 106 to 116 meets
  // only the second row.
  EXPECT_EQ(tiles.layoutAttributesForElementsInRect({{0, 106}, {320, 10}}).size(), 1u) << "only the second row's tile";

  // A change of column count needs invalidateLayout and then a layout pass before the new frames
  // can be read.
  tiles.setNumberOfColumns(1);
  tiles.invalidateLayout();
  view.layoutIfNeeded();
  // With one column the four tiles stack at 0, 107, 214 and 321; item 1 of section 5 is the
  // fourth.
  EXPECT_EQ(tiles.layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(1, 5))->frame.origin, (ui::Point{0, 321}));
}

class CollectionsScreenTest : public ::testing::Test {
 protected:
  // Makes the album screen of the model (one at a time: the screens all hear the album list's
  // notifications) and loads it, which builds the albums; then lays its tiles out.
  void open(AlbumsRecordingModel& albums) {
    // The old screen is destroyed before the new one is made, so only one screen at a time hears
    // the notifications.
    m_screen.reset();
    m_screen = std::make_unique<CollectionsViewController>();
    // The tablet's counts of the smallest thumbnails, as the navigation controller gives them.
    m_screen->setElementsInRow(7, 5);
    m_screen->setDelegate(&albums);
    // view() loads the screen, and runPending then runs the work that loading queued.
    m_screen->view();
    mainLoop.loop.runPending();
    m_screen->collectionView()->layoutIfNeeded();
  }
  // Opens the screen over the fixture's own model.
  void open() { open(model); }
  CollectionsViewController& screen() { return *m_screen; }
  // The title of the tile on screen at the index path; empty without one.
  std::string tileTitle(int item, int section) {
    // Layout is forced first, so the cell lookup sees what the screen shows now.
    screen().collectionView()->layoutIfNeeded();
    ui::CollectionViewCell* cell = screen().collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(item, section));
    // Returns an empty string when there is no cell, no subview, no CollectionView tile or no
    // album on it.
    if (!cell || cell->contentView().subviews().empty()) return "";
    auto* tile = dynamic_cast<CollectionView*>(cell->contentView().subviews().front().get());
    return tile && tile->photosCollection() ? tile->photosCollection()->title() : "";
  }
  // Counts the collection view's items, so the number changes only once the screen has applied a
  // library change.
  int tilesInSection(int section) { return screen().collectionView()->numberOfItems(section); }
  // Lets the folder notices, the gathering and the hop back to the main thread happen, until the
  // condition holds or ten seconds have passed.
  bool runUntil(const std::function<bool()>& condition) {
    testsupport::LoadScaledDeadline deadline(std::chrono::seconds(10));
    while (!deadline.passed()) {
      // Each pass moves virtual time by a third of the gathering window, so a gathered batch comes
      // due within about three passes. The real sleep gives the folder notices on other threads
      // time to arrive.
      mainLoop.advance(platform::PhotoLibraryChanges::KGatheringSeconds / 3);
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // Virtual time: the main loop moves only when the test advances it.
  testsupport::VirtualMainRunLoop mainLoop;
  // The tests' screen: a landscape tablet of 1024 x 768 points.
  SysInfoTestApi::ScopedProfile tablet{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 1)};
  AlbumsLibraryFolders folders;
  // Declared after `folders`, so the folders already exist when the model reads their library.
  AlbumsRecordingModel model{folders.library()};

 private:
  // Declared last, so it is destroyed first, before the model it uses as its delegate.
  std::unique_ptr<CollectionsViewController> m_screen;
};

TEST_F(CollectionsScreenTest, ShowsEveryAlbumWithItsTitleUnderTheBar) {
  folders.writeFile("Mendora/IMG_0001.jpg", 10);
  folders.writeFile("Pets/cat.jpg", 20);
  folders.writeFile("Screenshots/shot.png", 30);
  open();
  // The list starts under the 30-point bar: 768 - 30 = 738 points high.
  EXPECT_EQ(screen().collectionView()->frame(), (ui::Rect{{0, 30}, {1024, 738}}));
  EXPECT_EQ(screen().layout()->itemSize(), (ui::Size{144, 144}));  // (1024 - 6 x 2) / 7, rounded down
  EXPECT_EQ(screen().layout()->numberOfColumns(), 7);
  ui::CollectionViewCell* first = screen().collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->contentView().subviews().front()->frame(), (ui::Rect{{0, 0}, {144, 144}}))
      << "a new cell's tile keeps the item's size when the cell takes its place";
  EXPECT_EQ(tileTitle(0, 0), "All Photos");
  EXPECT_EQ(tileTitle(0, 4), "Screenshots");
  // The folder with the newest photo comes first: the photo at age 10 is newer than the cat at age
  // 20, so its album leads Pets.
  EXPECT_EQ(tileTitle(0, 5), "Mendora");
  EXPECT_EQ(tileTitle(1, 5), "Pets");
  // The fourth tile: 16 points left over make gaps of 2 2/3.
  EXPECT_EQ(screen().layout()->layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(1, 5))->frame.origin,
            (ui::Point{440, 0}));
}

TEST_F(CollectionsScreenTest, TurningToPortraitResizesTheTilesAndTheirRows) {
  folders.writeFile("Pets/cat.jpg");
  open();
  ui::TransitionCoordinator coordinator(0);
  // The screen turns to portrait, 768 points wide.
  screen().viewWillTransitionToSize({768, 1024}, coordinator);
  // The portrait count of 5 across 768 points.
  EXPECT_EQ(screen().layout()->numberOfColumns(), 5);
  // (768 - 4 x 2) / 5 = 152, the same sum the landscape test does with 7 columns.
  EXPECT_EQ(screen().layout()->itemSize(), (ui::Size{152, 152}));
  // The controller's own item size follows the layout's.
  EXPECT_EQ(screen().itemSize(), (ui::Size{152, 152}));
}

TEST_F(CollectionsScreenTest, ATileTapChoosesItsAlbumAndOpensItAfterTheFlip) {
  folders.writeFile("Pets/cat.jpg");
  open();
  screen().collectionView()->layoutIfNeeded();
  ui::CollectionViewCell* cell = screen().collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 5));
  ASSERT_TRUE(cell);
  auto& tile = dynamic_cast<CollectionView&>(*cell->contentView().subviews().front());
  // The tap chooses the album at once. The album only opens later, on timers.
  tile.collectionSelected();
  EXPECT_EQ(model.selectedPhotosCollection(), model.collectionAtIndex(0, 5));
  mainLoop.advance(CollectionView::KFlipDelay);
  // After the flip delay alone, nothing has opened yet.
  EXPECT_EQ(model.shows, 0);
  mainLoop.advance(CollectionView::KShowDelay);
  // advance(0) runs the work that came due at the end of the show delay.
  mainLoop.advance(0);
  EXPECT_EQ(model.shows, 1);
}

TEST_F(CollectionsScreenTest, AFirstPhotoInAnEmptyAlbumMakesItAppear) {
  struct Case {
    const char* name;
    bool sectionHadAlbums;
  };
  for (const Case& c : {Case{"the section grows", true}, Case{"the section's first album", false}}) {
    SCOPED_TRACE(c.name);
    AlbumsLibraryFolders library;
    // The cat is given age 100 so that the photo written later is the newer one.
    if (c.sectionHadAlbums) library.writeFile("Pets/cat.jpg", 100);
    // An empty folder gives no tile until a photo arrives in it.
    library.makeFolder("Trip");
    AlbumsRecordingModel fresh(library.library());
    open(fresh);
    const int before = c.sectionHadAlbums ? 1 : 0;  // the library's own folder holds no photo
    ASSERT_EQ(screen().collectionView()->numberOfItems(5), before);

    library.writeFile("Trip/beach.jpg");
    // The photo's arrival travels as a folder notice, through gathering and back to the main
    // thread, before section 5 grows.
    ASSERT_TRUE(runUntil([&] { return screen().collectionView()->numberOfItems(5) == before + 1; }));
    EXPECT_EQ(fresh.collectionAtIndex(0, 5)->title(), "Trip") << "the newest photo puts its album first";
    EXPECT_EQ(fresh.collectionAtIndex(0, 5)->photosQuantity(), 1u);
  }
}

TEST_F(CollectionsScreenTest, TheLastPhotoRemovedTakesItsTileAway) {
  folders.writeFile("Pets/cat.jpg", 10);
  const std::string beach = folders.writeFile("Trip/beach.jpg", 20);
  open();
  // Pets and Trip are the two tiles in section 5.
  ASSERT_EQ(tilesInSection(5), 2);

  std::filesystem::remove(beach);
  // Waits until removing the last photo has taken Trip's tile away.
  ASSERT_TRUE(runUntil([&] { return tilesInSection(5) == 1; }));
  EXPECT_EQ(tileTitle(0, 5), "Pets");
  EXPECT_EQ(model.pops, 0) << "the album was not open";
}

TEST_F(CollectionsScreenTest, ARenamedFolderRetitlesItsTile) {
  folders.writeFile("Pets/cat.jpg");
  open();
  ASSERT_EQ(tileTitle(0, 5), "Pets");

  std::filesystem::rename(folders.picturesFolder() + "/Pets", folders.picturesFolder() + "/Animals");
  // The renamed folder keeps its place and its photo count; only the title changes.
  ASSERT_TRUE(runUntil([&] { return tileTitle(0, 5) == "Animals"; }));
  EXPECT_EQ(tilesInSection(5), 1);
  EXPECT_EQ(model.collectionAtIndex(0, 5)->photosQuantity(), 1u);
}

TEST_F(CollectionsScreenTest, AnOpenAlbumEmptiedGoesBackToTheListAndLaterTapsOpenAlbums) {
  folders.writeFile("Pets/cat.jpg", 10);
  const std::string beach = folders.writeFile("Trip/beach.jpg", 20);
  open();
  // Trip is second in section 5, because its photo at age 20 is older than Pets' photo at age 10.
  std::shared_ptr<PhotosCollection> trip = model.collectionAtIndex(1, 5);
  ASSERT_EQ(trip->title(), "Trip");
  // Puts the model in the state of an open album: mode 2, showing its first photo. The removal
  // must reset all three values.
  model.setSelectedCollection(trip);
  model.setPreviewMode(2);
  model.setActiveAssetIndex(0);

  std::filesystem::remove(beach);
  // A pop means the model went back to the album list when its open album emptied.
  ASSERT_TRUE(runUntil([&] { return model.pops == 1; }));
  EXPECT_FALSE(model.isCollectionSelected());
  EXPECT_EQ(model.previewMode(), 0);
  EXPECT_EQ(model.activeAssetIndex(), CollectionsModel::KNoAssetIndex);

  std::shared_ptr<PhotosCollection> pets = model.collectionAtIndex(0, 5);
  // After the reset, choosing another album works again.
  model.setSelectedCollection(pets);
  EXPECT_EQ(model.selectedPhotosCollection(), pets);
}

TEST_F(CollectionsScreenTest, TheDocumentsFolderIsTheLastSectionAndEmptiedWhileOpenGoesBack) {
  testsupport::TemporaryFolder documents, thumbnails;
  const std::string photo = documents.file("scan.jpg");
  // The file is not a real picture; only the folder's count is checked.
  std::ofstream(photo) << "picture";
  // Given to the model, the manager fills the last section from the documents folder and keeps
  // thumbnails in the second folder.
  DocumentsManager manager(documents.path().string(), thumbnails.path().string());
  AlbumsRecordingModel albums(folders.library(), &manager);
  open(albums);
  ASSERT_EQ(tilesInSection(CollectionsModel::KDocumentsSection), 1);
  std::shared_ptr<PhotosCollection> folder = albums.collectionAtIndex(0, CollectionsModel::KDocumentsSection);
  EXPECT_EQ(folder->photosQuantity(), 1u);
  albums.setSelectedCollection(folder);

  std::filesystem::remove(photo);
  // The change is reported directly rather than through a folder notice, so the pop and the
  // removal happen without running the loop.
  albums.documentsFolderDidChange();
  EXPECT_EQ(albums.pops, 1);
  EXPECT_FALSE(albums.isCollectionSelected()) << "later taps open albums again";
  EXPECT_EQ(tilesInSection(CollectionsModel::KDocumentsSection), 0);
}

}  // namespace
