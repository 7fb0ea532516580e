// The help screens of the program.
#include "Retouch/Help/MendoraHelpScreens.h"

#include "Retouch/Help/WhatsNewWelcomeVC.h"

std::unique_ptr<ui::ViewController> MendoraHelpScreens::createWelcomeScreen() {
  return std::make_unique<WhatsNewWelcomeVC>(EWelcomeViewTypeWelcome);
}
