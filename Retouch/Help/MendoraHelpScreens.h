// The help screens of the program: the welcome pager, the settings-and-help table with the screens
// it pushes, and the tutorial list.
#pragma once

#include "Retouch/Help/SettingsAndHelpTable.h"
#include "Retouch/Sources/UserInterface/HelpScreens.h"

#include <functional>

class MendoraHelpScreens : public UnavailableHelpScreens {
 public:
  // photoOpenedAtLaunch answers whether the program was started to open a photo: the welcome then
  // stays away, as the photo is what the person asked for.
  explicit MendoraHelpScreens(std::function<bool()> photoOpenedAtLaunch = {})
      : m_photoOpenedAtLaunch(std::move(photoOpenedAtLaunch)) {}

  // The settings-and-help table, grouped, with the screens it pushes.
  std::unique_ptr<ui::ViewController> createInfoScreen(ui::ViewController& startup) override;
  std::unique_ptr<ui::ViewController> createInfoScreenForEditing() override;
  // The welcome pager of the first launch; null (logged) when a photo was opened at launch.
  std::unique_ptr<ui::ViewController> createWelcomeScreen() override;
  // The list of the five tutorials.
  std::unique_ptr<ui::ViewController> createTutorialsList() override;

  // The screens the settings-and-help table pushes, those this build has.
  static InfoScreenMakers infoScreenMakers();

 private:
  std::function<bool()> m_photoOpenedAtLaunch;
};
