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
#include "Retouch/Sources/UserInterface/Settings.h"
#include "Retouch/UIMenu/CloneStampTool/CustomCloneWorkMenu.h"
#include "Sessions/SessionManagerImpl.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/ui/SdlTouchInput.h"
#include "tests/common/Sessions/SessionManagerTestApi.h"
#include "tests/support/SdlMouseEvent.h"
#include "editing_screen_actions.h"
#include "editing_screen_window.h"

namespace {

using namespace editing_screen_actions;

constexpr double kWindowWidth = 1024;
constexpr double kWindowHeight = 768;
constexpr PhotoEditorAction::Action kActionCenterImage = 109;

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

// With the removal tool attached, lassoes each square in turn with the lasso edit tool and runs
// the removal through the root menu, timing the frames drawn while the removal job runs, until the
// frames were drawn or the rounds are over. False when a removal did not end within a minute.
bool removeSquares(EditingScreenWindow& screen, const Options& options, int width, int height,
                   const RemovalMarkers& removalEnds, FrameTimes& times, int& removals) {
  inScope(screen, [] { getPhotoEditor()->doAction(retouch_codes::KActionSetEditTool, KEditToolLasso, 0); });
  if (!screen.runUntil([&] { return screen.isIdle(); })) return false;
  for (int round = 0; round < kRemovalRounds * static_cast<int>(std::size(kSquares)); ++round) {
    const Square& square = kSquares[round % std::size(kSquares)];
    drawFingerAlong(screen, lassoAround(screen, square, width, height));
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
  const RemovalMarkers removalEnds;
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
  return runOffscreenInRunFolder("editing-view-frames", [&](const RunFolder& folder) { return run(*options, folder); });
}
