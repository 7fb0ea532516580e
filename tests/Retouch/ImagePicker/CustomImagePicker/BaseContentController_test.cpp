// The gallery's content-screen base: item sizes per row, cells filled with fresh content, and a
// recycled cell stopping its old content's picture.
#include "Retouch/ImagePicker/CustomImagePicker/BaseContentController.h"
#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerCell.h"
#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerView.h"
#include "Retouch/ImagePicker/CustomImagePicker/VisualSettings.h"

#include "platform/DeviceProfile.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <map>

namespace {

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

// A loader that records what the view asks of it.
class RecordingBaseContentLoader : public CustomImagePickerThumbnailLoader {
 public:
  explicit RecordingBaseContentLoader(std::map<int, int>& stops, int item) : m_stops(stops), m_item(item) {}
  void loadThumbnail() override { ++loads; }
  void stopThumbnailLoading() override { ++m_stops[m_item]; }
  int loads = 0;

 private:
  std::map<int, int>& m_stops;
  int m_item;
};

// A content view with an image view filling it, as the album tiles and thumbnails build theirs.
class BaseContentTestView : public CustomImagePickerView {
 public:
  explicit BaseContentTestView(const ui::Rect& frame) : CustomImagePickerView(frame) {}
  void createSubviews() override {
    setImageView(std::make_unique<ui::ImageView>(bounds()));
    setActivityIndicatorView(std::make_unique<ui::ActivityIndicatorView>());
  }
};

// A grid of numbered items, three a row, whose content views carry recording loaders.
class BaseContentTestController : public BaseContentController {
 public:
  explicit BaseContentTestController(int items) : m_items(items) {
    setElementsInRow(5, 3);
    setInterItemSpacingX(VisualSettings::spaceBetweenElements());
  }
  void loadView() override {
    BaseContentController::loadView();
    auto layout = std::make_unique<ui::CollectionViewFlowLayout>();
    layout->setMinimumInteritemSpacing(interItemSpacingX());
    layout->setMinimumLineSpacing(interItemSpacingX());
    auto collection = std::make_unique<ui::CollectionView>(ui::Rect{0, 0, 320, 480}, std::move(layout));
    setCollectionView(static_cast<ui::CollectionView*>(view().addSubview(std::move(collection))));
  }
  void viewDidLoad() override {
    BaseContentController::viewDidLoad();
    collectionView()->setDataSource(this);
    collectionView()->setCollectionDelegate(this);
  }
  int numberOfSections(ui::CollectionView&) override { return 1; }
  int numberOfItems(ui::CollectionView&, int) override { return m_items; }
  std::unique_ptr<ui::View> createCellContentUsingIndexPath(const ui::IndexPath& indexPath, const ui::Size& itemSize) override {
    auto content = std::make_unique<BaseContentTestView>(ui::Rect{{0, 0}, itemSize});
    content->createSubviews();
    content->setThumbnailLoader(std::make_unique<RecordingBaseContentLoader>(stops, indexPath.item()));
    content->thumbnailLoader()->loadThumbnail();
    return content;
  }

  std::map<int, int> stops;  // per item

 private:
  int m_items;
};

BaseContentTestView* baseContentOf(ui::CollectionViewCell* cell) {
  EXPECT_EQ(cell->contentView().subviews().size(), 1u) << "a cell holds exactly one content view";
  return dynamic_cast<BaseContentTestView*>(cell->contentView().subviews().front().get());
}

TEST(BaseContentControllerTest, CellsGetFreshContentAndARecycledCellStopsItsOldPicture) {
  testsupport::VirtualMainRunLoop mainLoop;
  ui::NavigationController navigation(std::make_unique<BaseContentTestController>(60));
  auto& controller = static_cast<BaseContentTestController&>(*navigation.topViewController());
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
  EXPECT_EQ(static_cast<RecordingBaseContentLoader*>(content->thumbnailLoader())->loads, 1);
  EXPECT_TRUE(controller.stops.empty());

  // At the end: the cells of rows 0 to 4 are handed out again for rows 15 to 19.
  grid.setContentOffset({0, 107 * 15});
  ASSERT_TRUE(grid.cellForItemAtIndexPath(ui::IndexPath::forItem(59, 0)));
  for (int item = 0; item < 15; ++item) EXPECT_EQ(controller.stops[item], 1) << "item " << item;
  for (ui::CollectionViewCell* cell : grid.visibleCells()) EXPECT_TRUE(baseContentOf(cell)) << "the old content replaced";
}

// A delegate whose picture frame the test sets.
class BaseContentFrameDelegate : public ThumbnailLoaderDelegate {
 public:
  ui::Rect getViewFrame() const override { return frame; }
  void setThumbnail(ui::ImagePtr) override {}
  void startActivityIndicator() override {}
  void stopActivityIndicator() override {}
  ui::Rect frame{10, 20, 105, 80};
};

TEST(BaseContentControllerTest, ALoaderAsksForItsViewsSizeInPixelsAndAGoneViewLeavesItWithoutDelegate) {
  CustomImagePickerThumbnailLoader loader;
  EXPECT_EQ(loader.targetSize(), (ui::Size{0, 0})) << "no delegate, no size";
  BaseContentFrameDelegate delegate;
  loader.setDelegate(&delegate);
  const double scale = ui::Screen::mainScreen().scale();
  EXPECT_EQ(loader.targetSize(), (ui::Size{105 * scale, 80 * scale}));

  // A loader outliving its view (a result still on its way) must find no delegate.
  struct WatchingLoader : CustomImagePickerThumbnailLoader {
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
