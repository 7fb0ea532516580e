// Photo pixels, screenshots and brush strokes through the scripted driver's commands.
#include "tests/support/DrivenScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "tests/support/LoadScaledDeadline.h"

namespace testsupport {
namespace {

using retouch_codes::KActionHasWork;
using retouch_codes::KActionSetBrushSize;
using retouch_codes::KActionSetEditTool;

// The brush's size the object is painted with.
constexpr int KBrushSize = 24;

// Formats through printf's rules into a 160-character buffer; snprintf cuts any longer text to 159
// characters and always terminates it, so the returned string is never unterminated.
template <typename... Numbers>
std::string format(const char* pattern, Numbers... numbers) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, numbers...);
  return text;
}

// The engine's answer when a selection waits for removal.
const std::string KSelectionWaits = "action " + std::to_string(KActionHasWork) + " = 1";

// The engine's answer whether a selection waits for removal; nullopt when the child did not answer.
std::optional<std::string> hasWorkAnswer(DrivenProcess& child) {
  // Asking and waiting are separate steps: a failed send ends at once, and the wait matches by
  // prefix, so the returned line still carries the number after the equals sign, such as "= 1"
  // when a selection waits.
  if (!child.send("action " + std::to_string(KActionHasWork))) return std::nullopt;
  return child.waitForLine("action " + std::to_string(KActionHasWork) + " = ");
}

}  // namespace

// Each XDG variable points to a subfolder named after itself, such as userFolders/XDG_CONFIG_HOME,
// so children given the same folder share settings, sessions and caches.
std::vector<std::pair<std::string, std::string>> offscreenProgramEnvironment(const std::filesystem::path& userFolders) {
  std::vector<std::pair<std::string, std::string>> environment{{"SDL_VIDEODRIVER", "offscreen"},
                                                               {"MENDORA_DEVICE_PROFILE", "tablet 640x480@1"}};
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    environment.emplace_back(name, (userFolders / name).string());
  // The runtime folder holds the program's single-instance socket: the test's own, private to the user.
  const std::filesystem::path runtime = userFolders / "XDG_RUNTIME_DIR";
  // Only the runtime folder is made here, with parents; the other four are left for the program to
  // make. permissions replaces whatever mode the folder had with owner-only 0700.
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  environment.emplace_back("XDG_RUNTIME_DIR", runtime.string());
  return environment;
}

std::vector<std::pair<std::string, std::string>> xDisplayProgramEnvironment(const std::filesystem::path& userFolders,
                                                                            const std::string& display,
                                                                            const std::string& deviceProfile) {
  // Starts from the offscreen set and rewrites two entries in place, so the order and the XDG
  // folders stay the same; DISPLAY is appended last.
  std::vector<std::pair<std::string, std::string>> environment = offscreenProgramEnvironment(userFolders);
  for (auto& [name, value] : environment) {
    if (name == "SDL_VIDEODRIVER") value = "x11";
    if (name == "MENDORA_DEVICE_PROFILE") value = deviceProfile;
  }
  environment.emplace_back("DISPLAY", display);
  return environment;
}

// The variable is read on every call. When it is set, its folder is made before the path is
// returned; the fallback folder is not made here.
std::string screenshotPath(const std::filesystem::path& fallback, const std::string& name) {
  const char* output = std::getenv("MENDORA_TEST_OUTPUT");
  if (output == nullptr) return (fallback / name).string();
  std::filesystem::create_directories(output);
  return (std::filesystem::path(output) / name).string();
}

// The command carries photo coordinates in %g form, such as "image-point 1000 1000". The answer is
// the first line starting "image-point ", and both numbers must parse, else nullopt.
std::optional<WindowPoint> imagePoint(DrivenProcess& child, float x, float y) {
  char command[64];
  std::snprintf(command, sizeof command, "image-point %g %g", x, y);
  if (!child.send(command)) return std::nullopt;
  const std::optional<std::string> answer = child.waitForLine("image-point ");
  WindowPoint point{};
  if (!answer || std::sscanf(answer->c_str(), "image-point %lf %lf", &point.x, &point.y) != 2) return std::nullopt;
  return point;
}

// Maps the photo's two opposite corners into the window and checks them against the space left
// between the bars, allowing one point of slack at each edge.
void expectFittedBetweenTheBars(DrivenProcess& child, double width, double height, int photoWidth, int photoHeight,
                                const BarHeights& bars) {
  const auto topLeft = imagePoint(child, 0, 0);
  const auto bottomRight = imagePoint(child, static_cast<float>(photoWidth), static_cast<float>(photoHeight));
  ASSERT_TRUE(topLeft && bottomRight) << child.transcript();
  EXPECT_GE(topLeft->x, -1);
  EXPECT_LE(bottomRight->x, width + 1);
  EXPECT_GE(topLeft->y, bars.top - 1);
  EXPECT_LE(bottomRight->y, height - bars.bottom + 1);
  // Centred across to within two points: in a window 640 wide, the corners' midpoint must lie
  // between 318 and 322.
  EXPECT_NEAR((topLeft->x + bottomRight->x) / 2, width / 2, 2);
  // The photo must fill at least 98% of the width or height left, whichever limits it. At 640x480
  // with bars of 44 and 47, the height left is 389, so a height-bound photo spans at least about
  // 381 points.
  EXPECT_GE(std::max((bottomRight->x - topLeft->x) / width,
                     (bottomRight->y - topLeft->y) / (height - bars.top - bars.bottom)),
            0.98);
}

void expectObjectPhotoCornersShown(DrivenProcess& child, const platform::PlatformImage& picture) {
  // A few photo pixels in from each corner, so that the scaled edge's blending is not read; the
  // photo's red grows across and its green down, its blue is the same throughout.
  constexpr float KInset = 60;
  // Each channel may differ from the expected value by up to 24 of 255.
  constexpr int KTolerance = 24;
  for (const PhotoPoint corner : {PhotoPoint{KInset, KInset}, PhotoPoint{ObjectPhoto::KWidth - KInset, KInset},
                                  PhotoPoint{KInset, ObjectPhoto::KHeight - KInset},
                                  PhotoPoint{ObjectPhoto::KWidth - KInset, ObjectPhoto::KHeight - KInset}}) {
    const std::optional<WindowPoint> point = imagePoint(child, corner.x, corner.y);
    ASSERT_TRUE(point) << child.transcript();
    // Rounded as colourAt rounds, so any point that passes this check is one colourAt can read. A
    // corner outside the window is reported and then skipped rather than read.
    const bool inside = point->x >= 0 && point->y >= 0 && std::lround(point->x) < picture.pixelWidth() &&
                        std::lround(point->y) < picture.pixelHeight();
    EXPECT_TRUE(inside) << "the corner at " << corner.x << " " << corner.y << " is outside the window, at " << point->x
                        << " " << point->y;
    if (!inside) continue;
    const Rgb shown = colourAt(picture, *point);
    // Red is the photo x scaled to 0..255 across the width, and green is the y scaled down the
    // height, truncated by the int cast. On a width W, x = W/4 gives red 63. Blue is fixed at 128.
    const Rgb expected{static_cast<int>(corner.x * 255 / ObjectPhoto::KWidth),
                       static_cast<int>(corner.y * 255 / ObjectPhoto::KHeight), 128};
    EXPECT_TRUE(std::abs(shown.r - expected.r) <= KTolerance && std::abs(shown.g - expected.g) <= KTolerance &&
                std::abs(shown.b - expected.b) <= KTolerance)
        << "the corner at " << corner.x << " " << corner.y << " shows " << shown.r << " " << shown.g << " " << shown.b
        << " at " << point->x << " " << point->y << " instead of " << expected.r << " " << expected.g << " "
        << expected.b;
  }
}

// Returns null when the child's screenshot command does not succeed. Otherwise the file the child
// wrote is read back from the same path, so both processes must reach that path.
std::shared_ptr<platform::PlatformImage> screenshot(DrivenProcess& child, const std::string& path) {
  if (!child.perform("screenshot " + path)) return nullptr;
  return platform::PlatformImage::fromFile(path);
}

// Matching on the tag's own prefix keeps an answer for another tag from being taken. All five
// fields must parse; the echoed tag is only required to be present.
std::optional<ViewFrame> viewFrame(DrivenProcess& child, int tag) {
  if (!child.send("view-frame " + std::to_string(tag))) return std::nullopt;
  const std::optional<std::string> answer = child.waitForLine("view-frame " + std::to_string(tag) + " ");
  ViewFrame frame{};
  int answeredTag = 0;
  if (!answer || std::sscanf(answer->c_str(), "view-frame %d %lf %lf %lf %lf", &answeredTag, &frame.x, &frame.y,
                             &frame.width, &frame.height) != 5)
    return std::nullopt;
  return frame;
}

Rgb colourAt(const platform::PlatformImage& picture, const WindowPoint& point) {
  // Window points are rounded to the nearest pixel, with 12.5 becoming 13. There is no bounds
  // check here, so callers check first.
  const auto pixel = picture.pixel(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
  return {pixel[0], pixel[1], pixel[2]};
}

std::optional<Rgb> colourAtObjectCentre(DrivenProcess& child, const std::string& screenshotPath) {
  // The centre is mapped once, before the wait for a still screen, and is not asked again, so the
  // view's mapping must not change during the wait.
  const std::optional<WindowPoint> centre = imagePoint(child, ObjectPhoto::KObjectCentreX, ObjectPhoto::KObjectCentreY);
  if (!centre || !child.perform("wait-still")) return std::nullopt;
  const std::shared_ptr<platform::PlatformImage> picture = screenshot(child, screenshotPath);
  if (!picture) return std::nullopt;
  // An off-screen centre gives nullopt and a message on stderr instead of a read outside the
  // image.
  if (centre->x < 0 || centre->y < 0 || std::lround(centre->x) >= picture->pixelWidth() ||
      std::lround(centre->y) >= picture->pixelHeight()) {
    std::cerr << "the object's centre is outside the window, at " << centre->x << " " << centre->y << "\n";
    return std::nullopt;
  }
  return colourAt(*picture, *centre);
}

testing::AssertionResult objectCentreShows(DrivenProcess& child, AtObjectCentre expected, const std::string& screenshotPath) {
  const std::optional<Rgb> colour = colourAtObjectCentre(child, screenshotPath);
  if (!colour) return testing::AssertionFailure() << "no screenshot of the object's centre:\n" << child.transcript();
  // Removal expects showsSurroundings to accept the colour; Object expects showsObject to accept
  // it.
  if (expected == AtObjectCentre::Object ? showsObject(*colour) : showsSurroundings(*colour)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the object's centre shows " << colour->r << " " << colour->g << " " << colour->b
                                     << " (" << screenshotPath << ")";
}

bool dragOverObject(DrivenProcess& child) {
  // The view shows the photo scaled and shifted: two pixels give the mapping.
  const std::optional<WindowPoint> origin = imagePoint(child, 0, 0);
  const std::optional<WindowPoint> far = imagePoint(child, 1000, 1000);
  if (!origin || !far) return false;
  // Scale per photo pixel from two points 1000 pixels apart: an origin at 20 and a far point at
  // 520 give 0.5. Each photo point then maps to origin plus point times scale, which holds only
  // for an axis-aligned scale and shift.
  const double scaleX = (far->x - origin->x) / 1000, scaleY = (far->y - origin->y) / 1000;
  // Each row becomes a single drag from its first point to its last, with the row's point count
  // less one as the drag's last number. A row's inner points only set that count.
  for (const std::vector<PhotoPoint>& row : strokesOverObject()) {
    const PhotoPoint& first = row.front();
    const PhotoPoint& last = row.back();
    const std::string drag = format("drag %.1f %.1f %.1f %.1f %d", origin->x + first.x * scaleX, origin->y + first.y * scaleY,
                                    origin->x + last.x * scaleX, origin->y + last.y * scaleY, static_cast<int>(row.size()) - 1);
    if (!child.perform(drag)) return false;
  }
  // Waits for idle once, after all the rows, not after each drag.
  return child.perform("wait-idle");
}

bool brushOverObject(DrivenProcess& child) {
  // The menu, then the tool, then the brush size; && stops at the first command that fails.
  const bool chosen = child.perform("menu " + std::to_string(KMenuRemoval)) &&
                      child.perform("action " + std::to_string(KActionSetEditTool) + " " + std::to_string(KEditToolBrush)) &&
                      child.perform("action " + std::to_string(KActionSetBrushSize) + " " + std::to_string(KBrushSize));
  if (!chosen || !dragOverObject(child)) return false;
  // Asked only after the drags and wait-idle, so the answer reflects every stroke.
  const std::optional<std::string> pending = hasWorkAnswer(child);
  if (!pending) return false;
  // A different answer is printed before false is returned, so the test's log shows what the
  // engine said.
  if (*pending != KSelectionWaits) std::cerr << "after brushing: " << *pending << "\n";
  return *pending == KSelectionWaits;
}

// An unanswered child gives nullopt, which never equals the string, so the result is false.
bool removalWaits(DrivenProcess& child) { return hasWorkAnswer(child) == KSelectionWaits; }

bool lassoAroundObject(DrivenProcess& child) {
  // Adds 120 photo pixels on each side of the object's square. An object at left 400 with side 200
  // gives a lasso from 280 to 720 across.
  constexpr float KMargin = 120;
  return lassoAroundRegion(child, ObjectPhoto::KObjectLeft - KMargin, ObjectPhoto::KObjectTop - KMargin,
                           ObjectPhoto::KObjectLeft + ObjectPhoto::KObjectSide + KMargin,
                           ObjectPhoto::KObjectTop + ObjectPhoto::KObjectSide + KMargin);
}

bool lassoAroundRegion(DrivenProcess& child, float left, float top, float right, float bottom, int movesPerSide) {
  // Five points, the last repeating the first, so the stroke closes its outline.
  const std::vector<PhotoPoint> corners = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  // Unlike strokeThrough alone, this waits for idle after the release.
  return strokeThrough(child, corners, movesPerSide) && child.perform("wait-idle");
}

bool strokeThrough(DrivenProcess& child, const std::vector<PhotoPoint>& corners, int movesPerSide) {
  std::vector<WindowPoint> inWindow;
  // Every corner is mapped before the button goes down, so a failed mapping never leaves a press
  // half done.
  for (const PhotoPoint& corner : corners) {
    const std::optional<WindowPoint> point = imagePoint(child, corner.x, corner.y);
    if (!point) return false;
    inWindow.push_back(*point);
  }
  if (!child.perform(format("mouse-down %.1f %.1f", inWindow[0].x, inWindow[0].y))) return false;
  // Each side is cut into movesPerSide equal steps starting at step 1, so a corner is not repeated
  // and the last step lands on the next corner. With 4 moves, 0 to 100 goes 25, 50, 75, 100. With
  // zero moves, only the press and the release are sent.
  for (size_t side = 1; side < inWindow.size(); ++side)
    for (int step = 1; step <= movesPerSide; ++step) {
      const double t = static_cast<double>(step) / movesPerSide;
      const double x = inWindow[side - 1].x + (inWindow[side].x - inWindow[side - 1].x) * t;
      const double y = inWindow[side - 1].y + (inWindow[side].y - inWindow[side - 1].y) * t;
      // A frame between moves, as a person's hand gives: the count is the point, not a settling.
      if (!child.perform(format("mouse-move %.1f %.1f", x, y)) || !child.perform("wait-frames 1")) return false;
    }
  return child.perform(format("mouse-up %.1f %.1f", inWindow.back().x, inWindow.back().y));
}

testing::AssertionResult objectCentreShowsSoon(DrivenProcess& child, AtObjectCentre expected,
                                               const std::string& screenshotPath) {
  // Ten seconds, stretched by LoadScaledDeadline according to the machine's load.
  LoadScaledDeadline deadline(std::chrono::seconds(10));
  testing::AssertionResult shows = objectCentreShows(child, expected, screenshotPath);
  // Each look waits for a still screen first; a job may still bring the change after one.
  while (!shows && !deadline.passed()) shows = objectCentreShows(child, expected, screenshotPath);
  // Returns the final look's result, so a failure carries the message from the last attempt.
  return shows;
}

}  // namespace testsupport
