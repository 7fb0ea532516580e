// The "App Tools" help: a grouped table explaining each icon of the start screen, the editing
// screen's top panel and the tools of the four editing modes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Retouch/Help/CustomToolDescIconCell.h"
#include "Retouch/Help/HelpArticleTable.h"

// Pushed onto the help stack by the settings-and-help table. The content is built once.
class WhatIconsMean : public HelpArticleTable {
 public:
  static constexpr const char* KCellIdentifier = "ToolCell";

  struct Row {
    std::string imageName;
    std::string title;
    std::string description;
  };

  explicit WhatIconsMean(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  // The six localised section titles and their rows, in table order.
  const std::vector<std::string>& sectionTitles() const { return m_sectionsTitleArray; }
  const std::vector<std::vector<Row>>& sections() const { return m_sectionsArray; }

  // The table's data source and delegate.
  int numberOfSections(ui::TableView&) override;
  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  double heightForHeader(ui::TableView&, int section) override;
  std::unique_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;

 private:
  void setData() override;
  void configureCell(CustomToolDescIconCell& cell, const ui::IndexPath& indexPath) const;
  CustomToolDescIconCell& prototypeCell();

  std::vector<std::string> m_sectionsTitleArray;
  std::vector<std::vector<Row>> m_sectionsArray;
  std::unique_ptr<CustomToolDescIconCell> m_prototypeCell;
};
