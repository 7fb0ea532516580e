// Sending an orientation selector by name to whichever navigation controller holds a screen.
#include "Retouch/Sources/UserInterface/OrientationSelectors.h"

#include "platform/ui/NavigationController.h"

bool sendOrientationSelector(ui::NavigationController* navigation, const std::string& name) {
  auto* responder = dynamic_cast<OrientationSelectorResponder*>(navigation);
  if (responder == nullptr || !responder->respondsToOrientationSelector(name)) return false;
  responder->performOrientationSelector(name);
  return true;
}
