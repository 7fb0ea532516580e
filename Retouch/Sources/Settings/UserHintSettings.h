// The chooser of where the finger-move hint appears: "Auto", "Top Left", "Top Right" or "Off".
#pragma once

#include "Retouch/Sources/Controls/CustomViewController.h"
#include "platform/ui/TableView.h"

#include <string>

// One section of four rows; the stored choice carries the checkmark. A choice is stored in the
// presets under "FingerMoveHint" as the row number, shown at once here and, when the controller
// beneath on the stack shows the stored settings (a SelectColorDelegate, as the settings table
// is), there too. Its texts are fixed English. It keeps no state: every display reads the presets.
class UserHintSettings : public CustomViewController, private ui::TableViewDataSource, private ui::TableViewDelegate {
 public:
  static constexpr const char* kPresetsKey = "FingerMoveHint";
  static constexpr const char* kTitle = "Finger move hint";
  static constexpr int kChoiceCount = 4;
  static constexpr ui::Color kCheckedTextColor{0.196, 0.31, 0.522, 1};

  explicit UserHintSettings(ui::TableViewStyle style);

  // The stored choice (0 when the key is absent; the stored number otherwise, even outside 0-3).
  static int storedChoice();
  // The text of a choice; a value outside 0-3 reads as "Off", the choice that shows nothing.
  static std::string choiceTitle(int choice);

  ui::TableView& tableView();
  void loadView() override;

 private:
  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  std::string titleForHeader(ui::TableView&, int section) override;
  void didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) override;

  ui::TableViewStyle m_style;
};
