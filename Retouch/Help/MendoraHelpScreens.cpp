// The help screens of the program.
#include "Retouch/Help/MendoraHelpScreens.h"

#include "Retouch/Help/TutorialArticleVC.h"
#include "Retouch/Help/TutorialsListVC.h"
#include "Retouch/Help/WhatsNewWelcomeVC.h"
#include "algotest/algotest/algotest_log.h"

std::unique_ptr<ui::ViewController> MendoraHelpScreens::createWelcomeScreen() {
  if (m_photoOpenedAtLaunch && m_photoOpenedAtLaunch()) {
    ALGOTEST_LOG_ERROR("The program was started with a photo to open: the welcome is not shown");
    return nullptr;
  }
  return std::make_unique<WhatsNewWelcomeVC>(EWelcomeViewTypeWelcome);
}

std::unique_ptr<ui::ViewController> MendoraHelpScreens::createTutorialsList() {
  return std::make_unique<TutorialsListVC>(
      [](std::shared_ptr<const TutorialContent> data) { return std::make_unique<TutorialArticleVC>(std::move(data)); });
}
