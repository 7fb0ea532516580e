// How fast the save-and-share screens open, in a window under SDL's offscreen driver: the time
// from the Export press (the root menu asking the program's maker for the screen) to the first
// composited frame that shows it, pushed over a phone's navigation stack (375 x 667) and presented
// as a form sheet on a tablet (1024 x 768), each with the push or presentation animated as the
// root menu does it. The editing screen underneath is a plain view: what is timed is the screens'
// own building, measuring and drawing. Animations run on a virtual clock advanced one display
// frame per frame; times are wall-clock. Prints one JSON line, times in ms.
#include "Retouch/Sources/Export/MendoraExportScreensMaker.h"
#include "Retouch/Sources/UserInterface/ExportScreens.h"
#include "platform/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/SysInfoTestApi.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr double kExportBenchFrame = 1.0 / 60;

// The root menu's answers for a 12-megapixel JPEG; the destinations are not pressed.
class ExportBenchDelegate : public NewExportViewControllerDelegate {
 public:
  float getCurrenAticropFrameWidth() override { return 4000; }
  float getCurrenAticropFrameHeight() override { return 3000; }
  std::string getCurrentImageProvider() override { return "JPG"; }
  void saveToClipboard() override {}
  void saveToLibrary() override {}
  void postToSocialNetwork(int) override {}
  void sendEmail() override {}
  void openFileOnInstagram() override {}
  void openInOtherApps() override {}
  void saveWithHistory() override {}
};

double exportBenchMedian(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

class ExportBench {
 public:
  ExportBench(platform::VirtualClock& clock, ui::Application& application) : m_clock(clock), m_application(application) {}

  void frame() {
    m_clock.advance(kExportBenchFrame);
    m_application.runLoop().runPending();
    ui::Window& window = *m_application.window();
    window.render();
    window.present();
    glFinish();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }

  // Pushes the phone's screen and pops it again; the time to the first frame, or -1 when the
  // screen was not on top of the stack.
  double openPhone(ui::NavigationController& navigation) {
    const auto start = std::chrono::steady_clock::now();
    navigation.pushViewController(
        MendoraExportScreensMaker::shared().makeExportViewController("ExportView", "ExportView", m_delegate), true);
    frame();
    const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const bool shown = navigation.viewControllers().size() == 2;
    frames(30);
    navigation.popViewController(false);
    frames(5);
    return shown ? elapsed : -1;
  }

  // Presents the tablet's sheet and dismisses it again; the time to the first frame, or -1 when
  // nothing was presented.
  double openTablet(ui::ViewController& host) {
    const auto start = std::chrono::steady_clock::now();
    auto sheet = MendoraExportScreensMaker::shared().makeExportViewControllerIPad("ExportView", "ExportView", m_delegate);
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    host.presentViewController(std::move(sheet), true);
    frame();
    const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const bool shown = host.presentedViewController() != nullptr;
    frames(30);
    host.dismissViewController(false);
    frames(5);
    return shown ? elapsed : -1;
  }

 private:
  platform::VirtualClock& m_clock;
  ui::Application& m_application;
  ExportBenchDelegate m_delegate;
};

bool exportBenchAllShown(const std::vector<double>& times) {
  return std::none_of(times.begin(), times.end(), [](double t) { return t < 0; });
}

}  // namespace

int main(int argc, char** argv) {
  int repeats = 20;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc) {
      repeats = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--repeats N]\n", argv[0]);
      return 2;
    }
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::VirtualClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return 1;
  ExportBench bench(clock, *application);

  std::vector<double> phone, tablet;
  {
    const SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 375, 667, 2));
    ui::Window* window = application->setWindow(ui::Window::create("export", {375, 667}));
    if (window == nullptr) return 1;
    application->launch(std::nullopt);
    auto* navigation = static_cast<ui::NavigationController*>(
        window->setRootViewController(std::make_unique<ui::NavigationController>(std::make_unique<ui::ViewController>())));
    bench.frames(2);
    bench.openPhone(*navigation);  // untimed: fonts and pictures loaded once
    for (int i = 0; i < repeats; ++i) phone.push_back(bench.openPhone(*navigation));
  }
  {
    const SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2));
    ui::Window* window = application->setWindow(ui::Window::create("export", {1024, 768}));
    if (window == nullptr) return 1;
    ui::ViewController* host = window->setRootViewController(std::make_unique<ui::ViewController>());
    bench.frames(2);
    bench.openTablet(*host);
    for (int i = 0; i < repeats; ++i) tablet.push_back(bench.openTablet(*host));
  }
  std::printf("{\"repeats\": %d, \"open_phone_ms\": %.3f, \"open_tablet_ms\": %.3f}\n", repeats,
              exportBenchMedian(phone), exportBenchMedian(tablet));
  // The figures mean something only if every opening showed its screen.
  if (!exportBenchAllShown(phone) || !exportBenchAllShown(tablet)) {
    std::fprintf(stderr, "a save-and-share screen was not shown\n");
    return 1;
  }
  return 0;
}
