// The tablet's EXIF side panel: its backdrop, the shared header and list, and its Back slide.
#include "Retouch/Sources/Controls/ExifViewIPad.h"

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "Retouch/Sources/Controls/DarkBlurBackdrop.h"
#include "platform/ui/Button.h"

ExifViewIPad::ExifViewIPad(const ui::Rect& frame, ExifSampleColumns columns)
    : SideMenuView(frame, std::string()), m_list(std::move(columns), "ExifViewIPad") {
  // The dark bar backdrop of the panel.
  addSubview(makeDarkBlurBackdropView({0, 0, frame.size.width, frame.size.height}));
  createTable();
}

void ExifViewIPad::createTable() {
  m_btnBack = ExifList::addHeader(*this);
  m_btnBack->addTarget(this, [this](ui::Control& sender) { onActionBack(sender); }, ui::kControlEventTouchUpInside);
  m_tableView = ExifList::addTable(*this, *this, *this);
}

void ExifViewIPad::onActionBack(ui::Control& sender) {
  if (&sender != m_btnBack) return;
  animateCounted(KSlideDuration, 0, 0, [this] {
    const ui::Point centre = center();
    setCenter({centre.x + frame().size.width, centre.y});
  });
}

int ExifViewIPad::numberOfRows(ui::TableView& /*table*/, int /*section*/) { return m_list.numberOfRows(); }

double ExifViewIPad::heightForRow(ui::TableView& /*table*/, const ui::IndexPath& /*indexPath*/) { return KRowHeight; }

void ExifViewIPad::didSelectRow(ui::TableView& /*table*/, const ui::IndexPath& /*indexPath*/) {}

std::unique_ptr<ui::TableViewCell> ExifViewIPad::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  return m_list.cellForRow(table, indexPath.row, bounds().size.width);
}
