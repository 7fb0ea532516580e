// A three-column grid of numbered tiles drawn for real in a window, scrolled part of a row down,
// compared with its reference, with the selected tile's background showing.
#include "ApplicationFixture.h"
#include "GoldenImage.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"

#include <string>

namespace {

using ui::Color;

// A tile of a colour that turns with its number, the number in the middle.
class CollectionViewNumberedTile : public ui::CollectionViewCell {
 public:
  // The label follows the content view's size through its mask. The white selected background
  // shows where layoutSubviews shrinks the content view.
  CollectionViewNumberedTile() {
    m_label = static_cast<ui::Label*>(contentView().addSubview(std::make_unique<ui::Label>()));
    // The font lookup's result is dereferenced, so the font must be found.
    m_label->setFont(*ui::Font::fontWithName("Roboto-Medium", 22));
    m_label->setTextColor(Color::white());
    m_label->setTextAlignment(ui::TextAlignment::Center);
    m_label->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    auto selected = std::make_unique<ui::View>();
    selected->setBackgroundColor(Color::white());
    setSelectedBackgroundView(std::move(selected));
  }
  void show(int number) {
    m_label->setText(std::to_string(number));
    // The hue comes from number mod 12, so tiles 12 apart share a colour.
    contentView().setBackgroundColor(Color::hsb((number % 12) / 12.0, 0.55, 0.8));
  }
  void layoutSubviews() override {
    ui::CollectionViewCell::layoutSubviews();
    // The selected background shows as a frame around the content.
    contentView().setFrame(bounds().insetBy(isSelected() ? 6 : 0, isSelected() ? 6 : 0));
    m_label->setFrame(contentView().bounds());
  }
  void setSelected(bool selected) override {
    ui::CollectionViewCell::setSelected(selected);
    // Without a new layout the content view would keep the inset of the old selection state.
    setNeedsLayout();
  }

 private:
  ui::Label* m_label;
};

class CollectionViewNumberedTiles : public ui::CollectionViewDataSource {
 public:
  int numberOfItems(ui::CollectionView&, int) override { return 40; }
  std::unique_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override {
    // The static_cast relies on the maker registered under "Tile" making this class.
    std::unique_ptr<ui::CollectionViewCell> cell = view.dequeueReusableCell("Tile");
    static_cast<CollectionViewNumberedTile*>(cell.get())->show(indexPath.item());
    return cell;
  }
};

using CollectionViewPixels = uitest::ApplicationTest;

TEST_F(CollectionViewPixels, AThreeColumnGridScrolledPartOfARow) {
  ui::Window& window = openWindow({320, 400});
  ui::View& root = window.rootView();
  // Squares of floor((320 - 2 x 2) / 3) = 105, 2 points apart, on a dark ground.
  auto layout = std::make_unique<ui::CollectionViewFlowLayout>();
  layout->setItemSize({105, 105});
  layout->setMinimumLineSpacing(2);
  layout->setMinimumInteritemSpacing(2);
  auto* grid = static_cast<ui::CollectionView*>(root.addSubview(std::make_unique<ui::CollectionView>(ui::Rect{0, 0, 320, 400}, std::move(layout))));
  grid->setBackgroundColor(Color::rgb(24, 24, 24));
  grid->registerCell("Tile", [] { return std::make_unique<CollectionViewNumberedTile>(); });
  CollectionViewNumberedTiles tiles;
  grid->setDataSource(&tiles);
  // Item 7 is row 2, column 1; it is selected without animation or scrolling.
  grid->selectItem(ui::IndexPath::forItem(7, 0), false, ui::kCollectionViewScrollPositionNone);
  // Content y 60 is at the top; rows start at content y 0, 107, 214, 321 and 428.
  grid->setContentOffset({0, 60});

  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  frame->writePNG(outputPath("collection_grid.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "collection_grid"));

  auto at = [&](double x, double y) { return frame->pixel(int(x), int(y)); };
  // Column 0 ends at 105 and column 1 starts at 107.
  EXPECT_EQ(at(106, 200), (std::array<uint8_t, 4>{24, 24, 24, 255})) << "the gap between two columns";
  // Three tiles and two gaps reach 319, so the last point across shows the ground.
  EXPECT_EQ(at(319, 200), (std::array<uint8_t, 4>{24, 24, 24, 255})) << "the point left over at the right";
  // Row 2 starts at content y 214, which shows at 154 after the scroll of 60. Two below that, at x
  // 110 (3 into column 1), lands in the 6-point white ring of item 7.
  EXPECT_EQ(at(110, 107 * 2 - 60 + 2), (std::array<uint8_t, 4>{255, 255, 255, 255})) << "the selected tile's frame";
  // Content y 60 to 460 meets rows 0 to 4, which is 5 rows of 3.
  EXPECT_EQ(grid->visibleCells().size(), 15u) << "rows 0 to 4: the first shows its lower part, the last its top";
}

}  // namespace
