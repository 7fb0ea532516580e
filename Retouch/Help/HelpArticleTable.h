// A help page made of a grouped table: pushed above the settings-and-help table, its back button
// ("Info") pops it and Done dismisses the whole presented stack.
#pragma once

#include "Retouch/Sources/Controls/CustomViewController.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>

// Rows are informational (selecting one does nothing) and measured with a prototype cell at the
// table's width, so they are loaded again when the width or the text size changes. A page builds
// its content in setData, once its view has loaded.
class HelpArticleTable : public CustomViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double kHeaderHeight = 58;
  static constexpr double kHeaderFontSize = 15;
  static constexpr double kHeaderLeft = 20;

  explicit HelpArticleTable(ui::TableViewStyle style);
  ~HelpArticleTable() override;

  ui::TableView& tableView();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;
  // Dismisses the presented help stack, animated.
  void DismissController();

  // The smallest positive height: sections show no footer.
  double heightForFooter(ui::TableView&, int section) override;

 protected:
  virtual void setData() = 0;
  // A section header showing the title, cased by the language style, grey, at the page's width.
  std::unique_ptr<ui::View> makeSectionHeader(const std::string& title);
  // The height the cell's content needs at the table's width, once laid out there.
  template <typename Cell>
  double measuredHeight(Cell& cell) {
    cell.setBounds({0, 0, tableView().bounds().size.width, cell.bounds().size.height});
    cell.setNeedsLayout();
    cell.layoutIfNeeded();
    cell.setNeedsLayout();
    return cell.getTotalContentHeight();
  }
  // A cell of the identifier from the table's reuse queue, or a new one.
  template <typename Cell>
  std::unique_ptr<Cell> dequeueCell(const char* identifier) {
    std::unique_ptr<ui::TableViewCell> reused = tableView().dequeueReusableCell(identifier);
    if (dynamic_cast<Cell*>(reused.get()) != nullptr) return std::unique_ptr<Cell>(static_cast<Cell*>(reused.release()));
    return std::make_unique<Cell>(identifier);
  }

 private:
  ui::TableViewStyle m_style;
  // The table width the rows were last measured at.
  double m_measuredWidth = -1;
};
