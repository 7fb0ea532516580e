// The phone's list of history states: a strip of thumbnails on a time line, or a column in landscape.
#pragma once

#include <string>
#include <vector>

#include "Retouch/Sources/UserInterface/HistoryPanels.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
}

// Told which history state a person chose.
class HistoryTableDelegate {
 public:
  virtual ~HistoryTableDelegate() = default;
  // index: the row's position, the history index a revert goes back to.
  virtual void revertToHistoryItem(int index) = 0;
};

// One row per history state and an end row closing the time line. In portrait the table is
// turned a quarter back so that its rows run from left to right, and each cell is turned upright
// again; in landscape the rows run down in zebra stripes. The bubble on the time line marks the
// current state; tapping a state's thumbnail or its row moves it there and tells the delegate.
class CustomHistoryTableView : public ui::View, private ui::TableViewDataSource, private ui::TableViewDelegate {
 public:
  static constexpr double KLandscapeRowHeight = 60;
  static constexpr const char* KReuseIdentifier = "Cell";
  // The list's backdrop and the portrait rows.
  static ui::Color backdropColour() { return ui::Color::rgb(11, 13, 14); }

  CustomHistoryTableView(const ui::Rect& frame, std::vector<HistoryItemRecord> items);
  ~CustomHistoryTableView() override;

  // A portrait item's side: 62 points on a 5.5-inch phone, 80 elsewhere.
  static double portraitItemSize();

  void setDelegate(HistoryTableDelegate* delegate) { m_delegate = delegate; }
  HistoryTableDelegate* delegate() const { return m_delegate; }

  // Marks the state at index as current (-1 marks the first).
  void setActiveHistoryItemAtIndex(int index);
  int selectedItem() const { return m_selectedItem; }
  bool isPortrait() const { return m_isPortrait; }
  // The strip of the given width and height, rows running left to right.
  void updateToPortraitOrientationWithSize(const ui::Size& size);
  // The column of the given width and height, rows running down.
  void updateToLandscapeOrientationWithSize(const ui::Size& size);

  // The picture scaled so that its shorter side is edge, centred, the longer side cut equally on
  // both ends: an opaque edge x edge image at the main screen's scale. A missing picture, or one
  // with a side of 0, gives the square empty.
  static ui::ImagePtr squareImageFromImage(const ui::Image* image, double edge);
  // What a row shows of a title: the part before the first tab, unless that part is a single
  // space, then the whole title.
  static std::string shownTitle(const std::string& title);

 private:
  friend class CustomHistoryTableViewTestApi;

  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

  void onHistoryItemPressed(const ui::Button& sender);
  // A row's size along the list: the portrait item size or the landscape row height.
  double rowSize() const;
  // The row's views, built into the cell's emptied content view.
  void composeRow(ui::TableViewCell& cell, int row);
  void composeTimeLine(ui::View& content, ui::View& background, int row, double rowLength) const;

  std::vector<HistoryItemRecord> m_historyItems;
  ui::TableView* m_historyTableView = nullptr;
  ui::View* m_tableBgView = nullptr;
  bool m_isPortrait = true;
  int m_selectedItem = 0;
  HistoryTableDelegate* m_delegate = nullptr;
};
