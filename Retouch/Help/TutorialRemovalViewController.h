// "Retouching Basics": an older, fixed tutorial page of object removal in eight rows.
#pragma once

#include "Retouch/Sources/Controls/CustomLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

// A header picture, three steps (brush, lasso, eraser), the sample usage, a sample picture whose
// caption toggles between "Before" and "After" on each touch, "Whats next?" and a link row. Its
// texts are written into the page, not looked up. It sits in a navigation controller, which its Back
// button pops.
class TutorialRemovalViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
 public:
  static constexpr int kRowCount = 8;
  static constexpr int kSampleRow = 5;
  static constexpr double kBarHeight = 57.5;
  static constexpr const char* kBefore = "     Before";
  static constexpr const char* kAfter = "     After";

  // A text row: its title, and its body unless null.
  struct TextRow {
    const char* title;
    const char* body;
    bool divider;
  };
  // The text of rows 1 to 4 and 6; null for the picture rows.
  static const TextRow* textRow(int row);

  // The view, made as large as the screen, then takes the frame.
  explicit TutorialRemovalViewController(const ui::Rect& frame);

  void loadView() override;
  void viewDidLoad() override;
  bool prefersStatusBarHidden() const override { return true; }

  void onActionBack();
  // Only the sample picture acts: it toggles its caption.
  void onAction(ui::Control& sender);

  // The height of a text row: the title (and the body, when there is one) wrapped at the view's
  // width less 60, and 30 more.
  int getLableCellHeight(const std::string& title, const char* body);

  int numberOfRows(ui::TableView&, int) override { return kRowCount; }
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;

  ui::TableView* tutorialTable() const { return m_tutorialTable; }
  ui::Button* backButton() const { return m_btnBack; }
  // The sample picture and its caption while row 5 is built; null before.
  ui::Button* beforeAfterButton() const { return m_btnBeforAfter; }
  CustomLabel* beforeAfterLabel() const { return m_labelBeforeAfter; }

 private:
  void addLabelCell(const TextRow& text, ui::TableViewCell& cell);
  void addPictureRowLabels(ui::TableViewCell& cell, const std::string& upper, const std::string& lower, double limit,
                           double height);
  void fillSampleRow(ui::TableViewCell& cell);
  void fillLinkRow(ui::TableViewCell& cell);

  ui::ImagePtr m_imgElement1;
  ui::ImagePtr m_imgField;
  ui::ImagePtr m_imgBook;
  ui::ImagePtr m_imgPlay;
  ui::ImagePtr m_imgSeparator;
  ui::ImagePtr m_imgElement3;
  ui::Button* m_btnBack = nullptr;
  ui::Button* m_btnBeforAfter = nullptr;
  ui::TableView* m_tutorialTable = nullptr;
  CustomLabel* m_labelBeforeAfter = nullptr;
};
