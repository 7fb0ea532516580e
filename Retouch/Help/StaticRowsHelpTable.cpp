// A help table whose rows are ready-made views.
#include "Retouch/Help/StaticRowsHelpTable.h"

#include "platform/ui/TableViewCell.h"

// The cast relies on loadView having set a TableView as the view.
ui::TableView& StaticRowsHelpTable::tableView() { return static_cast<ui::TableView&>(view()); }

void StaticRowsHelpTable::loadView() { setView(std::make_unique<ui::TableView>(ui::Rect{}, m_style)); }

void StaticRowsHelpTable::viewDidLoad() {
  CustomViewController::viewDidLoad();
  // Cleared before SetData so that loading the view again does not append every row twice.
  m_sections.clear();
  SetData();
  tableView().setDataSource(this);
  tableView().setTableDelegate(this);
}

void StaticRowsHelpTable::addRow(int section, RowMaker maker) {
  // The sections grow up to the index asked for; skipping an index leaves empty sections in
  // between.
  if (static_cast<int>(m_sections.size()) <= section) m_sections.resize(section + 1);
  // The maker is called once here only to read its view's frame height, and that view is dropped.
  // Makers must therefore give views of the same height each time, since cells get new views.
  m_sections[section].heights.push_back(maker()->frame().size.height);
  m_sections[section].makers.push_back(std::move(maker));
}

int StaticRowsHelpTable::numberOfRows(ui::TableView&, int section) {
  // A section beyond those built has no rows.
  return section < static_cast<int>(m_sections.size()) ? static_cast<int>(m_sections[section].makers.size()) : 0;
}

std::unique_ptr<ui::TableViewCell> StaticRowsHelpTable::makeCell(const ui::IndexPath&) {
  return std::make_unique<ui::TableViewCell>(kCellIdentifier);
}

std::unique_ptr<ui::TableViewCell> StaticRowsHelpTable::cellForRow(ui::TableView&, const ui::IndexPath& indexPath) {
  std::unique_ptr<ui::TableViewCell> cell = makeCell(indexPath);
  if (indexPath.section < static_cast<int>(m_sections.size()) &&
      indexPath.row < static_cast<int>(m_sections[indexPath.section].makers.size()))
    cell->contentView().addSubview(m_sections[indexPath.section].makers[indexPath.row]());
  return cell;
}

double StaticRowsHelpTable::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
  // The height is the one recorded by addRow; paths outside the built rows get 0.
  if (indexPath.section >= static_cast<int>(m_sections.size())) return 0;
  const std::vector<double>& heights = m_sections[indexPath.section].heights;
  return indexPath.row < static_cast<int>(heights.size()) ? heights[indexPath.row] : 0;
}
