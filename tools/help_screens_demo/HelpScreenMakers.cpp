// The help screens the demo can show, by class name. Each help order adds its screens here.
#include "HelpScreenMakers.h"

#include "Retouch/Help/FeatureList.h"
#include "Retouch/Help/TipsHelpTables.h"
#include "Retouch/Help/WelcomeScreenViewController.h"
#include "Retouch/Help/WelcomeViewController.h"
#include "Retouch/Help/WhatsNewWelcomeVC.h"
#include "platform/DeviceProfile.h"

namespace {

template <typename Screen, typename... Arguments>
std::function<std::unique_ptr<ui::ViewController>()> maker(Arguments... arguments) {
  return [=] { return std::make_unique<Screen>(arguments...); };
}

}  // namespace

const std::map<std::string, HelpScreenMaker>& helpScreenMakers() {
  static const std::map<std::string, HelpScreenMaker> kMakers{
      {"WhatsNewWelcomeVC", {maker<WhatsNewWelcomeVC>(EWelcomeViewTypeWelcome), HelpScreenHolder::NavigationRootWithoutBar}},
      {"WhatsNewWelcomeVC.whatsNew",
       {maker<WhatsNewWelcomeVC>(EWelcomeViewTypeWhatsNew), HelpScreenHolder::PushedOnNavigation}},
      {"WelcomeScreenViewController", {maker<WelcomeScreenViewController>(), HelpScreenHolder::PushedOnNavigation}},
      {"WelcomeViewController",
       {[] {
          const platform::DeviceProfile::Points screen = platform::DeviceProfile::firstWindowPoints();
          return std::make_unique<WelcomeViewController>(ui::Rect{0, 0, screen.width, screen.height});
        },
        HelpScreenHolder::Alone}},
      {"WhatsNewViewController", {maker<WhatsNewViewController>(), HelpScreenHolder::NavigationRoot}},
      {"FeatureDescriptionController",
       {[] {
          return std::make_unique<FeatureDescriptionController>(WhatsNewViewController().records().front());
        },
        HelpScreenHolder::PushedOnNavigation}},
      {"CantAchieveResult", {maker<CantAchieveResult>(), HelpScreenHolder::NavigationRoot}},
      {"TouchesHelpViewController", {maker<TouchesHelpViewController>(), HelpScreenHolder::NavigationRoot}},
  };
  return kMakers;
}
