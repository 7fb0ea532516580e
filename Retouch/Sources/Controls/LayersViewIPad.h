// The tablet's layers list: four placeholder rows under a "Layers" heading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"

// Each row shows a red square where a layer's thumbnail will go and the layer's name. No screen
// makes the list yet.
class LayersViewIPad : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double KCellHeight = 100;
  static constexpr const char* KCellIdentifier = "SimpleTableItem";

  explicit LayersViewIPad(const ui::Rect& frame);
  // The list covers backgroundFrame; frame is not consulted.
  LayersViewIPad(const ui::Rect& frame, const ui::Rect& backgroundFrame);

  static double getCellHeight() { return KCellHeight; }

  int numberOfRows(ui::TableView& table, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  // Choosing a layer does nothing yet.
  void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

 private:
  friend class LayersViewIPadTestApi;

  void createTable();
  std::unique_ptr<ui::View> makeRowView(int row) const;

  std::vector<std::string> m_tableDataText;
  ui::TableView* m_tableView = nullptr;
};
