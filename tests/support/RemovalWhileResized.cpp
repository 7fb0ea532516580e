// The removal-while-resized cases and their shared steps.
#include "tests/support/RemovalWhileResized.h"

#include <chrono>
#include <optional>

#include "platform/PlatformImage.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/MaximisedWindow.h"
#include "tests/support/ObjectPhoto.h"

namespace testsupport {
namespace {

// Past the 1280 x 1024 screen of Xvfb: a size no window manager would give.
constexpr XWindowSize KGrownSize{1500, 1150};
// A desktop's screen for the maximised window, larger than the grown size: its display then has
// more pixels still, and a run's end that read the saved screen at the new size would read further
// past it.
const std::string KMaximisedScreen = "1920x1200x24";
// The removal tool's Go.
const std::string KGo = "click-tag 13";

// A large part of the photo, the object in its middle: its removal runs for seconds, long after a
// resize asked for at its start has been taken.
constexpr float KMarkedLeft = 600, KMarkedTop = 400, KMarkedRight = 3400, KMarkedBottom = 2600;

bool lassoAroundMarkedArea(DrivenProcess& child) {
  constexpr int KMovesPerSide = 3;
  return lassoAroundRegion(child, KMarkedLeft, KMarkedTop, KMarkedRight, KMarkedBottom, KMovesPerSide);
}

// One stroke across the area and back, row under row: the rows closer than the Quick Brush is wide
// on the fitted photo (its default radius is about 60 photo pixels there), each drawn in one move.
bool brushOverMarkedArea(DrivenProcess& child) {
  constexpr float KRowSpacing = 100;
  std::vector<PhotoPoint> corners;
  bool rightwards = true;
  for (float y = KMarkedTop; y <= KMarkedBottom; y += KRowSpacing, rightwards = !rightwards) {
    corners.push_back({rightwards ? KMarkedLeft : KMarkedRight, y});
    corners.push_back({rightwards ? KMarkedRight : KMarkedLeft, y});
  }
  return strokeThrough(child, corners, 1);
}

const RemovalMarking KMarkings[] = {
    {"lasso", {"click-text Object Removal", "click-text Lasso"}, lassoAroundMarkedArea, true},
    {"quick_brush", {"click-text Quick Repair", "click-tag 100"}, brushOverMarkedArea, false},
};

std::string sizeCommand(const std::string& command, XWindowSize size) {
  return command + " " + std::to_string(size.width) + " " + std::to_string(size.height);
}

// Whether the first line equal to `first` comes before the first equal to `second` in the
// transcript (a line indented by two spaces each).
bool printedBefore(const std::string& transcript, const std::string& first, const std::string& second) {
  const std::string lines = "\n" + transcript;
  const size_t a = lines.find("\n  " + first + "\n");
  const size_t b = lines.find("\n  " + second + "\n");
  return a != std::string::npos && b != std::string::npos && a < b;
}

// For a failure message: how the child ended (128 + the signal when a signal ended it).
std::string howItEnded(DrivenProcess& child) {
  const std::optional<int> status = child.waitForExit(std::chrono::seconds(10));
  return status ? "the program ended with status " + std::to_string(*status) + "\n" : "the program still ran\n";
}

}  // namespace

std::vector<RemovalResizeCase> removalResizeCases() {
  std::vector<RemovalResizeCase> cases;
  for (const RemovalMarking& marking : KMarkings)
    for (const WindowResize resize : {WindowResize::Grown, WindowResize::Maximised}) cases.push_back({marking, resize});
  return cases;
}

std::string removalResizeCaseName(const testing::TestParamInfo<RemovalResizeCase>& info) {
  return std::string(info.param.marking.name) + (info.param.resize == WindowResize::Grown ? "_grown" : "_maximised");
}

void PrintTo(const RemovalResizeCase& removalCase, std::ostream* stream) {
  *stream << removalResizeCaseName({removalCase, 0});
}

void RemovalWhileResized::SetUp() {
  if (!XvfbDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
  const bool maximised = GetParam().resize == WindowResize::Maximised;
  if (maximised && !WindowManagerOnDisplay::installed()) GTEST_SKIP() << "openbox is not installed";
  ASSERT_TRUE(display.start(maximised ? KMaximisedScreen : std::string()))
      << "Xvfb did not start on a free display number";
  if (maximised) {
    ASSERT_TRUE(windowManager.start(display.display(), folder.path() / "window-manager")) << "openbox did not manage the display";
  }
  ASSERT_TRUE(writeObjectPhotoJpeg(photo));
}

std::vector<std::pair<std::string, std::string>> RemovalWhileResized::programEnvironment() const {
  return xDisplayProgramEnvironment(folder.path(), display.display(), "tablet 1024x768@1");
}

std::optional<XWindowSize> RemovalWhileResized::resizeWindow(DrivenProcess& child) {
  if (GetParam().resize == WindowResize::Maximised) return maximiseWindowOf(display.display(), child.pid());
  if (!child.perform(sizeCommand("window-size", KGrownSize))) return std::nullopt;
  return KGrownSize;
}

void RemovalWhileResized::removeWhileResizing(DrivenProcess& child, const std::string& program) {
  const RemovalMarking& marking = GetParam().marking;
  ASSERT_TRUE(child.waitForMarker("loaded") && child.perform("wait-idle")) << child.transcript();
  for (const std::string& command : marking.choose)
    ASSERT_TRUE(child.perform(command) && child.perform("wait-idle")) << child.transcript();
  ASSERT_TRUE(marking.mark(child)) << child.transcript();
  if (marking.needsGo) {
    ASSERT_TRUE(child.perform(KGo)) << child.transcript();
  }
  // The run saves the screen at the display's size first: from then on a resize meets the saved
  // screen of the old size at the run's end.
  ASSERT_TRUE(child.waitForMarker("removal started") && child.waitForMarker("screen saved")) << child.transcript();
  const std::optional<XWindowSize> size = resizeWindow(child);
  ASSERT_TRUE(size) << "the window was not resized\n" << child.transcript();
  ASSERT_TRUE(child.perform(sizeCommand("wait-window-size", *size))) << child.transcript();
  ASSERT_TRUE(child.waitForMarker("removal done")) << howItEnded(child) << child.transcript();
  ASSERT_TRUE(printedBefore(child.transcript(), "done wait-window-size", "removal done"))
      << "the program took the new size while the removal ran:\n" << child.transcript();
  ASSERT_TRUE(child.perform("wait-idle")) << child.transcript();

  const std::string name = program + "_removal_resize_" + removalResizeCaseName({GetParam(), 0}) + ".png";
  const std::string path = screenshotPath(folder.path(), name);
  EXPECT_TRUE(objectCentreShowsSoon(child, AtObjectCentre::Removal, path));
  const auto picture = screenshot(child, path);
  ASSERT_TRUE(picture) << child.transcript();
  EXPECT_EQ(picture->pixelWidth(), size->width);
  EXPECT_EQ(picture->pixelHeight(), size->height);
}

}  // namespace testsupport
