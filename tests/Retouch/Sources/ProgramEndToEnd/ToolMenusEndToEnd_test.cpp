// The removal and clone-stamp tools worked by hand in the real program, on the tablet it starts as
// and on a phone: the tool from the bottom bar, its row's buttons, the object marked with the lasso
// or the brush and removed with Go, the down arrow back to the tools and Undo; the clone stamp's
// vertical mirroring reaching the engine; a blemish removed with one click, timed on its own events.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "tests/support/DrivenScreen.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"

namespace tool_menus_end_to_end_test {
namespace {

using testsupport::AtObjectCentre;
using testsupport::DrivenProcess;
using testsupport::ObjectPhoto;

struct ToolMenusEndToEndProfile {
  const char* name;
  const char* deviceProfile;  // null keeps the tablet the driven program starts as
};

const ToolMenusEndToEndProfile KToolMenusTablet{"tablet", nullptr};
const ToolMenusEndToEndProfile KToolMenusPhone{"phone", "phone 375x667@1"};

std::string toolMenusProfileName(const testing::TestParamInfo<ToolMenusEndToEndProfile>& info) { return info.param.name; }

// A click waits this long for its control; the screens answer within frames, so a longer wait
// only delays a failure.
constexpr std::chrono::seconds KToolMenusClickWait{30};

// Starts mendora on the photo with the profile and user folders in the folder; the child's
// start-up already checked.
std::unique_ptr<DrivenProcess> startToolMenusMendora(const testsupport::TemporaryFolder& folder, const std::string& photo,
                                                     const ToolMenusEndToEndProfile& profile) {
  auto environment = testsupport::offscreenProgramEnvironment(folder.path());
  if (profile.deviceProfile != nullptr)
    for (auto& [name, value] : environment)
      if (name == "MENDORA_DEVICE_PROFILE") value = profile.deviceProfile;
  auto child = std::make_unique<DrivenProcess>(MENDORA_PROGRAM, std::vector<std::string>{photo}, environment);
  EXPECT_TRUE(child->started());
  return child;
}

// Clicks what the driver command names (click-text or click-tag) and waits until the screen is idle.
bool clickToolMenusControl(DrivenProcess& child, const std::string& click) {
  return child.perform(click, KToolMenusClickWait) && child.perform("wait-idle");
}

void quitToolMenusMendora(DrivenProcess& child) {
  ASSERT_TRUE(child.send("quit"));
  EXPECT_EQ(child.waitForExit(), 0) << child.transcript();
}

const std::string KToolMenusGo = "click-tag 13";
const std::string KToolMenusDownArrow = "click-tag 122";
const std::string KToolMenusUndo = "click-tag 4005";

enum class ToolMenusMarking { Lasso, Brush };

class ToolMenusObjectRemoval : public testing::TestWithParam<std::tuple<ToolMenusEndToEndProfile, ToolMenusMarking>> {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo)); }

  const ToolMenusEndToEndProfile& profile() const { return std::get<0>(GetParam()); }
  ToolMenusMarking marking() const { return std::get<1>(GetParam()); }

  // Marks the object with the row's lasso, or with its brush, which the row starts with.
  bool markObject(DrivenProcess& child) {
    if (marking() == ToolMenusMarking::Brush) return testsupport::dragOverObject(child);
    return clickToolMenusControl(child, "click-text Lasso") && testsupport::lassoAroundObject(child);
  }

  std::string screenshotPath(const std::string& moment) const {
    const std::string name = std::string("tool_menus_") + profile().name +
                             (marking() == ToolMenusMarking::Lasso ? "_lasso_" : "_brush_") + moment + ".png";
    return testsupport::screenshotPath(folder.path(), name);
  }

  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");
};

TEST_P(ToolMenusObjectRemoval, GoRemovesTheMarkedObjectTheDownArrowBringsTheToolsBackAndUndoTheObject) {
  std::unique_ptr<DrivenProcess> child = startToolMenusMendora(folder, photo, profile());
  ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
  ASSERT_TRUE(clickToolMenusControl(*child, "click-text Object Removal")) << child->transcript();
  ASSERT_TRUE(markObject(*child)) << child->transcript();
  ASSERT_TRUE(child->perform(KToolMenusGo, KToolMenusClickWait)) << "Go shows once the object is marked:\n"
                                                                 << child->transcript();
  ASSERT_TRUE(child->waitForMarker("removal done")) << child->transcript();
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(*child, AtObjectCentre::Removal, screenshotPath("removed")));

  ASSERT_TRUE(clickToolMenusControl(*child, KToolMenusDownArrow)) << child->transcript();
  // The tools menu is shown again only when the row has gone: another tool's caption can be
  // clicked and brings that tool's row (the quick hint may still repeat the removal's name).
  EXPECT_TRUE(clickToolMenusControl(*child, "click-text Clone Stamp") && clickToolMenusControl(*child, "click-text Mirroring"))
      << "the down arrow brings the tools back:\n" << child->transcript();
  ASSERT_TRUE(clickToolMenusControl(*child, KToolMenusUndo)) << child->transcript();
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(*child, AtObjectCentre::Object, screenshotPath("undone")))
      << "Undo brings the object back";
  quitToolMenusMendora(*child);
}

INSTANTIATE_TEST_SUITE_P(ProfilesAndMarkings, ToolMenusObjectRemoval,
                         testing::Combine(testing::Values(KToolMenusTablet, KToolMenusPhone),
                                          testing::Values(ToolMenusMarking::Lasso, ToolMenusMarking::Brush)),
                         [](const testing::TestParamInfo<ToolMenusObjectRemoval::ParamType>& info) {
                           const bool lasso = std::get<1>(info.param) == ToolMenusMarking::Lasso;
                           return std::string(std::get<0>(info.param).name) + (lasso ? "_lasso" : "_brush");
                         });

class ToolMenusEndToEnd : public testing::TestWithParam<ToolMenusEndToEndProfile> {
 protected:
  std::string screenshotPath(const std::string& moment) const {
    return testsupport::screenshotPath(folder.path(), std::string("tool_menus_") + GetParam().name + "_" + moment + ".png");
  }

  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");
};

TEST_P(ToolMenusEndToEnd, CloneStampsVerticalMirroringReachesTheEngine) {
  ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo));
  std::unique_ptr<DrivenProcess> child = startToolMenusMendora(folder, photo, GetParam());
  ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
  ASSERT_TRUE(clickToolMenusControl(*child, "click-text Clone Stamp")) << child->transcript();
  ASSERT_TRUE(clickToolMenusControl(*child, "click-text Mirroring")) << child->transcript();
  ASSERT_TRUE(clickToolMenusControl(*child, "click-text Vertical")) << child->transcript();
  ASSERT_TRUE(child->send("action 24"));
  EXPECT_EQ(child->waitForLine("action 24 = "), "action 24 = 2") << child->transcript();
  quitToolMenusMendora(*child);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ToolMenusEndToEnd, testing::Values(KToolMenusTablet, KToolMenusPhone),
                         toolMenusProfileName);

class ToolMenusBlemishRemoval : public ToolMenusEndToEnd {};

TEST_P(ToolMenusBlemishRemoval, BlemishRemoverTakesASpotAwayWithOneClick) {
  // A small dark spot where the object photo has its object: the object's checks look at it.
  constexpr int KSpotSide = 60;
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, ObjectPhoto::KWidth, ObjectPhoto::KHeight,
                                           ObjectPhoto::KObjectCentreX - KSpotSide / 2,
                                           ObjectPhoto::KObjectCentreY - KSpotSide / 2, KSpotSide));
  std::unique_ptr<DrivenProcess> child = startToolMenusMendora(folder, photo, GetParam());
  ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
  ASSERT_TRUE(testsupport::objectCentreShows(*child, AtObjectCentre::Object, screenshotPath("spot")));
  ASSERT_TRUE(clickToolMenusControl(*child, "click-text Quick Repair")) << child->transcript();
  ASSERT_TRUE(clickToolMenusControl(*child, "click-text Blemish Remover")) << child->transcript();

  const auto spot = testsupport::imagePoint(*child, ObjectPhoto::KObjectCentreX, ObjectPhoto::KObjectCentreY);
  ASSERT_TRUE(spot) << child->transcript();
  // One command: the tap's length is a frame of the child's, not a round trip through this test.
  char click[64];
  std::snprintf(click, sizeof click, "click %.1f %.1f", spot->x, spot->y);
  ASSERT_TRUE(child->perform(click) && child->perform("wait-idle")) << child->transcript();
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(*child, AtObjectCentre::Removal, screenshotPath("spot_removed")));
  quitToolMenusMendora(*child);
}

// A click is timed on its events' own times: with the main loop kept busy between the press and
// the release (a slow frame), a press of up to 0.25 s is still a click and removes the spot as one
// step; a longer one removes nothing, and the click after it is again one step.
struct ToolMenusTimedPress {
  const char* name;
  double held;
  bool click;
};

void PrintTo(const ToolMenusTimedPress& press, std::ostream* out) { *out << "held " << press.name; }

class ToolMenusTimedBlemishPress : public testing::TestWithParam<ToolMenusTimedPress> {
 protected:
  std::string screenshotPath(const std::string& moment) const {
    return testsupport::screenshotPath(folder.path(), std::string("tool_menus_press_") + GetParam().name + "_" + moment + ".png");
  }

  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");
};

TEST_P(ToolMenusTimedBlemishPress, RemovesTheSpotAsOneStepOnlyWhenItIsAClick) {
  constexpr int KSpotSide = 60;
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, ObjectPhoto::KWidth, ObjectPhoto::KHeight,
                                           ObjectPhoto::KObjectCentreX - KSpotSide / 2,
                                           ObjectPhoto::KObjectCentreY - KSpotSide / 2, KSpotSide));
  std::unique_ptr<DrivenProcess> child = startToolMenusMendora(folder, photo, KToolMenusTablet);
  ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
  ASSERT_TRUE(clickToolMenusControl(*child, "click-text Quick Repair")) << child->transcript();
  ASSERT_TRUE(clickToolMenusControl(*child, "click-text Blemish Remover")) << child->transcript();
  const auto spot = testsupport::imagePoint(*child, ObjectPhoto::KObjectCentreX, ObjectPhoto::KObjectCentreY);
  ASSERT_TRUE(spot) << child->transcript();
  char down[64], up[96];
  std::snprintf(down, sizeof down, "mouse-down %.1f %.1f", spot->x, spot->y);
  std::snprintf(up, sizeof up, "mouse-up %.1f %.1f held %g", spot->x, spot->y, GetParam().held);
  ASSERT_TRUE(child->perform(down) && child->perform("stall 0.6") && child->perform(up) && child->perform("wait-idle"))
      << child->transcript();
  if (!GetParam().click) {
    EXPECT_TRUE(testsupport::objectCentreShows(*child, AtObjectCentre::Object, screenshotPath("pressed")))
        << "a press removes nothing";
    // A quick click, however late the busy program takes its release.
    std::snprintf(up, sizeof up, "mouse-up %.1f %.1f held 0.1", spot->x, spot->y);
    ASSERT_TRUE(child->perform(down) && child->perform(up)) << child->transcript();
  }
  ASSERT_TRUE(testsupport::objectCentreShowsSoon(*child, AtObjectCentre::Removal, screenshotPath("removed")));
  ASSERT_TRUE(clickToolMenusControl(*child, KToolMenusUndo)) << child->transcript();
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(*child, AtObjectCentre::Object, screenshotPath("undone")))
      << "one Undo brings the spot back";
  quitToolMenusMendora(*child);
}

INSTANTIATE_TEST_SUITE_P(Holds, ToolMenusTimedBlemishPress,
                         testing::Values(ToolMenusTimedPress{"20ms", 0.02, true}, ToolMenusTimedPress{"120ms", 0.12, true},
                                         ToolMenusTimedPress{"200ms", 0.2, true}, ToolMenusTimedPress{"400ms", 0.4, false}),
                         [](const testing::TestParamInfo<ToolMenusTimedPress>& info) { return std::string(info.param.name); });

// The phone of the other tests (375 x 667 points at scale 1) is typed as a non-retina phone, whose
// blemish remover takes at most 50 photo pixels: a spot of this photo is beyond it and stays. A
// retina phone takes up to 400, as the tablet does.
const ToolMenusEndToEndProfile KToolMenusRetinaPhone{"retina_phone", "phone 375x667@2"};

INSTANTIATE_TEST_SUITE_P(Profiles, ToolMenusBlemishRemoval, testing::Values(KToolMenusTablet, KToolMenusRetinaPhone),
                         toolMenusProfileName);

}  // namespace
}  // namespace tool_menus_end_to_end_test
