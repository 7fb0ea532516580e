// The help screens of the program.
#include "Retouch/Help/MendoraHelpScreens.h"

#include "Retouch/Help/AboutPages.h"
#include "Retouch/Help/TutorialArticleVC.h"
#include "Retouch/Help/TutorialsListVC.h"
#include "Retouch/Help/WhatIconsMean.h"
#include "Retouch/Help/WhatsNewWelcomeVC.h"
#include "algotest/algotest/algotest_log.h"

InfoScreenMakers MendoraHelpScreens::infoScreenMakers() {
  // Fresh makers are built on each call. Each screen is built only when its maker is called. The
  // lambdas create a new controller on every call, while about and the retouching article point to
  // AboutPages functions.
  InfoScreenMakers makers;
  makers.about = &AboutPages::aboutTheApp;
  makers.whatsNew = [] { return std::make_unique<WhatsNewWelcomeVC>(EWelcomeViewTypeWhatsNew); };
  makers.retouchingArticle = &AboutPages::aboutRetouching;
  makers.toolIconsHelp = [] { return std::make_unique<WhatIconsMean>(ui::TableViewStyle::Grouped); };
  return makers;
}

std::unique_ptr<ui::ViewController> MendoraHelpScreens::createInfoScreen(ui::ViewController& startup) {
  // The startup controller is passed by address. The editing variant below passes null instead.
  return std::make_unique<InfoViewController>(ui::TableViewStyle::Grouped, &startup, infoScreenMakers());
}

std::unique_ptr<ui::ViewController> MendoraHelpScreens::createInfoScreenForEditing() {
  return std::make_unique<InfoViewController>(ui::TableViewStyle::Grouped, nullptr, infoScreenMakers());
}

std::unique_ptr<ui::ViewController> MendoraHelpScreens::createWelcomeScreen() {
  // An empty callback counts as no photo, so the welcome is shown.
  if (m_photoOpenedAtLaunch && m_photoOpenedAtLaunch()) {
    ALGOTEST_LOG_ERROR("The program was started with a photo to open: the welcome is not shown");
    return nullptr;
  }
  return std::make_unique<WhatsNewWelcomeVC>(EWelcomeViewTypeWelcome);
}

std::unique_ptr<ui::ViewController> MendoraHelpScreens::createTutorialsList() {
  // The list is given a maker that builds one article controller per tutorial, moving the shared
  // content into it.
  return std::make_unique<TutorialsListVC>(
      [](std::shared_ptr<const TutorialContent> data) { return std::make_unique<TutorialArticleVC>(std::move(data)); });
}
