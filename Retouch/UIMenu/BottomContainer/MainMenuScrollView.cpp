// Which touches a scroll of the main tool buttons may cancel.
#include "Retouch/UIMenu/BottomContainer/MainMenuScrollView.h"

#include "platform/ui/Button.h"

bool MainMenuScrollView::touchesShouldCancelInContentView(ui::View& view) {
  auto* button = dynamic_cast<ui::Button*>(&view);
  return button != nullptr && button->titleLabel().text() == " ";
}
