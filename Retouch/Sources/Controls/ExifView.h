// The full-panel EXIF table: rows of photo information over the export panels' backdrop.
#pragma once

#include <memory>

#include "Retouch/Sources/Controls/ExifList.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
}

// Shows exactly the rows its creator passes, drawn as the tablet's EXIF side panel draws them, in
// a list that scrolls; it reads no metadata itself and a row tap does nothing. Its Back button
// (tag ExifList::KBackButtonTag) has no action: an owner that wants one finds it by the tag.
class ExifView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // A black veil over the backdrop image.
  static constexpr double KDimmingAlpha = 0.69;

  // One row per image of columns; the row's title, description (firstValues), value
  // (secondValues) and unit (thirdValues) are the texts at its index, empty where a column is
  // shorter (logged once).
  ExifView(const ui::Rect& frame, ExifSampleColumns columns);

  int numberOfRows(ui::TableView& table, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  // Choosing a row changes nothing.
  void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

 private:
  friend class ExifViewTestApi;

  void createTable();

  ExifList m_list;
  ui::TableView* m_tableView = nullptr;
  ui::Button* m_btnBack = nullptr;
};
