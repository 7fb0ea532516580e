// The full-panel EXIF table: its backdrop, then the header and list it shares with the side panel.
#include "Retouch/Sources/Controls/ExifView.h"

#include "platform/ui/ImageView.h"

// m_list is a member, so it has its copy of the columns before createTable makes this view the
// table's data source; "ExifView" heads its log line about short columns.
ExifView::ExifView(const ui::Rect& frame, ExifSampleColumns columns)
    : ui::View(frame), m_list(std::move(columns), "ExifView") {
  createTable();
}

// The order sets the stacking: backdrop image, then the black veil, then the header and list that
// ExifList adds on top. Both lower layers cover the bounds, so they start at the view's own
// origin.
void ExifView::createTable() {
  const ui::Rect whole{{0, 0}, bounds().size};
  auto backdrop = std::make_unique<ui::ImageView>(ui::Image::imageNamed("img_export_back"));
  backdrop->setFrame(whole);
  addSubview(std::move(backdrop));
  auto dimming = std::make_unique<ui::View>(whole);
  dimming->setBackgroundColor(ui::Color::black().withAlpha(KDimmingAlpha));
  addSubview(std::move(dimming));

  m_btnBack = ExifList::addHeader(*this);
  // This view is data source and delegate, so rows come from m_list through the overrides below.
  m_tableView = ExifList::addTable(*this, *this, *this);
}

int ExifView::numberOfRows(ui::TableView& /*table*/, int /*section*/) { return m_list.numberOfRows(); }

double ExifView::heightForRow(ui::TableView& /*table*/, const ui::IndexPath& /*indexPath*/) {
  return ExifList::KRowHeight;
}

void ExifView::didSelectRow(ui::TableView& /*table*/, const ui::IndexPath& /*indexPath*/) {}

std::unique_ptr<ui::TableViewCell> ExifView::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  // Each row view is as wide as this view's bounds.
  return m_list.cellForRow(table, indexPath.row, bounds().size.width);
}
