// The support and suggestion mails of the help screens: their texts and their hand-over to the
// desktop's mail program.
#pragma once

#include "platform/ui/ViewController.h"

#include <string>

// The texts the mails carry and the alerts that stand in for them.
struct SettingsAndHelpMail {
  static constexpr const char* kMailingErrorTitle = "Mailing Error";
  static constexpr const char* kNoMailMessage = "You can’t send mail. Please check if you have an email account set up.";
  static constexpr const char* kOkTitle = "OK";
  static constexpr const char* kFailedMessageFormat = "The mail could not be written: %@";
  static constexpr const char* kFailureReason = "the mail program reported a failure or did not answer";
  static constexpr const char* kSuggestionSubject = "Suggest a feature for Mendora";
  static constexpr const char* kTabletEdition = "for iPad";

  // What the body's device lines say.
  struct Device {
    std::string systemVersion;  // the operating system's PRETTY_NAME
    std::string model;          // SysInfo::platformTypeString
    std::string applicationVersion;
    bool tablet = false;

    // This machine's, by the device profile and the bundle.
    static Device current();
  };

  // "Mendora <edition> support": two blanks between the words on a phone.
  static std::string supportSubject(bool tablet);
  // The blank lines to write in, then the framed device lines naming the edition.
  static std::string supportBody(const Device& device);
  // The contact screen's variant: the localised "Mendora%@ support" with no edition.
  static std::string contactSubject();
  // The framed device lines without an edition.
  static std::string contactBody(const Device& device);

  // Hands the mail to the desktop's mail program addressed to the support address. Without a portal
  // that offers mail, the "Mailing Error" alert with the no-mail message (localised or as written)
  // is presented over presenter instead. When the mail program reports a failure or cannot be
  // reached, the "Mailing Error" alert says why; a mail sent or given up shows nothing.
  static void compose(ui::ViewController& presenter, const std::string& subject, const std::string& body,
                      bool localizedNoMailMessage = true);
  // The alert with the title, message and a cancel button "OK" (both localised) that does nothing.
  static void showAlert(ui::ViewController& presenter, const std::string& title, const std::string& message);
};
