// The tablet's layers list.
#include "Retouch/Sources/Controls/LayersViewIPad.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// A grey at two thirds in each channel, fully opaque.
const ui::Color KLayersBackground{2.0 / 3, 2.0 / 3, 2.0 / 3, 1};
// Opaque red fills the square where each row's thumbnail will go.
const ui::Color KLayersPlaceholder{1, 0, 0, 1};

}  // namespace

// The four fixed names are the rows: numberOfRows counts them and makeRowView reads one per row.
LayersViewIPad::LayersViewIPad(const ui::Rect& frame)
    : ui::View(frame), m_tableDataText{"Layer1", "Layer2", "Layer1", "Layer1"} {
  setBackgroundColor(KLayersBackground);
  createTable();
}

// backgroundFrame becomes the view's own frame through the one-argument constructor.
LayersViewIPad::LayersViewIPad(const ui::Rect& /*frame*/, const ui::Rect& backgroundFrame)
    : LayersViewIPad(backgroundFrame) {}

void LayersViewIPad::createTable() {
  auto title = std::make_unique<ui::Label>(ui::Rect{10, 10, 100, 30});
  title->setText("Layers");
  title->setTextColor(ui::Color::white());
  title->setTextAlignment(ui::TextAlignment::Left);
  title->setBackgroundColor(ui::Color::clear());
  addSubview(std::move(title));

  // The table starts 50 points down, under the 30-high heading placed at y 10, and fills the rest
  // of the bounds as they are now; a 400-high view gives a 350-high table.
  const ui::Size size = bounds().size;
  auto table = std::make_unique<ui::TableView>(ui::Rect{0, 50, size.width, size.height - 50});
  table->setBackgroundColor(ui::Color::clear());
  table->setSeparatorColor(std::nullopt);
  table->setShowsVerticalScrollIndicator(false);
  // The table is moved into the view, so m_tableView only points at it.
  m_tableView = static_cast<ui::TableView*>(addSubview(std::move(table)));
  // The view answers for the table itself, as both its delegate and its data source.
  m_tableView->setTableDelegate(this);
  m_tableView->setDataSource(this);
}

int LayersViewIPad::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
  // Always four, since the names are set only in the constructor.
  return static_cast<int>(m_tableDataText.size());
}

double LayersViewIPad::heightForRow(ui::TableView& /*table*/, const ui::IndexPath& /*indexPath*/) {
  // Every row is KCellHeight (100) high, matching the row view's frame in makeRowView.
  return getCellHeight();
}

void LayersViewIPad::didSelectRow(ui::TableView& /*table*/, const ui::IndexPath& /*indexPath*/) {}

// row must index m_tableDataText (0 to 3 here), since operator[] does no bounds check.
std::unique_ptr<ui::View> LayersViewIPad::makeRowView(int row) const {
  auto rowView = std::make_unique<ui::View>(ui::Rect{0, 0, bounds().size.width, KCellHeight});
  rowView->setBackgroundColor(ui::Color::clear());
  // The 80 by 90 square at (10, 5) and the label at (110, 20) both fit inside the 100-high row.
  auto placeholder = std::make_unique<ui::ImageView>(ui::Rect{10, 5, 80, 90});
  placeholder->setBackgroundColor(KLayersPlaceholder);
  rowView->addSubview(std::move(placeholder));
  auto name = std::make_unique<ui::Label>(ui::Rect{110, 20, 150, 60});
  name->setText(m_tableDataText[row]);
  name->setTextColor(ui::Color::white());
  name->setTextAlignment(ui::TextAlignment::Left);
  name->setBackgroundColor(ui::Color::clear());
  rowView->addSubview(std::move(name));
  return rowView;
}

std::unique_ptr<ui::TableViewCell> LayersViewIPad::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell(KCellIdentifier);
  if (cell) {
    // A dequeued cell still carries an earlier row's views; clearing them keeps rows from stacking
    // on each other.
    cell->removeAddedContent();
  } else {
    cell = std::make_unique<ui::TableViewCell>(KCellIdentifier);
  }
  // No selection highlight, in line with didSelectRow doing nothing.
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cell->setBackgroundColor(ui::Color::clear());
  cell->contentView().addSubview(makeRowView(indexPath.row));
  return cell;
}
