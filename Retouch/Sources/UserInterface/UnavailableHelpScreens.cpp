// Help screen requests answered with nothing, logged, until the help screens exist.
#include "Retouch/Sources/UserInterface/HelpScreens.h"

#include "algotest/algotest/algotest_log.h"

// Each factory here logs an error and returns an empty pointer, so a caller must check for null
// before presenting; the parent controller is ignored.
std::unique_ptr<ui::ViewController> UnavailableHelpScreens::createInfoScreen(ui::ViewController&) {
  ALGOTEST_LOG_ERROR("The information screen is not part of this build; nothing is shown");
  return nullptr;
}

std::unique_ptr<ui::ViewController> UnavailableHelpScreens::createTutorialsList() {
  ALGOTEST_LOG_ERROR("The tutorial list is not part of this build; nothing is shown");
  return nullptr;
}

std::unique_ptr<ui::ViewController> UnavailableHelpScreens::createWelcomeScreen() {
  ALGOTEST_LOG_ERROR("The welcome screen is not part of this build; nothing is shown");
  return nullptr;
}
