// Row geometry, the cells in view and their reuse, headers, and selection by tapping.
#include "platform/ui/TableView.h"

#include <algorithm>
#include <utility>

namespace ui {

TableView::TableView(const Rect& frame) : ScrollView(frame) { setBackgroundColor(Color::white()); }

void TableView::setTableDelegate(TableViewDelegate* delegate) {
  m_tableDelegate = delegate;
  setDelegate(delegate);
  reloadData();
}

void TableView::setSeparatorColor(const std::optional<Color>& color) {
  m_separatorColor = color;
  for (auto& [indexPath, cell] : m_visible) cell->setSeparatorColor(color);
}

int TableView::numberOfRows(int section) const {
  return section >= 0 && section < int(m_sections.size()) ? int(m_sections[section].rowTops.size()) : 0;
}

void TableView::reloadData() {
  for (auto& [indexPath, cell] : m_visible) enqueue(std::unique_ptr<TableViewCell>(static_cast<TableViewCell*>(cell->removeFromSuperview().release())));
  m_visible.clear();
  for (auto& [section, header] : m_headers) header->removeFromSuperview();
  m_headers.clear();
  m_pressed.reset();
  computeGeometry();
  if (m_selected && (m_selected->section >= int(m_sections.size()) || m_selected->row >= numberOfRows(m_selected->section))) {
    m_selected.reset();
  }
  setNeedsLayout();
  layoutIfNeeded();
}

void TableView::computeGeometry() {
  m_sections.clear();
  double y = 0;
  const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSections(*this)) : 0;
  for (int s = 0; s < sections; ++s) {
    Section section;
    section.top = y;
    double header = m_tableDelegate ? m_tableDelegate->heightForHeader(*this, s) : -1;
    if (header < 0) header = m_headerHeight >= 0 ? m_headerHeight : (m_dataSource->titleForHeader(*this, s).empty() ? 0 : kDefaultHeaderHeight);
    section.headerHeight = header;
    y += header;
    const int rows = std::max(0, m_dataSource->numberOfRows(*this, s));
    for (int r = 0; r < rows; ++r) {
      double height = m_tableDelegate ? m_tableDelegate->heightForRow(*this, {s, r}) : -1;
      if (height < 0) height = m_rowHeight;
      section.rowTops.push_back(y);
      section.rowHeights.push_back(height);
      y += height;
    }
    m_sections.push_back(std::move(section));
  }
  setContentSize({bounds().size.width, y});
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

void TableView::enqueue(std::unique_ptr<TableViewCell> cell) {
  const std::string identifier = cell->reuseIdentifier();
  m_reusePool[identifier].push_back(std::move(cell));
}

std::unique_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  auto pool = m_reusePool.find(identifier);
  if (pool == m_reusePool.end() || pool->second.empty()) return nullptr;
  std::unique_ptr<TableViewCell> cell = std::move(pool->second.back());
  pool->second.pop_back();
  cell->prepareForReuse();
  return cell;
}

void TableView::layoutSubviews() {
  if (contentSize().width != bounds().size.width) setContentSize({bounds().size.width, contentSize().height});
  layoutRows();
  ScrollView::layoutSubviews();
}

void TableView::layoutRows() {
  const double top = contentOffset().y, bottom = top + bounds().size.height;
  const double width = bounds().size.width;
  auto inView = [&](double y, double height) { return height > 0 && y < bottom && y + height > top; };

  for (auto entry = m_visible.begin(); entry != m_visible.end();) {
    const Rect row = rectForRow(entry->first);
    if (inView(row.minY(), row.size.height)) {
      entry->second->setFrame(row);
      ++entry;
      continue;
    }
    enqueue(std::unique_ptr<TableViewCell>(static_cast<TableViewCell*>(entry->second->removeFromSuperview().release())));
    entry = m_visible.erase(entry);
  }
  for (auto entry = m_headers.begin(); entry != m_headers.end();) {
    const Section& section = m_sections[entry->first];
    if (inView(section.top, section.headerHeight)) {
      ++entry;
      continue;
    }
    entry->second->removeFromSuperview();
    entry = m_headers.erase(entry);
  }
  if (!m_dataSource) return;

  for (int s = 0; s < int(m_sections.size()); ++s) {
    const Section& section = m_sections[s];
    if (inView(section.top, section.headerHeight) && !m_headers.count(s)) {
      auto header = std::make_unique<Label>(Rect{0, section.top, width, section.headerHeight});
      header->setBackgroundColor(Color::rgb(239, 239, 244));
      header->setTextColor(Color::rgb(109, 109, 114));
      header->setFont(Font::systemFont(13));
      header->setText("    " + m_dataSource->titleForHeader(*this, s));
      m_headers[s] = addSubview(std::move(header));
    }
    // Rows of the section that are in view, found by bisection of their tops.
    auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), top);
    int row = std::max(0, int(first - section.rowTops.begin()) - 1);
    for (; row < int(section.rowTops.size()) && section.rowTops[row] < bottom; ++row) {
      const IndexPath indexPath{s, row};
      if (!inView(section.rowTops[row], section.rowHeights[row]) || m_visible.count(indexPath)) continue;
      std::unique_ptr<TableViewCell> cell = m_dataSource->cellForRow(*this, indexPath);
      if (!cell) continue;
      cell->setFrame(rectForRow(indexPath));
      cell->setSeparatorColor(m_separatorColor);
      cell->setSelected(m_selected == indexPath, false);
      TableViewCell* shown = static_cast<TableViewCell*>(addSubview(std::move(cell)));
      m_visible[indexPath] = shown;
      if (m_tableDelegate) m_tableDelegate->willDisplayCell(*this, *shown, indexPath);
    }
  }
}

void TableView::selectRow(const std::optional<IndexPath>& indexPath, bool animated, TableViewScrollPosition position) {
  if (m_selected) {
    if (TableViewCell* cell = cellForRow(*m_selected)) cell->setSelected(false, animated);
  }
  m_selected = indexPath;
  if (!indexPath) return;
  if (TableViewCell* cell = cellForRow(*indexPath)) cell->setSelected(true, animated);
  if (position != TableViewScrollPosition::None) scrollToRow(*indexPath, position, animated);
}

void TableView::deselectRow(const IndexPath& indexPath, bool animated) {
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
      offset.y = row.minY();
      break;
    case TableViewScrollPosition::Middle:
      offset.y = row.midY() - height / 2;
      break;
    case TableViewScrollPosition::Bottom:
      offset.y = row.maxY() - height;
      break;
    case TableViewScrollPosition::None:
      scrollRectToVisible(row, animated);
      return;
  }
  offset.y = std::clamp(offset.y, minimumOffset().y, maximumOffset().y);
  setContentOffset(offset, animated);
}

void TableView::touchesBegan(const TouchSet& touches) {
  ScrollView::touchesBegan(touches);
  const Touch& touch = *touches.front();
  m_pressed.reset();
  // A touch taken over from a cell arrives again as began, away from where it began: not a press.
  if (!m_allowsSelection || touch.windowLocation != touch.beganWindowLocation) return;
  m_pressed = indexPathForRowAtPoint(touch.locationInView(this));
  if (m_pressed) {
    if (TableViewCell* cell = cellForRow(*m_pressed)) cell->setHighlighted(true);
  }
}

void TableView::touchesEnded(const TouchSet& touches) {
  const bool tapped = !isDragging();
  std::optional<IndexPath> pressed = std::exchange(m_pressed, std::nullopt);
  if (pressed) {
    if (TableViewCell* cell = cellForRow(*pressed)) cell->setHighlighted(false);
  }
  ScrollView::touchesEnded(touches);
  if (!tapped || !pressed) return;
  const std::optional<IndexPath> previous = m_selected;
  if (previous && previous != pressed) {
    selectRow(std::nullopt, false, TableViewScrollPosition::None);
    if (m_tableDelegate) m_tableDelegate->didDeselectRow(*this, *previous);
  }
  selectRow(pressed, false, TableViewScrollPosition::None);
  if (m_tableDelegate) m_tableDelegate->didSelectRow(*this, *pressed);
}

void TableView::touchesCancelled(const TouchSet& touches) {
  if (m_pressed) {
    if (TableViewCell* cell = cellForRow(*m_pressed)) cell->setHighlighted(false);
    m_pressed.reset();
  }
  ScrollView::touchesCancelled(touches);
}

}  // namespace ui
