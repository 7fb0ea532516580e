// The help screens' mails to the support address.
#include "Retouch/Help/SettingsAndHelpMail.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/AppAddresses.h"
#include "platform/Bundle.h"
#include "platform/DesktopPortal.h"
#include "platform/OsRelease.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/SharingParentWindow.h"

#include <memory>

namespace {

constexpr const char* kMailFrame = "========================";

// Only the first "%@" is replaced; a format without one comes back unchanged. "Mendora %@ support"
// with an empty argument becomes "Mendora  support" with two blanks.
std::string settingsAndHelpMailWithArgument(std::string format, const std::string& argument) {
  if (const size_t mark = format.find("%@"); mark != std::string::npos) format.replace(mark, 2, argument);
  return format;
}

std::string settingsAndHelpMailBody(const SettingsAndHelpMail::Device& device, const std::string& applicationLine) {
  // The four leading newlines leave room above the framed device lines for the writer's own text.
  return std::string("\n\n\n\n") + kMailFrame + "\nDevice platform: Linux\nSystem version: " + device.systemVersion +
         "\nDevice model: " + device.model + "\n" + applicationLine + "\nApplication version: " +
         device.applicationVersion + "\n" + kMailFrame;
}

}  // namespace

SettingsAndHelpMail::Device SettingsAndHelpMail::Device::current() {
  const SysInfo& info = SysInfo::sharedInfo();
  const platform::PropertyList version =
      platform::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleShortVersionString");
  // The version is empty when the bundle's short version key does not hold a string.
  return {platform::operatingSystemPrettyName(), info.platformTypeString(),
          version.kind() == platform::PropertyList::Kind::String ? version.stringValue() : std::string(),
          info.getIsiPadDevice()};
}

std::string SettingsAndHelpMail::supportSubject(bool tablet) {
  return settingsAndHelpMailWithArgument("Mendora %@ support", tablet ? kTabletEdition : "");
}

std::string SettingsAndHelpMail::supportBody(const Device& device) {
  return settingsAndHelpMailBody(device, settingsAndHelpMailWithArgument("Application: Mendora %@",
                                                                        device.tablet ? kTabletEdition : ""));
}

std::string SettingsAndHelpMail::contactSubject() {
  // The empty argument removes the "%@" from the translated text; a translation without "%@" is
  // used as it stands.
  return settingsAndHelpMailWithArgument(helpLocalized("Mendora%@ support"), "");
}

std::string SettingsAndHelpMail::contactBody(const Device& device) {
  return settingsAndHelpMailBody(device, "Application: Mendora");
}

void SettingsAndHelpMail::showAlert(ui::ViewController& presenter, const std::string& title,
                                    const std::string& message) {
  auto alert = std::make_unique<ui::AlertController>(title, message, ui::AlertControllerStyle::Alert);
  alert->addAction({helpLocalized(kOkTitle), ui::AlertActionStyle::Cancel, {}});
  presenter.presentViewController(std::move(alert), true);
}

void SettingsAndHelpMail::compose(ui::ViewController& presenter, const std::string& subject, const std::string& body,
                                  bool localizedNoMailMessage) {
  platform::DesktopPortal* portal = platform::DesktopPortal::shared();
  // Without a portal, or with one that cannot send mail, only the alert is shown and nothing is
  // composed.
  if (portal == nullptr || !portal->canSendMail()) {
    // With localizedNoMailMessage false the message is shown untranslated, exactly as in the
    // constant.
    showAlert(presenter, helpLocalized(kMailingErrorTitle),
              localizedNoMailMessage ? helpLocalized(kNoMailMessage) : kNoMailMessage);
    return;
  }
  std::vector<std::string> recipients;
  // An empty support address leaves the recipient list empty, and the mail is still handed over.
  if (std::string address = platform::appAddress(platform::AppAddress::SupportMail); !address.empty())
    recipients.push_back(std::move(address));
  // The presenter is captured as a raw pointer alongside its lifetime token; the pointer is
  // dereferenced only after the token is checked.
  ui::ViewController* screen = &presenter;
  portal->composeEmail(recipients, subject, body, "", sharingParentWindow(),
                       [screen, alive = presenter.lifetime()](platform::PortalResponse response) {
                         // Only the Other response counts as a failure; any other response shows
                         // nothing.
                         if (response != platform::PortalResponse::Other) return;
                         ALGOTEST_LOG_ERROR("Sending mail finished with error: %s", kFailureReason);
                         // The screen may have closed while the mail program was open.
                         if (alive.expired() || screen->presentedViewController() != nullptr) return;
                         // Also skipped when something is already presented over the screen, so
                         // the alert is never stacked on another presentation. The reason fills
                         // the first "%@" of the translated format.
                         showAlert(*screen, helpLocalized(kMailingErrorTitle),
                                   settingsAndHelpMailWithArgument(helpLocalized(kFailedMessageFormat),
                                                                   helpLocalized(kFailureReason)));
                       });
}
