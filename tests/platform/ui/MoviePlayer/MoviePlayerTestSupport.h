// The movie player tests' run loop with real waits, and the pixels a player's view draws.
#pragma once

#include "platform/ui/View.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace movie_player_test {

// The view's drawn pixels at one pixel per point, premultiplied RGBA, rows top first.
struct DrawnPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool operator==(const DrawnPicture&) const = default;
  bool empty() const { return rgba.empty(); }
  std::vector<uint8_t> pixel(int x, int y) const {
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

inline DrawnPicture drawnPicture(ui::View& view) {
  const ui::Layer::BackingImage& backing = view.layer().backingImage(1.0);
  DrawnPicture picture;
  if (backing.empty()) return picture;
  picture.width = backing.width();
  picture.height = backing.height();
  picture.rgba.resize(size_t(picture.width) * picture.height * 4);
  backing.picture->copyRGBA(picture.rgba.data(), picture.width * 4);
  return picture;
}

// GStreamer plays on the wall clock while the run loop's virtual clock stands: the fixture runs
// the main run loop until a condition holds, within a bound. A critical warning from GStreamer or
// GLib (a call they refused) fails the test.
class MoviePlayerFixture : public testing::Test {
 protected:
  MoviePlayerFixture() { m_previousHandler = g_log_set_default_handler(&MoviePlayerFixture::recordCritical, this); }
  ~MoviePlayerFixture() override { g_log_set_default_handler(m_previousHandler, nullptr); }
  void TearDown() override {
    const std::lock_guard<std::mutex> lock(m_criticalMutex);
    EXPECT_EQ(m_criticals, 0) << "the first: " << m_firstCritical;
  }

  static constexpr std::chrono::milliseconds kWaitLimit{10000};

  // Whether the condition came true before the limit.
  bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kWaitLimit) {
    testsupport::LoadScaledDeadline end(limit);
    while (true) {
      runLoop.loop.runPending();
      if (condition()) return true;
      if (end.passed()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  void runFor(std::chrono::milliseconds duration) {
    runUntil([] { return false; }, duration);
  }
  bool waitForPictureChange(ui::View& view, const DrawnPicture& from) {
    return runUntil([&] { return drawnPicture(view) != from; });
  }

  testsupport::VirtualMainRunLoop runLoop;

 private:
  // Called on whichever thread logs.
  static void recordCritical(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer data) {
    auto* fixture = static_cast<MoviePlayerFixture*>(data);
    if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR)) {
      const std::lock_guard<std::mutex> lock(fixture->m_criticalMutex);
      if (fixture->m_criticals++ == 0) fixture->m_firstCritical = std::string(domain ? domain : "") + ": " + message;
    }
    g_log_default_handler(domain, level, message, nullptr);
  }

  GLogFunc m_previousHandler = nullptr;
  std::mutex m_criticalMutex;
  int m_criticals = 0;  // guarded by m_criticalMutex
  std::string m_firstCritical;
};

}  // namespace movie_player_test
