// help_screens_demo NAME: shows the help screen of that class name in a window of the device
// profile's size, presented as the program would hold it, so that screens nothing in the program
// opens can be looked at. Obeys the scripted driver like the program. Not part of the product.
//
//   build/help_screens_demo WelcomeViewController
//   MENDORA_DEVICE_PROFILE="phone 320x568@2" build/help_screens_demo WhatsNewWelcomeVC
#include "HelpScreenMakers.h"
#include "Retouch/Sources/Application/MendoraLaunch.h"
#include "Retouch/Sources/Automation/ScriptedDriver.h"
#include "platform/DeviceProfile.h"
#include "platform/ProgramName.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <string>

namespace {

// Opens the window on launch and presents the screen over a plain page.
class HelpScreensDemoDelegate : public ui::ApplicationDelegate {
 public:
  explicit HelpScreensDemoDelegate(const HelpScreenMaker& maker) : m_maker(maker) {}

  void applicationDidFinishLaunching(ui::Application& application, const std::optional<std::string>&) override {
    const platform::DeviceProfile::Points points = platform::DeviceProfile::firstWindowPoints();
    ui::Window* window = application.setWindow(ui::Window::create("help_screens_demo", {points.width, points.height}));
    if (!window) return;
    auto page = std::make_unique<ui::ViewController>();
    page->view().setBackgroundColor(ui::Color::rgb(34, 39, 53));
    ui::ViewController* presenter = window->setRootViewController(std::move(page));
    presenter->presentViewController(hold(m_maker.make()), false);
  }

 private:
  std::unique_ptr<ui::ViewController> hold(std::unique_ptr<ui::ViewController> screen) const {
    switch (m_maker.holder) {
      case HelpScreenHolder::Alone:
        return screen;
      case HelpScreenHolder::NavigationRoot:
        return std::make_unique<ui::NavigationController>(std::move(screen));
      case HelpScreenHolder::NavigationRootWithoutBar: {
        auto navigation = std::make_unique<ui::NavigationController>(std::move(screen));
        navigation->setNavigationBarHidden(true);
        return navigation;
      }
      case HelpScreenHolder::PushedOnNavigation: {
        auto beneath = std::make_unique<ui::ViewController>();
        beneath->setTitle("Info");
        auto navigation = std::make_unique<ui::NavigationController>(std::move(beneath));
        navigation->pushViewController(std::move(screen), false);
        return navigation;
      }
    }
    return screen;
  }

  const HelpScreenMaker& m_maker;
};

}  // namespace

int main(int argc, char** argv) {
  // The program's folders, fixed before anything reads one.
  platform::ProgramName::fix(KMendoraProgramName);
  const auto& makers = helpScreenMakers();
  const auto found = argc == 2 ? makers.find(argv[1]) : makers.end();
  if (found == makers.end()) {
    std::fprintf(stderr, "Usage: %s NAME\nNAME is one of:\n", argv[0]);
    for (const auto& [name, maker] : makers) std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
  }
  const std::unique_ptr<automation::ScriptedDriver> driver = automation::ScriptedDriver::startIfRequested();
  platform::SystemClock clock;
  HelpScreensDemoDelegate delegate(found->second);
  auto application = ui::Application::create(delegate, clock);
  if (!application) return 1;
  application->launch(std::nullopt);
  application->run();
  return 0;
}
