// The sub-menu strip in its container drawn in a window, against references a person looked at:
// a phone held either way and a tablet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Retouch/UIMenu/SubMenu/SubMenuContainerView.h"
#include "SubMenuRootMenu.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SysInfoTestApi.h"

namespace {

using platform::UserInterfaceIdiom;

class SubMenuContainerViewPixels : public uitest::ApplicationTest {
 protected:
  // A window of the screen's size held the given way (the window's shape turns the interface),
  // over the editing screen's ground; the container slides up along its bottom with the tool's
  // strip and settles. The picture is the container's rows.
  void expectStripMatches(UserInterfaceIdiom idiom, ui::Size screen, double containerHeight, double mainMenuWidth,
                          int tool, const char* name) {
    device.emplace(SysInfoTestApi::profile(idiom, std::min(screen.width, screen.height),
                                           std::max(screen.width, screen.height), 2));
    ui::Window& window = openWindow(screen);
    window.rootView().setBackgroundColor(ui::Color::rgb(26, 30, 41));
    rootMenu.emplace(window.rootView(), mainMenuWidth);
    auto* view = static_cast<SubMenuContainerView*>(window.rootView().addSubview(
        std::make_unique<SubMenuContainerView>(ui::Rect{0, screen.height, screen.width, containerHeight})));
    view->showSubMenuWithTriangleType(1, tool, false);
    for (int frame = 0; frame < 60; ++frame) {
      clock.advance(1.0 / 60);
      application->runLoop().runPending();
    }
    window.render();
    const std::shared_ptr<platform::PlatformImage> whole = window.readPixels();
    ASSERT_TRUE(whole);
    const int width = whole->pixelWidth();
    const int rows = static_cast<int>(containerHeight * window.scale());
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * whole->pixelHeight() * 4);
    whole->copyRGBA(pixels.data(), width * 4);
    const uint8_t* container = pixels.data() + static_cast<size_t>(whole->pixelHeight() - rows) * width * 4;
    const std::shared_ptr<platform::PlatformImage> picture =
        platform::PlatformImage::fromRGBA(container, width, rows, width * 4, platform::ImageOrientation::Up);
    picture->writePNG(outputPath(std::string(name) + ".png"));
    EXPECT_TRUE(uitest::matchesGoldenImage(*picture, name));
  }

  testsupport::ScopedEnvironment english{"LANGUAGE", "en"};
  std::optional<SysInfoTestApi::ScopedProfile> device;
  std::optional<SubMenuRootMenu> rootMenu;
};

TEST_F(SubMenuContainerViewPixels, APhoneInPortraitScrollsTheAdjustments) {
  expectStripMatches(UserInterfaceIdiom::Phone, {320, 568}, 157, 320, 8, "sub_menu_phone_portrait");
}

TEST_F(SubMenuContainerViewPixels, APhoneInLandscapeCentresTheRemovalTools) {
  expectStripMatches(UserInterfaceIdiom::Phone, {568, 320}, 74, 568, 3, "sub_menu_phone_landscape");
}

TEST_F(SubMenuContainerViewPixels, ATabletSharesTheMainMenuWidth) {
  expectStripMatches(UserInterfaceIdiom::Pad, {1024, 768}, 157, 480, 3, "sub_menu_tablet");
}

}  // namespace
