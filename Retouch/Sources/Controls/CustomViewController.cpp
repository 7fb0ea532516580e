// The plain controller's bar tint.
#include "Retouch/Sources/Controls/CustomViewController.h"

#include "platform/ui/NavigationController.h"

void CustomViewController::viewDidLoad() {
  // Only a controller pushed onto a navigation controller changes the bar's tint; otherwise the
  // call does nothing.
  if (ui::NavigationController* navigation = navigationController()) navigation->navigationBar().setTintColor(ui::Color::white());
}
