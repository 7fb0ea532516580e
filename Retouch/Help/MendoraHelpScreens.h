// The help screens of the program: the welcome pager; the information table and the tutorial list
// are not part of this build yet.
#pragma once

#include "Retouch/Sources/UserInterface/HelpScreens.h"

class MendoraHelpScreens : public UnavailableHelpScreens {
 public:
  // The welcome pager of the first launch.
  std::unique_ptr<ui::ViewController> createWelcomeScreen() override;
};
