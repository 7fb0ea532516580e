// The pager presented as the start screen presents it, over a bundle whose feature videos are the
// build's moving test pattern; waits on the wall clock for GStreamer and the virtual one for views.
#pragma once

#include "HelpScreenFixture.h"
#include "Retouch/Help/WhatsNewWelcomeVC.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include "tests/support/LoadScaledDeadline.h"

inline const std::set<std::string> kWhatsNewWelcomeAllVideos{"welcome_quick fix", "welcome_lines",
                                                             "welcome_blemishes_with_cats"};

class WhatsNewWelcomeTest : public HelpScreenTest {
 protected:
  static constexpr std::chrono::seconds kWhatsNewWelcomeWaitLimit{10};

  // The bundle the build made, with the test video under the names of the pages' videos given;
  // without the bundle's own videos and stills, if asked, so that a picture stays the same whatever
  // the build's videos show.
  void useBundleWithVideos(const std::set<std::string>& videoNames, bool withoutBundleVideos = false) {
    const std::filesystem::path& bundle = useBundleCopy([&](const std::filesystem::path& file) {
      const std::string extension = file.extension().string();
      const bool video = extension == ".mp4" || extension == ".jpg";
      return !(video && (withoutBundleVideos || videoNames.count(file.stem().string()) > 0));
    });
    for (const std::string& name : videoNames) std::filesystem::copy_file(MENDORA_TEST_VIDEO, bundle / (name + ".mp4"));
  }

  // The welcome as the start screen shows it: the root of a navigation controller without a bar,
  // a form sheet on a tablet. Or the what's-new page pushed on a help stack.
  WhatsNewWelcomeVC& presentPager(EWelcomeViewType type) {
    auto pager = std::make_unique<WhatsNewWelcomeVC>(type);
    WhatsNewWelcomeVC* shown = pager.get();
    std::unique_ptr<ui::NavigationController> stack;
    if (type == EWelcomeViewTypeWelcome) {
      stack = std::make_unique<ui::NavigationController>(std::move(pager));
      stack->setNavigationBarHidden(true);
    } else {
      stack = std::make_unique<ui::NavigationController>(std::make_unique<ui::ViewController>());
      stack->pushViewController(std::move(pager), false);
    }
    if (SysInfo::sharedInfo().getIsiPadDevice()) stack->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    presenter().presentViewController(std::move(stack), false);
    advance(0.1);
    return *shown;
  }

  // Runs the main run loop on the wall clock until the condition holds or the limit passes.
  bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kWhatsNewWelcomeWaitLimit) {
    testsupport::LoadScaledDeadline end(limit);
    while (true) {
      application->runLoop().runPending();
      if (condition()) return true;
      if (end.passed()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  void runFor(std::chrono::milliseconds duration) {
    runUntil([] { return false; }, duration);
  }

  // A finger dragging a paging scroll view slowly across fractions of its width, from and to, then
  // time for the page to settle.
  void drag(ui::ScrollView& scroll, double from, double to) {
    // In window points fixed before the content moves under the finger.
    const ui::Point origin = scroll.convertPoint(scroll.bounds().origin, nullptr);
    const ui::Size size = scroll.bounds().size;
    auto at = [&](double fraction) { return ui::Point{origin.x + size.width * fraction, origin.y + size.height / 2}; };
    ui::TouchDispatcher& touches = window->touchDispatcher();
    touches.touchBegan(0, at(from), clock.now());
    constexpr int kSteps = 60;
    for (int step = 1; step <= kSteps; ++step) {
      clock.advance(1.0 / 60);
      touches.touchMoved(0, at(from + (to - from) * step / kSteps), clock.now());
    }
    touches.touchEnded(0, at(to), clock.now());
    for (int frame = 0; frame < 90; ++frame) advance(1.0 / 60);
  }
  // Most of a page on, or back.
  void swipe(ui::ScrollView& scroll, bool forward) { forward ? drag(scroll, 0.9, 0.3) : drag(scroll, 0.1, 0.7); }

  // The drawn pixels of a view's own layer.
  static std::vector<uint8_t> drawnPixels(ui::View& view) {
    const ui::Layer::BackingImage& backing = view.layer().backingImage(1.0);
    std::vector<uint8_t> rgba;
    if (backing.empty()) return rgba;
    rgba.resize(size_t(backing.width()) * backing.height() * 4);
    backing.picture->copyRGBA(rgba.data(), backing.width() * 4);
    return rgba;
  }
};
