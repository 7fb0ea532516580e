// The sub-tool strip: its three layouts by tool, the tablet's separators and disabled titles,
// the one indicator flash of a strip that scrolls, a tool without buttons, the phone's and the
// tablet's re-layout after a rotation.
#include "Retouch/UIMenu/SubMenu/SubMenuScrollView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "SubMenuRootMenu.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

using platform::UserInterfaceIdiom;

std::vector<CustomTitleIconButton*> subMenuButtons(const ui::View& strip) {
  std::vector<CustomTitleIconButton*> buttons;
  for (const auto& subview : strip.subviews()) {
    if (auto* button = dynamic_cast<CustomTitleIconButton*>(subview.get())) buttons.push_back(button);
  }
  return buttons;
}

// Frames go through the layer's centre and size: equal up to rounding.
void expectSubMenuFrame(const ui::Rect& actual, const ui::Rect& expected) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

// A device and its parent view, the root menu over it and a host for the strip.
class SubMenuScrollViewTest : public ::testing::Test {
 protected:
  // Tears down in reverse order of building, so the root menu unregisters before its parent view
  // goes and the parent goes before the profile. Then it rebuilds with the profile first.
  void useDevice(UserInterfaceIdiom idiom, double width, double height, double mainMenuWidth, double scale = 2) {
    rootMenu.reset();
    parent.reset();
    profile.reset();
    profile = std::make_unique<SysInfoTestApi::ScopedProfile>(SysInfoTestApi::profile(idiom, width, height, scale));
    parent = std::make_unique<ui::View>(ui::Rect{0, 0, width, height});
    rootMenu = std::make_unique<SubMenuRootMenu>(*parent, mainMenuWidth);
  }
  // The strip as its container makes it: over a container of the given height at the bottom.
  SubMenuScrollView& makeStrip(int tool, bool portrait, double containerHeight = 157) {
    // The host stands in for the container: full width, at the bottom of the parent.
    const ui::Rect bounds = parent->bounds();
    host = parent->addSubview(std::make_unique<ui::View>(
        ui::Rect{0, bounds.size.height - containerHeight, bounds.size.width, containerHeight}));
    // The strip is the container's height less the 47-point bottom bar; for example, 157 gives
    // 110.
    const ui::Rect frame{0, 0, bounds.size.width, containerHeight - DefaultRootMenu::KBottomBarHeight};
    return *static_cast<SubMenuScrollView*>(host->addSubview(std::make_unique<SubMenuScrollView>(frame, tool, portrait)));
  }

  testsupport::VirtualMainRunLoop runLoop{1.0};
  std::unique_ptr<SysInfoTestApi::ScopedProfile> profile;
  std::unique_ptr<ui::View> parent;
  std::unique_ptr<SubMenuRootMenu> rootMenu;
  ui::View* host = nullptr;
};

// buttonWidth is each button's width; firstX is the first button's x within the content; leftInset
// is the content inset that centres short content.
struct SubMenuLayoutCase {
  const char* what;
  UserInterfaceIdiom idiom;
  double width, height;  // the device's screen, the parent view's size
  bool portrait;
  int tool;
  double mainMenuWidth;
  size_t buttons;
  double buttonWidth, firstX, leftInset;
  bool scrolls;
};

TEST_F(SubMenuScrollViewTest, EachLayoutSharesItsWidthAmongTheButtons) {
  const UserInterfaceIdiom phone = UserInterfaceIdiom::Phone, pad = UserInterfaceIdiom::Pad;
  // Worked widths. Phone eight: 320 / 5 = 64, and 8 × 64 = 512 > 320, so it scrolls. Phone
  // landscape three: 400 / 2 / 3 ≈ 66.7 each, and the first x is (568 − 200) / 2 = 184. Tablet
  // three: 400 / 3 each, and the inset is (1024 − 400) / 2 = 312. Tablet five: 768 / 5 = 153.6,
  // and the inset is (1024 − 768) / 2 = 128. Tablet eight: 1228.8 is wider than 1024, so the inset
  // is 0. Tablet portrait five: 768 fills the width.
  const SubMenuLayoutCase cases[] = {
      {"phone portrait, three: S / 3", phone, 320, 568, true, 3, 320, 3, 320.0 / 3, 0, 0, false},
      {"phone portrait, eight: S / 5, scrolling", phone, 320, 568, true, 8, 320, 8, 64, 0, 0, true},
      {"phone portrait, five: S / 5", phone, 320, 568, true, 9, 320, 5, 64, 0, 0, false},
      {"phone landscape, eight: L / 5 from 0", phone, 568, 320, false, 8, 568, 8, 113.6, 0, 0, true},
      {"phone landscape, three: M / 2 / 3 centred", phone, 568, 320, false, 3, 400, 3, 400.0 / 6, 184, 0, false},
      {"tablet, three: M / 3, half the rest inset", pad, 1024, 768, true, 3, 400, 3, 400.0 / 3, 0, 312, false},
      {"tablet landscape, five: short side / 5, centred", pad, 1024, 768, true, 9, 400, 5, 153.6, 0, 128, false},
      {"tablet landscape, eight: wider than the strip", pad, 1024, 768, true, 8, 400, 8, 153.6, 0, 0, true},
      {"tablet portrait, five: width / 5", pad, 768, 1024, true, 9, 400, 5, 153.6, 0, 0, false},
  };
  for (const SubMenuLayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    useDevice(c.idiom, c.width, c.height, c.mainMenuWidth);
    SubMenuScrollView& strip = makeStrip(c.tool, c.portrait);
    const double height = strip.bounds().size.height;
    const std::vector<CustomTitleIconButton*> buttons = subMenuButtons(strip);
    ASSERT_EQ(buttons.size(), c.buttons);
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i]->tag(), static_cast<int>(i));
      SCOPED_TRACE(i);
      // Each button's x is truncated from firstX plus i widths. For instance, with 320 / 3, the
      // second button sits at 106 while its width stays unrounded.
      expectSubMenuFrame(buttons[i]->frame(), {std::trunc(c.firstX + i * c.buttonWidth), 0, c.buttonWidth, height});
    }
    EXPECT_NEAR(strip.contentSize().width, c.buttons * c.buttonWidth, 1e-9);
    EXPECT_EQ(strip.contentSize().height, height);
    EXPECT_NEAR(strip.contentInset().left, c.leftInset, 1e-9);
    // Where the first button shows: the inset is in view.
    EXPECT_NEAR(buttons.at(0)->convertPoint({0, 0}, host).x, c.firstX + c.leftInset, 1e-9);
    // Only strips whose content outgrows them have the reload flag set and white indicators before
    // layout.
    EXPECT_EQ(strip.reloadFlag(), c.scrolls);
    EXPECT_EQ(strip.indicatorStyle() == ui::ScrollViewIndicatorStyle::White, c.scrolls);
    EXPECT_EQ(strip.tag(), SubMenuScrollView::KBuiltTag);
  }
}

TEST_F(SubMenuScrollViewTest, ButtonsShowTheDescriptionsIconsAndTitles) {
  useDevice(UserInterfaceIdiom::Phone, 320, 568, 320);
  const std::vector<CustomTitleIconButton*> buttons = subMenuButtons(makeStrip(3, true));
  ASSERT_EQ(buttons.size(), 3u);
  const char* stems[] = {"objects", "lines", "spots"};
  const char* titles[] = {"Objects", "Lines", "Spots"};
  for (size_t i = 0; i < 3; ++i) {
    // Each button's normal title and image come from its description, and one active image is
    // shared by the highlighted and selected states.
    EXPECT_EQ(buttons[i]->titleForState(ui::kControlStateNormal), titles[i]);
    EXPECT_EQ(buttons[i]->titleLabel().font().fontName(), "Roboto-Light");
    EXPECT_EQ(buttons[i]->titleLabel().font().pointSize(), SubMenuScrollView::KPhoneTitleFontSize);
    EXPECT_EQ(buttons[i]->imageForState(ui::kControlStateNormal), ui::Image::imageNamed(std::string(stems[i]) + "_normal"));
    const ui::ImagePtr active = ui::Image::imageNamed(std::string(stems[i]) + "_active");
    ASSERT_TRUE(active) << stems[i];
    EXPECT_EQ(buttons[i]->imageForState(ui::kControlStateHighlighted), active);
    EXPECT_EQ(buttons[i]->imageForState(ui::kControlStateSelected), active);
  }
}

TEST_F(SubMenuScrollViewTest, TheTabletSeparatesItsButtonsAndDisablesToolsTheEngineLacks) {
  struct DisabledCase {
    const char* what;
    UserInterfaceIdiom idiom;
    double width, height;
    bool portrait;
    int tool;
    std::vector<bool> enabled;
  };
  // The third extra is disabled on the tablet and on the phone in landscape, but not on the phone
  // in portrait. The fifth brush is disabled only on the tablet.
  const DisabledCase cases[] = {
      {"tablet extras", UserInterfaceIdiom::Pad, 1024, 768, true, 0, {true, true, false}},
      {"tablet brushes", UserInterfaceIdiom::Pad, 1024, 768, true, 9, {true, true, true, true, false}},
      {"phone landscape extras", UserInterfaceIdiom::Phone, 568, 320, false, 0, {true, true, false}},
      {"phone landscape brushes", UserInterfaceIdiom::Phone, 568, 320, false, 9, {true, true, true, true, true}},
      {"phone portrait extras", UserInterfaceIdiom::Phone, 320, 568, true, 0, {true, true, true}},
  };
  for (const DisabledCase& c : cases) {
    SCOPED_TRACE(c.what);
    useDevice(c.idiom, c.width, c.height, 400);
    const std::vector<CustomTitleIconButton*> buttons = subMenuButtons(makeStrip(c.tool, c.portrait));
    ASSERT_EQ(buttons.size(), c.enabled.size());
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->isEnabled(), c.enabled[i]) << i;
  }

  useDevice(UserInterfaceIdiom::Pad, 1024, 768, 400);
  const std::vector<CustomTitleIconButton*> buttons = subMenuButtons(makeStrip(3, true));
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(i);
    const ui::Size size = buttons[i]->bounds().size;
    std::vector<const ui::View*> separators;
    for (const auto& subview : buttons[i]->subviews()) {
      // Separators are recognised by their colour, black at 15% alpha, among each button's
      // subviews.
      if (subview->backgroundColor() == ui::Color::black().withAlpha(0.15)) separators.push_back(subview.get());
    }
    // Only the first button has a left separator as well, so every gap, and the outer left edge,
    // shows a line.
    ASSERT_EQ(separators.size(), i == 0 ? 2u : 1u);
    // The right separator is a 1-point column at the button's right edge; its flexible left margin
    // keeps it there as the button widens.
    expectSubMenuFrame(separators[0]->frame(), {size.width - 1, 0, 1, size.height});
    EXPECT_EQ(separators[0]->autoresizingMask(), unsigned(ui::kAutoresizingFlexibleLeftMargin));
    if (i == 0) {
      EXPECT_EQ(separators[1]->frame(), ui::Rect(0, 0, 1, size.height));
      EXPECT_EQ(separators[1]->autoresizingMask(), unsigned(ui::kAutoresizingFlexibleRightMargin));
    }
  }
}

TEST_F(SubMenuScrollViewTest, AStripThatScrollsFlashesItsIndicatorsOnceAfterItsFirstLayout) {
  useDevice(UserInterfaceIdiom::Phone, 320, 568, 320);
  SubMenuScrollView& strip = makeStrip(8, true);
  EXPECT_FALSE(strip.isFlashingIndicators());
  // The flash starts only when the first layout runs, not when the strip is built.
  parent->layoutIfNeeded();
  EXPECT_TRUE(strip.isFlashingIndicators());
  // Flashing clears the reload flag, which is why a later layout does not flash again.
  EXPECT_FALSE(strip.reloadFlag());
  runLoop.advance(ui::ScrollView::kIndicatorFlashDuration + 0.1);
  EXPECT_FALSE(strip.isFlashingIndicators());
  strip.setNeedsLayout();
  parent->layoutIfNeeded();
  EXPECT_FALSE(strip.isFlashingIndicators()) << "once only";
}

TEST_F(SubMenuScrollViewTest, AToolWithoutDescriptionsGivesAnEmptyStrip) {
  struct EmptyCase {
    const char* what;
    UserInterfaceIdiom idiom;
    double width, height;
    bool portrait;
  };
  for (const EmptyCase& c : {EmptyCase{"tablet", UserInterfaceIdiom::Pad, 1024, 768, true},
                             EmptyCase{"phone portrait", UserInterfaceIdiom::Phone, 320, 568, true},
                             EmptyCase{"phone landscape", UserInterfaceIdiom::Phone, 568, 320, false}}) {
    SCOPED_TRACE(c.what);
    useDevice(c.idiom, c.width, c.height, 400);
    SubMenuScrollView& strip = makeStrip(5, c.portrait);
    EXPECT_TRUE(subMenuButtons(strip).empty());
    EXPECT_EQ(strip.contentSize().width, 0);
    EXPECT_FALSE(strip.reloadFlag());
    EXPECT_EQ(strip.tag(), SubMenuScrollView::KBuiltTag);
    // Turning it changes nothing that divides by its count.
    strip.updateSubMenuPanelForInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft);
    strip.updateSubMenuPanelForInterfaceOrientation(ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(strip.contentSize().width, 0);
  }
}

TEST_F(SubMenuScrollViewTest, ThePhoneReLayoutSpreadsTheButtonsCountedAtCreation) {
  useDevice(UserInterfaceIdiom::Phone, 320, 568, 320);
  SubMenuScrollView& strip = makeStrip(3, true);
  // A non-button subview, to show that the re-layout moves only the buttons.
  ui::View* other = strip.addSubview(std::make_unique<ui::View>(ui::Rect{5, 6, 7, 8}));

  // Landscape: the container is 74 high, the strip what the bottom container leaves of it.
  host->setFrame({0, 246, 568, 74});
  strip.updateSubMenuPanelForInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight);
  // The landscape width comes from the main menu's 320 passed to useDevice, halved and shared by
  // three, which is about 53.3. The first x is trunc((568 − 160) / 2) = 204.
  const double landscapeWidth = 320.0 / 2 / 3;
  EXPECT_EQ(strip.frame(), ui::Rect(0, 0, 568, 74 - 47));
  // With centred buttons, the content width is the whole strip's 568, not the buttons' 160.
  EXPECT_EQ(strip.contentSize(), ui::Size(568, 27)) << "centred buttons: the strip's width";
  std::vector<CustomTitleIconButton*> buttons = subMenuButtons(strip);
  double x = std::trunc((568 - 3 * landscapeWidth) / 2);
  for (CustomTitleIconButton* button : buttons) {
    expectSubMenuFrame(button->frame(), {x, 0, landscapeWidth, 27});
    x = std::trunc(x + landscapeWidth);
  }
  EXPECT_EQ(other->frame(), ui::Rect(5, 6, 7, 8));

  // Back in portrait, the same three buttons counted at creation share 320 again, starting at x 0.
  host->setFrame({0, 411, 320, 157});
  strip.updateSubMenuPanelForInterfaceOrientation(ui::InterfaceOrientation::Portrait);
  EXPECT_EQ(strip.frame(), ui::Rect(0, 0, 320, 110));
  EXPECT_NEAR(strip.contentSize().width, 320, 1e-9);
  x = 0;
  for (CustomTitleIconButton* button : buttons) {
    expectSubMenuFrame(button->frame(), {x, 0, 320.0 / 3, 110});
    x = std::trunc(x + 320.0 / 3);
  }
  EXPECT_EQ(other->frame(), ui::Rect(5, 6, 7, 8));
}

TEST_F(SubMenuScrollViewTest, TheTabletReLayoutCentresTheContentForTheOrientation) {
  struct InsetCase {
    int tool;
    ui::InterfaceOrientation orientation;
    double inset;
  };
  // The insets are as follows. Three buttons of 400 / 3 each: (1024 − 400) / 2 = 312 in landscape
  // and (768 − 400) / 2 = 184 in portrait. Five of 153.6 fill 768 in portrait, giving 0. Eight are
  // always wider than the strip, giving 0.
  for (const InsetCase& c : {InsetCase{3, ui::InterfaceOrientation::LandscapeLeft, 312},
                             InsetCase{3, ui::InterfaceOrientation::Portrait, 184},
                             InsetCase{9, ui::InterfaceOrientation::Portrait, 0},
                             InsetCase{8, ui::InterfaceOrientation::LandscapeRight, 0},
                             InsetCase{8, ui::InterfaceOrientation::Portrait, 0}}) {
    SCOPED_TRACE(c.tool);
    useDevice(UserInterfaceIdiom::Pad, 1024, 768, 400);
    SubMenuScrollView& strip = makeStrip(c.tool, true);
    const ui::Rect frame = strip.frame();
    strip.updateSubMenuPanelForInterfaceOrientation(c.orientation);
    EXPECT_EQ(strip.contentInset().left, c.inset);
    // The offset is the negative inset, so the centred content is in view right after the turn.
    EXPECT_EQ(strip.contentOffset().x, -c.inset);
    EXPECT_EQ(strip.frame(), frame) << "a tablet strip keeps its frame";
  }
}

}  // namespace
