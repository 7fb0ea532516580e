// An album as full-size pages: where they start, each page's picture inside its margins, and a
// turn keeping the page while the pages fade back in.
#include "Retouch/ImagePicker/CustomImagePicker/PhotosPageViewController.h"

#include <gtest/gtest.h>

#include "Retouch/ImagePicker/CustomImagePicker/PhotoPageView.h"
#include "platform/ui/TransitionCoordinator.h"
#include "tests/Retouch/ImagePicker/CustomImagePicker/PhotosViewFixture.h"

namespace {

using PhotosPageTest = PhotosViewFixture;

TEST_F(PhotosPageTest, StartsAtTheRememberedPhotoOrElseAtTheFirst) {
  writePhotos("Trip", 12);
  struct Case {
    const char* name;
    uint64_t place;
    int page;
  };
  // Starting stores no place: only a scroll that moves the pages writes one.
  for (const Case& c : {Case{"no place yet", CollectionsModel::KNoAssetIndex, 0}, Case{"a remembered photo", 5, 5},
                        Case{"the last photo", 11, 11}, Case{"a place past the end", 12, 0}}) {
    SCOPED_TRACE(c.name);
    delegate.place = c.place;
    delegate.places.clear();
    PhotosPageViewController& pages = open<PhotosPageViewController>(album("Trip"));
    EXPECT_EQ(pages.collectionView()->contentOffset(), (ui::Point{c.page * 1024.0, 0}));
    EXPECT_TRUE(pages.collectionView()->isPagingEnabled());
    EXPECT_EQ(delegate.place, c.page == 0 ? c.place : uint64_t(c.page));
  }
}

TEST_F(PhotosPageTest, APageIsAsLargeAsTheViewWithThePictureInsideThinMargins) {
  writePhotos("Trip", 3);
  PhotosPageViewController& pages = open<PhotosPageViewController>(album("Trip"));
  EXPECT_EQ(pages.itemSize(), (ui::Size{1024, 708}));
  ui::CollectionViewCell* cell = pages.collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0));
  ASSERT_TRUE(cell);
  auto* page = dynamic_cast<PhotoPageView*>(cell->contentView().subviews().front().get());
  ASSERT_TRUE(page);
  // Margins of 0.5 %, rounded up: 6 across, 4 down.
  EXPECT_EQ(page->imageView()->frame(), (ui::Rect{{6, 4}, {1012, 700}}));
  EXPECT_EQ(page->imageView()->contentMode(), ui::ContentMode::ScaleAspectFit);
  EXPECT_EQ(page->activityIndicatorView()->frame(), page->imageView()->frame());
  // A page asks for its photo at its picture's size.
  ASSERT_FALSE(imageManager.requests.empty());
  EXPECT_EQ(imageManager.requests[0].asset.path, folders.picturesFolder() + "/" + photoPath("Trip", 0));
}

TEST_F(PhotosPageTest, TurningKeepsThePageAndFadesThePagesBackIn) {
  writePhotos("Trip", 12);
  delegate.place = 4;
  PhotosPageViewController& pages = open<PhotosPageViewController>(album("Trip"));
  ASSERT_EQ(topItem(), 4);
  ui::TransitionCoordinator coordinator(0.3);
  pages.viewWillTransitionToSize({768, 1024}, coordinator);
  EXPECT_EQ(pages.collectionView()->alpha(), 0) << "hidden while the pages resize";
  EXPECT_EQ(pages.itemSize(), (ui::Size{768, 964}));
  coordinator.run([&] {
    pages.view().setFrame({{0, 0}, {768, 1024}});
    pages.view().layoutIfNeeded();
  });
  // The fade starts once the turn's animations have ended, after 0.3 s.
  mainLoop.advanceByFrames(0.35);
  EXPECT_EQ(pages.collectionView()->contentOffset(), (ui::Point{4 * 768.0, 0}));
  EXPECT_EQ(topItem(), 4);
  const double shown = pages.collectionView()->layer().presentation(mainLoop.clock.now()).opacity;
  EXPECT_GT(shown, 0) << "fading in";
  EXPECT_LT(shown, 1) << "fading in";
  mainLoop.advanceByFrames(PhotosPageViewController::KFadeInDuration);
  EXPECT_FALSE(pages.collectionView()->layer().hasRunningAnimations());
  EXPECT_EQ(pages.collectionView()->alpha(), 1);
}

}  // namespace
