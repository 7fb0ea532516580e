// The editing tools no other test watches change the photo, worked with the mouse in the real
// program: the clone stamp copies its source (and, mirrored, mirrors it), the Line Remover takes a
// whole line and the Segment Remover only the traced part, the Quick Brush removes on release.
// Each compares the picture before and after at photo points. A clone-stamped patch copies its
// source without seams.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/PlatformImage.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/TemporaryFolder.h"

namespace editing_tools_end_to_end_test {
namespace {

using testsupport::DrivenProcess;
using testsupport::PhotoPoint;
using testsupport::WindowPoint;

// The photo: smooth colours (red grows across, green down, blue 128), a dark square, a small dark
// spot and a dark line slightly tilted across, all of grey 30.
constexpr int KWidth = 800, KHeight = 600;
constexpr int KSquareLeft = 400, KSquareTop = 150, KSquareSide = 100;
constexpr int KSpotLeft = 192, KSpotTop = 292, KSpotSide = 16;
constexpr float KLineX0 = 40, KLineY0 = 420, KLineX1 = 760, KLineY1 = 460, KLineWidth = 8;
constexpr uint8_t KDarkGrey = 30;

float lineY(float x) { return KLineY0 + (KLineY1 - KLineY0) * (x - KLineX0) / (KLineX1 - KLineX0); }
PhotoPoint onLine(float x) { return {x, lineY(x)}; }

bool writeToolsPhoto(const std::string& path) {
  std::vector<uint8_t> pixels(static_cast<size_t>(KWidth) * KHeight * 4);
  for (int y = 0; y < KHeight; ++y)
    for (int x = 0; x < KWidth; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * KWidth + x) * 4];
      const auto inSquare = [&](int left, int top, int side) {
        return x >= left && x < left + side && y >= top && y < top + side;
      };
      const bool square = inSquare(KSquareLeft, KSquareTop, KSquareSide) || inSquare(KSpotLeft, KSpotTop, KSpotSide);
      const bool line = x >= KLineX0 && x <= KLineX1 && std::fabs(static_cast<float>(y) + 0.5f - lineY(x + 0.5f)) <= KLineWidth / 2;
      if (square || line) {
        p[0] = p[1] = p[2] = KDarkGrey;
      } else {
        p[0] = static_cast<uint8_t>(x * 255 / KWidth);
        p[1] = static_cast<uint8_t>(y * 255 / KHeight);
        p[2] = 128;
      }
      p[3] = 255;
    }
  const auto image = platform::PlatformImage::fromRGBA(pixels.data(), KWidth, KHeight, 0, platform::ImageOrientation::Up);
  return image && image->writePNG(path);
}

// What a photo point shows: the dark square or line, or the smooth colours the photo has at a
// point (its own, or the one a copy came from). A removal fills from those around, and a mark
// drawn over the photo shows other colours.
struct Look {
  bool dark;
  PhotoPoint smoothOf;
};
constexpr Look dark() { return {true, {}}; }
constexpr Look smooth(PhotoPoint of) { return {false, of}; }

bool shows(const testsupport::Rgb& colour, const Look& look) {
  if (look.dark) return std::max({colour.r, colour.g, colour.b}) < 80;
  constexpr int KTolerance = 25;
  return std::abs(colour.r - static_cast<int>(look.smoothOf.x) * 255 / KWidth) < KTolerance &&
         std::abs(colour.g - static_cast<int>(look.smoothOf.y) * 255 / KHeight) < KTolerance &&
         std::abs(colour.b - 128) < KTolerance;
}

struct PointCheck {
  const char* what;
  PhotoPoint point;
  Look before, after;
};

std::string format(const char* pattern, double a, double b) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

std::optional<WindowPoint> windowPoint(DrivenProcess& child, PhotoPoint point) {
  return testsupport::imagePoint(child, point.x, point.y);
}

// A quick click: the release is stamped a tenth of a second after the press however late a busy
// program takes it, so the tools judge it a tap (under a quarter of a second) as a person's click.
bool click(DrivenProcess& child, PhotoPoint at) {
  const std::optional<WindowPoint> point = windowPoint(child, at);
  return point && child.perform(format("mouse-down %.1f %.1f", point->x, point->y)) &&
         child.perform(format("mouse-up %.1f %.1f held 0.1", point->x, point->y));
}

// The left button down at `from`, moved a frame at a time to `to`, and up there.
bool drag(DrivenProcess& child, PhotoPoint from, PhotoPoint to) {
  const std::optional<WindowPoint> a = windowPoint(child, from), b = windowPoint(child, to);
  if (!a || !b) return false;
  char command[128];
  std::snprintf(command, sizeof command, "drag %.1f %.1f %.1f %.1f 12", a->x, a->y, b->x, b->y);
  return child.perform(command) && child.perform("wait-idle");
}

// The clone stamp's source just left of the square: a drag elsewhere copies it, the square showing
// right of the stroke's end (or, mirrored across, left of it). The drag runs downwards, so the
// source follows it down the square and keeps its place across, give or take the few pixels the
// stroke's start moves it to match the destination.
constexpr PhotoPoint KCloneSource{KSquareLeft - 2, KSquareTop + 40};
constexpr PhotoPoint KCloneFrom{150, 230}, KCloneTo{150, 260};
constexpr float KCloneReach = 15;

// The source cursor's cross has white arms this far from its middle, in window points.
constexpr double KCursorArm = 14;

bool isWhite(const platform::PlatformImage& picture, int x, int y) {
  if (x < 0 || y < 0 || x >= picture.pixelWidth() || y >= picture.pixelHeight()) return false;
  const auto pixel = picture.pixel(x, y);
  return std::min({pixel[0], pixel[1], pixel[2]}) > 200;
}

// Whether the source cursor's cross is drawn with its middle at the window pixel.
bool crossAt(const platform::PlatformImage& picture, int x, int y) {
  for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
    bool white = false;
    for (int across = -1; across <= 1 && !white; ++across)
      white = isWhite(picture, x + static_cast<int>(dx * KCursorArm) + dy * across,
                      y + static_cast<int>(dy * KCursorArm) + dx * across);
    if (!white) return false;
  }
  return true;
}

// The source is a whole photo pixel, the one the click fell in: zoomed in, its cross may be drawn
// a pixel or two from the click's point.
constexpr int KCursorSlack = 2;

// Whether the source cursor is drawn at the photo point once the screen is still: a click sets the
// source once it is known to be a single tap, not the first of a double one, which the still screen
// waits for.
bool cursorShownAt(DrivenProcess& child, PhotoPoint at, const std::string& path) {
  const std::optional<WindowPoint> point = windowPoint(child, at);
  if (!point || !child.perform("wait-still")) return false;
  const auto picture = testsupport::screenshot(child, path);
  if (!picture) return false;
  const int x = static_cast<int>(std::lround(point->x)), y = static_cast<int>(std::lround(point->y));
  for (int dy = -KCursorSlack; dy <= KCursorSlack; ++dy)
    for (int dx = -KCursorSlack; dx <= KCursorSlack; ++dx)
      if (crossAt(*picture, x + dx, y + dy)) return true;
  return false;
}

// A row's buttons by their tags: the tool-tip strip names the row's tool in a label of its own.
const std::string KClickLineRemover = "click-tag 112", KClickSegmentRemover = "click-tag 111", KClickQuickBrush = "click-tag 100";

struct ToolCase {
  const char* name;
  std::vector<std::string> choose;  // the driver's commands that choose the tool
  // The gesture, with a path for the screenshots it may take.
  std::function<bool(DrivenProcess&, const std::string&)> gesture;
  bool removes;  // the gesture starts a removal
  std::vector<PointCheck> checks;
};

void PrintTo(const ToolCase& toolCase, std::ostream* out) { *out << toolCase.name; }

bool cloneStroke(DrivenProcess& child, const std::string& path) {
  return click(child, KCloneSource) && cursorShownAt(child, KCloneSource, path) && drag(child, KCloneFrom, KCloneTo);
}

// Along the middle of the line: the part the checks call traced.
bool traceLine(DrivenProcess& child, const std::string&) { return drag(child, onLine(300), onLine(500)); }

bool brushAcrossSpot(DrivenProcess& child, const std::string&) {
  const float y = KSpotTop + KSpotSide / 2.0f;
  return drag(child, {KSpotLeft - 30.0f, y}, {KSpotLeft + KSpotSide + 30.0f, y});
}


constexpr PhotoPoint KSpotCentre{KSpotLeft + KSpotSide / 2.0f, KSpotTop + KSpotSide / 2.0f};
constexpr PhotoPoint KFarFromSpot{150, 80};
// Either side of the copy's middle, and where the colours a copy shows beside the square come from.
constexpr PhotoPoint KCloneRight{KCloneTo.x + KCloneReach, KCloneTo.y}, KCloneLeft{KCloneTo.x - KCloneReach, KCloneTo.y};
constexpr PhotoPoint KLeftOfSquare{KCloneSource.x - KCloneReach, KCloneSource.y + (KCloneTo.y - KCloneFrom.y)};

const ToolCase KToolCases[] = {
    {"clone_stamp_copies",
     {"click-text Clone Stamp"},
     cloneStroke,
     false,
     {{"right of the copy's middle: the square", KCloneRight, smooth(KCloneRight), dark()},
      {"left of it: the colours left of the square", KCloneLeft, smooth(KCloneLeft), smooth(KLeftOfSquare)}}},
    {"clone_stamp_mirrors",
     // The mirror's panel takes the next click on the photo for closing itself: it is left to close.
     {"click-text Clone Stamp", "click-text Mirroring", "click-text Horizontal", "wait-text-gone Horizontal"},
     cloneStroke,
     false,
     {{"left of the copy's middle: the square", KCloneLeft, smooth(KCloneLeft), dark()},
      {"right of it: the colours left of the square", KCloneRight, smooth(KCloneRight), smooth(KLeftOfSquare)}}},
    {"line_remover_removes_the_whole_line",
     {"click-text Line Removal", KClickLineRemover},
     traceLine,
     true,
     {{"the traced part", onLine(400), dark(), smooth(onLine(400))},
      {"the line's left end", onLine(80), dark(), smooth(onLine(80))},
      {"the line's right end", onLine(720), dark(), smooth(onLine(720))}}},
    {"segment_remover_removes_the_traced_part",
     {"click-text Line Removal", KClickSegmentRemover},
     traceLine,
     true,
     {{"the traced part", onLine(400), dark(), smooth(onLine(400))},
      {"the line's left end", onLine(80), dark(), dark()},
      {"the line's right end", onLine(720), dark(), dark()}}},
    {"quick_brush_removes_on_release",
     {"click-text Quick Repair", KClickQuickBrush},
     brushAcrossSpot,
     true,
     {{"the spot", KSpotCentre, dark(), smooth(KSpotCentre)},
      {"the colours far from it", KFarFromSpot, smooth(KFarFromSpot), smooth(KFarFromSpot)}}},
};

class EditingToolsEndToEnd : public testing::TestWithParam<ToolCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(writeToolsPhoto(photo)); }

  std::string screenshotPath(const std::string& moment) const {
    return testsupport::screenshotPath(folder.path(), std::string("editing_tools_") + GetParam().name + "_" + moment + ".png");
  }

  // Success when every check's point shows its shade before (or after) the gesture, on a
  // screenshot taken once the screen is still.
  testing::AssertionResult pictureShows(DrivenProcess& child, bool after, const std::string& path) {
    std::vector<WindowPoint> points;
    for (const PointCheck& check : GetParam().checks) {
      const std::optional<WindowPoint> point = windowPoint(child, check.point);
      if (!point) return testing::AssertionFailure() << "no window point for " << check.what;
      points.push_back(*point);
    }
    if (!child.perform("wait-still")) return testing::AssertionFailure() << child.transcript();
    const auto picture = testsupport::screenshot(child, path);
    if (!picture) return testing::AssertionFailure() << "no screenshot " << path;
    testing::AssertionResult result = testing::AssertionSuccess();
    for (size_t k = 0; k < points.size(); ++k) {
      const PointCheck& check = GetParam().checks[k];
      const testsupport::Rgb colour = testsupport::colourAt(*picture, points[k]);
      if (shows(colour, after ? check.after : check.before)) continue;
      result = testing::AssertionFailure() << (after ? "after: " : "before: ") << check.what << " shows " << colour.r << " "
                                           << colour.g << " " << colour.b << " (" << path << ")";
    }
    return result;
  }

  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.png");
};

TEST_P(EditingToolsEndToEnd, TheToolChangesThePictureWhereItShould) {
  auto child = std::make_unique<DrivenProcess>(MENDORA_PROGRAM, std::vector<std::string>{photo},
                                               testsupport::offscreenProgramEnvironment(folder.path()));
  ASSERT_TRUE(child->started());
  ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
  for (const std::string& command : GetParam().choose)
    ASSERT_TRUE(child->perform(command) && child->perform("wait-idle")) << child->transcript();
  ASSERT_TRUE(pictureShows(*child, false, screenshotPath("before")));
  ASSERT_TRUE(GetParam().gesture(*child, screenshotPath("during"))) << child->transcript();
  if (GetParam().removes) {
    ASSERT_TRUE(child->waitForMarker("removal done") && child->perform("wait-idle")) << child->transcript();
  }
  // The picture is looked at until it shows the change: each look follows a still screen, and a
  // tool's last step may come from the engine's own frames after one.
  testsupport::LoadScaledDeadline deadline(std::chrono::seconds(5));
  testing::AssertionResult changed = pictureShows(*child, true, screenshotPath("after"));
  while (!changed && !deadline.passed()) changed = pictureShows(*child, true, screenshotPath("after"));
  EXPECT_TRUE(changed);
  ASSERT_TRUE(child->send("quit"));
  EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
}

// A clone-stamped patch, drawn as a zig-zag the way a person fills an area, copies its source whole:
// no column of it keeps the destination's colours, before or after the down arrow applies it. The
// photo is wider than a tile, so that the stroke's pieces begin and end inside the second tile.
class CloneStampedPatch : public testing::Test {
 protected:
  static constexpr int KPhotoWidth = 1600, KPhotoHeight = 1200;
  static constexpr float KDiscX = 450, KDiscY = 600, KDiscRadius = 400;
  // The zig-zag's rows and the moves along them, in photo pixels.
  static constexpr float KLeft = 925, KRight = 1295, KTop = 327, KBottom = 512, KRowStep = 9, KMoveStep = 31;
  // Inside the patch, clear of the brush's soft rim.
  static constexpr float KInnerLeft = 960, KInnerRight = 1260, KInnerTop = 345, KInnerBottom = 495;

  static bool isRed(const testsupport::Rgb& colour) { return colour.r > 150 && colour.b < 100; }

  bool writeDiscPhoto() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(KPhotoWidth) * KPhotoHeight * 4);
    for (int y = 0; y < KPhotoHeight; ++y)
      for (int x = 0; x < KPhotoWidth; ++x) {
        uint8_t* p = &pixels[(static_cast<size_t>(y) * KPhotoWidth + x) * 4];
        const float dx = static_cast<float>(x) - KDiscX, dy = static_cast<float>(y) - KDiscY;
        const bool disc = dx * dx + dy * dy < KDiscRadius * KDiscRadius;
        p[0] = disc ? 220 : 40;
        p[1] = disc ? 20 : static_cast<uint8_t>(90 + y * 100 / KPhotoHeight);
        p[2] = disc ? 20 : 200;
        p[3] = 255;
      }
    const auto image =
        platform::PlatformImage::fromRGBA(pixels.data(), KPhotoWidth, KPhotoHeight, 0, platform::ImageOrientation::Up);
    return image && image->writePNG(photo);
  }

  // The window pixels inside the patch that do not show the disc's red, on a screenshot taken once
  // the screen is still.
  std::optional<int> notRedInside(DrivenProcess& child, const std::string& path) {
    const std::optional<WindowPoint> a = windowPoint(child, {KInnerLeft, KInnerTop});
    const std::optional<WindowPoint> b = windowPoint(child, {KInnerRight, KInnerBottom});
    if (!a || !b || !child.perform("wait-still")) return std::nullopt;
    const auto picture = testsupport::screenshot(child, path);
    if (!picture) return std::nullopt;
    int count = 0;
    for (int y = static_cast<int>(std::ceil(a->y)); y <= static_cast<int>(b->y); ++y)
      for (int x = static_cast<int>(std::ceil(a->x)); x <= static_cast<int>(b->x); ++x)
        if (!isRed(testsupport::colourAt(*picture, {static_cast<double>(x), static_cast<double>(y)}))) ++count;
    return count;
  }

  std::string screenshotPath(const std::string& moment) const {
    return testsupport::screenshotPath(folder.path(), "clone_stamped_patch_" + moment + ".png");
  }

  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("disc.png");
};

TEST_F(CloneStampedPatch, CopiesTheSourceWithoutColumnsOfTheDestination) {
  ASSERT_TRUE(writeDiscPhoto());
  auto child = std::make_unique<DrivenProcess>(MENDORA_PROGRAM, std::vector<std::string>{photo},
                                               testsupport::offscreenProgramEnvironment(folder.path()));
  ASSERT_TRUE(child->started());
  ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
  ASSERT_TRUE(child->perform("click-text Clone Stamp") && child->perform("wait-idle")) << child->transcript();
  // The source so placed that it stays on the disc while it follows the zig-zag.
  const PhotoPoint source{KDiscX - (KRight - KLeft) / 2, KDiscY - (KBottom - KTop) / 2};
  ASSERT_TRUE(click(*child, source) && cursorShownAt(*child, source, screenshotPath("source")));

  // The photo's place in the window: two points give it.
  const std::optional<WindowPoint> origin = windowPoint(*child, {0, 0}), far = windowPoint(*child, {1000, 1000});
  ASSERT_TRUE(origin && far) << child->transcript();
  const auto inWindow = [&](float x, float y) {
    return WindowPoint{origin->x + x * (far->x - origin->x) / 1000, origin->y + y * (far->y - origin->y) / 1000};
  };
  const WindowPoint start = inWindow(KLeft, KTop);
  ASSERT_TRUE(child->perform(format("mouse-down %.1f %.1f", start.x, start.y)));
  WindowPoint last = start;
  bool rightwards = true;
  for (float y = KTop; y <= KBottom; y += KRowStep, rightwards = !rightwards)
    for (float k = 0; k <= (KRight - KLeft) / KMoveStep; ++k) {
      last = inWindow(rightwards ? KLeft + k * KMoveStep : KRight - k * KMoveStep, y);
      // A frame between moves, as a person's hand gives: the count is the point, not a settling.
      ASSERT_TRUE(child->perform(format("mouse-move %.1f %.1f", last.x, last.y)) && child->perform("wait-frames 1"));
    }
  ASSERT_TRUE(child->perform(format("mouse-up %.1f %.1f", last.x, last.y)) && child->perform("wait-idle"));
  EXPECT_EQ(notRedInside(*child, screenshotPath("stamped")), 0) << "the copy shows the destination";

  ASSERT_TRUE(child->perform("click-tag 122") && child->perform("wait-idle")) << "the down arrow:\n" << child->transcript();
  EXPECT_EQ(notRedInside(*child, screenshotPath("applied")), 0) << "the applied copy shows the destination";
  ASSERT_TRUE(child->send("quit"));
  EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
}

// Where the photo point is once the photo stands still (the engine glides it back into view after
// a zoom): two looks, each after a still screen, that agree; nullopt when the child did not say or
// the photo kept moving.
std::optional<WindowPoint> settledWindowPoint(DrivenProcess& child, PhotoPoint point) {
  if (!child.perform("wait-still")) return std::nullopt;
  std::optional<WindowPoint> last = windowPoint(child, point);
  testsupport::LoadScaledDeadline deadline(std::chrono::seconds(3));
  while (last && !deadline.passed()) {
    if (!child.perform("wait-still")) return std::nullopt;
    const std::optional<WindowPoint> now = windowPoint(child, point);
    if (now && std::fabs(now->x - last->x) < 0.01 && std::fabs(now->y - last->y) < 0.01) return now;
    last = now;
  }
  return std::nullopt;
}

// The wheel zooms under the clone stamp as under every tool and leaves the source where it was:
// turned right over the source, where the first finger of its pinch would take the source, and
// elsewhere, where it would begin a stroke.
TEST(CloneStampWheel, ZoomsAndLeavesTheSource) {
  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.png");
  ASSERT_TRUE(writeToolsPhoto(photo));
  DrivenProcess child(MENDORA_PROGRAM, {photo}, testsupport::offscreenProgramEnvironment(folder.path()));
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.waitForMarker("loaded") && child.perform("wait-idle")) << child.transcript();
  ASSERT_TRUE(child.perform("click-text Clone Stamp") && child.perform("wait-idle")) << child.transcript();
  const auto path = [&](const std::string& moment) {
    return testsupport::screenshotPath(folder.path(), "clone_stamp_wheel_" + moment + ".png");
  };
  ASSERT_TRUE(click(child, KCloneSource) && cursorShownAt(child, KCloneSource, path("source"))) << child.transcript();

  // The zoom sticks for a moment at each quarter it passes, so three steps zoom by at least one.
  constexpr double KPinchStep = 1.1;
  for (const PhotoPoint at : {KCloneSource, KCloneFrom}) {
    SCOPED_TRACE(format("at photo point %.0f %.0f", at.x, at.y));
    const std::optional<WindowPoint> pointer = settledWindowPoint(child, at), corner = windowPoint(child, {0, 0});
    ASSERT_TRUE(pointer && corner) << child.transcript();
    ASSERT_TRUE(child.perform(format("wheel %.1f %.1f 3", pointer->x, pointer->y)) && child.perform("wait-idle"));
    const std::optional<WindowPoint> zoomedPointer = settledWindowPoint(child, at), zoomedCorner = windowPoint(child, {0, 0});
    ASSERT_TRUE(zoomedPointer && zoomedCorner) << child.transcript();
    const auto distance = [](const WindowPoint& a, const WindowPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); };
    EXPECT_GT(distance(*zoomedCorner, *zoomedPointer) / distance(*corner, *pointer), KPinchStep) << "zoomed in";
    EXPECT_TRUE(cursorShownAt(child, KCloneSource, path("zoomed"))) << "the source stays where it was";
  }
  ASSERT_TRUE(child.send("quit"));
  EXPECT_EQ(child.waitForExit(), 0) << child.transcript();
}

INSTANTIATE_TEST_SUITE_P(Tools, EditingToolsEndToEnd, testing::ValuesIn(KToolCases),
                         [](const testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace editing_tools_end_to_end_test
