// The drop-up choice lists' table: row geometry by the screen's shape, the rows' look, the read-back
// of a chosen row's text.
#include "Retouch/Sources/Export/ExportChooserView.h"

#include "Retouch/Sources/Controls/BrushPanelsDevice.h"
#include "Retouch/Sources/Export/ExportLook.h"
#include "platform/ui/Label.h"

namespace {

// A main screen whose scale is above this counts as a 5.5-inch phone.
constexpr double KExportChooserPlusScale = 2.9;
const ui::Color KExportChooserRowColour = ui::Color::rgb(36, 41, 46);

}  // namespace

// Two-thirds grey, fully opaque.
const ui::Color ExportChooserView::KLightGrey{2.0 / 3, 2.0 / 3, 2.0 / 3, 1};

bool ExportChooserView::iPhone6PlusDevice() { return brushpanels::screenScale() > KExportChooserPlusScale; }

ui::Rect ExportChooserView::getScreenSize() { return brushpanels::screenBounds(); }

double ExportChooserView::rowHeight() {
  const ui::Size screen = getScreenSize().size;
  // Landscape includes a square screen, because the test is height <= width.
  return iPhone6PlusDevice() && screen.height <= screen.width ? KRowHeightLandscape5_5Inch : KRowHeight;
}

ExportChooserView::ExportChooserView(const ui::Rect& frame, std::vector<std::string> rows)
    : ui::View(frame), m_rows(std::move(rows)) {
  createTable();
}

void ExportChooserView::createTable() {
  const double row = rowHeight();
  // The table starts one row down, under the panel's header, and is exactly as tall as all its
  // rows, since scrolling is off.
  auto table = std::make_unique<ui::TableView>(
      ui::Rect{0, row, bounds().size.width, row * static_cast<double>(m_rows.size())}, ui::TableViewStyle::Plain);
  table->setBackgroundColor(ui::Color::clear());
  // No separator is drawn; the one-point gap under each row's coloured view takes its place.
  table->setSeparatorColor(std::nullopt);
  table->setShowsVerticalScrollIndicator(false);
  table->setClipsToBounds(true);
  table->setScrollEnabled(false);
  // The owning panels find the list as the bar's first subview.
  m_tableView = static_cast<ui::TableView*>(insertSubview(std::move(table), 0));
  m_tableView->setTableDelegate(this);
  m_tableView->setDataSource(this);
}

std::string ExportChooserView::showFirstTextElement() const { return m_rows.empty() ? std::string() : m_rows.front(); }

int ExportChooserView::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
  return static_cast<int>(m_rows.size());
}

double ExportChooserView::heightForRow(ui::TableView& /*table*/, const ui::IndexPath& /*indexPath*/) {
  return rowHeight();
}

std::unique_ptr<ui::TableViewCell> ExportChooserView::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  // A reused cell keeps the content added to it earlier.
  std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell(KCellIdentifier);
  if (!cell) cell = std::make_unique<ui::TableViewCell>(KCellIdentifier);
  cell->setBackgroundColor(ui::Color::clear());
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  // The previous row view is cleared first so that row views do not stack in a reused cell.
  cell->removeAddedContent();
  cell->setBackgroundView(nullptr);

  // One point less than the row, which leaves the gap that separates the rows.
  const double width = bounds().size.width, height = rowHeight() - 1;
  auto rowView = std::make_unique<ui::View>(ui::Rect{0, 0, width, height});
  rowView->setBackgroundColor(KExportChooserRowColour);
  rowView->setTag(KRowViewTag);
  auto label = std::make_unique<ui::Label>(ui::Rect{KRowTextLeft, 0, width - KRowTextLeft, height});
  // The row index is taken as given; numberOfRows keeps it within m_rows.
  label->setText(m_rows[static_cast<size_t>(indexPath.row)]);
  label->setFont(ExportLook::font("Roboto-Light", KRowFontSize));
  label->setTag(KRowLabelTag);
  label->setBackgroundColor(ui::Color::clear());
  // Only the chosen row is white, so setActiveElement has to reload the table to recolour the
  // rows.
  label->setTextColor(indexPath.row == m_activeElement ? ui::Color::white() : KLightGrey);
  rowView->addSubview(std::move(label));
  cell->contentView().addSubview(std::move(rowView));
  return cell;
}

std::string ExportChooserView::textOfSelectedCell(const ui::IndexPath& indexPath) const {
  // Gives null for a row whose cell is not on screen, and that is answered with "".
  ui::TableViewCell* cell = m_tableView->cellForRow(indexPath);
  if (cell == nullptr) return {};
  for (const auto& rowView : cell->contentView().subviews()) {
    // The tags find the row view and its label among the cell's other content views.
    if (rowView->tag() != KRowViewTag) continue;
    for (const auto& view : rowView->subviews()) {
      const auto* label = dynamic_cast<const ui::Label*>(view.get());
      if (label != nullptr && label->tag() == KRowLabelTag && !label->text().empty()) return label->text();
    }
  }
  return {};
}

void ExportChooserView::setActiveElement(int row) {
  // The row is stored unchecked; an index outside the rows leaves every row grey.
  m_activeElement = row;
  m_tableView->reloadData();
}
