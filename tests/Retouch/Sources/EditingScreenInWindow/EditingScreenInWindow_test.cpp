// The editing screen in a real window under SDL's offscreen driver, in child processes: a 12-megapixel photo opened and fitted, zoomed with the wheel and panned with a right-drag, an object removed, undone and redone; a second process restores the session.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "tests/support/DrivenScreen.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"
#include "tests/support/XvfbDisplay.h"

namespace editing_screen_in_window_test {
namespace {

using testsupport::AtObjectCentre;
using testsupport::DrivenProcess;
using testsupport::ObjectPhoto;
using testsupport::WindowPoint;

constexpr double KWindowWidth = 640, KWindowHeight = 480;
constexpr double KTopBarHeight = testsupport::KTabletTopBarHeight, KBottomBarHeight = testsupport::KTabletBottomBarHeight;
// The UI layer's pinch per wheel step.
constexpr double KPinchStep = 1.1;

double distance(const WindowPoint& a, const WindowPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

class EditingScreenInWindow : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo)); }

  // The host with this test's user folders, so that the second process finds the first one's session.
  std::unique_ptr<DrivenProcess> startHost() {
    auto child = std::make_unique<DrivenProcess>(EDITING_SCREEN_WINDOW_HOST, std::vector<std::string>{},
                                                 testsupport::offscreenProgramEnvironment(folder.path()));
    EXPECT_TRUE(child->started());
    return child;
  }

  std::string screenshotPath(const std::string& name) const {
    return testsupport::screenshotPath(folder.path(), "editing_screen_window_" + name);
  }

  void quit(DrivenProcess& child) {
    ASSERT_TRUE(child.perform("wait-idle"));
    ASSERT_TRUE(child.send("quit"));
    EXPECT_EQ(child.waitForExit(), 0) << child.transcript();
  }

  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");
};

TEST_F(EditingScreenInWindow, AnObjectRemovedInOneProcessComesBackWithItsUndoStepInTheNext) {
  {
    std::unique_ptr<DrivenProcess> child = startHost();
    ASSERT_TRUE(child->perform("open " + photo)) << child->transcript();
    ASSERT_TRUE(child->waitForMarker("loaded")) << child->transcript();
    ASSERT_TRUE(child->perform("wait-idle"));

    // Fitted: the whole photo between the bars, centred across, as large as the bars allow.
    const auto topLeft = testsupport::imagePoint(*child, 0, 0);
    const auto bottomRight = testsupport::imagePoint(*child, ObjectPhoto::KWidth, ObjectPhoto::KHeight);
    ASSERT_TRUE(topLeft && bottomRight);
    EXPECT_GE(topLeft->x, -1);
    EXPECT_GE(topLeft->y, KTopBarHeight - 1);
    EXPECT_LE(bottomRight->x, KWindowWidth + 1);
    EXPECT_LE(bottomRight->y, KWindowHeight - KBottomBarHeight + 1);
    EXPECT_NEAR((topLeft->x + bottomRight->x) / 2, KWindowWidth / 2, 2);
    EXPECT_GE(std::max((bottomRight->x - topLeft->x) / KWindowWidth, (bottomRight->y - topLeft->y) / KWindowHeight), 0.8);
    ASSERT_TRUE(child->perform("wait-still"));
    const auto fitted = testsupport::screenshot(*child, screenshotPath("fitted.png"));
    ASSERT_TRUE(fitted);
    const auto quarter = testsupport::imagePoint(*child, ObjectPhoto::KWidth / 4, ObjectPhoto::KHeight / 2);
    const auto centre = testsupport::imagePoint(*child, ObjectPhoto::KObjectCentreX, ObjectPhoto::KObjectCentreY);
    ASSERT_TRUE(quarter && centre);
    const testsupport::Rgb atQuarter = testsupport::colourAt(*fitted, *quarter);
    EXPECT_NEAR(atQuarter.r, 64, 20) << "a quarter across the photo";
    EXPECT_NEAR(atQuarter.b, 128, 12);
    EXPECT_TRUE(testsupport::showsObject(testsupport::colourAt(*fitted, *centre))) << "the object is shown";

    // The wheel pinches about the pointer: the pixel under it stays, the others move away from it.
    ASSERT_TRUE(child->perform("wheel " + std::to_string(centre->x) + " " + std::to_string(centre->y) + " 3"));
    ASSERT_TRUE(child->perform("wait-idle"));
    ASSERT_TRUE(child->perform("wait-still"));
    const auto zoomedCentre = testsupport::imagePoint(*child, ObjectPhoto::KObjectCentreX, ObjectPhoto::KObjectCentreY);
    const auto zoomedCorner = testsupport::imagePoint(*child, 0, 0);
    ASSERT_TRUE(zoomedCentre && zoomedCorner);
    EXPECT_NEAR(zoomedCentre->x, centre->x, 2);
    EXPECT_NEAR(zoomedCentre->y, centre->y, 2);
    EXPECT_NEAR(distance(*zoomedCorner, *zoomedCentre) / distance(*topLeft, *centre), std::pow(KPinchStep, 3), 0.05);

    // A right-drag pans with the pointer.
    ASSERT_TRUE(child->perform("drag " + std::to_string(centre->x) + " " + std::to_string(centre->y) + " " +
                               std::to_string(centre->x + 60) + " " + std::to_string(centre->y + 40) + " 6 right"));
    ASSERT_TRUE(child->perform("wait-idle"));
    ASSERT_TRUE(child->perform("wait-still"));
    const auto pannedCentre = testsupport::imagePoint(*child, ObjectPhoto::KObjectCentreX, ObjectPhoto::KObjectCentreY);
    ASSERT_TRUE(pannedCentre);
    EXPECT_NEAR(pannedCentre->x, zoomedCentre->x + 60, 2);
    // Across the photo is wider than the window and moves freely; down it is only a little taller,
    // and the engine's keeping the photo in its work area may pull it by a few points.
    EXPECT_GT(pannedCentre->y - zoomedCentre->y, 30);
    EXPECT_LT(pannedCentre->y - zoomedCentre->y, 50);
    EXPECT_TRUE(testsupport::objectCentreShows(*child, AtObjectCentre::Object, screenshotPath("panned.png")))
        << "the object is drawn where the transform puts it";

    ASSERT_TRUE(testsupport::brushOverObject(*child)) << child->transcript();
    ASSERT_TRUE(child->send("process-image"));
    ASSERT_TRUE(child->waitForMarker("removal started")) << child->transcript();
    ASSERT_TRUE(child->waitForMarker("removal done")) << child->transcript();
    ASSERT_TRUE(child->perform("wait-idle"));
    // The result fades in over the screen saved before the run, for half a second: the look at the
    // object's centre waits for the still screen.
    EXPECT_TRUE(testsupport::objectCentreShows(*child, AtObjectCentre::Removal, screenshotPath("removed.png")))
        << "the object is gone";

    ASSERT_TRUE(child->perform("undo") && child->perform("wait-idle"));
    EXPECT_TRUE(testsupport::objectCentreShows(*child, AtObjectCentre::Object, screenshotPath("undone.png")))
        << "undo brings the object back";
    ASSERT_TRUE(child->perform("redo") && child->perform("wait-idle"));
    EXPECT_TRUE(testsupport::objectCentreShows(*child, AtObjectCentre::Removal, screenshotPath("redone.png")))
        << "redo removes it again";

    ASSERT_TRUE(child->send("flush-cache"));
    EXPECT_EQ(child->waitForLine("flushed "), "flushed 1");
    quit(*child);
  }

  std::unique_ptr<DrivenProcess> child = startHost();
  ASSERT_TRUE(child->send("print-can-restore"));
  EXPECT_EQ(child->waitForLine("can-restore "), "can-restore 1") << child->transcript();
  ASSERT_TRUE(child->perform("restore-session"));
  ASSERT_TRUE(child->waitForMarker("loaded")) << child->transcript();
  ASSERT_TRUE(child->perform("wait-idle"));
  EXPECT_TRUE(testsupport::objectCentreShows(*child, AtObjectCentre::Removal, screenshotPath("restored.png")))
      << "the restored photo shows the removal";
  ASSERT_TRUE(child->perform("undo") && child->perform("wait-idle"));
  EXPECT_TRUE(testsupport::objectCentreShows(*child, AtObjectCentre::Object, screenshotPath("restored_undone.png")))
      << "the restored history undoes the removal";
  quit(*child);
}

// A fast right-drag, one pointer motion each way, pans by the motion and keeps the zoom: its two
// made-up fingers move together, so the pair never reads as a pinch on the way.
TEST_F(EditingScreenInWindow, AFastRightDragPansWithoutZooming) {
  std::unique_ptr<DrivenProcess> child = startHost();
  ASSERT_TRUE(child->perform("open " + photo)) << child->transcript();
  ASSERT_TRUE(child->waitForMarker("loaded")) << child->transcript();
  ASSERT_TRUE(child->perform("wait-idle"));
  const auto centre = testsupport::imagePoint(*child, ObjectPhoto::KObjectCentreX, ObjectPhoto::KObjectCentreY);
  ASSERT_TRUE(centre);
  // Zoomed in far enough that no drag below reaches the edge the image margins keep.
  ASSERT_TRUE(child->perform("wheel " + std::to_string(centre->x) + " " + std::to_string(centre->y) + " 10"));
  ASSERT_TRUE(child->perform("wait-idle"));
  struct Motion {
    double dx, dy;
  };
  for (const Motion motion : {Motion{150, 0}, Motion{-150, 0}, Motion{0, -40}, Motion{0, 40}, Motion{-45, 31}}) {
    const auto before = testsupport::imagePoint(*child, ObjectPhoto::KObjectCentreX, ObjectPhoto::KObjectCentreY);
    const auto beforeCorner = testsupport::imagePoint(*child, 0, 0);
    ASSERT_TRUE(before && beforeCorner);
    ASSERT_TRUE(child->perform("drag " + std::to_string(before->x) + " " + std::to_string(before->y) + " " +
                               std::to_string(before->x + motion.dx) + " " + std::to_string(before->y + motion.dy) +
                               " 1 right"));
    ASSERT_TRUE(child->perform("wait-idle"));
    const auto after = testsupport::imagePoint(*child, ObjectPhoto::KObjectCentreX, ObjectPhoto::KObjectCentreY);
    const auto afterCorner = testsupport::imagePoint(*child, 0, 0);
    ASSERT_TRUE(after && afterCorner);
    EXPECT_NEAR(distance(*afterCorner, *after) / distance(*beforeCorner, *before), 1.0, 0.01)
        << "zoom changed by a drag of " << motion.dx << "," << motion.dy;
    EXPECT_NEAR(after->x - before->x, motion.dx, 2);
    EXPECT_NEAR(after->y - before->y, motion.dy, 2);
  }
  quit(*child);
}

// The top bar's buttons at its two ends, the tablet's strip of tool buttons in the bottom bar, and
// the top bar's colour.
constexpr int KHomeTag = 4000, KExportTag = 4003, KToolButtonsTag = 1001;
constexpr testsupport::Rgb KTopBarColour{35, 40, 53};
// A photo small enough to load at once, so that nothing but the refit draws it again; a dark
// square at its centre.
constexpr int KSmallWidth = 500, KSmallHeight = 375, KSquareSide = 40;

using testsupport::ViewFrame;
using testsupport::viewFrame;

bool isTopBarColour(const testsupport::Rgb& colour) {
  return std::abs(colour.r - KTopBarColour.r) <= 3 && std::abs(colour.g - KTopBarColour.g) <= 3 &&
         std::abs(colour.b - KTopBarColour.b) <= 3;
}

// A window a person resizes on an X display: the bars span each new size, Export stays on the top
// bar, the tool buttons stay centred in the bottom bar, and the photo is fitted again between the
// bars and drawn where the engine puts it.
TEST_F(EditingScreenInWindow, TheBarsAndThePhotoFollowEachNewWindowSize) {
  if (!testsupport::XvfbDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
  testsupport::XvfbDisplay display;
  ASSERT_TRUE(display.start()) << "Xvfb did not start on a free display number";
  const auto environment = testsupport::xDisplayProgramEnvironment(folder.path(), display.display(), "tablet 1024x768@1");
  const std::string small = folder.file("small.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(small, KSmallWidth, KSmallHeight, (KSmallWidth - KSquareSide) / 2,
                                           (KSmallHeight - KSquareSide) / 2, KSquareSide));
  DrivenProcess child(EDITING_SCREEN_WINDOW_HOST, {}, environment);
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.perform("window-size 1024 768"));
  ASSERT_TRUE(child.perform("open " + small)) << child.transcript();
  ASSERT_TRUE(child.waitForMarker("loaded")) << child.transcript();

  struct WindowSize {
    int width, height;
  };
  // Smaller, tall, then larger than the window the screen was made in.
  for (const WindowSize size : {WindowSize{1024, 768}, WindowSize{800, 600}, WindowSize{600, 860}, WindowSize{1200, 860}}) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(name);
    const double width = size.width, height = size.height;
    ASSERT_TRUE(child.perform("window-size " + std::to_string(size.width) + " " + std::to_string(size.height)));
    ASSERT_TRUE(child.perform("wait-idle") && child.perform("wait-still"));
    // Taken first: asking the engine where the photo lies draws a frame of its own.
    const auto picture = testsupport::screenshot(child, screenshotPath("resized_" + name + ".png"));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->pixelWidth(), size.width);

    const auto home = viewFrame(child, KHomeTag);
    const auto exportButton = viewFrame(child, KExportTag);
    const auto tools = viewFrame(child, KToolButtonsTag);
    ASSERT_TRUE(home && exportButton && tools) << child.transcript();
    EXPECT_NEAR(home->x, 0, 1);
    EXPECT_NEAR(exportButton->x + exportButton->width, width, 1) << "Export ends at the window's right edge";
    EXPECT_LE(exportButton->y + exportButton->height, KTopBarHeight + 1) << "Export stays on the top bar";
    EXPECT_NEAR(tools->x + tools->width / 2, width / 2, 1) << "the tool buttons are centred";
    EXPECT_GE(tools->x, 0);
    EXPECT_NEAR(tools->y, height - KBottomBarHeight, 1);

    testsupport::expectFittedBetweenTheBars(child, width, height, KSmallWidth, KSmallHeight);
    const auto square = testsupport::imagePoint(child, KSmallWidth / 2, KSmallHeight / 2);
    ASSERT_TRUE(square);

    // The picture shows the photo where the engine says it is, and the dark band spans the window.
    EXPECT_TRUE(testsupport::showsObject(testsupport::colourAt(*picture, *square))) << "the photo is drawn refitted";
    for (const double x : {2.0, width / 2, width - 2})
      EXPECT_TRUE(isTopBarColour(testsupport::colourAt(*picture, {x, 2}))) << "the top bar at x " << x;
  }
  quit(child);
}

// A photo opened and left unedited comes back in the next process with its file, so that the
// restored screen treats it as the open photo: fitted again to a new window size (and saveable).
TEST_F(EditingScreenInWindow, AnUneditedPhotoComesBackWithItsFileAndFollowsANewWindowSize) {
  {
    std::unique_ptr<DrivenProcess> child = startHost();
    ASSERT_TRUE(child->perform("open " + photo)) << child->transcript();
    ASSERT_TRUE(child->waitForMarker("loaded")) << child->transcript();
    ASSERT_TRUE(child->perform("wait-idle"));
    ASSERT_TRUE(child->send("flush-cache"));
    EXPECT_EQ(child->waitForLine("flushed "), "flushed 1");
    quit(*child);
  }
  std::unique_ptr<DrivenProcess> child = startHost();
  ASSERT_TRUE(child->perform("restore-session"));
  ASSERT_TRUE(child->waitForMarker("loaded")) << child->transcript();
  ASSERT_TRUE(child->perform("wait-idle"));
  ASSERT_TRUE(child->perform("window-size 1024 768"));
  ASSERT_TRUE(child->perform("wait-still") && child->perform("wait-idle"));
  testsupport::expectFittedBetweenTheBars(*child, 1024, 768, ObjectPhoto::KWidth, ObjectPhoto::KHeight);
  quit(*child);
}

// The driver's photo points are where the view draws them, whatever the display scale the engine
// draws at (a scale-2 device draws a framebuffer of twice the points, shown in this 1x window).
struct ScaleCase {
  const char* profile;
  const char* name;
};

class EditingScreenAtScale : public EditingScreenInWindow, public testing::WithParamInterface<ScaleCase> {};

TEST_P(EditingScreenAtScale, PhotoPointsAreWhereTheViewDrawsThem) {
  std::vector<std::pair<std::string, std::string>> environment = testsupport::offscreenProgramEnvironment(folder.path());
  for (auto& [name, value] : environment)
    if (name == "MENDORA_DEVICE_PROFILE") value = GetParam().profile;
  DrivenProcess child(EDITING_SCREEN_WINDOW_HOST, {}, environment);
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.perform("open " + photo)) << child.transcript();
  ASSERT_TRUE(child.waitForMarker("loaded")) << child.transcript();
  ASSERT_TRUE(child.perform("wait-idle"));
  const auto topLeft = testsupport::imagePoint(child, 0, 0);
  const auto bottomRight = testsupport::imagePoint(child, ObjectPhoto::KWidth, ObjectPhoto::KHeight);
  ASSERT_TRUE(topLeft && bottomRight);
  EXPECT_GE(topLeft->x, -1);
  EXPECT_LE(bottomRight->x, KWindowWidth + 1);
  EXPECT_NEAR((topLeft->x + bottomRight->x) / 2, KWindowWidth / 2, 2) << "fitted across, centred";
  EXPECT_GE(std::max((bottomRight->x - topLeft->x) / KWindowWidth, (bottomRight->y - topLeft->y) / KWindowHeight), 0.8);
  EXPECT_TRUE(testsupport::objectCentreShows(child, AtObjectCentre::Object,
                                             screenshotPath(std::string(GetParam().name) + ".png")))
      << "the object is drawn where the driver says";
  quit(child);
}

// 640 x 540 points at scale 2 is a retina tablet (more than 1025 pixels across its short side).
INSTANTIATE_TEST_SUITE_P(Profiles, EditingScreenAtScale,
                         testing::Values(ScaleCase{"tablet 640x480", "scale_1"}, ScaleCase{"tablet 640x540@2", "scale_2"}),
                         [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace editing_screen_in_window_test
