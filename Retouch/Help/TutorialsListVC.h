// The list of the five tutorials that the start screen's help button opens; a row opens its article.
#pragma once

#include "Retouch/Help/CustomListItemCell.h"
#include "Retouch/Help/TutorialsData.h"
#include "Retouch/Sources/Controls/CustomViewController.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One picture row per tutorial, at least a third of the view's longer side high. Choosing a row
// builds that tutorial's content and pushes the article the article maker makes of it onto the
// same navigation stack; a chosen row stays selected for a second. The screen follows the text
// size by reloading, and its Done button closes the whole stack.
class TutorialsListVC : public CustomViewController, ui::TableViewDataSource, ui::TableViewDelegate {
 public:
  using ArticleMaker = std::function<std::unique_ptr<ui::ViewController>(std::shared_ptr<const TutorialContent>)>;

  static constexpr int kRowCount = 5;
  static constexpr double kDeselectDelay = 1.0;
  static constexpr double kTitleFontSize = 13;

  // Without an article maker a chosen row is logged and nothing is pushed.
  explicit TutorialsListVC(ArticleMaker articleMaker = {});
  ~TutorialsListVC() override;

  // The tutorial id each row opens.
  static int tutorialIdForRow(int row);

  ui::TableView& tutListTable() { return *m_tutListTable; }

  void viewDidLoad() override;
  void DismissController();

 private:
  void addBackAndDoneBtn();
  void installTitleView();
  void configureCell(ui::TableViewCell& cell, const ui::IndexPath& indexPath) const;
  CustomListItemCell& prototypeCell();
  void deselect();

  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  void didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) override;

  ArticleMaker m_articleMaker;
  ui::TableView* m_tutListTable = nullptr;
  std::vector<std::string> tutTitlesArray;
  std::vector<std::string> tutBgImgNameArray;
  std::vector<std::string> tutDescriptionsaArray;
  std::unique_ptr<CustomListItemCell> m_prototypeCell;
};
