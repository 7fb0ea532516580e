// The base of the older Save/Share panels' drop-up choice lists: a bar holding a short table of
// texts of which one is chosen.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/TableView.h"

// The bar's first R points are covered by the owning panel's header; the list sits right below
// them as the bar's first subview, R points per row, so that the panel opens and closes the bar
// by the list's height. The chosen row is drawn white, the others light grey. The rows are fixed
// once the chooser exists. Main thread only.
class ExportChooserView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr const char* KCellIdentifier = "SimpleTableItem";
  static constexpr int KRowViewTag = 1;
  static constexpr int KRowLabelTag = 2;
  static constexpr double KRowHeight = 47;
  // On a 5.5-inch phone whose screen is not taller than wide.
  static constexpr double KRowHeightLandscape5_5Inch = 34;
  static constexpr double KRowTextLeft = 30;
  static constexpr double KRowFontSize = 14;
  // The text of the rows not chosen.
  static const ui::Color KLightGrey;

  // The row height R; the coloured part of a row is one point less.
  static double rowHeight();
  // A 5.5-inch phone: the main screen's scale is above 2.9.
  static bool iPhone6PlusDevice();
  // (0, 0, screen width, screen height) as the main screen is turned now.
  static ui::Rect getScreenSize();

  // Row 0's text: what the owner shows in the bar's header at creation.
  std::string showFirstTextElement() const;
  int activeElement() const { return m_activeElement; }
  ui::TableView& tableView() { return *m_tableView; }

  int numberOfRows(ui::TableView& table, int section) override;
  double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

 protected:
  // The list of the rows, made at once.
  ExportChooserView(const ui::Rect& frame, std::vector<std::string> rows);

  const std::vector<std::string>& rows() const { return m_rows; }
  // The text the selected row's cell shows: its first non-empty row label, "" when there is none.
  std::string textOfSelectedCell(const ui::IndexPath& indexPath) const;
  // The row becomes the chosen one and the list is drawn again.
  void setActiveElement(int row);

 private:
  void createTable();

  std::vector<std::string> m_rows;
  int m_activeElement = 0;
  ui::TableView* m_tableView = nullptr;
};
