// The bottom strip drawn for real in an offscreen window and compared with reference pictures:
// the tools menu on a tablet, on a phone held either way and in the Ukrainian look, and a work
// view in the menu's place.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "tests/support/DefaultRootMenu.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "Retouch/UIMenu/BottomContainer/MainMenuScrollView.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolsMenu.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SysInfoTestApi.h"

namespace {

using platform::UserInterfaceIdiom;

// Its startRetouching does nothing. It exists because DefaultRootMenu needs an editing screen to
// refer to.
class BottomContainerPicturesScreen : public RetouchViewControllerDelegate {
 public:
  void startRetouching() override {}
};

class BottomContainerPicturesTest : public uitest::ApplicationTest {
 protected:
  // The root menu is registered for the whole life of the fixture and unregistered in the
  // destructor, so no later test finds a pointer to this destroyed member.
  BottomContainerPicturesTest() { RootMenu::setRootMenu(&rootMenu); }
  ~BottomContainerPicturesTest() override { RootMenu::setRootMenu(nullptr); }

  // A window of the screen's size with the strip along its bottom, as the root menu places it.
  BottomContainerView& openStrip(UserInterfaceIdiom idiom, ui::Size screen) {
    // The device profile is built at scale 2 and kept in the optional, so it lasts until the
    // fixture is destroyed.
    device.emplace(SysInfoTestApi::profile(idiom, screen.width, screen.height, 2));
    ui::Window& window = openWindow(screen);
    application->launch(std::nullopt);
    window.rootView().setBackgroundColor(ui::Color::rgb(26, 30, 41));
    // The strip is 47 points high and sits along the window's bottom edge, at y = screen.height -
    // 47.
    return *static_cast<BottomContainerView*>(window.rootView().addSubview(
        std::make_unique<BottomContainerView>(ui::Rect{0, screen.height - 47, screen.width, 47})));
  }

  // Finds every tool button in the main menu's scroll view with the given tag and sends it all
  // control events at once (~0u).
  void choose(BottomContainerView& strip, int tag) {
    for (const auto& subview : strip.getMainMenu()->scrollView()->subviews()) {
      auto* button = dynamic_cast<CustomTitleIconButton*>(subview.get());
      if (button != nullptr && button->tag() == tag) button->sendActionsForControlEvents(~0u);
    }
  }

  // Lets the animations run out, then draws the window and keeps the strip's rows.
  std::shared_ptr<platform::PlatformImage> drawStrip(const std::string& name) {
    // 90 frames of 1/60 second give 1.5 seconds of virtual time, so the slides have ended before
    // the window is drawn.
    for (int frame = 0; frame < 90; ++frame) {
      clock.advance(1.0 / 60);
      application->runLoop().runPending();
    }
    ui::Window& window = *application->window();
    window.render();
    const std::shared_ptr<platform::PlatformImage> whole = window.readPixels();
    if (!whole) return nullptr;
    const int width = whole->pixelWidth();
    // Only the strip's rows are kept: 47 points times the window's scale, which is 94 rows at
    // scale 2.
    const int rows = static_cast<int>(47 * window.scale());
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * whole->pixelHeight() * 4);
    whole->copyRGBA(pixels.data(), width * 4);
    // Pixels are 4 bytes of RGBA. Skipping (pixelHeight - rows) full rows of width * 4 bytes lands
    // on the first row of the strip at the bottom.
    const uint8_t* strip = pixels.data() + static_cast<size_t>(whole->pixelHeight() - rows) * width * 4;
    auto picture = platform::PlatformImage::fromRGBA(strip, width, rows, width * 4, platform::ImageOrientation::Up);
    picture->writePNG(outputPath(name + ".png"));
    return picture;
  }

  // Members are built in declaration order, so LANGUAGE is set to "en" and the device, then the
  // editing screen, exist before rootMenu is built.
  testsupport::ScopedEnvironment english{"LANGUAGE", "en"};
  std::optional<SysInfoTestApi::ScopedProfile> device;
  BottomContainerPicturesScreen editingScreen;
  DefaultRootMenu rootMenu{editingScreen};
};

TEST_F(BottomContainerPicturesTest, TheToolsMenuOnATabletWithQuickRepairChosen) {
  BottomContainerView& strip = openStrip(UserInterfaceIdiom::Pad, {1024, 768});
  choose(strip, 1);
  const auto picture = drawStrip("tools_menu_tablet");
  ASSERT_TRUE(picture);
  EXPECT_TRUE(uitest::matchesGoldenImage(*picture, "tools_menu_tablet"));
}

TEST_F(BottomContainerPicturesTest, TheToolsMenuOnAPhoneInPortrait) {
  openStrip(UserInterfaceIdiom::Phone, {320, 568});
  const auto picture = drawStrip("tools_menu_phone_portrait");
  ASSERT_TRUE(picture);
  EXPECT_TRUE(uitest::matchesGoldenImage(*picture, "tools_menu_phone_portrait"));
}

TEST_F(BottomContainerPicturesTest, TheToolsMenuOnAPhoneInLandscapeWithCloneStampChosen) {
  BottomContainerView& strip = openStrip(UserInterfaceIdiom::Phone, {568, 320});
  choose(strip, 3);
  const auto picture = drawStrip("tools_menu_phone_landscape");
  ASSERT_TRUE(picture);
  EXPECT_TRUE(uitest::matchesGoldenImage(*picture, "tools_menu_phone_landscape"));
}

TEST_F(BottomContainerPicturesTest, TheToolsMenuInTheUkrainianLook) {
  // This scoped setting comes after the fixture's English one and is made before the strip is
  // opened, so the menu is built in the Ukrainian look.
  const testsupport::ScopedEnvironment ukrainian("LANGUAGE", "uk");
  BottomContainerView& strip = openStrip(UserInterfaceIdiom::Phone, {320, 568});
  choose(strip, 0);
  const auto picture = drawStrip("tools_menu_uk");
  ASSERT_TRUE(picture);
  EXPECT_TRUE(uitest::matchesGoldenImage(*picture, "tools_menu_uk"));
}

TEST_F(BottomContainerPicturesTest, AWorkViewInTheMenusPlace) {
  BottomContainerView& strip = openStrip(UserInterfaceIdiom::Phone, {320, 568});
  choose(strip, 2);
  // The work view fills the whole 320 by 47 strip. The label and the green mark are its only
  // contents.
  auto work = std::make_unique<ui::View>(ui::Rect{0, 0, 320, 47});
  auto title = std::make_unique<ui::Label>(ui::Rect{16, 0, 200, 47});
  title->setText("line removal");
  title->setTextColor(ui::Color::rgb(196, 203, 222));
  title->setFont(*ui::Font::fontWithName("Baron Neue", 12));
  work->addSubview(std::move(title));
  auto mark = std::make_unique<ui::View>(ui::Rect{264, 12, 40, 23});
  mark->setBackgroundColor(ui::Color::rgb(0, 199, 140));
  work->addSubview(std::move(mark));
  strip.setWorkView(std::move(work));
  const auto picture = drawStrip("bottom_container_work_view");
  ASSERT_TRUE(picture);
  EXPECT_TRUE(uitest::matchesGoldenImage(*picture, "bottom_container_work_view"));
}

}  // namespace
