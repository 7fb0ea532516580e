// The scripted driver's commands: each line becomes the steps that perform it.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Retouch/Sources/Automation/DriverInput.h"

namespace automation {

// A step of a command: called on the main thread once the step before it has finished, then once
// a frame (frameTick true) until it answers true.
using DriverStep = std::function<bool(bool frameTick)>;

// The markers printed so far; each wait for a marker consumes one printing of it, so a marker
// printed before its wait was read still counts once.
class MarkerLedger {
 public:
  // Any thread.
  void record(const std::string& marker);
  // True, consuming one printing, when the marker was printed more often than taken.
  bool take(const std::string& marker);

 private:
  std::mutex m_mutex;
  std::map<std::string, int> m_untaken;  // guarded by m_mutex
};

// The stamps of the presses one driver pushed and has not released yet, by button: a release held
// for a while is stamped from its own button's press. Main thread only.
class DriverPresses {
 public:
  void pressed(MouseButton button, EventTicks stamp) { m_stamps[button] = stamp; }
  // The button's press, forgotten; nullopt when this driver pushed none since its last release.
  std::optional<EventTicks> released(MouseButton button);

 private:
  std::map<MouseButton, EventTicks> m_stamps;
};

// A command line's steps, or the reason it cannot be performed.
struct DriverCommand {
  std::vector<DriverStep> steps;
  std::string error = {};
};

// The commands; X and Y are window points, PX and PY photo pixels. Every number is finite and
// within ±1e9; codes, counts and steps are whole numbers. The engine's commands wait until the
// editing screen exists and its GL start-up has finished.
//   open PATH                   opens the file as one handed to the program
//   restore-session             restores the last session
//                               (these two need the application's editing screen: in a program
//                               that names its own editing view they fail at once)
//   print-can-restore           prints "can-restore 0" or "can-restore 1"
//   menu N                      switches the engine to menu N, keeping changes
//   action CODE [X [Y]]         the engine's action with its numbers; prints "action CODE = RESULT"
//   process-image               the root menu's processImage (the removal's run)
//   undo, redo                  the screen's undo and redo (the engine's, on a program's own view)
//   flush-cache                 writes the undo store's cache now; prints "flushed 0" or "flushed 1"
//   image-point PX PY           prints "image-point X Y": where the photo pixel is in the window
//   mouse-move X Y              the pointer moves
//   mouse-down X Y [right]      a button (the left one unless named) goes down at the point
//   mouse-up X Y [right] [held SECONDS]
//                               and up, after this button's press by mouse-down (without one, a
//                               driver error and nothing pushed); with held, the release's own
//                               time is SECONDS after that press's time, however late the run
//                               loop takes it
//   drag X0 Y0 X1 Y1 N [right]  down at the first point, N moves a frame apart, up at the last
//   wheel X Y STEPS             the pointer to the point, the wheel turned (negative: back)
//   click X Y                   a person's click at the point: the left button down, and up a short
//                               fixed time later by the events' own times, however slow the frames
//   key KEYS                    a key pressed and released with its modifiers, as "ctrl+shift+z"
//                               or "escape" (SDL's key names, any case)
//   click-text TEXT             waits for a label showing TEXT, then clicks the control it names
//                               (see captionedControlCentre), or a segment titled TEXT
//   click-tag TAG               waits for a shown, enabled control with the tag, then clicks its
//                               centre as click-text does (the top bar's buttons have no caption)
//   control-point TEXT          waits for a label showing TEXT, then prints "control-point X Y": where
//                               click-text would click (for a click from outside the program)
//   wait-text TEXT              waits for a label showing TEXT (an alert's message), clicking nothing
//   wait-text-gone TEXT         waits until no label shows TEXT (a tool tip that hides itself)
//   wait-marker NAME            waits for a printing of the marker NAME
//   wait-frames N               waits N frames
//   stall SECONDS               keeps the main loop busy for at most 10 seconds, as a slow frame does
//   wait-idle                   waits until no job of the editing screen runs and no engine call waits
//   screenshot PATH             draws the window and writes it as a PNG
//   window-size W H             asks for the window's new size, as a window manager's resize does
//   wait-window-size W H        waits until the window has the size and its views are laid out at
//                               it (a resize the window manager made, once the program has taken it)
//   view-frame TAG              prints "view-frame TAG X Y W H": the frame in the window of the
//                               first shown view with the tag, or "view-frame TAG none"
//   wait-still                  waits until nothing on screen changes on its own (no animation, no
//                               event waiting, no timer or delayed step to come, no step of the
//                               editing view's own clock, such as a tap told from a double tap,
//                               no layer changing for a few frames); a driver error after 60 s of a
//                               screen that never comes to rest
//   wait-animations             waits until no layer animation runs (a transition's slide ended),
//                               while a movie, a timer or a delayed step may still change the screen
//   quit                        asks the program to quit, as closing its window does
DriverCommand parseDriverCommand(const std::string& line, MarkerLedger& markers, DriverPresses& presses);

// Prints "driver error: <text>" as a test marker and logs it.
void reportDriverError(const std::string& text);

}  // namespace automation
