// The scripted driver's window-side steps: input pushed into SDL's queue, labels found on screen, screenshots.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

namespace automation {

enum class MouseButton { Left, Right };

// Events pushed into SDL's queue, in window points, for the application's window; the run loop
// handles them as it would a person's.
void pushMouseMotion(const ui::Point& point);
void pushMouseButton(const ui::Point& point, MouseButton button, bool down);
void pushWheel(int steps);
void pushQuit();

// The centre, in window points, of a label on screen showing the text (it and every view above it
// visible); nullopt when there is none.
std::optional<ui::Point> visibleLabelCentre(const std::string& text);

// Draws the application's window and writes what it shows as a PNG; false, logged, without a
// window or when the file cannot be written.
bool writeWindowScreenshot(const std::string& path);

}  // namespace automation
