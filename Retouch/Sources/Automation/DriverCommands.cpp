// Turning the scripted driver's command lines into steps on the editing screen, the engine and the window.
#include "Retouch/Sources/Automation/DriverCommands.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "Retouch/Sources/Automation/DriverInput.h"
#include "Retouch/Sources/Automation/DrivenEditingView.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/RunLoop.h"
#include "platform/TestMarkers.h"
#include "platform/ui/ScreenStillness.h"

namespace automation {
namespace {

// The words of a line, and the text after the first word (a path or a label may hold spaces).
struct Words {
  std::vector<std::string> list;
  std::string rest;
};

Words splitWords(const std::string& line) {
  Words words;
  std::istringstream stream(line);
  std::string word;
  while (stream >> word) words.list.push_back(word);
  if (!words.list.empty()) {
    const size_t start = line.find_first_not_of(" \t", line.find(words.list.front()) + words.list.front().size());
    const size_t end = line.find_last_not_of(" \t\r");
    if (start != std::string::npos) words.rest = line.substr(start, end + 1 - start);
  }
  return words;
}

// Numbers become window points, photo pixels, counts and codes of type int or float: within this
// bound none of those conversions overflows, and no window or photo reaches it.
constexpr double KLargestNumber = 1e9;

// A number of the line: finite and within ±KLargestNumber ("inf", "nan" and "1e300" are refused).
bool parseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end != nullptr && *end == '\0' && std::fabs(value) <= KLargestNumber;
}

// The longest a driver may keep the main loop busy.
constexpr double KLongestStall = 10;

// Counts, codes and steps: whole numbers, at least `least`.
bool isWhole(double value, double least = -KLargestNumber) { return value == std::trunc(value) && value >= least; }

// The numbers after the command word: at least `required`, at most `allowed`, the missing ones 0.
bool parseNumbers(const Words& words, size_t required, size_t allowed, std::vector<double>& numbers) {
  const size_t given = words.list.size() - 1;
  if (given < required || given > allowed) return false;
  numbers.assign(allowed, 0.0);
  for (size_t i = 0; i < given; ++i)
    if (!parseNumber(words.list[i + 1], numbers[i])) return false;
  return true;
}

void printMarker(const std::string& marker) { platform::printTestMarker(marker.c_str()); }

std::string formatNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The editing screen once its GL start-up has finished, else null.
RetouchViewController* readyScreen() {
  auto* screen = dynamic_cast<RetouchViewController*>(g_RetouchMainView);
  return screen != nullptr && screen->isOpenGLInitializationFinished() ? screen : nullptr;
}

DrivenEditingViewFinder& drivenEditingViewFinder() {
  static DrivenEditingViewFinder finder;
  return finder;
}

// The editing view of the program's screen once it is ready, else nothing.
std::optional<DrivenEditingView> readyView() {
  if (const DrivenEditingViewFinder& finder = drivenEditingViewFinder()) return finder();
  const RetouchViewController* screen = readyScreen();
  if (screen == nullptr) return std::nullopt;
  return DrivenEditingView{screen->retouchView(), screen->runningJobs()};
}

DriverStep once(std::function<void()> action) {
  return [action = std::move(action)](bool) {
    action();
    return true;
  };
}

DriverStep waitFrames(int frames) {
  auto left = std::make_shared<int>(frames);
  return [left](bool frameTick) {
    if (frameTick && *left > 0) --*left;
    return *left <= 0;
  };
}

// How long a person holds the button in a click: well inside any tap's limit, and longer than a
// frame, so that the press and the release reach the screens in frames of their own.
constexpr double KClickHoldSeconds = 0.1;

// Waits until find answers a point, then clicks there as a person does: the pointer there, the
// left button down, and up with its release stamped KClickHoldSeconds after the press's own stamp,
// pushed once that time has come. A slow frame delays when the program takes them, not how long
// the click was.
std::vector<DriverStep> clickWhenFound(std::function<std::optional<ui::Point>()> find) {
  auto centre = std::make_shared<ui::Point>();
  auto pressed = std::make_shared<EventTicks>(0);
  return {[centre, find = std::move(find)](bool) {
            const std::optional<ui::Point> found = find();
            if (found) *centre = *found;
            return found.has_value();
          },
          once([centre] { pushMouseMotion(*centre); }),
          once([centre, pressed] { *pressed = pushMouseButton(*centre, MouseButton::Left, true); }),
          [centre, pressed](bool) {
            if (eventTicksNow() - *pressed < std::lround(KClickHoldSeconds * 1000)) return false;
            pushMouseRelease(*centre, MouseButton::Left, *pressed, KClickHoldSeconds);
            return true;
          }};
}

// The longest wait-still waits for the screen to come to rest (run-loop seconds): a movie or a
// looping animation never does, and the driver says so rather than wait for ever.
constexpr double KLongestWaitForStillness = 60;

// Waits, looking once a frame, until nothing on screen changes on its own any more.
DriverStep waitStill() {
  auto stillness = std::make_shared<ui::ScreenStillness>();
  auto since = std::make_shared<std::optional<double>>();
  return [stillness, since](bool frameTick) {
    const double now = platform::RunLoop::main().now();
    if (!*since) *since = now;
    if (!frameTick) return false;
    if (stillness->look()) return true;
    if (now - **since < KLongestWaitForStillness) return false;
    reportDriverError("the screen did not come to rest within " + formatNumber(KLongestWaitForStillness) +
                      " s: " + ui::ScreenStillness::describe(stillness->lastMotion()));
    return true;
  };
}

// A program that names its own editing view (the plug-in's host, which edits the one photo it was
// handed) has no application screen to open files on or restore sessions into.
bool drivesApplicationScreen() { return !drivenEditingViewFinder(); }

// Waits for the program's editing view, then acts on the main thread.
DriverStep onReadyView(std::function<void()> action) {
  return [action = std::move(action)](bool) {
    if (!readyView()) return false;
    action();
    return true;
  };
}

// Waits for the screen, then acts on it on the main thread.
DriverStep onScreen(std::function<void(RetouchViewController&)> action) {
  return [action = std::move(action)](bool) {
    RetouchViewController* screen = readyScreen();
    if (screen == nullptr) return false;
    action(*screen);
    return true;
  };
}

// Waits for the screen, then runs the work in the view's scope (queued behind a job holding the
// locks) and waits for it to have run.
DriverStep inEngine(std::function<void(PhotoEditor&)> work) {
  auto state = std::make_shared<int>(0);  // 0 not sent, 1 waiting in the view's queue, 2 run
  return [state, work = std::move(work)](bool) {
    if (*state == 0) {
      const std::optional<DrivenEditingView> ready = readyView();
      if (!ready) return false;
      *state = 1;
      ready->view->performInScope([state, work] {
        try {
          work(*getPhotoEditor());
        } catch (const PhotoEditorError& error) {
          reportDriverError("the engine failed (kind " + std::to_string(error.kind()) + ")");
        }
        *state = 2;
      });
    }
    return *state == 2;
  };
}

// The pointer from `from` to `to` in `moves` even moves, one each frame, each made when it is due:
// a drag of any length is one step.
DriverStep movesAFrameApart(const ui::Point& from, const ui::Point& to, int moves) {
  auto made = std::make_shared<int>(0);
  return [from, to, moves, made](bool frameTick) {
    if (!frameTick) return false;
    const double t = static_cast<double>(++*made) / moves;
    pushMouseMotion({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    return *made == moves;
  };
}

std::vector<DriverStep> dragSteps(const ui::Point& from, const ui::Point& to, int moves, MouseButton button) {
  return {once([from] { pushMouseMotion(from); }), once([from, button] { pushMouseButton(from, button, true); }),
          movesAFrameApart(from, to, moves), waitFrames(1),
          once([to, button] { pushMouseButton(to, button, false); })};
}

std::optional<MouseButton> buttonNamed(const Words& words, size_t index) {
  if (words.list.size() <= index) return MouseButton::Left;
  if (words.list[index] == "right") return MouseButton::Right;
  if (words.list[index] == "left") return MouseButton::Left;
  return std::nullopt;
}

DriverCommand failed(const std::string& error) { return {{}, error}; }

DriverCommand refusedOutsideApplication(const std::string& name) {
  return failed(name + " needs the application's editing screen; this program edits only the photo it was handed");
}

DriverCommand engineCommand(const std::string& name, const Words& words) {
  std::vector<double> n;
  if (name == "menu") {
    if (!parseNumbers(words, 1, 1, n) || !isWhole(n[0])) return failed("menu takes the menu's number");
    const auto menu = static_cast<EActiveMenu>(n[0]);
    return {{inEngine([menu](PhotoEditor& editor) {
      if (!editor.switchToMenu(menu, true)) reportDriverError("the engine refused menu " + std::to_string(menu));
    })}};
  }
  if (name == "action") {
    if (!parseNumbers(words, 1, 3, n) || !isWhole(n[0])) {
      return failed("action takes the action's code and up to two numbers");
    }
    const auto code = static_cast<PhotoEditorAction::Action>(n[0]);
    const double x = n[1], y = n[2];
    return {{inEngine([code, x, y](PhotoEditor& editor) {
      const double result = editor.doAction(code, x, y);
      printMarker("action " + std::to_string(code) + " = " + formatNumber(result));
    })}};
  }
  if (name == "image-point") {
    if (!parseNumbers(words, 2, 2, n)) return failed("image-point takes a photo pixel's x and y");
    const vect2<float> pixel{static_cast<float>(n[0]), static_cast<float>(n[1])};
    return {{inEngine([pixel](PhotoEditor& editor) {
      // The engine's screen is the view's framebuffer: its pixels are the view's points times the
      // display scale the view draws with.
      const OpenGLRetouchView& view = *readyView()->view;
      const vect2<float> onFramebuffer = editor.imageToScreen(pixel);
      const double scale = view.getDisplayScale();
      const ui::Point inWindow = view.convertPoint({onFramebuffer.x / scale, onFramebuffer.y / scale}, nullptr);
      char text[96];
      std::snprintf(text, sizeof text, "image-point %.2f %.2f", inWindow.x, inWindow.y);
      printMarker(text);
    })}};
  }
  return failed("");
}

DriverCommand screenCommand(const std::string& name, const Words& words) {
  if (name == "open") {
    if (!drivesApplicationScreen()) return refusedOutsideApplication(name);
    if (words.rest.empty()) return failed("open takes a path");
    const std::string path = words.rest;
    return {{onScreen([path](RetouchViewController& screen) {
      if (!screen.openImageFromURL(path)) reportDriverError("the screen cannot open " + path);
    })}};
  }
  if (name == "restore-session") {
    if (!drivesApplicationScreen()) return refusedOutsideApplication(name);
    return {{onScreen([](RetouchViewController& screen) { screen.restoreLastSession(); })}};
  }
  if (name == "print-can-restore") {
    return {{once([] { printMarker(RetouchViewController::canRestoreLastSession() ? "can-restore 1" : "can-restore 0"); })}};
  }
  // Every editing screen has the root menu's removal run and the engine's history.
  if (name == "process-image") return {{onReadyView([] { RootMenu::rootMenu().processImage(); })}};
  if (name == "undo") {
    if (!drivesApplicationScreen()) return {{inEngine([](PhotoEditor& editor) { editor.onUndo(); })}};
    return {{onScreen([](RetouchViewController& screen) { screen.onUndo(); })}};
  }
  if (name == "redo") {
    if (!drivesApplicationScreen()) return {{inEngine([](PhotoEditor& editor) { editor.onRedo(); })}};
    return {{onScreen([](RetouchViewController& screen) { screen.onRedo(); })}};
  }
  if (name == "flush-cache") {
    return {{once([] { printMarker(UndoDataManager::flushCache(true) ? "flushed 1" : "flushed 0"); })}};
  }
  if (name == "wait-idle") {
    return {{[](bool) {
      const std::optional<DrivenEditingView> ready = readyView();
      return ready && ready->runningJobs == 0 && ready->view->pendingScopedWork() == 0;
    }}};
  }
  return failed("");
}

// mouse-down and mouse-up: a press remembers its stamp, so that a held release is stamped from it.
DriverCommand buttonCommand(const std::string& name, const Words& words, DriverPresses& presses) {
  const bool down = name == "mouse-down";
  // The release may end with "held SECONDS".
  Words place = words;
  std::optional<double> held;
  const size_t size = place.list.size();
  if (!down && size >= 5 && place.list[size - 2] == "held") {
    if (!parseNumber(place.list[size - 1], held.emplace()) || *held < 0)
      return failed("mouse-up's held takes the seconds since the press");
    place.list.resize(size - 2);
  }
  std::vector<double> n;
  const std::optional<MouseButton> button = buttonNamed(place, 3);
  if (place.list.size() < 3 || place.list.size() > 4 || !button || !parseNumber(place.list[1], n.emplace_back()) ||
      !parseNumber(place.list[2], n.emplace_back()))
    return failed(name + " takes x, y and optionally left or right");
  const ui::Point point{n[0], n[1]};
  DriverPresses* const pressed = &presses;
  return {{once([point] { pushMouseMotion(point); }), once([point, button = *button, down, held, pressed] {
             if (down) {
               pressed->pressed(button, pushMouseButton(point, button, true));
               return;
             }
             // A release of a button that is not down would reach the screens as a touch ending
             // that never began.
             const std::optional<EventTicks> press = pressed->released(button);
             if (!press) {
               reportDriverError("mouse-up needs the button's mouse-down before it");
             } else if (!held) {
               pushMouseButton(point, button, false);
             } else {
               pushMouseRelease(point, button, *press, *held);
             }
           })}};
}

DriverCommand inputCommand(const std::string& name, const Words& words) {
  std::vector<double> n;
  if (name == "mouse-move") {
    if (!parseNumbers(words, 2, 2, n)) return failed("mouse-move takes x and y");
    const ui::Point point{n[0], n[1]};
    return {{once([point] { pushMouseMotion(point); })}};
  }
  if (name == "drag") {
    const std::optional<MouseButton> button = buttonNamed(words, 6);
    bool parsed = words.list.size() >= 6 && words.list.size() <= 7 && button;
    for (size_t i = 1; parsed && i < 6; ++i) parsed = parseNumber(words.list[i], n.emplace_back());
    if (!parsed || !isWhole(n[4], 1)) return failed("drag takes x0 y0 x1 y1, a number of moves of at least 1, and optionally right");
    return {dragSteps({n[0], n[1]}, {n[2], n[3]}, static_cast<int>(n[4]), *button)};
  }
  if (name == "wheel") {
    if (!parseNumbers(words, 3, 3, n) || !isWhole(n[2])) return failed("wheel takes x, y and the steps");
    const ui::Point point{n[0], n[1]};
    const int steps = static_cast<int>(n[2]);
    return {{once([point] { pushMouseMotion(point); }), once([steps] { pushWheel(steps); })}};
  }
  if (name == "click") {
    if (!parseNumbers(words, 2, 2, n)) return failed("click takes x and y");
    const ui::Point point{n[0], n[1]};
    return {clickWhenFound([point] { return point; })};
  }
  if (name == "key") {
    const std::optional<KeyPress> press = keyPressNamed(words.rest);
    if (!press) return failed("key takes a key's name after its modifiers, as ctrl+shift+z");
    return {{once([press] { pushKeyPress(*press); })}};
  }
  if (name == "click-text") {
    if (words.rest.empty()) return failed("click-text takes the label's text");
    const std::string text = words.rest;
    return {clickWhenFound([text] { return captionedControlCentre(text); })};
  }
  if (name == "click-tag") {
    if (!parseNumbers(words, 1, 1, n) || !isWhole(n[0])) return failed("click-tag takes the control's tag");
    const int tag = static_cast<int>(n[0]);
    return {clickWhenFound([tag] { return taggedControlCentre(tag); })};
  }
  if (name == "control-point") {
    if (words.rest.empty()) return failed("control-point takes the label's text");
    const std::string text = words.rest;
    return {{[text](bool) {
      const std::optional<ui::Point> centre = captionedControlCentre(text);
      if (!centre) return false;
      char answer[96];
      std::snprintf(answer, sizeof answer, "control-point %.2f %.2f", centre->x, centre->y);
      printMarker(answer);
      return true;
    }}};
  }
  if (name == "screenshot") {
    if (words.rest.empty()) return failed("screenshot takes a path");
    const std::string path = words.rest;
    return {{[path](bool) {
      const std::optional<bool> written = writeWindowScreenshot(path);
      if (!written) return false;
      if (!*written) reportDriverError("no screenshot written to " + path);
      return true;
    }}};
  }
  if (name == "quit") return {{once([] { pushQuit(); })}};
  return failed("");
}

// A window's width and height: whole numbers of at least 1.
std::optional<ui::Size> parseWindowSize(const Words& words) {
  std::vector<double> n;
  if (!parseNumbers(words, 2, 2, n) || !isWhole(n[0], 1) || !isWhole(n[1], 1)) return std::nullopt;
  return ui::Size{n[0], n[1]};
}

DriverCommand windowCommand(const std::string& name, const Words& words) {
  std::vector<double> n;
  if (name == "window-size") {
    const std::optional<ui::Size> size = parseWindowSize(words);
    if (!size) return failed("window-size takes a width and a height of at least 1");
    return {{once([size = *size] {
      if (!resizeWindow(size)) reportDriverError("no window to resize");
    })}};
  }
  if (name == "wait-window-size") {
    const std::optional<ui::Size> size = parseWindowSize(words);
    if (!size) return failed("wait-window-size takes a width and a height of at least 1");
    return {{[size = *size](bool) { return windowHasSize(size); }}};
  }
  if (name == "view-frame") {
    if (!parseNumbers(words, 1, 1, n) || !isWhole(n[0])) return failed("view-frame takes the view's tag");
    const int tag = static_cast<int>(n[0]);
    return {{once([tag] {
      const std::optional<ui::Rect> frame = taggedViewFrame(tag);
      char text[128];
      if (frame) {
        std::snprintf(text, sizeof text, "view-frame %d %.2f %.2f %.2f %.2f", tag, frame->origin.x, frame->origin.y,
                      frame->size.width, frame->size.height);
      } else {
        std::snprintf(text, sizeof text, "view-frame %d none", tag);
      }
      printMarker(text);
    })}};
  }
  if (name == "wait-still") return {{waitStill()}};
  if (name == "wait-animations") return {{[](bool) { return !isAnimating(); }}};
  return failed("");
}

}  // namespace

void setDrivenEditingViewFinder(DrivenEditingViewFinder finder) { drivenEditingViewFinder() = std::move(finder); }

void MarkerLedger::record(const std::string& marker) {
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_untaken[marker];
}

bool MarkerLedger::take(const std::string& marker) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto found = m_untaken.find(marker);
  if (found == m_untaken.end() || found->second == 0) return false;
  --found->second;
  return true;
}

std::optional<EventTicks> DriverPresses::released(MouseButton button) {
  const auto found = m_stamps.find(button);
  if (found == m_stamps.end()) return std::nullopt;
  const EventTicks stamp = found->second;
  m_stamps.erase(found);
  return stamp;
}

DriverCommand parseDriverCommand(const std::string& line, MarkerLedger& markers, DriverPresses& presses) {
  const Words words = splitWords(line);
  if (words.list.empty()) return failed("an empty line");
  const std::string& name = words.list.front();
  if (name == "wait-text") {
    if (words.rest.empty()) return failed("wait-text takes the label's text");
    const std::string text = words.rest;
    return {{[text](bool) { return isLabelShown(text); }}};
  }
  if (name == "wait-text-gone") {
    if (words.rest.empty()) return failed("wait-text-gone takes the label's text");
    const std::string text = words.rest;
    return {{[text](bool) { return !isLabelShown(text); }}};
  }
  if (name == "wait-marker") {
    if (words.rest.empty()) return failed("wait-marker takes the marker");
    const std::string marker = words.rest;
    return {{[&markers, marker](bool) { return markers.take(marker); }}};
  }
  if (name == "wait-frames") {
    std::vector<double> n;
    if (!parseNumbers(words, 1, 1, n) || !isWhole(n[0], 0)) return failed("wait-frames takes a number of frames");
    return {{waitFrames(static_cast<int>(n[0]))}};
  }
  if (name == "stall") {
    std::vector<double> n;
    if (!parseNumbers(words, 1, 1, n) || n[0] < 0 || n[0] > KLongestStall) return failed("stall takes up to 10 seconds");
    const auto length = std::chrono::duration<double>(n[0]);
    return {{once([length] { std::this_thread::sleep_for(length); })}};
  }
  if (name == "mouse-down" || name == "mouse-up") return buttonCommand(name, words, presses);
  for (auto* parse : {engineCommand, screenCommand, inputCommand, windowCommand}) {
    DriverCommand command = parse(name, words);
    if (!command.steps.empty() || !command.error.empty()) return command;
  }
  return failed("unknown command " + name);
}

void reportDriverError(const std::string& text) {
  ALGOTEST_LOG_ERROR("Scripted driver: %s", text.c_str());
  printMarker("driver error: " + text);
}

}  // namespace automation
