// A tutorial article pushed on a help stack as the tutorial list pushes it, over a bundle whose
// article video is the build's moving test pattern (or none).
#pragma once

#include "HelpScreenFixture.h"
#include "Retouch/Help/TutorialArticleVC.h"

#include <chrono>
#include <functional>
#include <thread>
#include "tests/support/LoadScaledDeadline.h"

class TutorialArticleTest : public HelpScreenTest {
 protected:
  static constexpr const char* kTutorialArticleVideo = "tutorials_removing object";

  // The bundle with the test video under the first article's video name; without any video of the
  // bundle's own when asked, so that pictures stay the same whatever the build's videos show.
  void useBundleWithArticleVideo(bool withVideo) {
    const std::filesystem::path& bundle = useBundleCopy([](const std::filesystem::path& file) {
      return file.extension() != ".mp4";
    });
    if (withVideo) std::filesystem::copy_file(MENDORA_TEST_VIDEO, bundle / (std::string(kTutorialArticleVideo) + ".mp4"));
  }

  TutorialArticleVC& showArticle(int tutorialId = 4) {
    auto article = std::make_unique<TutorialArticleVC>(TutorialsData(tutorialId).getArray());
    TutorialArticleVC* shown = article.get();
    auto stack = std::make_unique<ui::NavigationController>(std::make_unique<ui::ViewController>());
    stack->pushViewController(std::move(article), false);
    presenter().presentViewController(std::move(stack), false);
    advance(0.5);
    return *shown;
  }

  // GStreamer runs on the wall clock: the main run loop is run until the condition holds.
  bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    testsupport::LoadScaledDeadline end(limit);
    while (true) {
      application->runLoop().runPending();
      if (condition()) return true;
      if (end.passed()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};
