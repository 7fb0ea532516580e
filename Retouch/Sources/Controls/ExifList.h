// The header, list and rows that the EXIF views share: the tablet's side panel and the full-panel
// table draw them with the same measurements.
#pragma once

#include <memory>
#include <vector>

#include "Retouch/Sources/UserInterface/HistoryPanels.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class Image;
}  // namespace ui

// The rows of photo information an EXIF view shows: one per icon, each with a title, an optional
// smaller description under it and, at the right, a value with a small unit at its top right. It
// keeps its own copy of the texts, so its creator need not keep them alive; a row beyond a
// shorter text column shows an empty text, which is logged once, when the list is made.
class ExifList {
 public:
  static constexpr double KRowHeight = 74.5;
  // A 1-point gap separates the rows.
  static constexpr double KRowViewHeight = 73.5;
  static constexpr int KRowViewTag = 1;
  static constexpr int KBackButtonTag = 10;
  static constexpr const char* KCellIdentifier = "SimpleTableItem";
  // The header line's vertical centre.
  static constexpr double KHeaderCentreY = 27.9375;

  // ownerName heads the message about short columns.
  ExifList(ExifSampleColumns columns, const char* ownerName);

  int numberOfRows() const { return static_cast<int>(m_icons.size()); }
  // The row's cell, reused from the table when it has one, holding one row view width wide.
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, int row, double width) const;

  // Adds the "Exif" title and the Back button (tagged, without an action) to the view's header
  // line; returns the button.
  static ui::Button* addHeader(ui::View& view);
  // Adds the scrolling list below the header, the view's height less 50 points high.
  static ui::TableView* addTable(ui::View& view, ui::TableViewDataSource& dataSource, ui::TableViewDelegate& delegate);

 private:
  std::unique_ptr<ui::View> makeRowView(size_t row, double width) const;
  void logShortColumns(const char* ownerName) const;

  ExifSampleColumns m_columns;
  std::vector<std::shared_ptr<const ui::Image>> m_icons;
};
