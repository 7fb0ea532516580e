// Frame times of the editing view in a window under SDL's offscreen driver: idle, while panning, and while a job holds the engine's locks.
//
// Usage: editing_view_frames [PHOTO] [--frames N] [--screenshot OUT.png]
// Without a photo a generated 4000 x 3000 picture is opened. Prints one JSON line per phase with
// the median and 99th percentile, in milliseconds, of the compositor's frame (drawing the layer
// tree and handing it to the window) and of the main loop's frame interval (which also holds the
// editing view's own render tick). The job phase holds the view lock and the GL mutex on another
// thread and reads the image back again and again, as a removal does for its region.
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/PlatformImage.h"
#include "platform/ui/Application.h"
#include "platform/ui/SdlTouchInput.h"
#include "tests/support/SdlMouseEvent.h"
#include "tests/support/TestPhotoEditor.h"
#include "tests/support/ToolUserInterface.h"

namespace {

using WallClock = std::chrono::steady_clock;

constexpr double kWindowWidth = 1024;
constexpr double kWindowHeight = 768;

struct Options {
  std::string photo;
  int frames = 120;
  std::string screenshot;
};

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--frames" && i + 1 < argc) {
      options.frames = std::max(2, std::atoi(argv[++i]));
    } else if (argument == "--screenshot" && i + 1 < argc) {
      options.screenshot = argv[++i];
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

double millisecondsBetween(WallClock::time_point from, WallClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The picture as RGBA rows: the photo's pixels, or a generated photo-sized picture.
std::optional<std::vector<uint8_t>> loadPicture(const std::string& path, int& width, int& height) {
  if (path.empty()) {
    width = 4000;
    height = 3000;
    return mendora_test::opaquePatternPixels(width, height);
  }
  const std::shared_ptr<platform::PlatformImage> image = platform::PlatformImage::fromFile(path);
  if (!image) return std::nullopt;
  width = image->pixelWidth();
  height = image->pixelHeight();
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  image->copyRGBA(pixels.data(), width * 4);
  return pixels;
}

// The editing view in the window with the process's editor and the real tools.
class EditingScreen {
 public:
  explicit EditingScreen(ui::Window& window) {
    registerPhotoEditorSessionTypes();
    registerPhotoEditorToolSessionTypes();
    installPhotoEditorTools();
    auto owned = std::make_unique<OpenGLRetouchView>(ui::Rect{0, 0, kWindowWidth, kWindowHeight},
                                                     window.glContext().createSharedContext());
    view = static_cast<OpenGLRetouchView*>(window.rootView().addSubview(std::move(owned)));
    {
      OpenGLRetouchView::Scope scope = view->tryScope();
      editor.emplace();
      answers.emplace(editor->ui, view->context());
    }
    view->setCanvas(&editor->editor);
    view->startGL({kWindowWidth, kWindowHeight});
  }
  EditingScreen(const EditingScreen&) = delete;
  EditingScreen& operator=(const EditingScreen&) = delete;
  ~EditingScreen() {
    view->stopAnimation();
    {
      OpenGLRetouchView::Scope scope = view->tryScope();
      answers.reset();
      editor->editor.getLayerArray()->clear();
      editor.reset();
    }
    view->removeFromSuperview();
    installPhotoEditorToolFactory(nullptr);
  }

  void open(std::vector<uint8_t>& pixels, int width, int height) {
    OpenGLRetouchView::Scope scope = view->tryScope();
    ImageSplit split(width, height, 512);
    split.setPixelsInRect(pixels.data(), 0, 0, width, height, 0, false, nullptr, false);
    editor->editor.onNewImageLoaded(&split, static_cast<PhotoEditorImageTransform::Transform>(0));
    split.discardTexturesAndUndoFiles();
  }

  OpenGLRetouchView* view = nullptr;
  std::optional<mendora_test::TestPhotoEditor> editor;
  std::optional<mendora_test::ToolUserInterface> answers;

 private:
};

struct FrameTimes {
  std::vector<double> compositor;
  std::vector<double> interval;
};

// Runs the main loop for frames compositor frames; beforeFrame runs on the main thread first.
FrameTimes runFrames(ui::Application& application, ui::Window& window, int frames,
                     const std::function<void(int frame)>& beforeFrame) {
  FrameTimes times;
  platform::RunLoop& loop = application.runLoop();
  std::optional<WallClock::time_point> previous;
  int frame = 0;
  std::shared_ptr<platform::Timer> timer = loop.scheduleTimer(1.0 / 60, true, [&](platform::Timer& self) {
    const WallClock::time_point start = WallClock::now();
    if (previous) times.interval.push_back(millisecondsBetween(*previous, start));
    previous = start;
    beforeFrame(frame);
    const WallClock::time_point drawStart = WallClock::now();
    window.render();
    window.present();
    times.compositor.push_back(millisecondsBetween(drawStart, WallClock::now()));
    if (++frame == frames) {
      self.invalidate();
      loop.stop();
    }
  });
  loop.run();
  return times;
}

void report(const char* phase, const FrameTimes& times, const Options& options, int width, int height) {
  std::printf(
      "{\"phase\": \"%s\", \"picture\": \"%s\", \"width\": %d, \"height\": %d, \"frames\": %zu, "
      "\"compositor_ms_median\": %.3f, \"compositor_ms_p99\": %.3f, \"interval_ms_median\": %.3f, "
      "\"interval_ms_p99\": %.3f}\n",
      phase, options.photo.empty() ? "generated" : options.photo.c_str(), width, height, times.compositor.size(),
      percentile(times.compositor, 0.5), percentile(times.compositor, 0.99), percentile(times.interval, 0.5),
      percentile(times.interval, 0.99));
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parse(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: editing_view_frames [PHOTO] [--frames N] [--screenshot OUT.png]\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MENDORA_DEVICE_PROFILE", "tablet 1024x768@1", 0);
  setenv("MENDORA_BUNDLE_DIR", MENDORA_BUNDLE_OUTPUT_DIR, 0);  // the build's bundle unless told otherwise
  int width = 0;
  int height = 0;
  std::optional<std::vector<uint8_t>> pixels = loadPicture(options->photo, width, height);
  if (!pixels) {
    std::fprintf(stderr, "cannot read the photo %s\n", options->photo.c_str());
    return 1;
  }

  platform::SystemClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return 1;
  ui::Window* window = application->setWindow(ui::Window::create("editing view", {kWindowWidth, kWindowHeight}));
  if (!window) return 1;
  {
    EditingScreen screen(*window);
    screen.open(*pixels, width, height);
    pixels.reset();
    screen.view->startAnimation();

    report("idle", runFrames(*application, *window, options->frames, [](int) {}), *options, width, height);
    const std::shared_ptr<platform::PlatformImage> shot = options->screenshot.empty() ? nullptr : window->readPixels();
    if (!options->screenshot.empty() && (!shot || !shot->writePNG(options->screenshot))) {
      std::fprintf(stderr, "cannot write %s\n", options->screenshot.c_str());
      return 1;
    }

    // A right-button drag is a two-finger pan: down, then a step across the window every frame.
    ui::SdlTouchInput input(window->touchDispatcher());
    const ui::Size windowSize{kWindowWidth, kWindowHeight};
    auto mouse = [&](uint32_t type, int x, int y) {
      input.handle(testsupport::sdlMouseEvent(type, SDL_BUTTON_RIGHT, x, y), windowSize, application->runLoop().now());
    };
    mouse(SDL_MOUSEBUTTONDOWN, 300, 384);
    report("panning",
           runFrames(*application, *window, options->frames,
                     [&](int frame) { mouse(SDL_MOUSEMOTION, 300 + (frame % 100) * 4, 384); }),
           *options, width, height);
    mouse(SDL_MOUSEBUTTONUP, 300, 384);

    std::atomic<bool> phaseOver{false};
    std::thread job([&] {
      std::vector<uint8_t> region(512 * 512 * 4);
      OpenGLRetouchView::Scope scope = screen.view->blockingScope();
      while (!phaseOver) {
        screen.editor->editor.getPixelsInRectScaled(region.data(), 0, 0, std::min(width, 2048), std::min(height, 2048),
                                                    512, 512, 512 * 4, -1);
      }
    });
    report("job_holds_locks", runFrames(*application, *window, options->frames, [](int) {}), *options, width, height);
    phaseOver = true;
    job.join();
  }
  return 0;
}
