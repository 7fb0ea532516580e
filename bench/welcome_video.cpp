// The welcome pager's videos in a 1024 x 768 window under SDL's offscreen driver, on a tablet
// profile as the first start shows them: the time from the pager's presentation to the first video
// frame on screen, the compositor's frame time while page 0 plays (median and 99th percentile),
// the process's CPU time per second of playback, and the peak resident memory once the three
// players are made. The bundle's own videos play, on the wall clock. Prints one JSON line.
#include "Retouch/Help/WhatsNewWelcomeVC.h"
#include "bench/resident_memory.h"
#include "platform/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/MoviePlayerView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/SysInfoTestApi.h"


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "bench/display_frames.h"
#include "tests/support/LoadScaledDeadline.h"

namespace {

double welcomeVideoCpuMs() {
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  return cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6;
}

bool welcomeVideoShowsFrame(const WhatsNewWelcomeVC& pager) {
  if (pager.players().empty()) return false;
  const auto* view = dynamic_cast<const ui::MoviePlayerView*>(pager.players().front()->view());
  return view && !view->isHidden() && view->frame();
}

}  // namespace

int main(int argc, char** argv) {
  double playSeconds = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      playSeconds = std::max(0.5, std::atof(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--seconds S]\n", argv[0]);
      return 2;
    }
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::SystemClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return 1;
  const SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2));
  ui::Window* window = application->setWindow(ui::Window::create("welcome", {1024, 768}));
  if (window == nullptr) return 1;
  application->launch(std::nullopt);
  ui::ViewController* host = window->setRootViewController(std::make_unique<ui::ViewController>());
  for (int i = 0; i < 3; ++i) bench::timedDisplayFrame(*application);
  const double residentBeforeMiB = resident_memory::statusMiB("VmRSS");
  resident_memory::resetPeak();

  // Presented as the first start does: the root of a navigation stack without a bar, as a sheet.
  const double presented = bench::steadyNowMs();
  auto pagerOwned = std::make_unique<WhatsNewWelcomeVC>(EWelcomeViewTypeWelcome);
  WhatsNewWelcomeVC& pager = *pagerOwned;
  auto stack = std::make_unique<ui::NavigationController>(std::move(pagerOwned));
  stack->setNavigationBarHidden(true);
  stack->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  host->presentViewController(std::move(stack), false);
  double firstFrameMs = -1;
  // Ten seconds on an idle machine, longer on a busy one: a video that never shows is a failure,
  // one that shows late only a slow figure.
  testsupport::LoadScaledDeadline firstFrameDeadline(std::chrono::seconds(10));
  while (!firstFrameDeadline.passed()) {
    const bool showing = welcomeVideoShowsFrame(pager);
    bench::timedDisplayFrame(*application);
    if (showing) {
      firstFrameMs = bench::steadyNowMs() - presented;
      break;
    }
  }

  // Page 0 plays (and loops) while the window is drawn at 60 frames a second, as a display asks;
  // the frame times counted are those of frames that showed something new (a video frame).
  std::vector<double> frameMs;
  int displayFrames = 0;
  const double wallStart = bench::steadyNowMs();
  const double cpuStart = welcomeVideoCpuMs();
  auto nextFrame = std::chrono::steady_clock::now();
  while (bench::steadyNowMs() - wallStart < playSeconds * 1000) {
    const uint64_t changesBefore = ui::Layer::changeCount();
    const double ms = bench::timedDisplayFrame(*application);
    if (ui::Layer::changeCount() != changesBefore) frameMs.push_back(ms);
    ++displayFrames;
    nextFrame += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(nextFrame);
  }
  const double wallSeconds = (bench::steadyNowMs() - wallStart) / 1000;
  const double cpuMsPerSecond = (welcomeVideoCpuMs() - cpuStart) / wallSeconds;
  const bool playing = pager.players().size() == 3 &&
                       pager.players().front()->playbackState() == ui::MoviePlaybackState::Playing;

  std::printf(
      "{\"first_video_frame_ms\": %.1f, \"display_frames\": %d, \"new_frames\": %zu, \"frame_median_ms\": %.3f, \"frame_p99_ms\": %.3f, "
      "\"cpu_ms_per_playback_s\": %.1f, \"rss_before_MiB\": %.1f, \"peak_rss_three_players_MiB\": %.1f}\n",
      firstFrameMs, displayFrames, frameMs.size(), bench::percentile(frameMs, 0.5), bench::percentile(frameMs, 0.99),
      cpuMsPerSecond, residentBeforeMiB, resident_memory::statusMiB("VmHWM"));
  // The figures mean something only if the first page's video came on screen and kept playing.
  if (firstFrameMs < 0 || !playing) {
    std::fprintf(stderr, "welcome_video: the first page's video %s\n", firstFrameMs < 0 ? "never showed" : "stopped playing");
    return 1;
  }
  return 0;
}
