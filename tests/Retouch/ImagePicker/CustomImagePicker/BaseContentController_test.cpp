// The gallery's content-screen base: item sizes per row, cells filled with fresh content, and a
// recycled cell stopping its old content's picture.
#include "Retouch/ImagePicker/CustomImagePicker/BaseContentController.h"
#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerCell.h"
#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerView.h"
#include "Retouch/ImagePicker/CustomImagePicker/ThumbnailLoaderBasedOnPHAsset.h"
#include "Retouch/ImagePicker/CustomImagePicker/VisualSettings.h"

#include "RecordingImageManager.h"

#include "platform/DeviceProfile.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// The side is floor((width − spacing·(count − 1)) / count). The landscape count is used only when
// the width exceeds the height. For example, 320 wide with 3 a row and spacing 2 gives (320 − 4) /
// 3 = 105.33, so 105. A square of 400 gives 396 / 3 = 132, and no spacing gives 320 / 3 = 106.67,
// so 106.
TEST(BaseContentControllerTest, ItemsAreSquaresOfTheRowsShareRoundedDown) {
  struct Case {
    const char* name;
    ui::Size view;
    uint64_t landscape, portrait;
    double spacing;
    double side;
  };
  for (const Case& c : std::vector<Case>{
           {"a phone's width, 3 a row, 2 apart", {320, 480}, 5, 3, 2, 105},
           {"landscape takes the landscape count", {480, 320}, 5, 3, 2, 94},  // (480 - 8) / 5 = 94.4
           {"a square view takes the portrait count", {400, 400}, 5, 3, 2, 132},
           {"no spacing", {320, 480}, 5, 3, 0, 106},
           {"one a row fills the width", {768, 1024}, 1, 1, 2, 768},
           {"a tablet's portrait width, 5 a row", {768, 1024}, 7, 5, 2, 152},  // 760 / 5
       }) {
    BaseContentController controller;
    controller.setElementsInRow(c.landscape, c.portrait);
    controller.setInterItemSpacingX(c.spacing);
    EXPECT_EQ(controller.collectionViewItemSize(c.view), (ui::Size{c.side, c.side})) << c.name;
  }
}

// Modes 3 and 1000 give the same counts as mode 0. The phone profile lives in the inner block, so
// it ends before the pad profile is set.
TEST(BaseContentControllerTest, ThePreviewModesCountsAndAnUnknownModeCountsAsTheFirst) {
  using Counts = VisualSettings::ElementsInRow;
  struct Case {
    uint64_t mode;
    Counts phone, pad;
  };
  for (const Case& c : std::vector<Case>{{0, {5, 3}, {7, 5}}, {1, {3, 2}, {4, 3}}, {2, {1, 1}, {1, 1}}, {3, {5, 3}, {7, 5}},
                                         {1000, {5, 3}, {7, 5}}}) {
    {
      SysInfoTestApi::ScopedProfile phone(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 480, 2));
      EXPECT_EQ(VisualSettings::elementsInRow(c.mode), c.phone) << "mode " << c.mode;
      EXPECT_EQ(VisualSettings::navigationBarHeight(), 40);
    }
    SysInfoTestApi::ScopedProfile pad(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2));
    EXPECT_EQ(VisualSettings::elementsInRow(c.mode), c.pad) << "mode " << c.mode;
    EXPECT_EQ(VisualSettings::toolBarHeight(), 30);
  }
}

// A content view with an image view filling it, as the album tiles and thumbnails build theirs;
// it notes each picture it is given for its item.
class BaseContentTestView : public CustomImagePickerView {
 public:
  // Without a map, nothing is recorded.
  BaseContentTestView(const ui::Rect& frame, std::map<int, std::vector<bool>>* pictures = nullptr, int item = 0)
      : CustomImagePickerView(frame), m_pictures(pictures), m_item(item) {}
  void createSubviews() override {
    // The image view is given the view's bounds when it is created.
    setImageView(std::make_unique<ui::ImageView>(bounds()));
    setActivityIndicatorView(std::make_unique<ui::ActivityIndicatorView>());
  }
  void setThumbnail(ui::ImagePtr thumbnail) override {
    // It records true for a picture and false for a clearing, then hands the thumbnail on to the
    // base.
    if (m_pictures) (*m_pictures)[m_item].push_back(thumbnail != nullptr);
    CustomImagePickerView::setThumbnail(std::move(thumbnail));
  }

 private:
  std::map<int, std::vector<bool>>* m_pictures;
  int m_item;
};

// A grid of numbered photos, three a row, loading through a recording image manager.
class BaseContentTestController : public BaseContentController {
 public:
  // The counts are 5 a row in landscape and 3 in portrait, with spacing from VisualSettings.
  BaseContentTestController(int items, gallerytest::RecordingImageManager& imageManager)
      : imageManager(imageManager), m_items(items) {
    setElementsInRow(5, 3);
    setInterItemSpacingX(VisualSettings::spaceBetweenElements());
  }
  void loadView() override {
    BaseContentController::loadView();
    auto layout = std::make_unique<ui::CollectionViewFlowLayout>();
    // The grid's spacing between items and between lines both equal interItemSpacingX, so a row's
    // step is the side plus that spacing.
    layout->setMinimumInteritemSpacing(interItemSpacingX());
    layout->setMinimumLineSpacing(interItemSpacingX());
    auto collection = std::make_unique<ui::CollectionView>(ui::Rect{0, 0, 320, 480}, std::move(layout));
    // The view owns the collection view, and the controller keeps a pointer to it.
    setCollectionView(static_cast<ui::CollectionView*>(view().addSubview(std::move(collection))));
  }
  void viewDidLoad() override {
    BaseContentController::viewDidLoad();
    // This is set after loading so that the grid asks this controller for its sections, items and
    // cells.
    collectionView()->setDataSource(this);
    collectionView()->setCollectionDelegate(this);
  }
  int numberOfSections(ui::CollectionView&) override { return 1; }
  int numberOfItems(ui::CollectionView&, int) override { return m_items; }
  // Each new content gets a loader for /photos/<item>.jpg and starts loading at once, so each
  // request reaches the recording manager as its cell is made.
  std::unique_ptr<ui::View> createCellContentUsingIndexPath(const ui::IndexPath& indexPath, const ui::Size& itemSize) override {
    auto content = std::make_unique<BaseContentTestView>(ui::Rect{{0, 0}, itemSize}, &pictures, indexPath.item());
    content->createSubviews();
    auto loader = std::make_unique<ThumbnailLoaderBasedOnPHAsset>(imageManager);
    loader->setAsset(platform::PhotoAsset{"/photos/" + std::to_string(indexPath.item()) + ".jpg", {}});
    content->setThumbnailLoader(std::move(loader));
    content->thumbnailLoader()->loadThumbnail();
    return content;
  }

  // Outlives the controller, whose cells' loaders cancel their requests as they go.
  gallerytest::RecordingImageManager& imageManager;
  std::map<int, std::vector<bool>> pictures;  // per item: each picture given, true for one, false for a clearing

 private:
  int m_items;
};

BaseContentTestView* baseContentOf(ui::CollectionViewCell* cell) {
  // A cell whose single content view is not a BaseContentTestView yields nullptr.
  EXPECT_EQ(cell->contentView().subviews().size(), 1u) << "a cell holds exactly one content view";
  return dynamic_cast<BaseContentTestView*>(cell->contentView().subviews().front().get());
}

// The test fills the visible grid and answers all but one request. It then scrolls to the end and
// checks that each recycled cell cancelled its request, cleared its picture once, and ignores a
// late answer.
TEST(BaseContentControllerTest, CellsGetFreshContentAndARecycledCellStopsItsOldPicture) {
  testsupport::VirtualMainRunLoop mainLoop;
  gallerytest::RecordingImageManager manager;
  ui::NavigationController navigation(std::make_unique<BaseContentTestController>(60, manager));
  auto& controller = static_cast<BaseContentTestController&>(*navigation.topViewController());
  // Reading view() loads the view, which also runs viewDidLoad.
  controller.view();
  EXPECT_TRUE(navigation.isNavigationBarHidden()) << "the gallery draws its own bars";
  EXPECT_TRUE(controller.prefersStatusBarHidden());
  EXPECT_EQ(controller.itemSize(), (ui::Size{105, 105}));
  ui::CollectionView& grid = *controller.collectionView();
  grid.layoutIfNeeded();
  ASSERT_EQ(grid.visibleCells().size(), 15u);  // five rows of 107 points show in 480

  ui::CollectionViewCell* first = grid.cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0));
  ASSERT_TRUE(dynamic_cast<CustomImagePickerCell*>(first));
  EXPECT_EQ(first->frame().size, (ui::Size{105, 105}));
  EXPECT_EQ(first->backgroundColor(), ui::Color::rgb(24, 24, 24));
  BaseContentTestView* content = baseContentOf(first);
  ASSERT_TRUE(content);
  EXPECT_EQ(content->thumbnailLoader()->delegate(), content);

  // Items 0 to 13 have their pictures; item 14's is still loading.
  std::vector<platform::ImageRequestID> shownRequests;
  // The request IDs are kept in visible-cell order, indexed by item for items 0 to 14.
  for (ui::CollectionViewCell* cell : grid.visibleCells()) {
    shownRequests.push_back(static_cast<ThumbnailLoaderBasedOnPHAsset*>(baseContentOf(cell)->thumbnailLoader())->thumbnailRequestID());
  }
  // Only item 14's request is left unanswered. The records are cleared so that only what scrolling
  // does is checked.
  for (int item = 0; item < 14; ++item) manager.answer(shownRequests[item], gallerytest::RecordingImageManager::picture(1, 2, 3));
  EXPECT_TRUE(content->imageView()->image());
  controller.pictures.clear();
  manager.cancelled.clear();

  // At the end: the cells of rows 0 to 4 are handed out again for rows 15 to 19.
  grid.setContentOffset({0, 107 * 15});
  // An offset of 107·15 = 1605 shows rows 15 to 19, so the last item, 59, has a cell.
  ASSERT_TRUE(grid.cellForItemAtIndexPath(ui::IndexPath::forItem(59, 0)));
  // Sorting makes the order of cancellation irrelevant.
  std::sort(manager.cancelled.begin(), manager.cancelled.end());
  EXPECT_EQ(manager.cancelled, shownRequests) << "every recycled cell cancelled its request, the pending one too";
  for (int item = 0; item < 15; ++item) {
    // Each recycled item got exactly one clearing and no picture.
    EXPECT_EQ(controller.pictures[item], std::vector<bool>{false}) << "item " << item << ": its picture cleared on reuse";
  }
  // Item 14's picture arrives late: nothing of it shows anywhere.
  manager.answer(shownRequests[14], gallerytest::RecordingImageManager::picture(1, 2, 3));
  // The answer to a cancelled request adds nothing to item 14's record.
  EXPECT_EQ(controller.pictures[14], std::vector<bool>{false});
  // No new cell shows an image, since their requests have not been answered.
  for (ui::CollectionViewCell* cell : grid.visibleCells()) {
    BaseContentTestView* fresh = baseContentOf(cell);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->imageView()->image());
  }
}

// A delegate whose picture frame the test sets.
class BaseContentFrameDelegate : public ThumbnailLoaderDelegate {
 public:
  ui::Rect getViewFrame() const override { return frame; }
  void setThumbnail(ui::ImagePtr) override {}
  void startActivityIndicator() override {}
  void stopActivityIndicator() override {}
  // The frame is 105×80 at (10, 20), so the target size comes from its size alone.
  ui::Rect frame{10, 20, 105, 80};
};

// The target size is the delegate's frame size times the screen scale, for example 210×160 at
// scale 2, and it is zero without a delegate. When the view is destroyed, it must clear its
// loader's delegate before the loader goes. delegateAtEnd starts non-null so that a missing
// clearing shows.
TEST(BaseContentControllerTest, ALoaderAsksForItsViewsSizeInPixelsAndAGoneViewLeavesItWithoutDelegate) {
  CustomImagePickerThumbnailLoader loader;
  EXPECT_EQ(loader.targetSize(), (ui::Size{0, 0})) << "no delegate, no size";
  BaseContentFrameDelegate delegate;
  loader.setDelegate(&delegate);
  const double scale = ui::Screen::mainScreen().scale();
  EXPECT_EQ(loader.targetSize(), (ui::Size{105 * scale, 80 * scale}));

  // A loader outliving its view (a result still on its way) must find no delegate.
  struct WatchingLoader : CustomImagePickerThumbnailLoader {
    // delegate() is read in the derived destructor, which runs before the base loader's
    // destructor.
    ~WatchingLoader() override { *delegateAtEnd = delegate(); }
    ThumbnailLoaderDelegate** delegateAtEnd;
  };
  ThumbnailLoaderDelegate* delegateAtEnd = &delegate;
  {
    BaseContentTestView view({0, 0, 50, 50});
    auto watching = std::make_unique<WatchingLoader>();
    watching->delegateAtEnd = &delegateAtEnd;
    view.setThumbnailLoader(std::move(watching));
  }
  EXPECT_EQ(delegateAtEnd, nullptr);
}

}  // namespace
