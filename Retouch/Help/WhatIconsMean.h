// The "App Tools" help: a grouped table explaining each icon of the start screen, the editing
// screen's top panel and the tools of the four editing modes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Retouch/Help/CustomToolDescIconCell.h"
#include "Retouch/Sources/Controls/CustomViewController.h"
#include "platform/ui/TableView.h"

// Pushed onto the help stack by the settings-and-help table. Its back button ("Info") pops it;
// Done dismisses the whole presented stack. Rows are informational: selecting one does nothing.
// The content is built once; a change of the text size measures the rows again.
class WhatIconsMean : public CustomViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr const char* KCellIdentifier = "ToolCell";
  static constexpr double KHeaderHeight = 58;
  static constexpr double KHeaderFontSize = 15;
  static constexpr double KHeaderLeft = 20;

  struct Row {
    std::string imageName;
    std::string title;
    std::string description;
  };

  explicit WhatIconsMean(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~WhatIconsMean() override;

  ui::TableView& tableView();
  // The six localised section titles and their rows, in table order.
  const std::vector<std::string>& sectionTitles() const { return m_sectionsTitleArray; }
  const std::vector<std::vector<Row>>& sections() const { return m_sectionsArray; }

  void loadView() override;
  void viewDidLoad() override;
  // The rows are measured again when the table's width changed since they were last measured.
  void viewWillLayoutSubviews() override;
  // Dismisses the presented help stack, animated.
  void DismissController();

  // The table's data source and delegate.
  int numberOfSections(ui::TableView&) override;
  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  double heightForHeader(ui::TableView&, int section) override;
  double heightForFooter(ui::TableView&, int section) override;
  std::unique_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;

 private:
  void setData();
  void configureCell(CustomToolDescIconCell& cell, const ui::IndexPath& indexPath) const;
  CustomToolDescIconCell& prototypeCell();

  ui::TableViewStyle m_style;
  std::vector<std::string> m_sectionsTitleArray;
  std::vector<std::vector<Row>> m_sectionsArray;
  std::unique_ptr<CustomToolDescIconCell> m_prototypeCell;
  // The table width the rows were last measured at.
  double m_measuredWidth = -1;
};
