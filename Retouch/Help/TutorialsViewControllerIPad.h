// The tablet screen of one older step-by-step tutorial: larger texts, a fixed top bar, and in
// portrait a before/after row that carries the sample-usage text above its picture.
#pragma once

#include "Retouch/Help/TutorialsData.h"
#include "Retouch/Sources/Controls/CustomLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>

// Lays itself out like the phone screen (built when made, laid out on
// willRotateToInterfaceOrientation), with its own sizes: the landscape table takes 0.38 of the long
// side and the before/after panel the rest. One before/after flag serves the landscape panel and the
// portrait row, though each shows only its own flips. Content of another shape than the older
// tutorials' four sections shows an empty table.
class TutorialsViewControllerIPad : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
 public:
  static constexpr double kTopBar = 56;
  static constexpr double kLandscapeTableFactor = 0.38;
  static constexpr double kBeforeAfterRowExtra = 70;
  static constexpr const char* kBeforePicture = "tutorial_before_after";
  static constexpr const char* kAfterPicture = "tutorial_after_before";

  explicit TutorialsViewControllerIPad(const TutorialContent& data);

  void loadView() override;
  bool prefersStatusBarHidden() const override { return true; }
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;

  void onBackButtonPressed();
  // The landscape panel's picture button.
  void onBeforeAfterPhabletButtonPressed();
  // The portrait before/after row's picture button, with that row's caption and picture (the row is
  // made anew each time the table builds it, so it names its own).
  void onBeforeAfterCellPhabletButtonPressed(ui::Label& caption, ui::ImageView& picture);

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
  void fillBeforeAfterCell(ui::TableViewCell& cell, double rowHeight, double tableWidth);
  // Flips the shared flag and shows the new side on the caption and picture given.
  void flipBeforeAfter(ui::Label& caption, ui::ImageView& picture);
  const TutorialRecord& record(size_t section, size_t row) const;

  TutorialContent m_data;
  bool m_isPortrait = true;
  bool m_isBefore = true;
  ui::ImagePtr m_imgBefore;
  ui::TableView* m_tutorialsTableView = nullptr;
  ui::Button* m_btnBack = nullptr;
  ui::ImageView* m_titleLandscapeView = nullptr;
  ui::View* m_beforeAfterLandscapeView = nullptr;
  ui::ImageView* m_imgViewBeforeAfter = nullptr;
  CustomLabel* m_titleLabelBeforeAfter = nullptr;
};
