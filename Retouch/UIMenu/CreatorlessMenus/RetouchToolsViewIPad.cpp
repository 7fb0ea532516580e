// The tablet's table of tool groups under a "Tools" heading.
#include "Retouch/UIMenu/CreatorlessMenus/RetouchToolsViewIPad.h"

#include "Retouch/UIMenu/CreatorlessMenus/CreatorlessMenuColors.h"
#include "Retouch/UIMenu/CreatorlessMenus/MainToolsViewIPadDelegate.h"
#include "platform/ui/Label.h"

namespace {

// The heading ends at y 50, exactly where the table (KTableTop) begins.
const ui::Rect kRetouchToolsHeadingFrame{10, 10, 100, 40};
constexpr double kRetouchToolsRowTextInset = 10;
// A row's content view is taller than the row; the row clips it.
constexpr double kRetouchToolsRowContentHeight = 100;

}  // namespace

// The vector's order is the rows' order, and its size is the row count.
RetouchToolsViewIPad::RetouchToolsViewIPad(const ui::Rect& frame)
    : ui::View(frame),
      m_tableDataText{"Removal", "Retouch tools", "Adjustments  >", "Brushes", "Crop", "Rotate/Flip"} {
  setBackgroundColor(creatorless_menu_colors::kLightGray);
  createTable();
}

RetouchToolsViewIPad::~RetouchToolsViewIPad() {
  // The table goes with this view's base; it must not ask the parts already gone.
  m_tableView->setTableDelegate(nullptr);
  m_tableView->setDataSource(nullptr);
}

void RetouchToolsViewIPad::createTable() {
  auto heading = std::make_unique<ui::Label>(kRetouchToolsHeadingFrame);
  heading->setText("Tools");
  heading->setTextColor(ui::Color::white());
  heading->setTextAlignment(ui::TextAlignment::Left);
  heading->setBackgroundColor(ui::Color::clear());
  heading->setAutoresizingMask(ui::kAutoresizingFlexibleBottomMargin);
  addSubview(std::move(heading));

  const ui::Size size = bounds().size;
  // The table starts under the heading, fills the full width and takes half the view's height at
  // creation.
  auto table = std::make_unique<ui::TableView>(ui::Rect{0, KTableTop, size.width, size.height / 2});
  table->setTag(0);
  table->setBackgroundColor(ui::Color::clear());
  table->setSeparatorColor(std::nullopt);
  table->setShowsVerticalScrollIndicator(false);
  table->setAutoresizingMask(ui::kAutoresizingFlexibleBottomMargin);
  // The table is owned by this view; the pointer stays valid while the view lives.
  m_tableView = static_cast<ui::TableView*>(addSubview(std::move(table)));
  // This view serves as both the delegate and the data source, which the destructor clears before
  // the table goes.
  m_tableView->setTableDelegate(this);
  m_tableView->setDataSource(this);
}

// The section is ignored, so every section reports all six rows.
int RetouchToolsViewIPad::numberOfRows(ui::TableView&, int) { return static_cast<int>(m_tableDataText.size()); }

double RetouchToolsViewIPad::heightForRow(ui::TableView&, const ui::IndexPath&) { return getCellHeight(); }

std::unique_ptr<ui::TableViewCell> RetouchToolsViewIPad::cellForRow(ui::TableView& table,
                                                                    const ui::IndexPath& indexPath) {
  // A reused cell still carries the last row's content, which is removed so labels do not stack.
  std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell(KCellIdentifier);
  if (cell) {
    cell->removeAddedContent();
  } else {
    cell = std::make_unique<ui::TableViewCell>(KCellIdentifier);
  }
  cell->setBackgroundColor(ui::Color::clear());
  cell->setTag(KCellTag);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);

  const double width = bounds().size.width;
  auto content = std::make_unique<ui::View>(ui::Rect{0, 0, width, kRetouchToolsRowContentHeight});
  content->setBackgroundColor(ui::Color::clear());
  // The label starts 10 points in but spans the full width, so it runs 10 points past the right
  // edge.
  auto label = std::make_unique<ui::Label>(ui::Rect{kRetouchToolsRowTextInset, 0, width, KCellHeight});
  // at() throws std::out_of_range for any row beyond the six entries.
  label->setText(m_tableDataText.at(static_cast<size_t>(indexPath.row)));
  label->setTextColor(ui::Color::black());
  label->setTextAlignment(ui::TextAlignment::Left);
  content->addSubview(std::move(label));
  cell->contentView().addSubview(std::move(content));
  return cell;
}

void RetouchToolsViewIPad::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
  // The index path goes to the delegate unchanged; which group it means is for the delegate to
  // map.
  if (m_delegate != nullptr) m_delegate->onActionSelectMainTools(indexPath);
}
