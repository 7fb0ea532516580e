// The tablet's EXIF side panel: rows of photo information beside the editing screen.
#pragma once

#include <memory>

#include "Retouch/Sources/Controls/ExifList.h"
#include "Retouch/Sources/Controls/SideMenuView.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class Control;
}  // namespace ui

// Each row shows an icon, a title, an optional smaller description under it and, at the right, a
// value with a small unit at its top right. The panel shows what its creator passes and reads no
// metadata itself. It has no notification name, so showing and hiding it announce nothing; its
// Back button slides it out to the right and leaves it in its superview.
class ExifViewIPad : public SideMenuView, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double KRowHeight = ExifList::KRowHeight;
  static constexpr int KRowViewTag = ExifList::KRowViewTag;
  static constexpr int KBackButtonTag = ExifList::KBackButtonTag;
  static constexpr double KSlideDuration = 0.2;

  // One row per image of columns; the row's title, description (firstValues), value
  // (secondValues) and unit (thirdValues) are the texts at its index, empty where a column is
  // shorter (logged once).
  ExifViewIPad(const ui::Rect& frame, ExifSampleColumns columns);

  // Slides the panel right by its width when the sender is the Back button.
  void onActionBack(ui::Control& sender);

  int numberOfRows(ui::TableView& table, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  // Choosing a row changes nothing.
  void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

 private:
  friend class ExifViewIPadTestApi;

  void createTable();

  ExifList m_list;
  ui::TableView* m_tableView = nullptr;
  ui::Button* m_btnBack = nullptr;
};
