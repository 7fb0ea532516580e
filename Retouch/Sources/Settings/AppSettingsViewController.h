// The settings screen: a table of the user's options over the presets dictionary.
#pragma once

#include "Retouch/Sources/Controls/CustomViewController.h"
#include "Retouch/Sources/Controls/SelectColorDelegate.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>
#include <vector>

// Seven rows in one section headed "Settings": five switches that start from and write their
// presets keys, the finger-move hint (its choice as text; selecting it pushes the chooser) and
// the brush colour (its swatch; selecting it pushes the colour picker). Every display reads the
// presets again, so a choice made on a pushed screen shows on return. The screen is meant to be
// the root of a navigation controller presented by another screen: Done on a pushed screen
// dismisses the whole stack.
class AppSettingsViewController : public CustomViewController,
                                  public SelectColorDelegate,
                                  private ui::TableViewDataSource,
                                  private ui::TableViewDelegate {
 public:
  enum Row {
    kLandscapeModeRow,
    kFingerMoveHintRow,
    kTooltipsRow,
    kMaxResolutionRow,
    kAnimationRow,
    kHideToolbarsRow,
    kBrushColorRow
  };
  static constexpr int kRowCount = 7;
  static constexpr double kRowWidth = 320;
  inline static const ui::Rect kRowLabelFrame{15, 5, 180, 40};
  static constexpr double kRowLabelFontSize = 16;
  static constexpr double kHintValueX = 197;
  static constexpr double kHintValueWidth = 90;
  static constexpr double kHintValueFontStep = 0.5;
  // The row stays selected this long after the chooser is pushed.
  static constexpr double kDeselectDelay = 1.0;

  // The startup controller is kept without ownership for whoever asks; the screen uses none.
  AppSettingsViewController(ui::TableViewStyle style, ui::ViewController* startupController);
  // Cancels the pending deselection of a row.
  ~AppSettingsViewController() override;

  ui::TableView& tableView();
  ui::ViewController* startupController() const { return m_startupController; }

  // Builds the row views, once.
  void SetData();
  void DismissController();
  void deselect(ui::TableView& table);
  void ReloadTable() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  // A row's title and its height, measured once; the cell of a row builds the row's views
  // (cells own their views here), switches starting from the presets.
  struct TableElement {
    std::string title;
    double height;
  };

  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  std::string titleForHeader(ui::TableView&, int section) override;
  double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  void didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) override;

  // A switch showing a presets key and writing the new state under it.
  static std::unique_ptr<ui::Switch> makePresetSwitch(const char* key);
  void addRowContent(ui::TableViewCell& cell, int row) const;
  std::unique_ptr<ui::View> makeHintValueLabel(double rowHeight) const;
  void pushHintChooser();
  void pushColorPicker();
  // A Done item that dismisses the stack and an empty title view, for the pushed screens.
  void dressPushedScreen(ui::ViewController& pushed);

  ui::TableViewStyle m_style;
  ui::ViewController* m_startupController;
  std::vector<TableElement> m_tableElements;
};
