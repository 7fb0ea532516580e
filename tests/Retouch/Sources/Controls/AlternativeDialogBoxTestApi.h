// Test access to the choice box's panel, title and buttons.
#pragma once

#include "Retouch/Sources/Controls/AlternativeDialogBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <vector>

class AlternativeDialogBoxTestApi {
 public:
  static ui::View& panel(AlternativeDialogBox& dialog) { return *dialog.m_panel; }
  static ui::Label& titleLabel(AlternativeDialogBox& dialog) { return *dialog.m_titleLabel; }
  static bool keepsButtonList(const AlternativeDialogBox& dialog) { return dialog.m_buttonsArray.has_value(); }
  // The choice buttons on the panel, in the order they were added.
  static std::vector<ui::Button*> buttons(AlternativeDialogBox& dialog) {
    std::vector<ui::Button*> found;
    for (const auto& view : dialog.m_panel->subviews()) {
      if (auto* button = dynamic_cast<ui::Button*>(view.get())) found.push_back(button);
    }
    return found;
  }
};
