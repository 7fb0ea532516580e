// What the editing-screen benchmarks do as a person would: the generated photo and lassos around its squares, clicks through SDL's queue, waits for a tool and its row, the removal's markers, and a folder of the run's own.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/Application/MendoraLaunch.h"
#include "Retouch/Sources/Automation/DriverInput.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/PlatformImage.h"
#include "platform/TestMarkers.h"
#include "editing_screen_window.h"

namespace editing_screen_actions {

using WallClock = EditingScreenWindow::WallClock;

// The value below which the share of the values lies (the largest for 1).
inline double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
  return values[index];
}

inline constexpr int kGeneratedWidth = 4000;
inline constexpr int kGeneratedHeight = 3000;

// The squares of the generated photo: centre and side as shares of the photo's width and height.
struct Square {
  double x, y, side;
};
inline constexpr Square kSquares[] = {{0.5, 0.5, 0.12}, {0.25, 0.3, 0.1}, {0.75, 0.7, 0.1}};

// A smooth sky-to-ground picture of 12 megapixels with the dark squares on it, written as a JPEG
// into the folder; empty when it could not be written.
inline std::string writeGeneratedPhoto(const std::filesystem::path& folder) {
  std::vector<uint8_t> rgba(static_cast<size_t>(kGeneratedWidth) * kGeneratedHeight * 4);
  for (int y = 0; y < kGeneratedHeight; ++y)
    for (int x = 0; x < kGeneratedWidth; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * kGeneratedWidth + x) * 4];
      const double across = double(x) / kGeneratedWidth, down = double(y) / kGeneratedHeight;
      p[0] = static_cast<uint8_t>(60 + 120 * across);
      p[1] = static_cast<uint8_t>(110 + 90 * down);
      p[2] = static_cast<uint8_t>(200 - 110 * down);
      p[3] = 255;
      for (const Square& square : kSquares)
        if (std::abs(across - square.x) < square.side * kGeneratedHeight / kGeneratedWidth / 2 &&
            std::abs(down - square.y) < square.side / 2)
          p[0] = p[1] = p[2] = 25;
    }
  const std::vector<uint8_t> jpeg = platform::PlatformImage::fromRGBA(rgba.data(), kGeneratedWidth, kGeneratedHeight, 0,
                                                                      platform::ImageOrientation::Up)
                                        ->encodeJPEG(92);
  const std::string path = (folder / "photo.jpg").string();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return {};
  const bool written = std::fwrite(jpeg.data(), 1, jpeg.size(), file) == jpeg.size();
  std::fclose(file);
  return written ? path : std::string();
}

// Draws frames untimed, for animations to end.
inline void settle(EditingScreenWindow& screen, int frames) {
  screen.runFrames([frames](int frame) { return frame < frames ? FrameStep::Untimed : FrameStep::Stop; });
}

// Runs the engine calls in the view's scope from the main thread (queued while a job holds it).
inline void inScope(EditingScreenWindow& screen, std::function<void()> work) {
  screen.view().performInScope(std::move(work));
}

// The lasso around a square of a photo of the size, as engine screen points along its outline.
inline std::vector<vect2<float>> lassoAround(EditingScreenWindow& screen, const Square& square, int width, int height) {
  const float side = static_cast<float>(square.side * height * 1.3);
  const float left = static_cast<float>(square.x * width) - side / 2, top = static_cast<float>(square.y * height) - side / 2;
  std::vector<vect2<float>> photoPoints;
  constexpr int kStepsPerSide = 6;
  for (int t = 0; t < kStepsPerSide; ++t) photoPoints.push_back({left + side * t / kStepsPerSide, top});
  for (int t = 0; t < kStepsPerSide; ++t) photoPoints.push_back({left + side, top + side * t / kStepsPerSide});
  for (int t = 0; t < kStepsPerSide; ++t) photoPoints.push_back({left + side - side * t / kStepsPerSide, top + side});
  for (int t = 0; t <= kStepsPerSide; ++t) photoPoints.push_back({left, top + side - side * t / kStepsPerSide});
  std::vector<vect2<float>> points;
  inScope(screen, [&] {
    for (const vect2<float>& p : photoPoints) points.push_back(getPhotoEditor()->imageToScreen(p.x, p.y));
  });
  return points;
}

// One finger along the points, a frame apart, as the engine's touches: down at the first, up at the last.
inline void drawFingerAlong(EditingScreenWindow& screen, const std::vector<vect2<float>>& points) {
  platform::RunLoop& loop = platform::RunLoop::main();
  screen.runFrames([&](int frame) {
    if (frame > static_cast<int>(points.size())) return FrameStep::Stop;
    const size_t at = std::min(static_cast<size_t>(frame), points.size() - 1);
    const EGLTouchType type = frame == 0 ? KTouchBegan : frame == static_cast<int>(points.size()) ? KTouchEnded : KTouchMoved;
    screen.view().touchModel(1, static_cast<int>(points[at].x), static_cast<int>(points[at].y), type, loop.now());
    return FrameStep::Untimed;
  });
}

// Counts the removals that started and ended, with the time the last one started: the screen
// prints "removal started" when its job begins and "removal done" once a removal's result is
// written, on whichever thread does it.
class RemovalMarkers {
 public:
  RemovalMarkers() {
    platform::setTestMarkerObserver([this](const std::string& marker) {
      if (marker == "removal started") {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_lastStart = WallClock::now();
        ++m_started;
      } else if (marker == "removal done") {
        ++m_ended;
      }
    });
  }
  ~RemovalMarkers() { platform::setTestMarkerObserver(nullptr); }
  RemovalMarkers(const RemovalMarkers&) = delete;
  RemovalMarkers& operator=(const RemovalMarkers&) = delete;

  size_t started() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
  }
  WallClock::time_point lastStart() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastStart;
  }
  size_t ended() const { return m_ended.load(); }

 private:
  mutable std::mutex m_mutex;
  size_t m_started = 0;
  WallClock::time_point m_lastStart;
  std::atomic<size_t> m_ended{0};
};

// The screen's own root menu; null while another one is installed.
inline EditingRootMenu* editingRootMenu() { return dynamic_cast<EditingRootMenu*>(RootMenu::installedRootMenu()); }

// The root menu has the tool's menu registered.
inline bool toolMenuRegistered(int tool) {
  const EditingRootMenu* root = editingRootMenu();
  return root != nullptr && root->getToolMenu() != nullptr && root->getNewTool() == tool;
}

// The screen reports the tool's engine menu active and the root menu has the tool's menu registered.
inline bool toolAttached(EditingScreenWindow& screen, int tool) {
  return screen.screen().activeMenu() == EditingRootMenu::engineMenuForTool(tool) && toolMenuRegistered(tool);
}

// The tool is attached with its row in the bottom bar, and no interface animation (the row's
// slide-in among them) is running.
inline bool toolRowFullyIn(EditingScreenWindow& screen, int tool) {
  return toolAttached(screen, tool) && editingRootMenu()->getWorkPanel() != nullptr && g_ui_animation_counter == 0;
}

// When a click's button went up, and when what it waited for came.
struct ClickTimes {
  WallClock::time_point released;
  WallClock::time_point reached;
  double milliseconds() const { return EditingScreenWindow::milliseconds(released, reached); }
};

// Clicks as a person does, through SDL's queue into the window: once find answers a point, the
// pointer there and the left button down, a frame later up. Then polls reached every millisecond
// while the frames go on; afterDraw, when given, runs after each frame is drawn. Nullopt when
// nothing was found to click or reached did not answer true within half a minute.
inline std::optional<ClickTimes> clickUntil(EditingScreenWindow& screen, platform::RunLoop& loop,
                                            const std::function<std::optional<ui::Point>()>& find,
                                            const std::function<bool()>& reached,
                                            const std::function<void(WallClock::time_point drawn)>& afterDraw = nullptr) {
  const WallClock::time_point deadline = WallClock::now() + std::chrono::seconds(30);
  std::optional<ui::Point> at;
  std::optional<WallClock::time_point> released, reachedAt;
  std::shared_ptr<platform::Timer> poll;
  screen.runFrames(
      [&](int) {
        if (reachedAt || WallClock::now() > deadline) return FrameStep::Stop;
        if (!at) {
          at = find();
          if (at) {
            automation::pushMouseMotion(*at);
            automation::pushMouseButton(*at, automation::MouseButton::Left, true);
          }
        } else if (!released) {
          automation::pushMouseButton(*at, automation::MouseButton::Left, false);
          released = WallClock::now();
          poll = loop.scheduleTimer(0.001, true, [&](platform::Timer& self) {
            if (!reached()) return;
            reachedAt = WallClock::now();
            self.invalidate();
          });
        }
        return FrameStep::Untimed;
      },
      afterDraw);
  if (poll) poll->invalidate();
  if (!reachedAt) return std::nullopt;
  return ClickTimes{*released, *reachedAt};
}

inline std::optional<ClickTimes> clickTextUntil(EditingScreenWindow& screen, platform::RunLoop& loop,
                                                const std::string& text, const std::function<bool()>& reached) {
  return clickUntil(screen, loop, [&text] { return automation::captionedControlCentre(text); }, reached);
}

// Draws frames until the bars' slides have ended and the screen is idle; false after a minute.
inline bool untilBarsRestAndIdle(EditingScreenWindow& screen) {
  return screen.runUntil([&] { return g_ui_animation_counter == 0 && screen.isIdle(); });
}

// A folder of the run's own, named after the benchmark, for the settings, the undo store and the
// temporary files; removed with everything in it at the end.
class RunFolder {
 public:
  explicit RunFolder(const std::string& benchmark) {
    std::string pattern = (std::filesystem::temp_directory_path() / (benchmark + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    m_path = pattern;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
      setenv(name, (m_path / name).c_str(), 1);
  }
  ~RunFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// A photo (none: the generated one) and how many rounds to run, from "[PHOTO] [--repeats N]".
struct PhotoRounds {
  std::string photo;
  int repeats = 1;
};

// Nullopt when the arguments are not of that form.
inline std::optional<PhotoRounds> parsePhotoRounds(int argc, char** argv, int defaultRepeats) {
  PhotoRounds options{{}, defaultRepeats};
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--repeats" && i + 1 < argc) {
      options.repeats = std::max(1, std::atoi(argv[++i]));
    } else if (argument.rfind("--", 0) != 0 && options.photo.empty()) {
      options.photo = argument;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// One JSON member: the median, smallest and largest of the values, and the first round's when asked.
inline std::string roundFigures(const std::string& name, const std::vector<double>& values, bool withFirst = false) {
  char text[256];
  std::snprintf(text, sizeof text, "\"%s\": {\"median\": %.1f, \"min\": %.1f, \"max\": %.1f", name.c_str(),
                percentile(values, 0.5), percentile(values, 0), percentile(values, 1));
  std::string member = text;
  if (withFirst) {
    std::snprintf(text, sizeof text, ", \"first\": %.1f", values.front());
    member += text;
  }
  return member + "}";
}

// The photo opened on the editing screen with the program's root menu, in a window of its own under
// SDL's offscreen driver.
class OpenedEditingScreen {
 public:
  // False, said on the standard error, when the window, the screen's GL start-up or the opening
  // failed.
  bool open(const char* title, double width, double height, const std::string& photo) {
    m_application = ui::Application::create(m_delegate, m_clock);
    if (!m_application) return false;
    ui::Window* window = m_application->setWindow(ui::Window::create(title, {width, height}));
    if (window == nullptr) return false;
    prepareEngine();
    m_screen = std::make_unique<EditingScreenWindow>(*m_application, *window);
    if (!m_screen->startScreen()) {
      std::fprintf(stderr, "the editing screen's GL start-up did not finish\n");
      return false;
    }
    if (!m_screen->screen().openImageFromURL(photo) ||
        !m_screen->runUntil([&] { return m_screen->screen().imageProvider() != nullptr && m_screen->isIdle(); }) ||
        !untilBarsRestAndIdle(*m_screen)) {
      std::fprintf(stderr, "the editing screen did not open %s\n", photo.c_str());
      return false;
    }
    return true;
  }

  EditingScreenWindow& screen() { return *m_screen; }
  platform::RunLoop& loop() { return m_application->runLoop(); }

 private:
  platform::SystemClock m_clock;
  ui::ApplicationDelegate m_delegate;
  std::unique_ptr<ui::Application> m_application;
  std::unique_ptr<EditingScreenWindow> m_screen;
};

// Runs a benchmark in a tablet profile under SDL's offscreen driver with the build's bundle (unless
// the environment names others) and a run folder of its own; 1 when the folder cannot be made.
inline int runOffscreenInRunFolder(const char* benchmark, const std::function<int(const RunFolder&)>& body) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MENDORA_DEVICE_PROFILE", "tablet 1024x768@1", 0);
  setenv("MENDORA_BUNDLE_DIR", MENDORA_BUNDLE_OUTPUT_DIR, 0);
  const RunFolder folder(benchmark);
  if (folder.path().empty()) {
    std::fprintf(stderr, "cannot make a temporary folder\n");
    return 1;
  }
  return body(folder);
}

}  // namespace editing_screen_actions
