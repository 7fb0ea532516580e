// The help screens the demo can show, by class name. Each help order adds its screens here.
#include "HelpScreenMakers.h"

#include "Retouch/Help/AboutPages.h"
#include "Retouch/Help/AboutViewController.h"
#include "Retouch/Help/AboutViewControllerQuick.h"
#include "Retouch/Help/BannerView.h"
#include "Retouch/Help/ContactScreen.h"
#include "Retouch/Help/FeatureList.h"
#include "Retouch/Help/HintUIView.h"
#include "Retouch/Help/NewsViewController.h"
#include "Retouch/Help/OlderTutorialLayout.h"
#include "Retouch/Help/TipsHelpTables.h"
#include "Retouch/Help/TutorialRemovalViewController.h"
#include "Retouch/Help/TutorialsDescriptionViewControllerQuick.h"
#include "Retouch/Help/TutorialsMenu.h"
#include "Retouch/Help/TutorialsViewController.h"
#include "Retouch/Help/TutorialsViewControllerIPad.h"
#include "Retouch/Help/TutorialsViewControllerQuick.h"
#include "Retouch/Help/WelcomeScreenViewController.h"
#include "Retouch/Help/WelcomeViewController.h"
#include "Retouch/Help/WhatIconsMean.h"
#include "Retouch/Help/WhatsNewWelcomeVC.h"
#include "Retouch/Sources/Settings/AppSettingsViewController.h"
#include "platform/DeviceProfile.h"
#include "platform/Presets.h"
#include "platform/ui/NavigationController.h"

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

// Screens that carry their own back button: pushed above a plain page on a navigation
// controller without its bar, as the program's stack holds its screens.
std::function<std::unique_ptr<ui::ViewController>()> pushedWithoutBar(
    std::function<std::unique_ptr<ui::ViewController>()> make) {
  return [make] {
    auto navigation = std::make_unique<ui::NavigationController>(std::make_unique<ui::ViewController>());
    navigation->setNavigationBarHidden(true);
    navigation->pushViewController(make(), false);
    return std::unique_ptr<ui::ViewController>(std::move(navigation));
  };
}

// A plain page with the promotion banner running along its bottom edge (nothing in the program
// shows the banner); the page tells it when the interface turned, as a host does.
class HelpScreensDemoBannerPage : public ui::ViewController {
 public:
  static constexpr double kBannerHeight = 90;
  void viewDidLoad() override {
    const ui::Rect bounds = view().bounds();
    auto banner = std::make_unique<BannerView>(
        ui::Rect{0, bounds.size.height - kBannerHeight, bounds.size.width, kBannerHeight});
    banner->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleTopMargin);
    m_banner = static_cast<BannerView*>(view().addSubview(std::move(banner)));
  }
  void didRotateFromInterfaceOrientation(ui::InterfaceOrientation) override { m_banner->updateForOrientation(); }

 private:
  BannerView* m_banner = nullptr;
};

// The news screen over the presets' news, else the demo's own, so that a person sees a page
// (nothing in the program stores fetched news). Once the news is read it closes, as the screen
// that offers the news would close it. The demo never writes the presets back.
class HelpScreensDemoNewsScreen : public NewsViewController, private NewsViewControllerDelegate {
 public:
  HelpScreensDemoNewsScreen() {
    g_presets.replace(platform::loadPresets());
    if (g_presets.value("NewsData").dictionaryValue().empty()) {
      const std::string english = "<h2>What's new</h2><p>Two new brushes soften skin and lift shadows.</p>"
                                  "<ul><li>Faster healing on large photos</li><li>Sharper previews</li></ul>";
      const std::string russian = "<h2>Что нового</h2><p>Две новые кисти смягчают кожу и высветляют тени.</p>"
                                  "<ul><li>Быстрее на больших фото</li><li>Чётче предпросмотр</li></ul>";
      g_presets.set("NewsData", platform::PropertyList::dictionary({{"EN", platform::PropertyList::string(english)},
                                                                     {"RU", platform::PropertyList::string(russian)}}));
    }
    setDelegate(this);
  }

 private:
  void HideNewsBtn() override {}
  void DismissNewsNewController() override {
    if (ui::ViewController* presenter = presentingViewController()) presenter->dismissViewController(true);
  }
};

// The older tutorial screens bring their own Back button: pushed above a plain page on a navigation
// controller without a bar, laid out for the window's orientation as the tutorials menu does.
template <typename Screen>
std::function<std::unique_ptr<ui::ViewController>()> olderTutorialMaker(std::function<std::unique_ptr<Screen>()> make) {
  return [make] {
    auto navigation = std::make_unique<ui::NavigationController>(std::make_unique<ui::ViewController>());
    navigation->setNavigationBarHidden(true);
    // As large as the window it will cover, so that the pushed screen takes the window's size.
    navigation->view().setFrame(OlderTutorialLayout::getScreenSize());
    std::unique_ptr<Screen> screen = make();
    Screen* shown = screen.get();
    navigation->pushViewController(std::move(screen), false);
    shown->willRotateToInterfaceOrientation(OlderTutorialLayout::currentOrientation(), 0);
    return navigation;
  };
}

// The settings screen over the user's presets (nothing in the program opens it), titled as its
// chooser and picker are; the demo never writes the presets back.
std::unique_ptr<ui::ViewController> helpScreensDemoSettings() {
  g_presets.replace(platform::loadPresets());
  auto settings = std::make_unique<AppSettingsViewController>(ui::TableViewStyle::Grouped, nullptr);
  settings->setTitle("Settings");
  return settings;
}

template <typename Screen>
std::unique_ptr<Screen> olderTutorialZero() {
  return std::make_unique<Screen>(*TutorialsData(0).getArray());
}

}  // namespace

const std::map<std::string, HelpScreenMaker>& helpScreenMakers() {
  static const std::map<std::string, HelpScreenMaker> kMakers{
      {"AboutTheAppVC", {&AboutPages::aboutTheApp, HelpScreenHolder::PushedOnNavigation}},
      {"AboutRetouching", {&AboutPages::aboutRetouching, HelpScreenHolder::PushedOnNavigation}},
      {"StillHaveQuestionsViewController",
       {maker<StillHaveQuestionsViewController>(ui::TableViewStyle::Grouped), HelpScreenHolder::PushedOnNavigation}},
      {"AppSettingsViewController", {&helpScreensDemoSettings, HelpScreenHolder::NavigationRoot}},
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
      {"TutorialsViewControllerQuick", {pushedWithoutBar(maker<TutorialsViewControllerQuick>()), HelpScreenHolder::Alone}},
      {"TutorialsDescriptionViewControllerQuick",
       {maker<TutorialsDescriptionViewControllerQuick>(ui::Rect{}, 0), HelpScreenHolder::Alone}},
      {"BannerView", {maker<HelpScreensDemoBannerPage>(), HelpScreenHolder::Alone}},
      {"AboutViewController", {pushedWithoutBar(maker<AboutViewController>(true)), HelpScreenHolder::Alone}},
      {"AboutViewControllerQuick", {pushedWithoutBar(maker<AboutViewControllerQuick>()), HelpScreenHolder::Alone}},
      {"NewsViewController", {maker<HelpScreensDemoNewsScreen>(), HelpScreenHolder::Alone}},
      {"TutorialsViewController",
       {olderTutorialMaker<TutorialsViewController>(&olderTutorialZero<TutorialsViewController>), HelpScreenHolder::Alone}},
      {"TutorialsViewControllerIPad",
       {olderTutorialMaker<TutorialsViewControllerIPad>(&olderTutorialZero<TutorialsViewControllerIPad>),
        HelpScreenHolder::Alone}},
      {"TutorialsMenu",
       {olderTutorialMaker<TutorialsMenu>([] { return std::make_unique<TutorialsMenu>(); }), HelpScreenHolder::Alone}},
      {"TutorialRemovalViewController",
       {olderTutorialMaker<TutorialRemovalViewController>(
            [] { return std::make_unique<TutorialRemovalViewController>(OlderTutorialLayout::getScreenSize()); }),
        HelpScreenHolder::Alone}},
  };
  return kMakers;
}
