// The scripted driver's window-side steps: input pushed into SDL's queue, labels found on screen, screenshots.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

namespace automation {

enum class MouseButton { Left, Right };

// Events pushed into SDL's queue, in window points, for the application's window; the run loop
// handles them as it would a person's.
void pushMouseMotion(const ui::Point& point);
// SDL's tick count (milliseconds) an event is stamped with.
using EventTicks = uint32_t;
// A press or release stamped now; answers its stamp.
EventTicks pushMouseButton(const ui::Point& point, MouseButton button, bool down);
// A release stamped heldSeconds after the press stamped `pressed`, whenever the run loop takes it
// (as a person's release the window system stamped while a slow frame kept the loop busy).
void pushMouseRelease(const ui::Point& point, MouseButton button, EventTicks pressed, double heldSeconds);
// SDL's tick count now.
EventTicks eventTicksNow();
void pushWheel(int steps);
// A key and the modifiers held with it (SDL's key code and KMOD_ bits).
struct KeyPress {
  int32_t key = 0;
  uint16_t modifiers = 0;
};
// "ctrl+shift+z", "escape": modifiers (ctrl, shift, alt) then SDL's name of the key, joined by "+"
// in any case; nullopt for anything else.
std::optional<KeyPress> keyPressNamed(const std::string& keys);
// The key's press and release.
void pushKeyPress(const KeyPress& press);
void pushQuit();

// Where to click for the control a label on screen names (the label and every view above it
// visible; the text compared without regard to ASCII case), in window points: the label's centre
// when it is inside a control (a button's title), else the centre of the shown control beside it
// whose span across holds the label's centre (a caption under a bubble), else the label's own
// centre. Without such a label, the centre of a shown, enabled segmented control's segment with
// that title (segments draw their titles and hold no labels). Nullopt while neither is shown.
std::optional<ui::Point> captionedControlCentre(const std::string& text);
// True while a label on screen shows the text (compared as captionedControlCentre does).
bool isLabelShown(const std::string& text);
// Where to click for the shown, enabled control with the tag (a button without a caption), in
// window points: its centre; nullopt while there is none.
std::optional<ui::Point> taggedControlCentre(int tag);

// The frame in window points of the first shown view with the tag (depth first, back to front);
// nullopt while there is none.
std::optional<ui::Rect> taggedViewFrame(int tag);
// Asks the application's window for a new size, as a window manager's resize does; false without
// a window.
bool resizeWindow(const ui::Size& size);
// True once the application's window has the size and its views have been laid out at it: a
// resize, the program's own or a window manager's, taken by the run loop.
bool windowHasSize(const ui::Size& size);
// True while any layer animation runs.
bool isAnimating();
// Draws the application's window and writes what it shows as a PNG; nothing yet while a job's GL
// work keeps frames from being drawn; false, logged, without a window or when the file cannot be
// written.
std::optional<bool> writeWindowScreenshot(const std::string& path);

}  // namespace automation
