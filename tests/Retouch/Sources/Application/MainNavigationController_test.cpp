// The navigation stack's orientation rule per device class, switched by the selectors sent by name.
#include "Retouch/Sources/Application/MainNavigationController.h"

#include <gtest/gtest.h>

#include "Retouch/Sources/Controls/HiddenNavigationBar.h"
#include "Retouch/Sources/UserInterface/OrientationSelectors.h"
#include "platform/ui/InterfaceOrientation.h"
#include "tests/support/SysInfoTestApi.h"

namespace main_navigation_test {
namespace {

// Its autorotation answer is fixed at construction, which shows which controller in the stack is
// asked.
class FixedRotation : public ui::ViewController {
 public:
  explicit FixedRotation(bool rotates) : m_rotates(rotates) {}
  bool shouldAutorotate() const override { return m_rotates; }

 private:
  bool m_rotates;
};

// One device class, with the mask expected while the portrait flag is set and the mask expected
// after the selector for all orientations.
struct OrientationCase {
  const char* name;
  platform::UserInterfaceIdiom idiom;
  unsigned portraitFlagMask;
  unsigned allMask;
};

class MainNavigationOrientation : public testing::TestWithParam<OrientationCase> {};

TEST_P(MainNavigationOrientation, FollowsThePortraitFlagOnAPhoneOnly) {
  // Both cases share the same 320x480 size at scale 2, so only the idiom differs between them.
  SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(GetParam().idiom, 320, 480, 2));
  MainNavigationController navigation(std::make_unique<ui::ViewController>());
  EXPECT_TRUE(navigation.isGoingToBePortraitVC()) << "set from creation on";
  EXPECT_EQ(navigation.supportedInterfaceOrientations(), GetParam().portraitFlagMask);
  ASSERT_TRUE(sendOrientationSelector(&navigation, KSetSupportedVCOrientationAll));
  EXPECT_EQ(navigation.supportedInterfaceOrientations(), GetParam().allMask);
  ASSERT_TRUE(sendOrientationSelector(&navigation, KSetSupportedVCOrientationPortrait));
  EXPECT_EQ(navigation.supportedInterfaceOrientations(), GetParam().portraitFlagMask);
  // sendOrientationSelector returns whether the receiver answered the named selector. A name it
  // does not know gives false and leaves the mask unchanged.
  EXPECT_FALSE(sendOrientationSelector(&navigation, "setSupportedVCOrientationLandscape")) << "not a selector it answers";
}

// On the phone the two masks differ; on the tablet they are equal, so the portrait flag has no
// effect there.
INSTANTIATE_TEST_SUITE_P(
    Devices, MainNavigationOrientation,
    testing::Values(OrientationCase{"Phone", platform::UserInterfaceIdiom::Phone, 2, 30},
                    OrientationCase{"Tablet", platform::UserInterfaceIdiom::Pad, 30, 30}),
    [](const testing::TestParamInfo<OrientationCase>& info) { return std::string(info.param.name); });

// Both a plain navigation controller and a null receiver answer false. The plain one reports the
// full mask constant.
TEST(MainNavigationSelectors, AnyOtherNavigationControllerIgnoresThemAndAllowsEveryOrientation) {
  ui::NavigationController plain(std::make_unique<ui::ViewController>());
  EXPECT_FALSE(sendOrientationSelector(&plain, KSetSupportedVCOrientationPortrait));
  EXPECT_FALSE(sendOrientationSelector(nullptr, KSetSupportedVCOrientationAll));
  EXPECT_EQ(plain.supportedInterfaceOrientations(), unsigned(ui::kInterfaceOrientationMaskAll));
}

// The answer follows whichever controller is on top: false for the root, then true once a rotating
// controller is pushed.
TEST(MainNavigationRotation, AsksTheTopController) {
  MainNavigationController navigation(std::make_unique<FixedRotation>(false));
  EXPECT_FALSE(navigation.shouldAutorotate());
  navigation.pushViewController(std::make_unique<FixedRotation>(true), false);
  EXPECT_TRUE(navigation.shouldAutorotate());
}

// navigationBar returns a base reference; the dynamic_cast checks the actual type behind it.
TEST(MainNavigationBar, IsTheBarThatDrawsNothing) {
  MainNavigationController navigation(std::make_unique<ui::ViewController>());
  ui::NavigationBar& bar = navigation.navigationBar();
  EXPECT_NE(dynamic_cast<HiddenNavigationBar*>(&bar), nullptr);
  EXPECT_TRUE(bar.backgroundColor().isClear());
}

// The braces end the first profile before the second is made: 414x736 at scale 3 counts as the
// larger phone, and 375x667 at scale 2 does not.
TEST(MainNavigationDevice, APlusPhoneHasAScaleAboveTwoPointNine) {
  {
    SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 414, 736, 3));
    EXPECT_TRUE(MainNavigationController::iPhone6PlusDevice());
  }
  SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 375, 667, 2));
  EXPECT_FALSE(MainNavigationController::iPhone6PlusDevice());
}

}  // namespace
}  // namespace main_navigation_test
