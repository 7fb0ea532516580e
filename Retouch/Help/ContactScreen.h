// The contact screen: one row that opens a support mail with the device information.
#pragma once

#include "Retouch/Sources/Controls/CustomViewController.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>

// Meant to be pushed onto a help navigation stack; nothing opens it yet. Main thread only.
class StillHaveQuestionsViewController : public CustomViewController,
                                         private ui::TableViewDataSource,
                                         private ui::TableViewDelegate {
 public:
  static constexpr const char* kHeaderTitle = "If you still have questions, feel free to contact us:";
  static constexpr const char* kRowText = "Via e-mail";
  static constexpr const char* kCellIdentifier = "Cell";
  static constexpr const char* kBoldRowLanguage = "FR";
  static constexpr double kBoldRowFontSize = 16;
  static constexpr double kDeselectDelay = 1.0;

  explicit StillHaveQuestionsViewController(ui::TableViewStyle style = ui::TableViewStyle::Grouped) : m_style(style) {}
  ~StillHaveQuestionsViewController() override;

  ui::TableView& tableView();
  void ContactDevelopers();

  void loadView() override;
  void viewDidLoad() override;

 private:
  int numberOfSections(ui::TableView&) override { return 1; }
  int numberOfRows(ui::TableView&, int) override { return 1; }
  std::string titleForHeader(ui::TableView&, int section) override { return section == 0 ? kHeaderTitle : ""; }
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  void didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  void deselect();

  ui::TableViewStyle m_style;
};
