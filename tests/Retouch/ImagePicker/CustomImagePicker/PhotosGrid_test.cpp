// An album as a grid of thumbnails: where it starts, how a mode switch and a turn keep the place,
// what a scroll remembers, and the toolbar and photo taps reaching the navigation.
#include "Retouch/ImagePicker/CustomImagePicker/PhotosGridViewController.h"

#include <gtest/gtest.h>

#include "Retouch/ImagePicker/CustomImagePicker/PhotoGridView.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosElementBasedOnPhotosFramework.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosPageViewController.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosViewControllerToolBar.h"
#include "platform/ui/TransitionCoordinator.h"
#include "tests/Retouch/ImagePicker/CustomImagePicker/PhotosViewFixture.h"

namespace {

using PhotosGridTest = PhotosViewFixture;

// Seven 144-point thumbnails a row, 146 points from row to row, in a view 708 points high.
constexpr double KPhotosGridRowPitch = 146;

// On the 1024 x 768 screen the navigation bar takes the top 30 points and the toolbar the bottom
// 30, leaving 708 for the collection.
TEST_F(PhotosGridTest, TheScreenHasTheAlbumsTitleItsPhotosAndTheToolbarBetweenTheBars) {
  writePhotos("Trip", 10);
  PhotosGridViewController& grid = open<PhotosGridViewController>(album("Trip"));
  EXPECT_EQ(grid.navigationBar()->frame(), (ui::Rect{{0, 0}, {1024, 30}}));
  EXPECT_EQ(grid.navigationBar()->title()->text(), "Trip");
  EXPECT_EQ(grid.toolBar()->frame(), (ui::Rect{{0, 738}, {1024, 30}}));
  EXPECT_EQ(grid.collectionView()->frame(), (ui::Rect{{0, 30}, {1024, 708}}));
  EXPECT_EQ(grid.itemSize(), (ui::Size{144, 144}));
  EXPECT_EQ(grid.collectionView()->numberOfItems(0), 10);
  // Item 7 is the eighth photo, the first of the second row at seven a row.
  ui::CollectionViewCell* eighth = grid.collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(7, 0));
  ASSERT_TRUE(eighth);
  // 146 is the 144-point cell plus a 2-point gap between rows.
  EXPECT_EQ(eighth->frame().origin, (ui::Point{0, KPhotosGridRowPitch})) << "the second row's first";
  auto* photo = dynamic_cast<PhotoGridView*>(eighth->contentView().subviews().front().get());
  ASSERT_TRUE(photo);
  auto* element = dynamic_cast<PhotosElementBasedOnPhotosFramework*>(photo->photosElement().get());
  ASSERT_TRUE(element);
  EXPECT_EQ(element->asset().path(), folders.picturesFolder() + "/" + photoPath("Trip", 7));
  // Each thumbnail asks for its own photo, at its size in pixels.
  ASSERT_EQ(imageManager.requests.size(), 10u);
  // Requests come in item order, so the eighth request belongs to the eighth photo.
  EXPECT_EQ(imageManager.requests[7].asset.path, element->asset().path());
}

TEST_F(PhotosGridTest, StartsAtTheTopWhenEverythingFitsElseAtTheRowOfThePlace) {
  struct Case {
    const char* name;
    int photos;
    uint64_t place;
    uint64_t storedPlace;  // the first place the screen stores
    double offset;         // where the grid rests
  };
  // Nine rows make 9 x 146 - 2 = 1312 points, since there is no gap after the last row; less the
  // 708-point view, that gives an offset of 604, with the last row at the bottom.
  const double lastRowsAtTheBottom = 9 * KPhotosGridRowPitch - 2 - 708;  // 60 photos make 9 rows
  for (const Case& c : {
           // Place 30 is stored as 28, the start of its row (4 x 7), at 4 rows down; no place and
           // place 500 both become the last photo, 59, whose row starts at 56.
           Case{"a short album starts at the top, whatever the place", 10, 8, 0, 0},
           Case{"a long album opened for the first time: its last photo's row", 60, CollectionsModel::KNoAssetIndex, 56,
                lastRowsAtTheBottom},
           Case{"a long album at the row of the remembered photo", 60, 30, 28, 4 * KPhotosGridRowPitch},
           Case{"a place past the end counts as the last photo", 60, 500, 56, lastRowsAtTheBottom},
       }) {
    SCOPED_TRACE(c.name);
    closeScreen();
    const std::string folder = "Album" + std::to_string(c.photos);
    // The three 60-photo cases share one album, which is written only once.
    if (!std::filesystem::exists(std::filesystem::path(folders.picturesFolder()) / folder)) writePhotos(folder, c.photos);
    delegate.place = c.place;
    delegate.places.clear();
    PhotosGridViewController& grid = open<PhotosGridViewController>(album(folder));
    ASSERT_FALSE(delegate.places.empty());
    EXPECT_EQ(delegate.places.front(), c.storedPlace);
    EXPECT_EQ(grid.collectionView()->contentOffset().y, c.offset);
    // Once the grid rests, the delegate's place is the top-left visible item.
    EXPECT_EQ(delegate.place, uint64_t(topItem().value_or(-1))) << "every scroll remembers the top-left photo";
  }
}

TEST_F(PhotosGridTest, SwitchingModesKeepsTheRememberedPhotosRowAtTheTop) {
  writePhotos("Trip", 80);
  delegate.place = 30;
  open<PhotosGridViewController>(album("Trip"));
  // At seven a row, 30 lies in the row that starts at 28.
  EXPECT_EQ(topItem(), 28) << "seven a row";
  // The navigation makes a new screen for the new mode; the place stays with it.
  delegate.mode = 1;
  open<PhotosGridViewController>(album("Trip"));
  // At four a row 28 still starts a row (7 x 4), so the top item stays put.
  EXPECT_EQ(topItem(), 28) << "four a row: 28 starts a row too";
  delegate.place = 30;
  open<PhotosGridViewController>(album("Trip"));
  EXPECT_EQ(topItem(), 28);
  EXPECT_EQ(screen().itemSize(), (ui::Size{254, 254}));  // (1024 - 3 x 2) / 4
  delegate.mode = 2;
  PhotosPageViewController& pages = open<PhotosPageViewController>(album("Trip"));
  EXPECT_EQ(topItem(), 28) << "the pages show the remembered photo";
  // Each page is one screen wide, so photo 28 sits at 28 x 1024.
  EXPECT_EQ(pages.collectionView()->contentOffset(), (ui::Point{28 * 1024, 0}));
}

TEST_F(PhotosGridTest, TurningKeepsTheTopLeftPhotoInView) {
  writePhotos("Trip", 80);
  delegate.place = 35;
  PhotosGridViewController& grid = open<PhotosGridViewController>(album("Trip"));
  ASSERT_EQ(topItem(), 35);
  // To portrait: five 152-point thumbnails a row.
  ui::TransitionCoordinator coordinator(0.3);
  // viewWillTransitionToSize sets the new item size before the frame changes; the coordinator then
  // runs the relayout as the transition.
  grid.viewWillTransitionToSize({768, 1024}, coordinator);
  EXPECT_EQ(grid.itemSize(), (ui::Size{152, 152}));
  coordinator.run([&] {
    grid.view().setFrame({{0, 0}, {768, 1024}});
    grid.view().layoutIfNeeded();
  });
  settle();
  // 35 is 7 x 5, so it starts a row both at seven and at five a row.
  EXPECT_EQ(topItem(), 35) << "35 starts a row of five as well";
  // The row of 35 is row 7, and rows of 152 points with a 2-point gap give 7 x 154 = 1078.
  EXPECT_EQ(grid.collectionView()->contentOffset().y, 7 * 154);
}

TEST_F(PhotosGridTest, TheToolbarMarksTheCurrentModeAndPassesTapsOn) {
  writePhotos("Trip", 3);
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    delegate.mode = mode;
    delegate.modes.clear();
    PhotosGridViewController& grid = open<PhotosGridViewController>(album("Trip"));
    PhotosViewControllerToolBar& bar = *grid.toolBar();
    // A tablet's buttons are a fifth of the short side: 154 points, in a strip of 466 centred.
    const std::vector<ui::Button*> buttons{bar.smallModeButton(), bar.mediumModeButton(), bar.largeModeButton()};
    // Three 154-point buttons at 155-point steps, with a point at each end, fill 466 points,
    // centred at (1024 - 466) / 2 = 279.
    EXPECT_EQ(buttons[0]->superview()->frame(), (ui::Rect{{279, 0}, {466, 30}}));
    for (int tag = 0; tag < 3; ++tag) {
      ui::Button& button = *buttons[size_t(tag)];
      EXPECT_EQ(button.tag(), tag);
      EXPECT_EQ(button.frame(), (ui::Rect{{1 + tag * 155.0, 0}, {154, 30}}));
      ASSERT_TRUE(button.imageForState(ui::kControlStateNormal) && button.imageForState(ui::kControlStateHighlighted));
      const bool marked = tag == mode;
      // The current mode's button shows the same image normal and highlighted over white; the
      // others have distinct images over light grey.
      EXPECT_EQ(button.imageForState(ui::kControlStateNormal) == button.imageForState(ui::kControlStateHighlighted), marked) << tag;
      EXPECT_EQ(button.backgroundColor(), marked ? ui::Color::white() : ui::Color::rgb(241, 241, 241)) << tag;
      // Every button is tapped whether or not it is marked, so the delegate hears all three modes
      // in tag order.
      button.sendActionsForControlEvents(ui::kControlEventTouchUpInside);
    }
    EXPECT_EQ(delegate.modes, (std::vector<int>{0, 1, 2}));
  }
}

TEST(PhotosViewControllerToolBarTest, AButtonIsAFifthOfATabletsShortSideOrAThirdOfAPhonesLessTheGaps) {
  // The process's screen is the default 1024 x 768 points; the idiom decides the share of its
  // short side.
  struct Case {
    platform::UserInterfaceIdiom idiom;
    double side;
  };
  for (const Case& c : {Case{platform::UserInterfaceIdiom::Pad, 154}, Case{platform::UserInterfaceIdiom::Phone, 255}}) {
    // The profile lasts only for this iteration's scope.
    SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(c.idiom, 1024, 768, 2));
    EXPECT_EQ(PhotosViewControllerToolBar::buttonSide(), c.side) << int(c.idiom);
  }
}

TEST_F(PhotosGridTest, ATapPicksItsPhotoAndTheBackButtonGoesBack) {
  writePhotos("Trip", 5);
  PhotosGridViewController& grid = open<PhotosGridViewController>(album("Trip"));
  auto* photo = dynamic_cast<PhotoGridView*>(
      grid.collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(3, 0))->contentView().subviews().front().get());
  ASSERT_TRUE(photo);
  // elementSelected stands in for the tap and passes the cell's own element to the delegate.
  photo->elementSelected();
  ASSERT_EQ(delegate.selected.size(), 1u);
  EXPECT_EQ(delegate.selected[0], photo->photosElement());
  // The back button's touch-up reaches the delegate as exactly one back.
  grid.navigationBar()->backButton()->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(delegate.backs, 1);
}

}  // namespace
