// The tablet's table of tool groups under a "Tools" heading.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/TableView.h"

class MainToolsViewIPadDelegate;

// A light grey panel listing the tool groups (Removal, Retouch tools, Adjustments, Brushes, Crop,
// Rotate/Flip) as black rows of 60 points; the row a person chooses goes to the delegate. Nothing
// in the program shows the panel. Main thread only.
class RetouchToolsViewIPad : public ui::View, private ui::TableViewDataSource, private ui::TableViewDelegate {
 public:
  static constexpr double KCellHeight = 60;
  static constexpr double KTableTop = 50;
  static constexpr int KCellTag = 1;
  static constexpr const char* KCellIdentifier = "SimpleTableItem";

  explicit RetouchToolsViewIPad(const ui::Rect& frame);
  ~RetouchToolsViewIPad() override;

  // Not owned; null leaves the choice unanswered.
  void setDelegate(MainToolsViewIPadDelegate* delegate) { m_delegate = delegate; }
  ui::TableView& tableView() const { return *m_tableView; }
  static double getCellHeight() { return KCellHeight; }

 private:
  void createTable();

  int numberOfRows(ui::TableView& table, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

  std::vector<std::string> m_tableDataText;
  ui::TableView* m_tableView = nullptr;
  MainToolsViewIPadDelegate* m_delegate = nullptr;
};
