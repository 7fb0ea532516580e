// Keeping the stack's bar without a look of its own.
#include "Retouch/Sources/Controls/HiddenNavigationBar.h"

HiddenNavigationBar::HiddenNavigationBar(const ui::Rect& frame) : ui::NavigationBar(frame) { updateLook(); }

void HiddenNavigationBar::updateLook() {
  setBackgroundColor(ui::Color::clear());
  layer().setBackdropBlurRadius(0);
}
