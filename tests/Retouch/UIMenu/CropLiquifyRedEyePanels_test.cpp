// The crop, liquify and red-eye work panels as their menus build them on each device class, and
// the phone panels laid out again for each orientation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/UIMenu/CropTool/CustomCropWorkMenu.h"
#include "Retouch/UIMenu/RedEyeTool/CustomRedEyeWorkMenu.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "tests/Retouch/UIMenu/CropLiquifyRedEyeTestSupport.h"
#include "tests/Retouch/UIMenu/WorkPanelTestSupport.h"

namespace crop_liquify_red_eye_test {
namespace {

using workpaneltest::buttonsIn;

// A device class for the panel cases: a name used in test names, the profile to apply and the
// parent size the root menu gets.
struct SmallToolDevice {
  const char* name;
  platform::DeviceProfile profile;
  ui::Size parent;
};

const SmallToolDevice kSmallToolTablet{"tablet", workpaneltest::tablet(), {1024, 600}};
const SmallToolDevice kSmallToolPhone{"phone", workpaneltest::phone(), {320, 568}};
const SmallToolDevice kSmallToolLargePhone{"largePhone", workpaneltest::largePhone(), {414, 736}};

// The row's buttons in order, inside the tablet's container or the phone's scroll view.
std::vector<CustomButton*> smallToolRowButtons(ui::View& panel) {
  // On a tablet the buttons sit in a container tagged KPadButtonContainerTag inside the row; on a
  // phone they sit directly in the row. With no row the list is empty, which the panel test's
  // assertion catches.
  ui::View* row = panel.viewWithTag(CustomWorkMenu::KButtonRowTag);
  if (row == nullptr) return {};
  ui::View* container = row->viewWithTag(CustomWorkMenu::KPadButtonContainerTag);
  return buttonsIn(container ? *container : *row);
}

// Declared ahead of its definition because the title helper below uses it.
ui::Label* smallToolStripLabel(ui::View& panel);

std::string smallToolStripTitle(ui::View& panel) {
  ui::Label* label = smallToolStripLabel(panel);
  // A missing strip or label gives an empty title, so the comparison fails instead of crashing.
  return label ? label->text() : std::string();
}

class CropLiquifyRedEyePanel
    : public ::testing::TestWithParam<std::tuple<SmallToolMenuCase, SmallToolDevice>> {};

TEST_P(CropLiquifyRedEyePanel, StartsBelowTheParentWithItsTitleRowAndHeight) {
  const auto& [tool, device] = GetParam();
  SysInfoTestApi::ScopedProfile profile(device.profile);
  SmallToolRootMenu root(device.parent);
  std::unique_ptr<WorkPanelToolMenu> menu = tool.makeMenu();
  ui::View* panel = root.showWorkView(*menu);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(menu->workPanel()->delegate(), menu.get());

  const bool pad = device.profile.idiom == platform::UserInterfaceIdiom::Pad;
  // The large phone is told apart from the phone by its name, because both are phones.
  const bool large = std::string(device.name) == kSmallToolLargePhone.name;
  // A tablet panel is always 125 points high; phone panels take their height from the tool's case.
  const double height = pad ? 125 : large ? tool.largePhoneHeight : tool.phoneHeight;
  // The panel starts just below the parent, for example Rect(0, 600, 1024, 125) on the tablet.
  EXPECT_EQ(panel->frame(), ui::Rect(0, device.parent.height, device.parent.width, height));
  EXPECT_EQ(smallToolStripTitle(*panel), tool.panelTitle);

  const std::vector<CustomButton*> buttons = smallToolRowButtons(*panel);
  std::vector<int> tags;
  for (CustomButton* button : buttons) tags.push_back(button->tag());
  EXPECT_EQ(tags, tool.rowTags);
  ASSERT_FALSE(buttons.empty());
  // Only the red-eye row on a phone starts with its first button inactive.
  const bool firstActive = pad || tool.menu != KMenuRedEye;
  EXPECT_EQ(buttons.front()->getCurrentState(), firstActive ? CustomButton::kStateActive : CustomButton::kStateNormal)
      << "the red-eye phone row starts with no active button";
}

INSTANTIATE_TEST_SUITE_P(
    MenusAndDevices, CropLiquifyRedEyePanel,
    ::testing::Combine(::testing::ValuesIn(smallToolMenuCases()),
                       ::testing::Values(kSmallToolTablet, kSmallToolPhone, kSmallToolLargePhone)),
    [](const auto& info) {
      // Test names join the tool name and the device name with an underscore.
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// A phone crop panel with six row buttons.
class CropSixButtonPanel : public CustomCropWorkMenuiPhone {
 public:
  // Six identical items tagged 300 to 305, one more than the five that fit across the width in the
  // cases below, so the row must scroll.
  PanelItems getStructForWorkPanel() override {
    PanelItems items;
    for (int i = 0; i < 6; ++i) {
      items.titles.push_back("Move");
      items.icons.push_back("move_normal");
      items.activeIcons.push_back("move_active");
      items.tags.push_back(300 + i);
    }
    return items;
  }
};

// The phone's panel shown by the root menu, as a menu builds it.
template <class Panel>
std::unique_ptr<CustomWorkMenu> showSmallToolPhonePanel(SmallToolRootMenu& root, int toolType, double height) {
  // The panel sits at the bottom of the parent at the given height, as a menu would place it.
  auto panel = std::make_unique<Panel>();
  const ui::Size parent = root.parent().frame().size;
  panel->initWithTool(toolType, {0, parent.height - height, parent.width, height}, "Crop", 0, nullptr);
  // The view moves into the parent and becomes the root's work panel; the returned object keeps
  // the panel alive for the test.
  root.showWorkPanel(root.parent().addSubview(panel->takeWorkPanelView()));
  return panel;
}

std::vector<ui::Rect> smallToolButtonFrames(ui::View& panel) {
  std::vector<ui::Rect> frames;
  for (CustomButton* button : smallToolRowButtons(panel)) frames.push_back(button->frame());
  return frames;
}

ui::Label* smallToolStripLabel(ui::View& panel) {
  ui::View* strip = panel.viewWithTag(CustomWorkMenu::KApplyCancelPanelTag);
  // Returns the first label among the strip's direct subviews, or nullptr if there is no strip or
  // no label.
  if (strip == nullptr) return nullptr;
  for (const std::unique_ptr<ui::View>& subview : strip->subviews())
    if (auto* label = dynamic_cast<ui::Label*>(subview.get())) return label;
  return nullptr;
}

TEST(CropLiquifyRedEyePhoneLayout, LandscapeWithThreeButtonsSharesHalfTheMainMenuCentred) {
  SysInfoTestApi::ScopedProfile profile(workpaneltest::phone());
  SmallToolRootMenu root({568, 320}, 300);
  // Built at the height the root menu gives a landscape panel.
  std::unique_ptr<CustomWorkMenu> panel =
      showSmallToolPhonePanel<CustomCropWorkMenuiPhone>(root, CustomWorkMenu::KToolCrop, 74);
  // Drops the calls made while the panel was built, so the first remaining call is the size report
  // from the fit.
  root.takeCalls();
  panel->fitScreenWithSize({568, 320});
  const std::vector<std::string> calls = root.takeCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "updateWorkPanelSize:568,74,0") << "the longer side and the landscape height";

  ui::View& view = *root.getWorkPanel();
  // The 74-point panel leaves 40 points for the row once the 34-point strip is taken at the
  // bottom.
  const double rowHeight = 74 - 34;
  // The three 50-point buttons make 150 points, and (568 − 150) / 2 = 209 gives the first x, then
  // 259 and 309.
  EXPECT_EQ(smallToolButtonFrames(view), (std::vector<ui::Rect>{{209, 0, 50, rowHeight}, {259, 0, 50, rowHeight},
                                                                {309, 0, 50, rowHeight}}))
      << "150 points of buttons centred on the 568-point side";
  auto* row = dynamic_cast<ui::ScrollView*>(view.viewWithTag(CustomWorkMenu::KButtonRowTag));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->frame(), ui::Rect(0, 0, 568, rowHeight));
  // The content is as wide as the frame, so three buttons do not scroll.
  EXPECT_EQ(row->contentSize(), ui::Size(568, rowHeight));

  ui::View* strip = view.viewWithTag(CustomWorkMenu::KApplyCancelPanelTag);
  EXPECT_EQ(strip->frame(), ui::Rect(0, rowHeight, 568, 34));
  EXPECT_EQ(strip->backgroundColor(), ui::Color::white());
  for (const int tag : {CustomWorkMenu::KApplyButtonTag, CustomWorkMenu::KCancelButtonTag})
    EXPECT_EQ(strip->viewWithTag(tag)->frame().size.height, 34) << tag;
  ASSERT_NE(smallToolStripLabel(view), nullptr);
  EXPECT_FALSE(smallToolStripLabel(view)->isHidden()) << "the title shows on the white strip";
  // In landscape the title panel is hidden and the title shows on the strip's label instead.
  EXPECT_TRUE(view.viewWithTag(CustomWorkMenu::KTitlePanelTag)->isHidden());
}

// sizeCall is the first call the root should record from the fit; rowY and rowHeight place the
// row; buttonTop is the buttons' offset inside it; contentSize is the row's scroll extent.
struct SmallToolSixButtonCase {
  const char* name;
  platform::DeviceProfile profile;
  ui::Size parent;
  double panelHeight;  // as the root menu sizes the panel for the orientation
  const char* sizeCall;
  double rowY, rowHeight, buttonTop;
  std::vector<double> buttonXs;
  double buttonWidth;
  ui::Size contentSize;
};

// Gives gtest the case name for its messages instead of a byte dump of the struct.
void PrintTo(const SmallToolSixButtonCase& c, std::ostream* out) { *out << c.name; }

class CropLiquifyRedEyeSixButtons : public ::testing::TestWithParam<SmallToolSixButtonCase> {};

TEST_P(CropLiquifyRedEyeSixButtons, MoreButtonsThanFitScroll) {
  const SmallToolSixButtonCase& c = GetParam();
  SysInfoTestApi::ScopedProfile profile(c.profile);
  SmallToolRootMenu root(c.parent, 300);
  std::unique_ptr<CustomWorkMenu> panel =
      showSmallToolPhonePanel<CropSixButtonPanel>(root, CustomWorkMenu::KToolCrop, c.panelHeight);
  root.takeCalls();
  // The panel is fitted to the parent's own size, which sets the orientation of each case.
  panel->fitScreenWithSize(c.parent);
  const std::vector<std::string> calls = root.takeCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), c.sizeCall);

  ui::View& view = *root.getWorkPanel();
  auto* row = dynamic_cast<ui::ScrollView*>(view.viewWithTag(CustomWorkMenu::KButtonRowTag));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->frame(), ui::Rect(0, c.rowY, c.parent.width, c.rowHeight));
  // In the portrait phone case the content is 6 × 64 = 384 points against a 320-point row, so the
  // row scrolls.
  EXPECT_NEAR(row->contentSize().width, c.contentSize.width, 1e-9) << "six buttons' width: the row scrolls";
  EXPECT_EQ(row->contentSize().height, c.contentSize.height);
  const std::vector<ui::Rect> frames = smallToolButtonFrames(view);
  ASSERT_EQ(frames.size(), c.buttonXs.size());
  // A frame goes through the layer's centre and bounds: fractions come back within rounding.
  constexpr double kTolerance = 1e-9;
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(frames[i].origin.x, c.buttonXs[i], kTolerance);
    EXPECT_NEAR(frames[i].origin.y, c.buttonTop, kTolerance);
    EXPECT_NEAR(frames[i].size.width, c.buttonWidth, kTolerance);
    // The buttons fill the row below buttonTop: in the portrait phone case 65 − 10 = 55 points
    // high.
    EXPECT_NEAR(frames[i].size.height, c.rowHeight - c.buttonTop, kTolerance);
  }
}

// Portrait phone: the row starts at y 55 and is 164 − 44 − 55 = 65 points high. Large phone: 127 −
// 34 − 42 = 51 points high. Landscape: the row starts at y 0 and takes 74 − 34 = 40 points.
INSTANTIATE_TEST_SUITE_P(
    Orientations, CropLiquifyRedEyeSixButtons,
    ::testing::Values(
        // A fifth of the shorter side each, below the title strip.
        SmallToolSixButtonCase{"PhonePortrait", workpaneltest::phone(), {320, 568}, 164,
                               "updateWorkPanelSize:320,164,1", 55, 164 - 44 - 55, 10,
                               {0, 64, 128, 192, 256, 320}, 64, {384, 164 - 44 - 55}},
        SmallToolSixButtonCase{"LargePhonePortrait", workpaneltest::largePhone(), {414, 736}, 127,
                               "updateWorkPanelSize:414,127,1", 42, 127 - 34 - 42, 0,
                               {0, 82, 164, 246, 328, 410}, 414 / 5.0, {6 * (414 / 5.0), 127 - 34 - 42}},
        // A fifth of the longer side each, from the left edge.
        SmallToolSixButtonCase{"PhoneLandscape", workpaneltest::phone(), {568, 320}, 74,
                               "updateWorkPanelSize:568,74,0", 0, 74 - 34, 0,
                               {0, 113, 226, 339, 452, 565}, 568 / 5.0, {6 * (568 / 5.0), 74 - 34}}),
    [](const auto& info) { return std::string(info.param.name); });

// A stroke collapsed the phone panel: the row is transparent and the triangle shows.
void collapseSmallToolPanel(ui::View& panel) {
  ui::View* row = panel.viewWithTag(CustomWorkMenu::KButtonRowTag);
  // Both alpha and hidden are set, so the test can see that the fit undoes both.
  row->setAlpha(0);
  row->setHidden(true);
  panel.viewWithTag(CustomWorkMenu::KTriangleTag)->setHidden(false);
}

TEST(CropLiquifyRedEyePhoneLayout, PortraitRevealsTheRowExceptOnTheRedEyePanel) {
  SysInfoTestApi::ScopedProfile profile(workpaneltest::phone());
  SmallToolRootMenu root({320, 568}, 300);
  struct Case {
    const char* name;
    std::unique_ptr<CustomWorkMenu> panel;
    bool revealed;
  };
  // Building the red-eye panel last leaves it as the root's work panel, so each pass shows its own
  // panel again before collapsing it.
  Case cases[] = {
      {"crop", showSmallToolPhonePanel<CustomCropWorkMenuiPhone>(root, CustomWorkMenu::KToolCrop, 164), true},
      {"redEye", showSmallToolPhonePanel<CustomRedEyeWorkMenuiPhone>(root, CustomWorkMenu::KToolRedEye, 164), false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::View& view = *c.panel->getWorkPanelView();
    root.showWorkPanel(&view);
    collapseSmallToolPanel(view);
    // In portrait the crop panel brings its row back and hides the triangle, while the red-eye
    // panel stays collapsed.
    c.panel->fitScreenWithSize({320, 568});
    ui::View* row = view.viewWithTag(CustomWorkMenu::KButtonRowTag);
    EXPECT_EQ(row->alpha(), c.revealed ? 1 : 0);
    EXPECT_EQ(row->isHidden(), !c.revealed);
    EXPECT_EQ(view.viewWithTag(CustomWorkMenu::KTriangleTag)->isHidden(), c.revealed);
    ui::View* title = view.viewWithTag(CustomWorkMenu::KTitlePanelTag);
    EXPECT_FALSE(title->isHidden());
    EXPECT_EQ(title->frame().size.width, 320) << "the title strip spans the shorter side";
    ASSERT_NE(smallToolStripLabel(view), nullptr);
    EXPECT_TRUE(smallToolStripLabel(view)->isHidden()) << "in portrait the strip lies over the photo, untitled";
  }
}

// The panel is never added to the parent or shown by the root, yet the fit still reports its size,
// and that is the only call.
TEST(CropLiquifyRedEyePhoneLayout, WithoutAWorkPanelOnlyTheSizeIsGiven) {
  SysInfoTestApi::ScopedProfile profile(workpaneltest::phone());
  SmallToolRootMenu root({320, 568}, 300);
  CustomCropWorkMenuiPhone panel;
  // The frame is the portrait panel's place: 568 − 164 = 404 from the top, across the full
  // 320-point width.
  panel.initWithTool(CustomWorkMenu::KToolCrop, {0, 404, 320, 164}, "Crop", 0, nullptr);
  root.takeCalls();
  panel.fitScreenWithSize({320, 568});
  EXPECT_EQ(root.takeCalls(), std::vector<std::string>{"updateWorkPanelSize:320,164,1"});
}

}  // namespace
}  // namespace crop_liquify_red_eye_test
