// The older menu of the step-by-step tutorials: picture rows, each with a read button that opens its
// tutorial and a play button that opens the store page of the maker's other photo editor.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// Sits in a navigation controller: its Back button pops it (and tells the start screen beneath to
// lay itself out for the present orientation), its read buttons push the tutorial screen for the
// device (the tablet's on a tablet). Eight rows repeat the three tutorials; only the first three
// rows' buttons act. Texts are shown as stored, not looked up.
class TutorialsMenu : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr int kReadTagBase = 2;
  static constexpr int kPlayTagBase = 11;
  static constexpr int kActingRows = 3;
  static constexpr double kTabletBar = 44;
  static constexpr double kPhoneLargeScaleBar = 34;
  static constexpr double kPhoneLandscapeRowFactor = 0.6;
  static constexpr double kPushedRotationDuration = 0.2;
  static constexpr const char* kRowPicture = "element1";
  static constexpr const char* kReadPicture = "tutorial_read_normal";
  static constexpr const char* kPlayPicture = "tutorial_play_normal";
  static constexpr const char* kSeparatorPicture = "tutorial_separator";

  // The rectangle is not used.
  explicit TutorialsMenu(const ui::Rect& frame = {});

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  bool prefersStatusBarHidden() const override { return true; }
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;

  // The read buttons (tags 2 to 4) open tutorials 0 to 2; the play buttons (tags 11 to 13) mark
  // row 1 and open the other photo editor's store page; other tags do nothing.
  void onAction(int tag);
  // Pops the menu, then has the start screen beneath lay itself out for the present orientation.
  void onActionBack();

  // The row height: the height of "element1", 0.6 of it in landscape on a phone.
  int getCellHeight() const;
  // The bar's height: 44 on a tablet; on a phone 34 at a scale above 2.9, else 44.
  static double barHeight();

  int numberOfRows(ui::TableView&, int) override { return int(m_tutorialsTable.size()); }
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override { return getCellHeight(); }

  bool isPortrait() const { return m_isPortrait; }
  int widthTopLabel() const { return m_widthTopLabel; }
  ui::TableView* tutorialTable() const { return m_tutorialTable; }
  ui::Button* backButton() const { return m_btnBack; }
  const std::vector<std::string>& topTexts() const { return m_tutorialsTopText; }
  const std::vector<std::string>& bottomTexts() const { return m_tutorialsBotText; }

 private:
  void createTable();
  void layOutPortraitRow(ui::TableViewCell& cell, ui::Button& play, ui::Button& read, ui::View& separator, int row);
  void layOutLandscapeRow(ui::TableViewCell& cell, ui::Button& play, ui::Button& read, ui::View& separator, int row);
  void openTutorial(int tutorialId);
  // Deselects rows 0 to 2 and marks the row selected.
  void markRow(int row);

  bool m_isPortrait = true;
  int m_widthTopLabel = 0;
  ui::ImagePtr m_imgElement1;
  ui::ImagePtr m_imgBook;
  ui::ImagePtr m_imgPlay;
  ui::ImagePtr m_imgSeparator;
  std::vector<ui::ImagePtr> m_tutorialsTable;
  std::vector<ui::ImagePtr> m_tutorialsTableHigh;
  std::vector<std::string> m_tutorialsTopText;
  std::vector<std::string> m_tutorialsBotText;
  ui::TableView* m_tutorialTable = nullptr;
  ui::Button* m_btnBack = nullptr;
};
