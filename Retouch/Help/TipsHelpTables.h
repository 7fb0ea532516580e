// Two small help tables of an earlier help section, in fixed English: tips for a removal that is
// not good enough, and the editing screen's touch gestures.
#pragma once

#include "Retouch/Help/StaticRowsHelpTable.h"

// Three tips, one section each; the first section is headed. Rows do not highlight.
class CantAchieveResult : public StaticRowsHelpTable {
 public:
  static constexpr const char* kHeader = "To get desirable result, please follow these steps:";
  static const std::vector<std::string>& tips();

 protected:
  void SetData() override;
  std::unique_ptr<ui::TableViewCell> makeCell(const ui::IndexPath& indexPath) override;
  std::string titleForHeader(ui::TableView&, int section) override;
};

// Four gestures with their descriptions, then a "What's next" row that highlights and shows a
// disclosure indicator but leads nowhere.
class TouchesHelpViewController : public StaticRowsHelpTable {
 public:
  struct Gesture {
    const char* title;
    const char* body;
  };
  static const std::vector<Gesture>& gestures();
  static constexpr const char* kWhatsNext = "Save/share retouched picture";

  // Dismisses the modal presentation that holds the table.
  void DismissController();

 protected:
  void SetData() override;
  std::unique_ptr<ui::TableViewCell> makeCell(const ui::IndexPath& indexPath) override;
  std::string titleForHeader(ui::TableView&, int section) override;
};

// A tip's label: 20 points in, 280 wide, wrapped in the system font at 14, 20 points taller than
// its text. Exposed so that a table's row for a given text can be measured.
std::unique_ptr<ui::View> makeTipRowView(const std::string& text);
// A gesture's row: its bold title, its grey body 10 points below, 10 points to spare under it.
std::unique_ptr<ui::View> makeGestureRowView(const std::string& title, const std::string& body);
