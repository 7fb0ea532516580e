// A help table whose rows are ready-made views: each row is as high as its view's frame.
#pragma once

#include "Retouch/Sources/Controls/CustomViewController.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The rows are built once by SetData as makers of their views; a row's height is the frame height
// of the view its maker gives, and every cell shows a new view from the same maker (a view lives in
// one cell only). Selecting a row does nothing. Meant for a navigation stack (the bar tint turns
// white), with the status bar hidden.
class StaticRowsHelpTable : public CustomViewController,
                            protected ui::TableViewDataSource,
                            protected ui::TableViewDelegate {
 public:
  using RowMaker = std::function<std::unique_ptr<ui::View>()>;
  static constexpr const char* kCellIdentifier = "Cell";

  explicit StaticRowsHelpTable(ui::TableViewStyle style = ui::TableViewStyle::Plain) : m_style(style) {}

  ui::TableView& tableView();
  // The heights of a section's rows as built.
  const std::vector<double>& rowHeights(int section) const { return m_sections.at(section).heights; }

  void loadView() override;
  void viewDidLoad() override;

 protected:
  // Fills the sections with addRow.
  virtual void SetData() = 0;
  void addRow(int section, RowMaker maker);
  // A fresh cell of the row; subclasses choose its look, then the row's view is added on top.
  virtual std::unique_ptr<ui::TableViewCell> makeCell(const ui::IndexPath& indexPath);

  int numberOfSections(ui::TableView&) override { return static_cast<int>(m_sections.size()); }
  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  void didSelectRow(ui::TableView&, const ui::IndexPath&) override {}

 private:
  struct Section {
    std::vector<RowMaker> makers;
    std::vector<double> heights;
  };
  ui::TableViewStyle m_style;
  std::vector<Section> m_sections;
};
