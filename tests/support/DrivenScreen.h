// Looking at and brushing the editing screen of a driven child: photo pixels found in its window, screenshots read back, the object brushed for removal.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/PlatformImage.h"
#include "tests/support/DrivenProcess.h"
#include "tests/support/ObjectPhoto.h"

namespace testsupport {

// A driven program's environment in a test: SDL's offscreen driver, a 640x480 tablet, and the
// user's folders (settings, sessions, caches, the runtime folder, made now) inside the given
// folder, which the processes of one test share.
std::vector<std::pair<std::string, std::string>> offscreenProgramEnvironment(const std::filesystem::path& userFolders);
// The same on the X display (a window that can be resized as a window manager does), with the
// device profile given.
std::vector<std::pair<std::string, std::string>> xDisplayProgramEnvironment(const std::filesystem::path& userFolders,
                                                                            const std::string& display,
                                                                            const std::string& deviceProfile);
// Where a test's screenshot goes: the build's test output (MENDORA_TEST_OUTPUT) when there is one,
// so that it can be looked at, else the fallback folder.
std::string screenshotPath(const std::filesystem::path& fallback, const std::string& name);

struct WindowPoint {
  double x, y;
};

// Where the photo pixel is in the child's window (points), nullopt when the child did not say.
std::optional<WindowPoint> imagePoint(DrivenProcess& child, float x, float y);
// The editing screen's top and bottom bars on a tablet, in window points.
constexpr double KTabletTopBarHeight = 44, KTabletBottomBarHeight = 47;
// What the bars over and under the photo take of the window's height, in window points.
struct BarHeights {
  double top = KTabletTopBarHeight, bottom = KTabletBottomBarHeight;
};
// Expects the photo fitted between the bars (a tablet's unless given) in the child's window of the
// size: all of it shown, centred across, as large as the bars allow.
void expectFittedBetweenTheBars(DrivenProcess& child, double width, double height, int photoWidth, int photoHeight,
                                const BarHeights& bars = {});
// The child's window as it is now, written to the path and read back; null when that failed.
std::shared_ptr<platform::PlatformImage> screenshot(DrivenProcess& child, const std::string& path);
// A view's frame in the child's window, in points.
struct ViewFrame {
  double x, y, width, height;
};
// The frame of the first shown view with the tag, as the child's view-frame command tells it;
// nullopt when no such view is shown or the child did not answer.
std::optional<ViewFrame> viewFrame(DrivenProcess& child, int tag);
// The colour at the window point, which must be inside the picture.
Rgb colourAt(const platform::PlatformImage& picture, const WindowPoint& point);
// The colour where the object's centre is shown once the screen is still; nullopt when the child
// did not answer.
std::optional<Rgb> colourAtObjectCentre(DrivenProcess& child, const std::string& screenshotPath);
// What the object's centre may show: the object, or what its removal left.
enum class AtObjectCentre { Object, Removal };
// Success when the object's centre shows what is expected, on a screenshot taken once the screen
// is still and written to the path.
testing::AssertionResult objectCentreShows(DrivenProcess& child, AtObjectCentre expected, const std::string& screenshotPath);
// Drags the left button over the object and its margin, row by row, with whatever edit tool is
// active, and waits until the screen is idle; false when a step did not happen.
bool dragOverObject(DrivenProcess& child);
// Expects the object photo's four corners shown in the picture (a screenshot of the child's window)
// where the child says they are: each corner's own colours, neither a bar nor the background
// over it.
void expectObjectPhotoCornersShown(DrivenProcess& child, const platform::PlatformImage& picture);
// Whether the engine says a selection waits for removal; false too when the child did not answer.
bool removalWaits(DrivenProcess& child);
// Brushes over the object and its margin with the removal tool, through its actions (the menu,
// the brush, its size) and left drags, then asks the engine whether a selection waits for removal;
// true when it does.
bool brushOverObject(DrivenProcess& child);
// Draws a closed lasso around the object and its margin with the left button, as a person does:
// down at a corner, along the four sides a frame at a time, up where it began. The removal tool's
// lasso must be the active edit tool. False when a step did not happen.
bool lassoAroundObject(DrivenProcess& child);
// The same around the rectangle of photo pixels, each side in the given number of moves (its
// corners make the outline; more moves only draw it as a slower hand does).
bool lassoAroundRegion(DrivenProcess& child, float left, float top, float right, float bottom, int movesPerSide = 12);
// One press of the left button at the first photo pixel, along each side to the next in the given
// number of even moves a frame apart, released at the last; nothing waited for after the release,
// so that what the release starts (the Quick Brush's removal) may still run when this returns.
// False when a step did not happen.
bool strokeThrough(DrivenProcess& child, const std::vector<PhotoPoint>& corners, int movesPerSide);
// Success when the object's centre shows what is expected within a few seconds, stretched by the
// machine's load (a job may still bring the change), on screenshots written to the path.
testing::AssertionResult objectCentreShowsSoon(DrivenProcess& child, AtObjectCentre expected,
                                               const std::string& screenshotPath);

}  // namespace testsupport
