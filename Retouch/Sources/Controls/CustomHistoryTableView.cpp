// The phone's history list: its two modes, its rows' count and length, and choosing a state.
#include "Retouch/Sources/Controls/CustomHistoryTableView.h"

#include <cmath>

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Button.h"

namespace {

// The table's turn in portrait: its rows, stacked down its own length, then run left to right.
ui::AffineTransform customHistoryTableTurn(bool portrait) {
  return portrait ? ui::AffineTransform::rotation(-M_PI / 2) : ui::AffineTransform::identity();
}

}  // namespace

CustomHistoryTableView::CustomHistoryTableView(const ui::Rect& frame, std::vector<HistoryItemRecord> items)
    : ui::View(frame), m_historyItems(std::move(items)) {
  const ui::Rect filled{{0, 0}, frame.size};
  auto backdrop = std::make_unique<ui::View>(filled);
  backdrop->setBackgroundColor(backdropColour());
  backdrop->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  m_tableBgView = addSubview(std::move(backdrop));

  auto table = std::make_unique<ui::TableView>(filled, ui::TableViewStyle::Plain);
  table->setBackgroundColor(ui::Color::clear());
  table->setShowsHorizontalScrollIndicator(false);
  table->setShowsVerticalScrollIndicator(false);
  table->setSeparatorColor(std::nullopt);
  m_historyTableView = static_cast<ui::TableView*>(addSubview(std::move(table)));
  m_historyTableView->setTransform(customHistoryTableTurn(true));
  m_historyTableView->setFrameAroundTransform(filled);
  m_historyTableView->setTableDelegate(this);
  m_historyTableView->setDataSource(this);
}

// The table goes first: it would otherwise ask this list, half destroyed, about its rows.
CustomHistoryTableView::~CustomHistoryTableView() {
  m_historyTableView->setTableDelegate(nullptr);
  m_historyTableView->setDataSource(nullptr);
}

double CustomHistoryTableView::portraitItemSize() { return SysInfo::is5_5InchDisplay() ? 62 : 80; }

double CustomHistoryTableView::rowSize() const { return m_isPortrait ? portraitItemSize() : KLandscapeRowHeight; }

int CustomHistoryTableView::numberOfRows(ui::TableView&, int) { return int(m_historyItems.size()) + 1; }

double CustomHistoryTableView::heightForRow(ui::TableView&, const ui::IndexPath&) { return rowSize(); }

std::unique_ptr<ui::TableViewCell> CustomHistoryTableView::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell(KReuseIdentifier);
  if (!cell) cell = std::make_unique<ui::TableViewCell>(KReuseIdentifier);
  // A reused cell sheds the row it showed before.
  cell->removeAddedContent();
  composeRow(*cell, indexPath.row);
  return cell;
}

void CustomHistoryTableView::setActiveHistoryItemAtIndex(int index) {
  m_selectedItem = index == -1 ? 0 : index;
  m_historyTableView->reloadData();
}

void CustomHistoryTableView::onHistoryItemPressed(const ui::Button& sender) {
  ALGOTEST_LOG_ERROR("history item has been selected");
  // Read before the reload, which takes the button's row apart.
  const int index = sender.tag();
  m_selectedItem = index;
  m_historyTableView->reloadData();
  if (m_delegate) m_delegate->revertToHistoryItem(index);
}

void CustomHistoryTableView::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  // The end row closes the time line; it holds no state.
  if (indexPath.row == int(m_historyItems.size())) return;
  m_selectedItem = indexPath.row;
  table.deselectRow(indexPath, false);
  table.reloadData();
  if (m_delegate) m_delegate->revertToHistoryItem(indexPath.row);
}

void CustomHistoryTableView::updateToPortraitOrientationWithSize(const ui::Size& size) {
  m_isPortrait = true;
  m_tableBgView->setHidden(false);
  m_historyTableView->setTransform(customHistoryTableTurn(true));
  m_historyTableView->setFrameAroundTransform({{0, 0}, size});
  m_historyTableView->reloadData();
}

void CustomHistoryTableView::updateToLandscapeOrientationWithSize(const ui::Size& size) {
  m_isPortrait = false;
  m_tableBgView->setHidden(true);
  m_historyTableView->setTransform(customHistoryTableTurn(false));
  m_historyTableView->setFrameAroundTransform({{0, 0}, size});
  m_historyTableView->reloadData();
}

std::string CustomHistoryTableView::shownTitle(const std::string& title) {
  const std::string beforeTab = title.substr(0, title.find('\t'));
  return beforeTab == " " ? title : beforeTab;
}
