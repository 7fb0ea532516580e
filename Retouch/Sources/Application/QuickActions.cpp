// Choosing the quick actions from whether an image was ever opened.
#include "Retouch/Sources/Application/QuickActions.h"

#include "platform/Bundle.h"

namespace {

QuickAction action(const char* type, const char* titleKey, const char* icon) {
  return {type, platform::Bundle::mainBundle().localizedString(titleKey), icon};
}

}  // namespace

std::vector<QuickAction> createShortcuts(bool imageWasOpened) {
  const QuickAction newWork = action(KQuickActionNewWork, "Open new photo", "shortcut_open");
  if (!imageWasOpened) return {newWork};
  return {action(KQuickActionLastEdited, "Continue editing photo", "shortcut_continue"), newWork};
}
