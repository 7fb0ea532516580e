// The help screens of the program.
#include "Retouch/Help/MendoraHelpScreens.h"

#include "Retouch/Help/WhatsNewWelcomeVC.h"

InfoScreenMakers MendoraHelpScreens::infoScreenMakers() {
  InfoScreenMakers makers;
  makers.whatsNew = [] { return std::make_unique<WhatsNewWelcomeVC>(EWelcomeViewTypeWhatsNew); };
  return makers;
}

std::unique_ptr<ui::ViewController> MendoraHelpScreens::createInfoScreen(ui::ViewController& startup) {
  return std::make_unique<InfoViewController>(ui::TableViewStyle::Grouped, &startup, infoScreenMakers());
}

std::unique_ptr<ui::ViewController> MendoraHelpScreens::createInfoScreenForEditing() {
  return std::make_unique<InfoViewController>(ui::TableViewStyle::Grouped, nullptr, infoScreenMakers());
}

std::unique_ptr<ui::ViewController> MendoraHelpScreens::createWelcomeScreen() {
  return std::make_unique<WhatsNewWelcomeVC>(EWelcomeViewTypeWelcome);
}
