// What the clone-stamp menu tests share: a recording root menu that shows the menu's row, and
// clean user defaults.
#pragma once

#include <string>
#include <vector>

#include "Retouch/UIMenu/CloneStampTool/CloneStampToolMenu.h"
#include "Retouch/UIMenu/CloneStampTool/CustomCloneWorkMenu.h"
#include "platform/UserDefaults.h"
#include "tests/Retouch/UIMenu/WorkPanelRootMenu.h"
#include "tests/Retouch/UIMenu/WorkPanelTestSupport.h"

namespace clone_stamp_test {

// The keys the clone stamp reads and writes.
inline const std::vector<std::string>& cloneStampKeys() {
  static const std::vector<std::string> keys{"CloneBrushRadius", "CloneEraserRadius", "CloneHardnessValue",
                                             "CloneFlowValue",   "CloneOpacityValue", "lastOpenedMenu",
                                             "lastOpenedSubMenu"};
  return keys;
}

inline void forgetCloneStampDefaults() {
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  for (const std::string& key : cloneStampKeys()) defaults.removeObject(key);
}

// The recording root menu with the row in its parent as its work panel and current work view, and a
// brush-settings visibility the test sets.
class CloneStampRootMenu : public WorkPanelRootMenu {
 public:
  explicit CloneStampRootMenu(const ui::Size& parentSize) : WorkPanelRootMenu(parentSize) {}

  // Puts the menu's row into the parent as the bottom container would.
  ui::View* showRow(CloneStampToolMenu& menu, int parameterId = 0) {
    ui::View* row = parent().addSubview(menu.createWorkViewWithTitle("Clone Stamp", parameterId));
    showWorkPanel(row);
    return row;
  }
  // The calls recorded since the last take, without the row's own lookups.
  std::vector<std::string> takeCalls() {
    std::vector<std::string> all = calls();
    std::vector<std::string> fresh(all.begin() + static_cast<long>(m_taken), all.end());
    m_taken = all.size();
    return fresh;
  }

  // The bottom container's work view is the panel the root menu shows.
  ui::View* getCurrentWorkView() override { return getWorkPanel(); }
  bool isBrushSettingsPanelVisible() override { return brushSettingsVisible; }

  bool brushSettingsVisible = false;

 private:
  size_t m_taken = 0;
};

inline CustomButton* cloneRowButton(ui::View& row, int tag) {
  return dynamic_cast<CustomButton*>(row.viewWithTag(tag));
}

}  // namespace clone_stamp_test
