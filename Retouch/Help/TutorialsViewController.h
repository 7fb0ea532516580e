// The phone screen of one older step-by-step tutorial: title banner, steps, a before/after picture
// to flip, and a banner pointing to the next tutorial.
#pragma once

#include "Retouch/Help/TutorialsData.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/CustomLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>

// A dark table in portrait; in landscape the title becomes a strip across the top and the
// before/after picture a panel beside a narrower table that keeps only the first three steps and the
// next-tutorial banner. The screen builds its views when made and lays them out for an orientation
// on willRotateToInterfaceOrientation, which whoever pushes it sends at once. Content of another
// shape than the older tutorials' four sections shows an empty table.
class TutorialsViewController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
 public:
  static constexpr double kPhoneLandscapeBar = 34;
  static constexpr double kPhoneSmallScaleBar = 56;
  static constexpr double kStripTop = 34;
  static constexpr double kStripHeightFactor = 0.6;
  static constexpr double kLandscapeTableFactor = 0.8;
  static constexpr const char* kPanelBeforePicture = "element3_pressed";
  static constexpr const char* kPanelAfterPicture = "element3";

  explicit TutorialsViewController(const TutorialContent& data);

  void loadView() override;
  bool prefersStatusBarHidden() const override { return true; }
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;

  void onBackButtonPressed();
  // The portrait row's picture button: flips it and the row's caption.
  void onBeforeAfterButtonPressed(CustomButton& sender);
  // The landscape panel's button: flips the panel's picture and caption.
  void onBeforeAfterPhabletButtonPressed();

  // The top bar's height in portrait: 34 on a phone of scale above 2.9, else 56.
  static double topBarHeight();
  static bool iPhone6PlusDevice();

  int numberOfSections(ui::TableView&) override;
  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  double heightForHeader(ui::TableView&, int section) override;
  double heightForFooter(ui::TableView&, int) override { return 0; }
  std::unique_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;

  bool isPortrait() const { return m_isPortrait; }
  bool isBefore() const { return m_isBefore; }
  ui::TableView* tutorialsTableView() const { return m_tutorialsTableView; }
  ui::Button* backButton() const { return m_btnBack; }
  ui::ImageView* titleLandscapeView() const { return m_titleLandscapeView; }
  ui::View* beforeAfterLandscapeView() const { return m_beforeAfterLandscapeView; }
  ui::ImageView* imgViewBeforeAfter() const { return m_imgViewBeforeAfter; }
  CustomLabel* titleLabelBeforeAfter() const { return m_titleLabelBeforeAfter; }

 private:
  void createTitleStrip(const ui::Rect& screen);
  void createBeforeAfterPanel(double shorter, double longer);
  const TutorialRecord& beforeAfterRecord() const;

  TutorialContent m_data;
  bool m_isPortrait = true;
  bool m_isBefore = true;
  ui::TableView* m_tutorialsTableView = nullptr;
  ui::Button* m_btnBack = nullptr;
  ui::ImageView* m_titleLandscapeView = nullptr;
  ui::View* m_beforeAfterLandscapeView = nullptr;
  ui::ImageView* m_imgViewBeforeAfter = nullptr;
  CustomLabel* m_titleLabelBeforeAfter = nullptr;
};
