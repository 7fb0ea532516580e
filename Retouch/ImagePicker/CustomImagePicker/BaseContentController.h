// The base of the gallery's screens: a collection of equal items, so many per row.
#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>

// The album list and an album's grid and pages are collection views of equal items whose size
// follows from how many go in a row, a count that depends on whether the view is wider than high.
// Each cell holds one content view the subclass makes for its item. The subclass makes the
// collection view when its view loads and hands it over; it becomes the collection's data source
// and delegate after viewDidLoad here has sized the items.
class BaseContentController : public ui::ViewController,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegate {
 public:
  static constexpr const char* kCellReuseIdentifier = "customImagePickerCell";

  // Sizes the items for the collection view's frame and hides the navigation controller's bar:
  // the gallery draws its own.
  void viewDidLoad() override;
  bool prefersStatusBarHidden() const override { return true; }

  // The side of the square items for a view of that size: as many as elementsInRow across with
  // the spacing between them, rounded down to whole points.
  virtual ui::Size collectionViewItemSize(const ui::Size& size) const;
  // The landscape count when the size is wider than high, else the portrait count.
  uint64_t elementsInRow(const ui::Size& size) const;
  void setElementsInRow(uint64_t landscape, uint64_t portrait);

  // Makes the content view of an item; the caller owns it. The base makes none.
  virtual std::unique_ptr<ui::View> createCellContentUsingIndexPath(const ui::IndexPath& indexPath,
                                                                    const ui::Size& itemSize);

  // The base shows no items: subclasses count their own.
  int numberOfSections(ui::CollectionView&) override { return 0; }
  int numberOfItems(ui::CollectionView&, int /*section*/) override { return 0; }
  // A reused gallery cell with fresh content for the item.
  std::unique_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collectionView,
                                                      const ui::IndexPath& indexPath) override;
  std::optional<ui::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&, const ui::IndexPath&) override {
    return m_itemSize;
  }

  uint64_t elementsInRowPortrait() const { return m_elementsInRowPortrait; }
  void setElementsInRowPortrait(uint64_t count) { m_elementsInRowPortrait = count; }
  uint64_t elementsInRowLandscape() const { return m_elementsInRowLandscape; }
  void setElementsInRowLandscape(uint64_t count) { m_elementsInRowLandscape = count; }
  double interItemSpacingX() const { return m_interItemSpacingX; }
  void setInterItemSpacingX(double spacing) { m_interItemSpacingX = spacing; }
  // A subview of the controller's view, made by the subclass. Handing it over registers the
  // gallery cell with it, before it can ask for any cell.
  ui::CollectionView* collectionView() const { return m_collectionView; }
  void setCollectionView(ui::CollectionView* collectionView);
  const ui::Size& itemSize() const { return m_itemSize; }
  void setItemSize(const ui::Size& size) { m_itemSize = size; }

 private:
  uint64_t m_elementsInRowPortrait = 1;
  uint64_t m_elementsInRowLandscape = 1;
  double m_interItemSpacingX = 0;
  ui::CollectionView* m_collectionView = nullptr;
  ui::Size m_itemSize;
};
