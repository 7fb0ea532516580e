// The editing screen with the program's root menu in a window under SDL's offscreen driver: frame times idle, while panning, with a work panel shown and while a removal runs, the time from a click on a tool to the tool attached, and the time from a restore request to the first frame showing the restored photo.
//
// Usage: editing_view_frames [PHOTO] [--frames N] [--screenshots FOLDER]
// Without a photo a generated 4000 x 3000 picture with three dark squares is opened. The engine is
// prepared as the program prepares it, and the screen makes its own root menu with its bars and the
// tools menu. Prints one JSON line per phase with the median and 99th percentile, in milliseconds,
// of the compositor's frame (drawing the layer tree and handing it to the window) and of the main
// loop's frame interval (which also holds the editing view's own render tick). Idle and panning (a
// right-drag) run with the bars shown. The work-panel phase clicks "Clone Stamp" in the tools menu
// and times the frames with the tool's row shown, idle and then panning (work_panel_panning), then
// leaves it by the row's back button. The attach phase clicks "Object Removal" and reports the
// milliseconds from the button's release to the screen reporting the engine's removal menu active,
// and to the removal tool attached, when the root menu has the tool's menu registered too (polled
// every millisecond; null when no menu registered within half a second of the switch). The removal
// phase lassoes the squares (or the same places on a photo) one after another through the tool's
// actions and runs each removal through the root menu, then their places again; its frames are
// those drawn while a removal job runs, until N were drawn or after four rounds. The restore phase
// closes the screen after saving the session, starts a new one as at a new launch, restores the
// last session and reports the time from the request to the compositor's first frame showing the
// photo again. --screenshots writes fitted.png (the photo fitted), work_panel.png (the clone
// stamp's row shown) and removed.png (the removals done) there.
#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "Retouch/Sources/Application/MendoraLaunch.h"
#include "Retouch/Sources/Automation/DriverInput.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/Sources/UserInterface/Settings.h"
#include "Retouch/UIMenu/CloneStampTool/CustomCloneWorkMenu.h"
#include "Sessions/SessionManagerImpl.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/PlatformImage.h"
#include "platform/TestMarkers.h"
#include "platform/ui/SdlTouchInput.h"
#include "tests/common/Sessions/SessionManagerTestApi.h"
#include "tests/support/SdlMouseEvent.h"
#include "editing_screen_window.h"

namespace {

using WallClock = EditingScreenWindow::WallClock;

constexpr double kWindowWidth = 1024;
constexpr double kWindowHeight = 768;
constexpr int kGeneratedWidth = 4000;
constexpr int kGeneratedHeight = 3000;
constexpr PhotoEditorAction::Action kActionCenterImage = 109;

// The squares to remove: centre and side as shares of the photo's width and height.
struct Square {
  double x, y, side;
};
constexpr Square kSquares[] = {{0.5, 0.5, 0.12}, {0.25, 0.3, 0.1}, {0.75, 0.7, 0.1}};
// Once every square is gone their places are lassoed and removed again, up to this many times each.
constexpr int kRemovalRounds = 4;

struct Options {
  std::string photo;
  int frames = 120;
  std::string screenshots;
};

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--frames" && i + 1 < argc) {
      options.frames = std::max(2, std::atoi(argv[++i]));
    } else if (argument == "--screenshots" && i + 1 < argc) {
      options.screenshots = argv[++i];
    } else if (argument.rfind("--", 0) != 0 && options.photo.empty()) {
      options.photo = argument;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
  return values[index];
}

// A smooth sky-to-ground picture with the dark squares on it, written as a JPEG into the folder.
std::string writeGeneratedPhoto(const std::filesystem::path& folder) {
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
  if (file == nullptr || std::fwrite(jpeg.data(), 1, jpeg.size(), file) != jpeg.size()) return {};
  std::fclose(file);
  return path;
}

void report(const char* phase, const FrameTimes& times, const std::string& picture, int width, int height,
            const std::string& extra = {}) {
  std::printf(
      "{\"phase\": \"%s\", \"picture\": \"%s\", \"width\": %d, \"height\": %d, \"frames\": %zu, "
      "\"compositor_ms_median\": %.3f, \"compositor_ms_p99\": %.3f, \"interval_ms_median\": %.3f, "
      "\"interval_ms_p99\": %.3f%s}\n",
      phase, picture.c_str(), width, height, times.compositor.size(), percentile(times.compositor, 0.5),
      percentile(times.compositor, 0.99), percentile(times.interval, 0.5), percentile(times.interval, 0.99),
      extra.c_str());
  std::fflush(stdout);
}

// The window as the next frame draws it; null when it cannot be read.
std::shared_ptr<platform::PlatformImage> drawnWindow(ui::Window& window) {
  window.render();
  std::shared_ptr<platform::PlatformImage> image = window.readPixels();
  window.present();
  return image;
}

bool writeScreenshot(ui::Window& window, const std::string& folder, const char* name) {
  if (folder.empty()) return true;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::shared_ptr<platform::PlatformImage> image = drawnWindow(window);
  const std::string path = (std::filesystem::path(folder) / name).string();
  if (image && image->writePNG(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

// Whether a frame shows something on the empty screen: a few points of a grid 16 points apart over
// the window differ (the saved view may show the photo small).
bool showsSomethingOn(const platform::PlatformImage& empty, const platform::PlatformImage& frame) {
  int differing = 0;
  for (int y = 8; y < empty.pixelHeight(); y += 16)
    for (int x = 8; x < empty.pixelWidth(); x += 16) {
      const std::array<uint8_t, 4> p = empty.pixel(x, y), q = frame.pixel(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ++differing;
    }
  return differing >= 4;
}

// Draws frames untimed, for animations to end.
void settle(EditingScreenWindow& screen, int frames) {
  screen.runFrames([frames](int frame) { return frame < frames ? FrameStep::Untimed : FrameStep::Stop; });
}

// Runs the engine calls in the view's scope from the main thread (queued while a job holds it).
void inScope(EditingScreenWindow& screen, std::function<void()> work) {
  screen.view().performInScope(std::move(work));
}

// The lasso around a square, as engine screen points along its outline, a frame apart.
std::vector<vect2<float>> lassoAround(EditingScreenWindow& screen, const Square& square, int width, int height) {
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

// A right-button drag is a two-finger pan: down, then a step every frame for the given number of
// frames, to and fro across the window, and up where it last moved to; the photo then glides back
// to the centre. The drag's frames.
FrameTimes panToAndFro(EditingScreenWindow& screen, ui::Application& application, ui::Window& window, int frames) {
  ui::SdlTouchInput input(window.touchDispatcher());
  const ui::Size windowSize{kWindowWidth, kWindowHeight};
  auto mouse = [&](uint32_t type, int x, int y) {
    input.handle(testsupport::sdlMouseEvent(type, SDL_BUTTON_RIGHT, x, y), windowSize, application.runLoop().now());
  };
  int panX = 300;
  mouse(SDL_MOUSEBUTTONDOWN, panX, 384);
  const FrameTimes times = screen.runFrames([&](int frame) {
    if (frame >= frames) return FrameStep::Stop;
    panX = 300 + 4 * (100 - std::abs(frame % 200 - 100));
    mouse(SDL_MOUSEMOTION, panX, 384);
    return FrameStep::Timed;
  });
  mouse(SDL_MOUSEBUTTONUP, panX, 384);
  inScope(screen, [] { getPhotoEditor()->doAction(kActionCenterImage, 0, 0); });
  settle(screen, 30);  // the re-centring glides; the lasso reads the screen where it ends
  return times;
}

// Counts the removals that ended: the screen prints "removal done" once a removal's result is
// written, on whichever thread wrote it.
class RemovalEndCounter {
 public:
  RemovalEndCounter() {
    platform::setTestMarkerObserver([this](const std::string& marker) {
      if (marker == "removal done") ++m_ended;
    });
  }
  ~RemovalEndCounter() { platform::setTestMarkerObserver(nullptr); }
  RemovalEndCounter(const RemovalEndCounter&) = delete;
  RemovalEndCounter& operator=(const RemovalEndCounter&) = delete;
  size_t ended() const { return m_ended.load(); }

 private:
  std::atomic<size_t> m_ended{0};
};

// The screen's own root menu; null while another one is installed.
EditingRootMenu* editingRootMenu() { return dynamic_cast<EditingRootMenu*>(RootMenu::installedRootMenu()); }

// The root menu has the tool's menu registered.
bool toolMenuRegistered(int tool) {
  const EditingRootMenu* root = editingRootMenu();
  return root != nullptr && root->getToolMenu() != nullptr && root->getNewTool() == tool;
}

// The screen reports the tool's engine menu active and the root menu has the tool's menu registered.
bool toolAttached(EditingScreenWindow& screen, int tool) {
  return screen.screen().activeMenu() == EditingRootMenu::engineMenuForTool(tool) && toolMenuRegistered(tool);
}

// When a click's button went up, and when what it waited for came.
struct ClickTimes {
  WallClock::time_point released;
  WallClock::time_point reached;
  double milliseconds() const { return EditingScreenWindow::milliseconds(released, reached); }
};

// Clicks as a person does, through SDL's queue into the window: once find answers a point, the
// pointer there and the left button down, a frame later up. Then polls reached every millisecond
// while the frames go on. Nullopt when nothing was found to click or reached did not answer true
// within half a minute.
std::optional<ClickTimes> clickUntil(EditingScreenWindow& screen, platform::RunLoop& loop,
                                     const std::function<std::optional<ui::Point>()>& find,
                                     const std::function<bool()>& reached) {
  const WallClock::time_point deadline = WallClock::now() + std::chrono::seconds(30);
  std::optional<ui::Point> at;
  std::optional<WallClock::time_point> released, reachedAt;
  std::shared_ptr<platform::Timer> poll;
  screen.runFrames([&](int) {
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
  });
  if (poll) poll->invalidate();
  if (!reachedAt) return std::nullopt;
  return ClickTimes{*released, *reachedAt};
}

std::optional<ClickTimes> clickTextUntil(EditingScreenWindow& screen, platform::RunLoop& loop, const std::string& text,
                                         const std::function<bool()>& reached) {
  return clickUntil(screen, loop, [&text] { return automation::captionedControlCentre(text); }, reached);
}

// With the removal tool attached, lassoes each square in turn with the lasso edit tool and runs
// the removal through the root menu, timing the frames drawn while the removal job runs, until the
// frames were drawn or the rounds are over. False when a removal did not end within a minute.
bool removeSquares(EditingScreenWindow& screen, const Options& options, int width, int height,
                   const RemovalEndCounter& removalEnds, FrameTimes& times, int& removals) {
  inScope(screen, [] { getPhotoEditor()->doAction(retouch_codes::KActionSetEditTool, KEditToolLasso, 0); });
  if (!screen.runUntil([&] { return screen.isIdle(); })) return false;
  for (int round = 0; round < kRemovalRounds * static_cast<int>(std::size(kSquares)); ++round) {
    const Square& square = kSquares[round % std::size(kSquares)];
    const std::vector<vect2<float>> lasso = lassoAround(screen, square, width, height);
    platform::RunLoop& loop = platform::RunLoop::main();
    screen.runFrames([&](int frame) {
      if (frame > static_cast<int>(lasso.size())) return FrameStep::Stop;
      const size_t at = std::min(static_cast<size_t>(frame), lasso.size() - 1);
      const EGLTouchType type = frame == 0 ? KTouchBegan : frame == static_cast<int>(lasso.size()) ? KTouchEnded : KTouchMoved;
      screen.view().touchModel(1, static_cast<int>(lasso[at].x), static_cast<int>(lasso[at].y), type, loop.now());
      return FrameStep::Untimed;
    });
    const size_t endedBefore = removalEnds.ended();
    RootMenu::rootMenu().processImage();
    const WallClock::time_point deadline = WallClock::now() + std::chrono::minutes(1);
    bool ended = false;
    const FrameTimes removal = screen.runFrames([&](int) {
      ended = removalEnds.ended() > endedBefore && screen.isIdle();
      if (ended || WallClock::now() > deadline) return FrameStep::Stop;
      return screen.screen().runningJobs() > 0 ? FrameStep::Timed : FrameStep::Untimed;
    });
    if (!ended) return false;
    ++removals;
    settle(screen, 36);  // touches are ignored while the removal's result fades in (half a second)
    times.compositor.insert(times.compositor.end(), removal.compositor.begin(), removal.compositor.end());
    times.interval.insert(times.interval.end(), removal.interval.begin(), removal.interval.end());
    if (static_cast<int>(times.compositor.size()) >= options.frames) break;
  }
  return true;
}

// Draws frames until the bars' slides have ended and the screen is idle; false after a minute.
bool untilBarsRestAndIdle(EditingScreenWindow& screen) {
  return screen.runUntil([&] { return g_ui_animation_counter == 0 && screen.isIdle(); });
}

// Clicks "Clone Stamp" in the tools menu and waits for the tool attached with its row in the
// bottom bar, and for the row to have slid in. False when the tool or its row did not come.
bool showCloneStampRow(EditingScreenWindow& screen, platform::RunLoop& loop) {
  const std::optional<ClickTimes> attached = clickTextUntil(screen, loop, "Clone Stamp", [&] {
    return toolAttached(screen, EditingRootMenu::KToolCloneStamp) && editingRootMenu()->getWorkPanel() != nullptr;
  });
  return attached && untilBarsRestAndIdle(screen);
}

// Leaves the clone stamp by its row's back button, which applies and returns to the idle tool, and
// waits for the tools menu to have slid back. False when the idle tool did not come.
bool leaveCloneStampRow(EditingScreenWindow& screen, platform::RunLoop& loop) {
  const std::optional<ClickTimes> left = clickUntil(
      screen, loop, [] { return automation::taggedControlCentre(CustomCloneWorkMenu::KBackButtonTag); },
      [&] { return screen.screen().activeMenu() == KMenuDesktop && screen.isIdle(); });
  return left && untilBarsRestAndIdle(screen);
}

// The milliseconds from the release of a click on "Object Removal" to the engine's switch to the
// removal menu as the screen reports it, and to the removal tool attached (the root menu has its
// menu registered too); the latter is absent when no menu registered within half a second of the
// switch, with the screen idle.
struct RemovalToolAttach {
  double engineMenuMs;
  std::optional<double> attachedMs;
};
constexpr std::chrono::milliseconds kToolMenuRegistrationWait{500};

std::optional<RemovalToolAttach> clickToRemovalToolAttached(EditingScreenWindow& screen, platform::RunLoop& loop) {
  std::optional<WallClock::time_point> switched;
  bool registered = false;
  const std::optional<ClickTimes> click = clickTextUntil(screen, loop, "Object Removal", [&] {
    const WallClock::time_point now = WallClock::now();
    if (!switched && screen.screen().activeMenu() == KMenuRemoval) switched = now;
    if (!switched) return false;
    registered = toolAttached(screen, EditingRootMenu::KToolRemoval);
    return registered || (now - *switched > kToolMenuRegistrationWait && screen.isIdle());
  });
  if (!click) return std::nullopt;
  bool engineInRemoval = false;
  inScope(screen, [&] { engineInRemoval = static_cast<int>(getPhotoEditor()->getActiveMenu()) == KMenuRemoval; });
  if (!screen.runUntil([&] { return screen.isIdle(); }) || !engineInRemoval) return std::nullopt;
  RemovalToolAttach attach{EditingScreenWindow::milliseconds(click->released, *switched), std::nullopt};
  if (registered) attach.attachedMs = click->milliseconds();
  return attach;
}

// Saves the session, closes the screen, starts a new one with a new session manager as at a new
// launch and restores the last session: the milliseconds from the request to the end of drawing
// the first frame that shows the photo on the empty screen. Negative when it failed.
double restoreToFirstFrame(EditingScreenWindow& screen, ui::Window& window) {
  if (!UndoDataManager::flushCache(true)) {
    std::fprintf(stderr, "the undo store was not flushed\n");
    return -1;
  }
  inScope(screen, [] { Settings::sharedSettings().setLastSessionId(getSessionManager()->getActiveSessionId()); });
  screen.closeScreen();
  SessionManagerTestApi::reset();
  if (!screen.startScreen() || !RetouchViewController::canRestoreLastSession()) {
    std::fprintf(stderr, "the new screen did not start or finds no session to restore\n");
    return -1;
  }
  const std::shared_ptr<platform::PlatformImage> empty = drawnWindow(window);
  if (!empty) return -1;
  const WallClock::time_point requested = WallClock::now();
  screen.screen().restoreLastSession();
  std::optional<WallClock::time_point> shown;
  bool jobsEnded = false;
  screen.runFrames(
      [&](int) {
        jobsEnded = screen.isIdle();
        return shown || WallClock::now() - requested > std::chrono::minutes(1) ? FrameStep::Stop : FrameStep::Untimed;
      },
      [&](WallClock::time_point drawn) {
        // Reading back only once the job has ended keeps the reads out of the restore's own time.
        if (!jobsEnded) return;
        const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
        if (frame && showsSomethingOn(*empty, *frame)) shown = drawn;
      });
  if (!shown) std::fprintf(stderr, "no frame showed the restored photo within a minute\n");
  return shown ? EditingScreenWindow::milliseconds(requested, *shown) : -1;
}

// A folder of the run's own for the settings, the undo store and the temporary files.
class RunFolder {
 public:
  RunFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "editing-view-frames-XXXXXX").string();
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

int run(const Options& options, const RunFolder& folder) {
  const std::string photo = options.photo.empty() ? writeGeneratedPhoto(folder.path()) : options.photo;
  const std::optional<platform::ImageHeader> header = platform::PlatformImage::readHeader(photo);
  if (!header) {
    std::fprintf(stderr, "cannot read the photo %s\n", photo.c_str());
    return 1;
  }
  const int width = header->pixelWidth, height = header->pixelHeight;
  const std::string picture = options.photo.empty() ? "generated" : options.photo;

  platform::SystemClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return 1;
  ui::Window* window = application->setWindow(ui::Window::create("editing view", {kWindowWidth, kWindowHeight}));
  if (!window) return 1;
  prepareEngine();
  const RemovalEndCounter removalEnds;
  EditingScreenWindow screen(*application, *window);
  if (!screen.startScreen()) {
    std::fprintf(stderr, "the editing screen's GL start-up did not finish\n");
    return 1;
  }
  if (!screen.screen().openImageFromURL(photo) ||
      !screen.runUntil([&] { return screen.screen().imageProvider() != nullptr && screen.isIdle(); })) {
    std::fprintf(stderr, "the editing screen did not open %s\n", photo.c_str());
    return 1;
  }
  auto forFrames = [&](int frame) { return frame < options.frames ? FrameStep::Timed : FrameStep::Stop; };
  report("idle", screen.runFrames(forFrames), picture, width, height);
  if (!writeScreenshot(*window, options.screenshots, "fitted.png")) return 1;

  report("panning", panToAndFro(screen, *application, *window, options.frames), picture, width, height);

  platform::RunLoop& loop = application->runLoop();
  if (!showCloneStampRow(screen, loop)) {
    std::fprintf(stderr, "choosing Clone Stamp did not show its row within half a minute\n");
    return 1;
  }
  report("work_panel", screen.runFrames(forFrames), picture, width, height);
  if (!writeScreenshot(*window, options.screenshots, "work_panel.png")) return 1;
  // The photo moving while the row and its blurred backdrop are shown.
  report("work_panel_panning", panToAndFro(screen, *application, *window, options.frames), picture, width, height);
  if (!leaveCloneStampRow(screen, loop)) {
    std::fprintf(stderr, "the clone stamp's back button did not bring the idle tool back\n");
    return 1;
  }

  const std::optional<RemovalToolAttach> attach = clickToRemovalToolAttached(screen, loop);
  if (!attach) {
    std::fprintf(stderr, "clicking Object Removal did not switch the engine to the removal menu within half a minute\n");
    return 1;
  }
  if (!attach->attachedMs) std::fprintf(stderr, "the root menu registered no menu for the removal tool\n");
  char attachedMs[32] = "null";
  if (attach->attachedMs) std::snprintf(attachedMs, sizeof attachedMs, "%.1f", *attach->attachedMs);
  std::printf("{\"phase\": \"removal_tool_attach\", \"picture\": \"%s\", \"width\": %d, \"height\": %d, "
              "\"click_to_engine_menu_ms\": %.1f, \"click_to_attached_ms\": %s}\n",
              picture.c_str(), width, height, attach->engineMenuMs, attachedMs);
  std::fflush(stdout);

  FrameTimes removing;
  int removals = 0;
  if (!removeSquares(screen, options, width, height, removalEnds, removing, removals)) {
    std::fprintf(stderr, "a removal did not end within a minute\n");
    return 1;
  }
  report("removal_runs", removing, picture, width, height, ", \"removals\": " + std::to_string(removals));
  if (!writeScreenshot(*window, options.screenshots, "removed.png")) return 1;

  const double restoreMs = restoreToFirstFrame(screen, *window);
  if (restoreMs < 0) {
    writeScreenshot(*window, options.screenshots, "restore-failed.png");
    std::fprintf(stderr, "the last session was not restored and shown\n");
    return 1;
  }
  std::printf("{\"phase\": \"restore\", \"picture\": \"%s\", \"width\": %d, \"height\": %d, "
              "\"restore_to_first_frame_ms\": %.1f}\n",
              picture.c_str(), width, height, restoreMs);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parse(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: editing_view_frames [PHOTO] [--frames N] [--screenshots FOLDER]\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MENDORA_DEVICE_PROFILE", "tablet 1024x768@1", 0);
  setenv("MENDORA_BUNDLE_DIR", MENDORA_BUNDLE_OUTPUT_DIR, 0);  // the build's bundle unless told otherwise
  const RunFolder folder;
  if (folder.path().empty()) {
    std::fprintf(stderr, "cannot make a temporary folder\n");
    return 1;
  }
  return run(*options, folder);
}
