// The alert that tells a person the desktop opened nothing for a link or a folder.
#include "platform/ui/CouldNotOpenAlert.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/Bundle.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/FrontMostScreen.h"

namespace {

constexpr const char* KCouldNotOpenTitle = "Cannot Open";
constexpr const char* KCouldNotOpenMessage = "%@ could not be opened.";

// The keys are the English texts themselves, looked up in the main bundle.
std::string couldNotOpenLocalized(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }

}  // namespace

void showCouldNotOpenAlert(const std::string& what) {
  std::string message = couldNotOpenLocalized(KCouldNotOpenMessage);
  // Only the first "%@" is replaced. A translation without the mark is shown as it stands.
  if (const size_t mark = message.find("%@"); mark != std::string::npos) message.replace(mark, 2, what);
  // Presenting over the front-most screen puts the alert above any screen already presented, not
  // behind it.
  ui::ViewController* presenter = ui::frontMostScreenOfWindow();
  if (!presenter) {
    ALGOTEST_LOG_ERROR("Alert not shown, there is no window: %s", message.c_str());
    return;
  }
  auto alert = std::make_unique<ui::AlertController>(couldNotOpenLocalized(KCouldNotOpenTitle), message,
                                                     ui::AlertControllerStyle::Alert);
  // OK has the cancel style and an empty handler.
  alert->addAction({couldNotOpenLocalized("OK"), ui::AlertActionStyle::Cancel, {}});
  // The presenter takes ownership of the alert, and it is shown animated.
  presenter->presentViewController(std::move(alert), true);
}
