// Photo pixels, screenshots and brush strokes through the scripted driver's commands.
#include "tests/support/DrivenScreen.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/RetouchToolCodes.h"

namespace testsupport {
namespace {

using retouch_codes::KActionHasWork;
using retouch_codes::KActionSetBrushSize;
using retouch_codes::KActionSetEditTool;

// The brush's size the object is painted with.
constexpr int KBrushSize = 24;

std::string format(const char* pattern, double a, double b, double c, double d, int e) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b, c, d, e);
  return text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> offscreenProgramEnvironment(const std::filesystem::path& userFolders) {
  std::vector<std::pair<std::string, std::string>> environment{{"SDL_VIDEODRIVER", "offscreen"},
                                                               {"MENDORA_DEVICE_PROFILE", "tablet 640x480@1"}};
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    environment.emplace_back(name, (userFolders / name).string());
  // The runtime folder holds the program's single-instance socket: the test's own, private to the user.
  const std::filesystem::path runtime = userFolders / "XDG_RUNTIME_DIR";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  environment.emplace_back("XDG_RUNTIME_DIR", runtime.string());
  return environment;
}

std::string screenshotPath(const std::filesystem::path& fallback, const std::string& name) {
  const char* output = std::getenv("MENDORA_TEST_OUTPUT");
  if (output == nullptr) return (fallback / name).string();
  std::filesystem::create_directories(output);
  return (std::filesystem::path(output) / name).string();
}

std::optional<WindowPoint> imagePoint(DrivenProcess& child, float x, float y) {
  char command[64];
  std::snprintf(command, sizeof command, "image-point %g %g", x, y);
  if (!child.send(command)) return std::nullopt;
  const std::optional<std::string> answer = child.waitForLine("image-point ");
  WindowPoint point{};
  if (!answer || std::sscanf(answer->c_str(), "image-point %lf %lf", &point.x, &point.y) != 2) return std::nullopt;
  return point;
}

std::shared_ptr<platform::PlatformImage> screenshot(DrivenProcess& child, const std::string& path) {
  if (!child.perform("screenshot " + path)) return nullptr;
  return platform::PlatformImage::fromFile(path);
}

Rgb colourAt(const platform::PlatformImage& picture, const WindowPoint& point) {
  const auto pixel = picture.pixel(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
  return {pixel[0], pixel[1], pixel[2]};
}

std::optional<Rgb> colourAtObjectCentre(DrivenProcess& child, const std::string& screenshotPath) {
  const std::optional<WindowPoint> centre = imagePoint(child, ObjectPhoto::KObjectCentreX, ObjectPhoto::KObjectCentreY);
  if (!centre || !child.perform("wait-frames 5")) return std::nullopt;
  const std::shared_ptr<platform::PlatformImage> picture = screenshot(child, screenshotPath);
  if (!picture) return std::nullopt;
  return colourAt(*picture, *centre);
}

testing::AssertionResult objectCentreShows(DrivenProcess& child, AtObjectCentre expected, const std::string& screenshotPath) {
  const std::optional<Rgb> colour = colourAtObjectCentre(child, screenshotPath);
  if (!colour) return testing::AssertionFailure() << "no screenshot of the object's centre:\n" << child.transcript();
  if (expected == AtObjectCentre::Object ? showsObject(*colour) : showsSurroundings(*colour)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the object's centre shows " << colour->r << " " << colour->g << " " << colour->b
                                     << " (" << screenshotPath << ")";
}

bool brushOverObject(DrivenProcess& child) {
  const bool chosen = child.perform("menu " + std::to_string(KMenuRemoval)) &&
                      child.perform("action " + std::to_string(KActionSetEditTool) + " " + std::to_string(KEditToolBrush)) &&
                      child.perform("action " + std::to_string(KActionSetBrushSize) + " " + std::to_string(KBrushSize));
  // The view shows the photo scaled and shifted: two pixels give the mapping.
  const std::optional<WindowPoint> origin = imagePoint(child, 0, 0);
  const std::optional<WindowPoint> far = imagePoint(child, 1000, 1000);
  if (!chosen || !origin || !far) return false;
  const double scaleX = (far->x - origin->x) / 1000, scaleY = (far->y - origin->y) / 1000;
  for (const std::vector<PhotoPoint>& row : strokesOverObject()) {
    const PhotoPoint& first = row.front();
    const PhotoPoint& last = row.back();
    const std::string drag = format("drag %.1f %.1f %.1f %.1f %d", origin->x + first.x * scaleX, origin->y + first.y * scaleY,
                                    origin->x + last.x * scaleX, origin->y + last.y * scaleY, static_cast<int>(row.size()) - 1);
    if (!child.perform(drag)) return false;
  }
  if (!child.perform("wait-idle")) return false;
  if (!child.send("action " + std::to_string(KActionHasWork))) return false;
  const std::optional<std::string> pending = child.waitForLine("action " + std::to_string(KActionHasWork) + " = ");
  if (!pending) return false;
  if (*pending != "action 32 = 1") std::cerr << "after brushing: " << *pending << "\n";
  return *pending == "action 32 = 1";
}

}  // namespace testsupport
