// The "Info" table: what the help screens offer, the support mails, the store pages and the
// recommendation of the application.
#pragma once

#include "Retouch/Help/SettingsAndHelpCell.h"
#include "Retouch/Sources/Controls/CustomViewController.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The screens the table pushes. A maker left empty stands for a screen this build lacks: its row
// is logged and pushes nothing.
struct InfoScreenMakers {
  using Maker = std::function<std::unique_ptr<ui::ViewController>()>;
  Maker about;
  Maker whatsNew;
  Maker retouchingArticle;
  Maker toolIconsHelp;
};

// Three titled sections of 2, 2 and 5 rows, addressed by a flat index 0 to 8. Row heights come
// from one prototype cell measured at the table's width. A tapped row stays selected for a second.
// Reloads when the text size changes. Main thread only.
class InfoViewController : public CustomViewController,
                           private ui::TableViewDataSource,
                           private ui::TableViewDelegate {
 public:
  enum Row { kAbout, kWhatsNew, kAboutRetouching, kAppTools, kSuggestFeature, kReportProblem, kRateReview,
             kRecommend, kMoreApps, kRowCount };
  static constexpr double kHeaderHeight = 58;
  static constexpr double kFooterHeight = 1;
  static constexpr double kHeaderLabelLeft = 36;
  static constexpr double kHeaderFontSize = 15;
  static constexpr double kBarFontSize = 13;
  static constexpr double kDeselectDelay = 1.0;
  static constexpr const char* kArrowImage = "info_arrow.png";
  static constexpr const char* kRecommendImage = "md_recommend_icon.png";
  static constexpr const char* kRecommendFormat = "Mendora%@. Check it out!\n\n%@\n%@";
  static constexpr const char* kTitleKey = "Info";
  static ui::Color barTintColor() { return ui::Color::rgb(1, 40, 55); }
  static ui::Color backgroundColor() { return ui::Color::rgb(244, 244, 244); }
  static ui::Color headerColor() { return ui::Color::rgb(162, 161, 161); }
  // The activity types the recommendation never offers.
  static const std::vector<std::string>& excludedActivityTypes();

  // style: the table's; startupController: the start screen that opened the table, or null.
  InfoViewController(ui::TableViewStyle style, ui::ViewController* startupController, InfoScreenMakers makers);
  ~InfoViewController() override;

  ui::TableView& tableView();
  ui::ViewController* startupController() const { return m_startupController; }
  const std::vector<std::string>& titles() const { return m_titlesNameArray; }
  const std::vector<std::string>& iconNames() const { return m_iconsNameArray; }

  static int flatIndex(const ui::IndexPath& indexPath);
  // A row's height from its cell's fitted height on a screen of the scale.
  static double rowHeightForFittedHeight(double fittedHeight, double screenScale);
  // The rectangle the recommendation's popover points at for the row, in the table's coordinates.
  ui::Rect shareSheetAnchor(const ui::IndexPath& indexPath);

  void SuggestFeature();
  void ContactDevelopers();
  void RecommendTheApp(const ui::Rect& anchor);
  void DismissController();

  void loadView() override;
  void viewDidLoad() override;

 private:
  int numberOfSections(ui::TableView&) override { return 3; }
  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  double heightForHeader(ui::TableView&, int) override { return kHeaderHeight; }
  double heightForFooter(ui::TableView&, int) override { return kFooterHeight; }
  std::unique_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
  void didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) override;

  void configureCell(ui::TableViewCell& cell, const ui::IndexPath& indexPath);
  CustomInfoCell& prototypeCell();
  void push(const InfoScreenMakers::Maker& maker, const char* screen, bool withDoneItem);
  void openAddress(const std::string& address);
  void deselect();

  ui::TableViewStyle m_style;
  ui::ViewController* m_startupController;
  InfoScreenMakers m_makers;
  std::vector<std::string> m_iconsNameArray;
  std::vector<std::string> m_titlesNameArray;
  std::unique_ptr<CustomInfoCell> m_prototypeCell;
};
