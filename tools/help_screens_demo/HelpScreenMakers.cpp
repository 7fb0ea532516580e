// The help screens the demo can show, by class name. Each help order adds its screens here.
#include "HelpScreenMakers.h"

#include "Retouch/Help/AboutPages.h"
#include "Retouch/Help/FeatureList.h"
#include "Retouch/Help/HintUIView.h"
#include "Retouch/Help/TipsHelpTables.h"
#include "Retouch/Help/WelcomeScreenViewController.h"
#include "Retouch/Help/WelcomeViewController.h"
#include "Retouch/Help/WhatIconsMean.h"
#include "Retouch/Help/WhatsNewWelcomeVC.h"
#include "Retouch/ImagePicker/Camera/CameraPickerController.h"
#include "platform/DeviceProfile.h"

namespace {

template <typename Screen, typename... Arguments>
std::function<std::unique_ptr<ui::ViewController>()> maker(Arguments... arguments) {
  return [=] { return std::make_unique<Screen>(arguments...); };
}

// A plain page that plays an animated hint over itself each time it appears (nothing in the program
// shows the hints).
class HelpScreensDemoHintPage : public ui::ViewController {
 public:
  explicit HelpScreensDemoHintPage(int hintTag) : m_hintTag(hintTag) {}
  void viewDidAppear(bool) override {
    auto hint = std::make_unique<HintUIView>(view().bounds(), m_hintTag);
    hint->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    view().addSubview(std::move(hint));
  }

 private:
  int m_hintTag;
};

}  // namespace

const std::map<std::string, HelpScreenMaker>& helpScreenMakers() {
  static const std::map<std::string, HelpScreenMaker> kMakers{
      {"AboutTheAppVC", {&AboutPages::aboutTheApp, HelpScreenHolder::PushedOnNavigation}},
      {"AboutRetouching", {&AboutPages::aboutRetouching, HelpScreenHolder::PushedOnNavigation}},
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
      {"WhatIconsMean", {maker<WhatIconsMean>(ui::TableViewStyle::Grouped), HelpScreenHolder::PushedOnNavigation}},
      {"HintUIView.segment", {maker<HelpScreensDemoHintPage>(int(HintUIView::KSegmentHint)), HelpScreenHolder::Alone}},
      {"HintUIView.line", {maker<HelpScreensDemoHintPage>(int(HintUIView::KLineHint)), HelpScreenHolder::Alone}},
      {"HintUIView.spots", {maker<HelpScreensDemoHintPage>(int(HintUIView::KSpotsHint)), HelpScreenHolder::Alone}},
      {"CameraPickerController", {maker<CameraPickerController>(), HelpScreenHolder::Alone}},
  };
  return kMakers;
}
