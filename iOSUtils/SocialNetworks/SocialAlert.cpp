// Presenting a back-end's result alert over the top of the window.
#include "iOSUtils/SocialNetworks/SocialAlert.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/Bundle.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/FrontMostScreen.h"

void showSocialAlert(const std::string& title, const std::string& message, const std::string& button,
                     std::function<void()> onButton) {
  // The screen on top of the window; it is null when there is no window, and then the message goes
  // to the log.
  ui::ViewController* presenter = ui::frontMostScreenOfWindow();
  if (!presenter) {
    ALGOTEST_LOG_ERROR("Alert not shown, there is no window: %s", message.c_str());
    return;
  }
  auto alert = std::make_unique<ui::AlertController>(title, message, ui::AlertControllerStyle::Alert);
  // The one button of the alert; onButton may be empty, in which case pressing it only closes the
  // alert.
  alert->addAction({button, ui::AlertActionStyle::Default, std::move(onButton)});
  // Ownership of the alert passes to the presenting screen, which shows it animated.
  presenter->presentViewController(std::move(alert), true);
}

// The key's text is looked up in the main bundle's localized strings.
std::string localizedSocialText(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }
