// The help screens of the program: the welcome pager and the tutorial list; the information table
// is not part of this build yet.
#pragma once

#include "Retouch/Sources/UserInterface/HelpScreens.h"

#include <functional>

class MendoraHelpScreens : public UnavailableHelpScreens {
 public:
  // photoOpenedAtLaunch answers whether the program was started to open a photo: the welcome then
  // stays away, as the photo is what the person asked for.
  explicit MendoraHelpScreens(std::function<bool()> photoOpenedAtLaunch = {})
      : m_photoOpenedAtLaunch(std::move(photoOpenedAtLaunch)) {}

  // The welcome pager of the first launch; null (logged) when a photo was opened at launch.
  std::unique_ptr<ui::ViewController> createWelcomeScreen() override;
  // The list of the five tutorials.
  std::unique_ptr<ui::ViewController> createTutorialsList() override;

 private:
  std::function<bool()> m_photoOpenedAtLaunch;
};
