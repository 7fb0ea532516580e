// Row geometry, the cells in view and their reuse, headers, and selection by tapping.
#include "platform/ui/TableView.h"

#include <algorithm>
#include <utility>

namespace ui {

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), m_style(style) {
  setBackgroundColor(style == TableViewStyle::Grouped ? Color::rgb(239, 239, 244) : Color::white());
}

// The old view is removed and the new one, if any, added. Data is reloaded because the header's
// height shifts every row and the footer's changes the content size.
void TableView::replaceTableView(View*& slot, std::unique_ptr<View> view) {
  if (slot) slot->removeFromSuperview();
  slot = view ? addSubview(std::move(view)) : nullptr;
  reloadData();
}

void TableView::setTableHeaderView(std::unique_ptr<View> view) { replaceTableView(m_tableHeader, std::move(view)); }
void TableView::setTableFooterView(std::unique_ptr<View> view) { replaceTableView(m_tableFooter, std::move(view)); }

void TableView::setTableDelegate(TableViewDelegate* delegate) {
  m_tableDelegate = delegate;
  // The table delegate also serves as the scroll view's delegate.
  setDelegate(delegate);
  reloadData();
}

void TableView::setSeparatorColor(const std::optional<Color>& color) {
  m_separatorColor = color;
  // Only cells on screen are updated here; cells shown later get the colour in layoutRows.
  for (auto& [indexPath, cell] : m_visible) cell->setSeparatorColor(color);
}

int TableView::numberOfRows(int section) const {
  // A section out of range has no rows.
  return section >= 0 && section < int(m_sections.size()) ? int(m_sections[section].rowTops.size()) : 0;
}

void TableView::reloadData() {
  // Visible cells go back to the reuse pool. Header and footer views are removed and not pooled.
  for (auto& [indexPath, cell] : m_visible) m_reusePool.recycle(*cell);
  m_visible.clear();
  for (std::map<int, View*>* shown : {&m_headers, &m_footers}) {
    for (auto& [section, view] : *shown) view->removeFromSuperview();
    shown->clear();
  }
  // The pressed row is dropped because its highlighted cell may no longer be shown.
  m_pressed.reset();
  computeGeometry();
  // The selection survives only while its index path still exists; it is not moved to follow the
  // data.
  if (m_selected && (m_selected->section >= int(m_sections.size()) || m_selected->row >= numberOfRows(m_selected->section))) {
    m_selected.reset();
  }
  setNeedsLayout();
  // Layout runs at once so the new cells are in place when this returns.
  layoutIfNeeded();
}

void TableView::computeGeometry() {
  m_sections.clear();
  // Sections begin below the table header.
  double y = m_tableHeader ? m_tableHeader->frame().size.height : 0;
  // A negative section count, or no data source, gives no sections.
  const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSections(*this)) : 0;
  for (int s = 0; s < sections; ++s) {
    Section section;
    section.top = y;
    section.headerHeight = headerHeight(s);
    y += section.headerHeight;
    const int rows = std::max(0, m_dataSource->numberOfRows(*this, s));
    for (int r = 0; r < rows; ++r) {
      const double height = rowHeight({s, r});
      section.rowTops.push_back(y);
      section.rowHeights.push_back(height);
      y += height;
    }
    section.footerTop = y;
    section.footerHeight = footerHeight(s);
    y += section.footerHeight;
    m_sections.push_back(std::move(section));
  }
  if (m_tableFooter) y += m_tableFooter->frame().size.height;
  setContentSize({bounds().size.width, y});
}

double TableView::rowHeight(const IndexPath& indexPath) {
  // The delegate's height is used unless it is negative and not automatic; then the table's row
  // height applies. For example, a delegate answer of -5 falls back to m_rowHeight.
  double height = m_tableDelegate ? m_tableDelegate->heightForRow(*this, indexPath) : -1;
  if (height < 0 && height != kAutomaticDimension) height = m_rowHeight;
  // A fixed height below zero becomes 0.
  if (height != kAutomaticDimension) return std::max(0.0, height);
  // Measured on the cell the row would show, which then waits in the reuse pool.
  std::unique_ptr<TableViewCell> cell = m_dataSource->cellForRow(*this, indexPath);
  // With no cell to measure, the row gets the default height.
  if (!cell) return kDefaultRowHeight;
  const double width = bounds().size.width;
  // The cell is given the table's width, keeping its own height, so its layout and sizeThatFits
  // measure at that width.
  cell->setFrame({0, 0, width, cell->frame().size.height});
  cell->layoutIfNeeded();
  height = cell->sizeThatFits({width, 0}).height;
  m_reusePool.add(std::move(cell));
  return height;
}

double TableView::headerHeight(int section) {
  const double asked = m_tableDelegate ? m_tableDelegate->heightForHeader(*this, section) : -1;
  // The header height is the first of these: the delegate's answer if non-negative, the table's
  // header height if non-negative, the grouped constant, and otherwise the default height for a
  // titled plain section or 0 for one without a title.
  if (asked >= 0) return asked;
  if (m_headerHeight >= 0) return m_headerHeight;
  if (m_style == TableViewStyle::Grouped) return kGroupedHeaderHeight;
  return m_dataSource->titleForHeader(*this, section).empty() ? 0 : kDefaultHeaderHeight;
}

double TableView::footerHeight(int section) {
  const double asked = m_tableDelegate ? m_tableDelegate->heightForFooter(*this, section) : -1;
  if (asked >= 0) return asked;
  // With no answer from the delegate, a negative footer height counts as 0.
  return std::max(0.0, m_footerHeight);
}

Rect TableView::rectForRow(const IndexPath& indexPath) const {
  if (indexPath.section < 0 || indexPath.section >= int(m_sections.size())) return {};
  const Section& section = m_sections[indexPath.section];
  if (indexPath.row < 0 || indexPath.row >= int(section.rowTops.size())) return {};
  return {0, section.rowTops[indexPath.row], bounds().size.width, section.rowHeights[indexPath.row]};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const Point& point) const {
  for (int s = 0; s < int(m_sections.size()); ++s) {
    const Section& section = m_sections[s];
    // upper_bound finds the first row starting after y, so the row before it is the only
    // candidate. With tops 0, 44 and 88 and heights of 44, y = 50 gives row 1. A point in a
    // header, in a footer or past a section falls through to the next section.
    auto after = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), point.y);
    if (after == section.rowTops.begin()) continue;
    const int row = int(after - section.rowTops.begin()) - 1;
    if (point.y < section.rowTops[row] + section.rowHeights[row]) return IndexPath{s, row};
  }
  return std::nullopt;
}

TableViewCell* TableView::cellForRow(const IndexPath& indexPath) const {
  auto found = m_visible.find(indexPath);
  return found == m_visible.end() ? nullptr : found->second;
}

std::vector<TableViewCell*> TableView::visibleCells() const {
  std::vector<TableViewCell*> cells;
  for (const auto& [indexPath, cell] : m_visible) cells.push_back(cell);
  return cells;
}

std::unique_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  return m_reusePool.dequeue(identifier);
}

void TableView::layoutSubviews() {
  // The content width follows width changes; row heights are not measured again here.
  if (contentSize().width != bounds().size.width) setContentSize({bounds().size.width, contentSize().height});
  layoutRows();
  ScrollView::layoutSubviews();
}

void TableView::layoutRows() {
  const double top = contentOffset().y, bottom = top + bounds().size.height;
  const double width = bounds().size.width;
  // Content coordinates are used, and zero-height rows or views never count as in view.
  auto inView = [&](double y, double height) { return height > 0 && y < bottom && y + height > top; };

  // Shown cells still in view are moved to their rows; the rest are recycled.
  for (auto entry = m_visible.begin(); entry != m_visible.end();) {
    const Rect row = rectForRow(entry->first);
    if (inView(row.minY(), row.size.height)) {
      entry->second->setFrameAroundTransform(row);
      ++entry;
      continue;
    }
    m_reusePool.recycle(*entry->second);
    entry = m_visible.erase(entry);
  }
  // The table header is pinned to the content's top and the footer to its bottom, both across the
  // full width.
  if (m_tableHeader) m_tableHeader->setFrame({0, 0, width, m_tableHeader->frame().size.height});
  if (m_tableFooter) {
    const double height = m_tableFooter->frame().size.height;
    m_tableFooter->setFrame({0, contentSize().height - height, width, height});
  }
  // Without a data source, only the table header and footer are placed.
  if (!m_dataSource) return;
  layoutSectionViews(m_headers, true, inView);
  layoutSectionViews(m_footers, false, inView);

  for (int s = 0; s < int(m_sections.size()); ++s) {
    const Section& section = m_sections[s];
    // Rows of the section that are in view, found by bisection of their tops.
    auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), top);
    // The search starts at the row that holds the top edge, or at row 0 if the top is above the
    // first row.
    int row = std::max(0, int(first - section.rowTops.begin()) - 1);
    // The loop stops at the first row that starts at or below the bottom edge.
    for (; row < int(section.rowTops.size()) && section.rowTops[row] < bottom; ++row) {
      const IndexPath indexPath{s, row};
      if (!inView(section.rowTops[row], section.rowHeights[row]) || m_visible.count(indexPath)) continue;
      std::unique_ptr<TableViewCell> cell = m_dataSource->cellForRow(*this, indexPath);
      // A null cell leaves the row empty, and the data source is asked again on the next layout.
      if (!cell) continue;
      // A cell turned by its data source (a list running sideways) still fills its row.
      cell->setFrameAroundTransform(rectForRow(indexPath));
      cell->setSeparatorColor(m_separatorColor);
      // A new cell takes the selection state without animation.
      cell->setSelected(m_selected == indexPath, false);
      // The cast holds because the view added here is the TableViewCell just made.
      TableViewCell* shown = static_cast<TableViewCell*>(addSubview(std::move(cell)));
      m_visible[indexPath] = shown;
      // willDisplayCell runs only after the cell is in the view tree at its frame.
      if (m_tableDelegate) m_tableDelegate->willDisplayCell(*this, *shown, indexPath);
    }
  }
}

std::unique_ptr<View> TableView::makeHeaderView(int section, const Rect& frame) {
  // A delegate's header view takes precedence over a title label.
  if (std::unique_ptr<View> view = m_tableDelegate ? m_tableDelegate->viewForHeader(*this, section) : nullptr) return view;
  const std::string title = m_dataSource->titleForHeader(*this, section);
  if (title.empty()) return nullptr;
  auto header = std::make_unique<Label>(frame);
  const bool grouped = m_style == TableViewStyle::Grouped;
  header->setBackgroundColor(grouped ? Color::clear() : Color::rgb(239, 239, 244));
  header->setTextColor(Color::rgb(109, 109, 114));
  header->setFont(Font::systemFont(13));
  // The leading spaces indent the title from the left edge.
  header->setText("    " + title);
  return header;
}

// Section views follow the same pass as rows: views out of view are removed and missing ones made.
// They are discarded rather than reused.
void TableView::layoutSectionViews(std::map<int, View*>& shown, bool headers, const std::function<bool(double, double)>& inView) {
  const double width = bounds().size.width;
  auto space = [&](int s) {
    const Section& section = m_sections[s];
    return headers ? Rect{0, section.top, width, section.headerHeight} : Rect{0, section.footerTop, width, section.footerHeight};
  };
  for (auto entry = shown.begin(); entry != shown.end();) {
    const Rect area = space(entry->first);
    if (inView(area.minY(), area.size.height)) {
      entry->second->setFrame(area);
      ++entry;
      continue;
    }
    entry->second->removeFromSuperview();
    entry = shown.erase(entry);
  }
  for (int s = 0; s < int(m_sections.size()); ++s) {
    const Rect area = space(s);
    if (!inView(area.minY(), area.size.height) || shown.count(s)) continue;
    std::unique_ptr<View> view = headers ? makeHeaderView(s, area)
                                         : (m_tableDelegate ? m_tableDelegate->viewForFooter(*this, s) : nullptr);
    if (!view) continue;
    view->setFrame(area);
    shown[s] = addSubview(std::move(view));
  }
}

void TableView::selectRow(const std::optional<IndexPath>& indexPath, bool animated, TableViewScrollPosition position) {
  // The old selection's cell is unhighlighted only if it is on screen; off-screen cells get their
  // state when they are shown.
  if (m_selected) {
    if (TableViewCell* cell = cellForRow(*m_selected)) cell->setSelected(false, animated);
  }
  m_selected = indexPath;
  // nullopt clears the selection without scrolling.
  if (!indexPath) return;
  if (TableViewCell* cell = cellForRow(*indexPath)) cell->setSelected(true, animated);
  if (position != TableViewScrollPosition::None) scrollToRow(*indexPath, position, animated);
}

void TableView::deselectRow(const IndexPath& indexPath, bool animated) {
  // Only the selected row can be deselected; any other index path is ignored.
  if (m_selected != indexPath) return;
  if (TableViewCell* cell = cellForRow(indexPath)) cell->setSelected(false, animated);
  m_selected.reset();
}

void TableView::scrollToRow(const IndexPath& indexPath, TableViewScrollPosition position, bool animated) {
  const Rect row = rectForRow(indexPath);
  const double height = bounds().size.height;
  Point offset = contentOffset();
  switch (position) {
    case TableViewScrollPosition::Top:
      // For a row from 200 to 244 in a view 400 high, Top gives 200, Middle 222 - 200 = 22, and
      // Bottom 244 - 400 = -156 before clamping.
      offset.y = row.minY();
      break;
    case TableViewScrollPosition::Middle:
      offset.y = row.midY() - height / 2;
      break;
    case TableViewScrollPosition::Bottom:
      offset.y = row.maxY() - height;
      break;
    case TableViewScrollPosition::None:
      // None scrolls only as far as needed to show the row.
      scrollRectToVisible(row, animated);
      return;
  }
  // The offset is kept within the scroll limits, so rows near either end cannot be scrolled past
  // the content.
  offset.y = std::clamp(offset.y, minimumOffset().y, maximumOffset().y);
  setContentOffset(offset, animated);
}

void TableView::touchesBegan(const TouchSet& touches) {
  ScrollView::touchesBegan(touches);
  // Only the first touch of the set is considered.
  const Touch& touch = *touches.front();
  m_pressed.reset();
  // A touch taken over from a cell arrives again as began, away from where it began: not a press.
  if (!m_allowsSelection || touch.windowLocation != touch.beganWindowLocation) return;
  // The row under the finger is highlighted while pressed; a point outside any row presses
  // nothing.
  m_pressed = indexPathForRowAtPoint(touch.locationInView(this));
  if (m_pressed) {
    if (TableViewCell* cell = cellForRow(*m_pressed)) cell->setHighlighted(true);
  }
}

void TableView::touchesEnded(const TouchSet& touches) {
  // Whether the touch was a drag is read before the scroll view handles its end.
  const bool tapped = !isDragging();
  std::optional<IndexPath> pressed = std::exchange(m_pressed, std::nullopt);
  if (pressed) {
    if (TableViewCell* cell = cellForRow(*pressed)) cell->setHighlighted(false);
  }
  ScrollView::touchesEnded(touches);
  // A drag, or a press that missed every row, changes no selection.
  if (!tapped || !pressed) return;
  const std::optional<IndexPath> previous = m_selected;
  // The delegate hears of a deselection only when a different row is tapped. Tapping the selected
  // row selects it again and sends only didSelectRow.
  if (previous && previous != pressed) {
    selectRow(std::nullopt, false, TableViewScrollPosition::None);
    if (m_tableDelegate) m_tableDelegate->didDeselectRow(*this, *previous);
  }
  selectRow(pressed, false, TableViewScrollPosition::None);
  if (m_tableDelegate) m_tableDelegate->didSelectRow(*this, *pressed);
}

void TableView::touchesCancelled(const TouchSet& touches) {
  // A cancelled touch removes the highlight without selecting anything.
  if (m_pressed) {
    if (TableViewCell* cell = cellForRow(*m_pressed)) cell->setHighlighted(false);
    m_pressed.reset();
  }
  ScrollView::touchesCancelled(touches);
}

}  // namespace ui
