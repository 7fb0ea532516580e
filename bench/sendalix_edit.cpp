// The plug-in's open (the photo handed over until it shows in the idle tool) and finish (Done until
// the rendered JPEG is written) of a 12- and a 16-megapixel JPEG in a window, with the peak resident
// memory each step adds: the finish reads the editor's picture in bands of 512 rows and holds
// about one band of pixels (8 MiB at 4000 pixels a row), never the whole picture (48 or 64 MiB).
// A 24-megapixel photo goes the road of a host that takes pixels (GIMP): opened at full size above
// the megapixel limit and rendered as a lossless PNG, in bands as well.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "extension/Host/SendalixHost.h"
#include "extension/SendalixViewController.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/Clock.h"
#include "platform/ContentEditingInput.h"
#include "platform/ContentEditingOutput.h"
#include "platform/PlatformImage.h"
#include "platform/RunLoop.h"
#include "platform/ui/Application.h"
#include "resident_memory.h"
#include "tests/support/TestJpeg.h"

namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

// The process as sendalix-host makes it, in a window of SDL's offscreen driver and folders of its own.
class SendalixEditProcess {
 public:
  static SendalixEditProcess& shared() {
    static SendalixEditProcess process;
    return process;
  }

  // The photo of width x height, written once.
  std::string photo(int width, int height) {
    const std::string path = (m_folder / ("photo-" + std::to_string(width) + "x" + std::to_string(height) + ".jpg")).string();
    if (!fs::exists(path)) testsupport::writeSmoothJpeg(path, width, height, width / 3, height / 3, width / 10);
    return path;
  }
  std::string rendered() const { return (m_folder / "rendered.jpg").string(); }

  // A new controller shown in the window, for a host that takes the rendered content as given.
  SendalixViewController& showController(sendalix::RenderedContent content = sendalix::RenderedContent::Photo) {
    ui::Window* window = m_window;
    auto made = std::make_unique<SendalixViewController>([window] { return window->glContext().createSharedContext(); });
    SendalixViewController& controller = *made;
    controller.setRenderedContent(content);
    m_window->setRootViewController(std::move(made));
    return controller;
  }
  void closeController() { m_window->setRootViewController(nullptr); }

  // Runs the main loop until done answers true; false after two minutes.
  bool runUntil(const std::function<bool()>& done) {
    const auto deadline = WallClock::now() + std::chrono::minutes(2);
    while (WallClock::now() < deadline) {
      platform::RunLoop::main().runPending();
      m_application->displayIfNeeded();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

 private:
  SendalixEditProcess() {
    m_folder = fs::temp_directory_path() / ("sendalix-edit-bench-" + std::to_string(::getpid()));
    fs::create_directories(m_folder);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
      setenv(name, (m_folder / name).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MENDORA_DEVICE_PROFILE", "tablet 1024x768@1", 0);
    setenv("MENDORA_BUNDLE_DIR", MENDORA_BUNDLE_OUTPUT_DIR, 0);
    preparePlugInProcess();
    m_application = ui::Application::create(m_delegate, m_clock);
    m_window = m_application->setWindow(ui::Window::create("Sendalix benchmark", {1024, 768}));
    m_application->launch(std::nullopt);
    warmUp();
  }

  // Shaders, fonts and the root menu's images are made on the first opening: a small photo takes
  // that cost outside the measured ones.
  void warmUp() {
    SendalixViewController& controller = showController();
    controller.startContentEditingWithInput(
        std::make_shared<platform::ContentEditingInput>(photo(640, 480), std::nullopt, rendered()));
    runUntil([&] {
      return controller.imageProvider() != nullptr && controller.activeMenu() == KMenuDesktop &&
             controller.runningJobs() == 0 && controller.glView()->pendingScopedWork() == 0;
    });
    closeController();
  }

  fs::path m_folder;
  platform::SystemClock m_clock;
  ui::ApplicationDelegate m_delegate;
  std::unique_ptr<ui::Application> m_application;
  ui::Window* m_window = nullptr;
};

// The third argument: 0 for the photo application's road, 1 for a host that takes pixels.
sendalix::RenderedContent sendalixEditContent(const benchmark::State& state) {
  return state.range(2) == 1 ? sendalix::RenderedContent::Pixels : sendalix::RenderedContent::Photo;
}

bool sendalixEditOpened(SendalixViewController& controller) {
  return controller.imageProvider() != nullptr && controller.activeMenu() == KMenuDesktop &&
         controller.runningJobs() == 0 && controller.glView()->pendingScopedWork() == 0;
}

// Opens the photo; the seconds it took and the peak resident memory it added (MiB).
bool openSendalixEditPhoto(SendalixEditProcess& process, SendalixViewController& controller, const std::string& photo,
                           double& seconds, double& peakMiB) {
  const double before = resident_memory::statusMiB("VmRSS");
  resident_memory::resetPeak();
  const auto start = WallClock::now();
  controller.startContentEditingWithInput(std::make_shared<platform::ContentEditingInput>(photo, std::nullopt, process.rendered()));
  const bool opened = process.runUntil([&] { return sendalixEditOpened(controller); });
  seconds = std::chrono::duration<double>(WallClock::now() - start).count();
  peakMiB = resident_memory::statusMiB("VmHWM") - before;
  return opened;
}

void BM_SendalixOpen(benchmark::State& state) {
  SendalixEditProcess& process = SendalixEditProcess::shared();
  const std::string photo = process.photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  double peak = 0;
  for (auto _ : state) {
    SendalixViewController& controller = process.showController(sendalixEditContent(state));
    double seconds = 0;
    if (!openSendalixEditPhoto(process, controller, photo, seconds, peak)) state.SkipWithError("the photo did not open");
    state.SetIterationTime(seconds);
    process.closeController();
  }
  state.counters["peak_added_MiB"] = peak;
  state.counters["megapixels"] = state.range(0) * state.range(1) / 1e6;
}

void BM_SendalixFinish(benchmark::State& state) {
  SendalixEditProcess& process = SendalixEditProcess::shared();
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const std::string photo = process.photo(width, height);
  double peak = 0;
  for (auto _ : state) {
    SendalixViewController& controller = process.showController(sendalixEditContent(state));
    double openSeconds = 0, openPeak = 0;
    if (!openSendalixEditPhoto(process, controller, photo, openSeconds, openPeak)) {
      state.SkipWithError("the photo did not open");
      break;
    }
    fs::remove(process.rendered());
    const double before = resident_memory::statusMiB("VmRSS");
    resident_memory::resetPeak();
    std::atomic<bool> written{false};
    const auto start = WallClock::now();
    controller.finishContentEditingWithCompletionHandler([&](std::unique_ptr<platform::ContentEditingOutput> output) {
      written = output->hasRenderedContent();
    });
    const bool handedBack = process.runUntil([&] { return written.load() && controller.runningJobs() == 0; });
    state.SetIterationTime(std::chrono::duration<double>(WallClock::now() - start).count());
    peak = resident_memory::statusMiB("VmHWM") - before;
    const auto header = platform::PlatformImage::readHeader(process.rendered());
    if (!handedBack || !header || header->pixelWidth != width || header->pixelHeight != height)
      state.SkipWithError("the rendered photo is missing or of another size");
    process.closeController();
  }
  state.counters["peak_added_MiB"] = peak;
  state.counters["megapixels"] = width * height / 1e6;
}

// 12.0 and 15.9 million pixels: both open from the full-size file on a machine of 2 GB or more;
// 24 million pixels at full size only for a host that takes pixels. Each timed twice by hand.
void sendalixEditPhotos(benchmark::internal::Benchmark* benchmark) {
  benchmark->Args({4000, 3000, 0})
      ->Args({4608, 3456, 0})
      ->Args({6000, 4000, 1})
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(2);
}
BENCHMARK(BM_SendalixOpen)->Apply(sendalixEditPhotos);
BENCHMARK(BM_SendalixFinish)->Apply(sendalixEditPhotos);

}  // namespace
