// The "About Retouching" article of the help stack: an overview, automatic and manual retouching,
// the latter two with a before and an after picture.
#pragma once

#include "Retouch/Help/CustomTextWithImagesCell.h"
#include "Retouch/Sources/Controls/CustomViewController.h"
#include "platform/ui/TableView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Pushed by the settings-and-help table; the back button ("Info") pops it, Done dismisses the whole
// presented stack. One row per section, measured with one prototype cell; a change of the text size
// measures the rows again. Selecting a row does nothing.
class AboutRetouching : public CustomViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "CellId";
  static constexpr double kHeaderHeight = 58;
  static constexpr double kHeaderFontSize = 15;
  static constexpr double kHeaderLeft = 20;

  explicit AboutRetouching(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~AboutRetouching() override;

  ui::TableView& tableView();
  // The localised section titles and, per section, "description" and the picture names.
  const std::vector<std::string>& sectionsTitleArray() const { return _sectionsTitleArray; }
  const std::vector<std::map<std::string, std::string>>& sectionsArray() const { return _sectionsArray; }

  void loadView() override;
  void viewDidLoad() override;
  // The rows are measured again when the table's width changed since they were last measured.
  void viewWillLayoutSubviews() override;
  void DismissController();

  int numberOfSections(ui::TableView&) override;
  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  double heightForHeader(ui::TableView&, int section) override;
  double heightForFooter(ui::TableView&, int section) override;
  std::unique_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;

 private:
  void setData();
  void configureCell(CustomTextWithImagesCell& cell, const ui::IndexPath& indexPath);
  CustomTextWithImagesCell& prototypeCell();
  std::unique_ptr<CustomTextWithImagesCell> dequeueCell(ui::TableView& table);

  ui::TableViewStyle m_style;
  std::vector<std::string> _sectionsTitleArray;
  std::vector<std::map<std::string, std::string>> _sectionsArray;
  std::unique_ptr<CustomTextWithImagesCell> m_prototypeCell;
  double m_measuredWidth = -1;
};
