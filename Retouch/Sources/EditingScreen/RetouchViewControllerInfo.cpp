// The editing screen's information button: the settings-and-help table over the editing screen.
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"

#include "Retouch/Sources/EditingScreen/EditingScreenHost.h"
#include "platform/ui/NavigationController.h"

// Shows the host's information table as a titled screen inside a navigation controller with a
// black, translucent bar.
void RetouchViewController::onInfoButton() {
  // Nothing opens while this screen already presents another one, such as the table itself after a
  // second tap.
  if (presentedViewController()) return;
  std::unique_ptr<ui::ViewController> table = m_host.createInfoScreen();
  // The host may give no table; then nothing is shown.
  if (!table) return;
  table->setTitle(KInfoScreenTitle);
  auto navigation = std::make_unique<ui::NavigationController>(std::move(table));
  navigation->navigationBar().setBarTintColor(ui::Color::black());
  navigation->navigationBar().setTranslucent(true);
  presentViewController(std::move(navigation), true);
}
