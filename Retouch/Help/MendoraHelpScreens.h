// The help screens of the program: the welcome pager and the settings-and-help table; the tutorial
// list is not part of this build yet.
#pragma once

#include "Retouch/Help/SettingsAndHelpTable.h"
#include "Retouch/Sources/UserInterface/HelpScreens.h"

class MendoraHelpScreens : public UnavailableHelpScreens {
 public:
  // The settings-and-help table, grouped, with the screens it pushes.
  std::unique_ptr<ui::ViewController> createInfoScreen(ui::ViewController& startup) override;
  std::unique_ptr<ui::ViewController> createInfoScreenForEditing() override;
  // The welcome pager of the first launch.
  std::unique_ptr<ui::ViewController> createWelcomeScreen() override;

  // The screens the settings-and-help table pushes, those this build has.
  static InfoScreenMakers infoScreenMakers();
};
