// The "About Retouching" article of the help stack: an overview, automatic and manual retouching,
// the latter two with a before and an after picture.
#pragma once

#include "Retouch/Help/CustomTextWithImagesCell.h"
#include "Retouch/Help/HelpArticleTable.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Pushed by the settings-and-help table. One row per section.
class AboutRetouching : public HelpArticleTable {
 public:
  static constexpr const char* kCellIdentifier = "CellId";

  explicit AboutRetouching(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  // The localised section titles and, per section, "description" and the picture names.
  const std::vector<std::string>& sectionsTitleArray() const { return _sectionsTitleArray; }
  const std::vector<std::map<std::string, std::string>>& sectionsArray() const { return _sectionsArray; }

  int numberOfSections(ui::TableView&) override;
  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  double heightForHeader(ui::TableView&, int section) override;
  std::unique_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;

 private:
  void setData() override;
  void configureCell(CustomTextWithImagesCell& cell, const ui::IndexPath& indexPath);
  CustomTextWithImagesCell& prototypeCell();

  std::vector<std::string> _sectionsTitleArray;
  std::vector<std::map<std::string, std::string>> _sectionsArray;
  std::unique_ptr<CustomTextWithImagesCell> m_prototypeCell;
};
