// The tutorial article in a 1024 x 768 window under SDL's offscreen driver, on a tablet profile as
// the start screen shows the tutorials: from the tap on the list's first row to the article's first
// drawn frame and to its first video frame on screen; the first "Read more" (building the overview
// and the step groups) until its frame is drawn; and the compositor's frame time (median and 99th
// percentile) while the video plays and "Read more" opens and closes the article once a second.
// The build's test video plays as the article's video, on the wall clock. Prints one JSON line.
#include "Retouch/Help/CustomVideoCell.h"
#include "Retouch/Help/TutorialArticleVC.h"
#include "Retouch/Help/TutorialsListVC.h"
#include "platform/AppFolders.h"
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
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "bench/display_frames.h"
#include "tests/support/LoadScaledDeadline.h"

namespace {

// A bundle of links to the build's, with the test video as the first article's video.
std::filesystem::path tutorialArticleBundle() {
  const std::filesystem::path real = platform::bundleFolder();
  const std::filesystem::path bundle =
      std::filesystem::temp_directory_path() / ("tutorial_article_bench." + std::to_string(getpid()));
  std::filesystem::create_directories(bundle);
  for (const auto& entry : std::filesystem::directory_iterator(real))
    if (entry.path().extension() != ".mp4") std::filesystem::create_symlink(entry.path(), bundle / entry.path().filename());
  std::filesystem::copy_file(MENDORA_TEST_VIDEO, bundle / "tutorials_removing object.mp4");
  return bundle;
}

CustomVideoCell* tutorialArticleVideoCell(TutorialArticleVC* article) {
  if (!article || !article->testTable()) return nullptr;
  return dynamic_cast<CustomVideoCell*>(article->testTable()->cellForRow({0, 0}));
}

bool tutorialArticleShowsVideoFrame(TutorialArticleVC* article) {
  CustomVideoCell* cell = tutorialArticleVideoCell(article);
  if (!cell) return false;
  const auto* view = dynamic_cast<const ui::MoviePlayerView*>(cell->movie()->view());
  return view && !view->isHidden() && view->frame();
}

}  // namespace

int main(int argc, char** argv) {
  double playSeconds = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      playSeconds = std::max(1.0, std::atof(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--seconds S]\n", argv[0]);
      return 2;
    }
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::filesystem::path bundle = tutorialArticleBundle();
  setenv("MENDORA_BUNDLE_DIR", bundle.c_str(), 1);
  platform::SystemClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return 1;
  const SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2));
  ui::Window* window = application->setWindow(ui::Window::create("tutorials", {1024, 768}));
  if (window == nullptr) return 1;
  application->launch(std::nullopt);
  ui::ViewController* host = window->setRootViewController(std::make_unique<ui::ViewController>());

  // The list as the start screen presents it, with the article maker of the program.
  TutorialArticleVC* article = nullptr;
  auto list = std::make_unique<TutorialsListVC>([&article](std::shared_ptr<const TutorialContent> data) {
    auto made = std::make_unique<TutorialArticleVC>(std::move(data));
    article = made.get();
    return made;
  });
  TutorialsListVC& shownList = *list;
  auto stack = std::make_unique<ui::NavigationController>(std::move(list));
  stack->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  host->presentViewController(std::move(stack), false);
  for (int i = 0; i < 30; ++i) bench::timedDisplayFrame(*application);

  // A tap on the first row, at its centre in window points.
  ui::TableView& table = shownList.tutListTable();
  const ui::Rect row = table.rectForRow({0, 0});
  const ui::Point at = table.convertPoint({row.midX(), row.midY()}, nullptr);
  const double tapped = bench::steadyNowMs();
  window->touchDispatcher().touchBegan(0, at, clock.now());
  window->touchDispatcher().touchEnded(0, at, clock.now());
  double firstDrawnMs = -1, firstVideoMs = -1;
  // Ten seconds on an idle machine, longer on a busy one: a video that never shows is a failure,
  // one that shows late only a slow figure.
  testsupport::LoadScaledDeadline videoDeadline(std::chrono::seconds(10));
  while (!videoDeadline.passed() && firstVideoMs < 0) {
    const bool drawn = article && article->testTable() && article->view().isDescendantOf(&window->rootView());
    const bool video = tutorialArticleShowsVideoFrame(article);
    bench::timedDisplayFrame(*application);
    if (drawn && firstDrawnMs < 0) firstDrawnMs = bench::steadyNowMs() - tapped;
    if (video) firstVideoMs = bench::steadyNowMs() - tapped;
  }
  if (!article) {
    std::fprintf(stderr, "tutorial_article: the tap opened no article\n");
    return 1;
  }
  for (int i = 0; i < 60; ++i) bench::timedDisplayFrame(*application);

  const double pressed = bench::steadyNowMs();
  article->readMoreButton()->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  bench::timedDisplayFrame(*application);
  const double firstReadMoreMs = bench::steadyNowMs() - pressed;
  const size_t groups = article->stepContainers().size();

  // The video plays on while "Read more" toggles each second; every display frame at 60 a second.
  // Counted: the frames that showed something new (a video frame, a step of the animation).
  std::vector<double> frameMs;
  int displayFrames = 0;
  const double start = bench::steadyNowMs();
  double lastToggle = start;
  auto nextFrame = std::chrono::steady_clock::now();
  while (bench::steadyNowMs() - start < playSeconds * 1000) {
    if (bench::steadyNowMs() - lastToggle >= 1000) {
      article->readMoreButton()->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
      lastToggle = bench::steadyNowMs();
    }
    const uint64_t changesBefore = ui::Layer::changeCount();
    const double ms = bench::timedDisplayFrame(*application);
    if (ui::Layer::changeCount() != changesBefore) frameMs.push_back(ms);
    ++displayFrames;
    nextFrame += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(nextFrame);
  }
  CustomVideoCell* cell = tutorialArticleVideoCell(article);
  const bool playing = cell && cell->movie()->playbackState() == ui::MoviePlaybackState::Playing;

  std::printf(
      "{\"tap_to_first_drawn_frame_ms\": %.1f, \"tap_to_first_video_frame_ms\": %.1f, \"first_read_more_ms\": %.2f, "
      "\"step_groups\": %zu, \"display_frames\": %d, \"new_frames\": %zu, \"frame_median_ms\": %.3f, \"frame_p99_ms\": %.3f}\n",
      firstDrawnMs, firstVideoMs, firstReadMoreMs, groups, displayFrames, frameMs.size(), bench::percentile(frameMs, 0.5),
      bench::percentile(frameMs, 0.99));
  std::filesystem::remove_all(bundle);
  // The figures mean something only if the video came on screen, kept playing and the groups were built.
  if (firstVideoMs < 0 || !playing || groups == 0) {
    std::fprintf(stderr, "tutorial_article: %s\n",
                 firstVideoMs < 0 ? "the video never showed" : !playing ? "the video stopped" : "no step groups");
    return 1;
  }
  return 0;
}
