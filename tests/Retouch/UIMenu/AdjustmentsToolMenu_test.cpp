// The adjustments menu over a stand-in adjust tool and the real engine: its bridge, the slider's
// values, the mask overlay, brush mode, the brush settings, apply and cancel.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "Retouch/UIMenu/AdjustmentsTool/CustomAdjustWorkMenuiPad.h"
#include "Retouch/UIMenu/AdjustmentsTool/CustomAdjustWorkMenuiPhone.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"
#include "tests/Retouch/UIMenu/AdjustmentsTestSupport.h"

namespace adjustments_test {
namespace {

using AdjustmentsLines = std::vector<std::string>;
using AdjustMenu = AdjustmentsToolMenu;

// The parent view each work panel is placed in: a tablet screen lying sideways, and an upright
// phone.
const ui::Size kAdjustmentsTabletParent{1024, 768};
const ui::Size kAdjustmentsPhonePortraitParent{320, 568};

class AdjustmentsToolMenuTest : public AdjustmentsEngineTest {
 protected:
  // dynamic_cast to a reference throws std::bad_cast when the work panel is the other device's
  // kind, which fails the test.
  CustomAdjustWorkMenuiPad& padPanel() { return dynamic_cast<CustomAdjustWorkMenuiPad&>(*bench->menu().workPanel()); }
  CustomAdjustWorkMenuiPhone& phonePanel() {
    return dynamic_cast<CustomAdjustWorkMenuiPhone&>(*bench->menu().workPanel());
  }
  // The slider is looked up inside the tablet panel's slider view, at every call.
  ui::Slider& padSlider() {
    ui::Slider* slider = AdjustmentsMenuBench::sliderIn(padPanel().sliderView());
    EXPECT_NE(slider, nullptr);
    return *slider;
  }
  // Brush mode on with the tablet's Brush button, which opens the small panel.
  void padBrushModeOn() {
    AdjustmentsMenuBench::press(padPanel().brushModeButton());
    // start() builds the bench with its own run loop, so settle() advances it and the small
    // panel's slide finishes before the test presses buttons in it.
    bench->settle();
  }
  // The button with this tag inside the small panel that brush mode opens; null when there is
  // none.
  CustomButton* padSmallPanelButton(int tag) {
    return AdjustmentsMenuBench::button(padPanel().brushModeContainer(), tag);
  }
  // Swapping the log out leaves it empty, so each check sees only the lines written since the last
  // take.
  AdjustmentsLines takeLog() {
    AdjustmentsLines taken;
    taken.swap(bench->log);
    return taken;
  }
};

// A bench made here rather than through start(), so the test can see the registration calls that
// start() clears.
TEST_F(AdjustmentsToolMenuTest, TheBridgeRegistersMenuEightTurnsTheHintOffAndUnregistersWhenItGoes) {
  AdjustmentsMenuBench registering(workpaneltest::tablet(), kAdjustmentsTabletParent);
  registering.root.runsEngineWork = true;
  ASSERT_NE(registering.root.registered, nullptr);
  // The format is "setCurrentToolMenu:<menu or null>,<menuId>,<bottomMenuType>,<title>", with an
  // empty title here.
  EXPECT_EQ(registering.root.takeCalls(), AdjustmentsLines{"setCurrentToolMenu:menu,8,0,"});
  registering.menu().createAdjustMenu(registering.tool.getFiltersList(), registering.tool);
  EXPECT_EQ(editor->ui.getHintState(), AdjustMenu::KHintModeOff);
  // Asking to show the mask through the bridge returns no value, and it leaves no redraw request
  // for view 0.
  EXPECT_EQ(registering.bridge->doAction(AdjustMenu::KActionShowMask, 1, 0), PhotoEditorAction::KNoValue);
  EXPECT_FALSE(registering.bridge->takeRedrawRequest(0));
  registering.bridge.reset();
  // Destroying the bridge registers a null menu with the same id.
  EXPECT_EQ(registering.root.takeCalls(), AdjustmentsLines{"setCurrentToolMenu:null,8,0,"});
}

// KMenuAdjustments is menu 14, and the factory makes the adjustments bridge for it.
TEST(AdjustmentsBridge, TheFactoryMakesItForMenuFourteen) {
  MendoraMenuFactory factory;
  std::unique_ptr<PhotoEditorToolMenu> bridge(factory.create(KMenuAdjustments));
  EXPECT_NE(dynamic_cast<AdjustmentsToolUIMenu*>(bridge.get()), nullptr);
}

struct AdjustmentsDefaultsCase {
  const char* what;
  size_t filters;
  // -1 means no filter is changed in this case.
  int changed;  // -1: none
  bool expected;
};

TEST(AdjustmentsBridge, IsAtDefaultsWhileEveryMainParameterIsAtItsDefault) {
  // With no filters the bridge is at its defaults. Setting the last of eight main parameters to
  // 0.6 is enough to make it not.
  const AdjustmentsDefaultsCase cases[] = {
      {"no filters", 0, -1, true}, {"all at their defaults", 8, -1, true}, {"the last changed", 8, 7, false}};
  for (const AdjustmentsDefaultsCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    RecordingAdjustPhotoEditorTool tool(log, c.filters);
    // `changed` is an int because of its -1 sentinel, so it is cast before it is used as an index.
    if (c.changed >= 0) tool.filters.filters[static_cast<size_t>(c.changed)].mainParameter().value = 0.6f;
    AdjustmentsToolUIMenu bridge;
    bridge.setToolMenuInterface(&tool);
    EXPECT_EQ(bridge.isAtDefaults(), c.expected);
  }
  AdjustmentsToolUIMenu unbound;
  EXPECT_TRUE(unbound.isAtDefaults()) << "without a tool there is nothing changed";
}

// A menu interface of another tool's kind.
class AdjustmentsOtherKindTool : public MDBrushPhotoEditorTool {
 public:
  float* getBrushParameters() override { return nullptr; }
};

// Creating the menu with no tool bound, or with a tool of another kind, ends the process with a
// message that contains "tool".
TEST(AdjustmentsBridgeDeathTest, BindingWithoutAnAdjustToolStopsWithTool) {
  EXPECT_DEATH(
      {
        AdjustmentsToolUIMenu bridge;
        bridge.createMenu();
      },
      "tool");
  EXPECT_DEATH(
      {
        AdjustmentsOtherKindTool brushes;
        AdjustmentsToolUIMenu bridge;
        bridge.setToolMenuInterface(&brushes);
        bridge.createMenu();
      },
      "tool");
}

// A brush setting sent before the brush parameter array exists ends the process with a message
// that names m_brushParamsArr.
TEST(AdjustmentsMenuDeathTest, BrushSettingsBeforeABrushParameterArrayStop) {
  EXPECT_DEATH(
      {
        AdjustmentsToolMenu menu;
        menu.setBrushSliderValue(10, AdjustMenu::KRadiusParameter);
      },
      "m_brushParamsArr");
}

// The slider runs from -100 to 100 and stores (value + 100) / 200: -100 gives 0, 0 gives 0.5, 100
// gives 1. Each move also sends doAction 185 0 0, which takes the overlay down while the finger
// moves.
TEST_F(AdjustmentsToolMenuTest, TheSliderStoresItsValueAsZeroToOneAndHidesTheOverlayWhileMoving) {
  start(workpaneltest::tablet(), kAdjustmentsTabletParent);
  const struct {
    float value;
    float stored;
    const char* told;
  } cases[] = {{-100, 0, "onFilterChanged 2 0"}, {0, 0.5f, "onFilterChanged 2 0.5"}, {100, 1, "onFilterChanged 2 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    AdjustmentsMenuBench::moveSlider(padSlider(), c.value, false);
    EXPECT_EQ(bench->tool.filters.filters[2].mainParameter().value, c.stored);
    // The tool hears of the new filter value before the overlay is switched off.
    EXPECT_EQ(takeLog(), (AdjustmentsLines{c.told, "doAction 185 0 0"}));
  }
  // start() opens the panel for parameter 2, so filter 1 keeps its 0.5.
  EXPECT_EQ(bench->tool.filters.filters[1].mainParameter().value, 0.5f) << "only the edited filter changes";
  EXPECT_TRUE(bench->bridge->takeRedrawRequest(0));
}

// Moving the slider to 20 stores 0.6. While the finger moves the overlay is off, and lifting the
// finger sends it back on because the mask was shown.
TEST_F(AdjustmentsToolMenuTest, ReleasingTheSliderRestoresTheOverlayShowMaskLeft) {
  start(workpaneltest::tablet(), kAdjustmentsTabletParent);
  padBrushModeOn();
  takeLog();
  AdjustmentsMenuBench::press(padSmallPanelButton(AdjustMenu::KShowMaskTag));
  EXPECT_EQ(takeLog(), AdjustmentsLines{"doAction 185 1 0"});
  EXPECT_TRUE(bench->menu().isMaskActive());
  AdjustmentsMenuBench::moveSlider(padSlider(), 20, true);
  EXPECT_EQ(takeLog(), (AdjustmentsLines{"onFilterChanged 2 0.6", "doAction 185 0 0", "doAction 185 1 0"}));

  // With the mask off, a lift sends 185 0 0 again, so the overlay stays down. Moving to 40 stores
  // 0.7.
  AdjustmentsMenuBench::press(padSmallPanelButton(AdjustMenu::KShowMaskTag));
  EXPECT_EQ(takeLog(), AdjustmentsLines{"doAction 185 0 0"});
  AdjustmentsMenuBench::moveSlider(padSlider(), 40, true);
  EXPECT_EQ(takeLog(), (AdjustmentsLines{"onFilterChanged 2 0.7", "doAction 185 0 0", "doAction 185 0 0"}));
}

// Cancel puts the filter back to 0.5 before doAction 10 reaches the engine. Apply sends doAction 9
// and keeps the value. Both end with the overlay off, and each reports to the root menu.
TEST_F(AdjustmentsToolMenuTest, CancelRestoresTheDefaultBeforeTheEngineCancelsAndBothEndWithTheOverlayOff) {
  start(workpaneltest::tablet(), kAdjustmentsTabletParent);
  AdjustmentsMenuBench::moveSlider(padSlider(), 40, true);
  takeLog();
  // The redraw request and the root's calls from the slider are cleared first, so the checks after
  // Cancel see only what Cancel caused.
  bench->bridge->takeRedrawRequest(0);
  bench->root.takeCalls();
  AdjustmentsMenuBench::press(AdjustmentsMenuBench::control(bench->panel, CustomWorkMenu::KCancelButtonTag));
  EXPECT_EQ(takeLog(), (AdjustmentsLines{"onFilterChanged 2 0.5", "doAction 10 0 0", "doAction 185 0 0"}));
  EXPECT_TRUE(bench->bridge->takeRedrawRequest(0));
  EXPECT_EQ(bench->root.takeCalls(), AdjustmentsLines{"onCancelButtonPressed"});

  AdjustmentsMenuBench::moveSlider(padSlider(), 40, true);
  takeLog();
  AdjustmentsMenuBench::press(AdjustmentsMenuBench::control(bench->panel, CustomWorkMenu::KApplyButtonTag));
  EXPECT_EQ(takeLog(), (AdjustmentsLines{"doAction 9 0 0", "doAction 185 0 0"}));
  EXPECT_EQ(bench->tool.filters.filters[2].mainParameter().value, 0.7f) << "apply keeps the value";
  EXPECT_EQ(bench->root.takeCalls(), AdjustmentsLines{"onApplyButtonPressed"});
}

TEST_F(AdjustmentsToolMenuTest, TheBrushSettingsOpenWithTheToolsValuesAndChangeOnlyTheirOwnParameter) {
  start(workpaneltest::tablet(), kAdjustmentsTabletParent);
  padBrushModeOn();
  bench->root.takeCalls();
  // The settings button opens the panel and then sends it the tool's current radius, feather and
  // flow (50, 0.53 and 0.45).
  AdjustmentsMenuBench::press(padSmallPanelButton(AdjustMenu::KSettingsTag));
  EXPECT_EQ(bench->root.takeCalls(), (AdjustmentsLines{"showBrushSettingsPanelWithParameters:3,1,Brush Settings,1",
                                                       "setCurrentBrushSettingsValues:50,0.53,0.45"}));
  takeLog();
  const struct {
    int id;
    const char* told;
  } cases[] = {{AdjustMenu::KRadiusParameter, "onBrushParametersChanged '' 70 0.53 0.45"},
               {AdjustMenu::KFeatherParameter, "onBrushParametersChanged '' 70 0.2 0.45"},
               {AdjustMenu::KFlowParameter, "onBrushParametersChanged '' 70 0.2 0.9"},
               {3, "onBrushParametersChanged '' 70 0.2 0.9"},
               {-1, "onBrushParametersChanged '' 70 0.2 0.9"}};
  // values[i] goes with cases[i]. The two 0.4 values go to ids 3 and -1, which name no parameter,
  // so the triple is reported unchanged.
  const float values[] = {70, 0.2f, 0.9f, 0.4f, 0.4f};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].id);
    bench->menu().setBrushSliderValue(values[i], cases[i].id);
    EXPECT_EQ(takeLog(), AdjustmentsLines{cases[i].told});
  }
  EXPECT_EQ(bench->menu().currentRadius(), 70);
  EXPECT_EQ(bench->menu().currentFeather(), 0.2f);
  EXPECT_EQ(bench->menu().currentFlow(), 0.9f);

  // Opening a work view for another adjustment resets the tool's brush parameters to their
  // starting values.
  bench->menu().createWorkViewWithTitle("Warmth", 1);
  EXPECT_EQ(RecordingAdjustPhotoEditorTool::formatted(bench->tool.brushParameters[0]) + " " +
                RecordingAdjustPhotoEditorTool::formatted(bench->tool.brushParameters[1]) + " " +
                RecordingAdjustPhotoEditorTool::formatted(bench->tool.brushParameters[2]),
            "50 0.53 0.45")
      << "a new panel starts the brush over";
}

TEST_F(AdjustmentsToolMenuTest, BrushModeSwitchesTheMaskModeAndTheSizeReachesTheEngineForBrushAndEraser) {
  start(workpaneltest::tablet(), kAdjustmentsTabletParent);
  // The settings panel is marked visible so that the test can see brush mode hide it.
  bench->root.setSettingsPanelVisible(true);
  padBrushModeOn();
  // Brush mode on selects the brush, sending mask mode 1. The eraser sends 3, and brush mode off
  // sends 0.
  EXPECT_EQ(takeLog(), AdjustmentsLines{"setMaskMode 1"});
  EXPECT_TRUE(bench->menu().checkIfCurrentActiveToolBrush());
  EXPECT_EQ(bench->root.takeCalls(), AdjustmentsLines{"hideiPadBrushSettingsPanel"});
  EXPECT_TRUE(bench->bridge->takeRedrawRequest(0));

  AdjustmentsMenuBench::press(padSmallPanelButton(AdjustMenu::KEraserTag));
  EXPECT_EQ(takeLog(), AdjustmentsLines{"setMaskMode 3"});
  EXPECT_EQ(bench->menu().activeTool(), AdjustMenu::KEditToolEraser);
  bench->menu().handleOnEditToolChanged(AdjustMenu::KEditToolEraser, 30);
  // Tool 66 is neither the brush nor the eraser, so only the two known tools send their size to
  // the engine as doAction 17.
  bench->menu().handleOnEditToolChanged(66, 30);
  bench->menu().handleOnEditToolChanged(AdjustMenu::KEditToolBrush, 12);
  EXPECT_EQ(takeLog(), (AdjustmentsLines{"doAction 17 30 0", "doAction 17 12 0"}));

  AdjustmentsMenuBench::press(padPanel().brushModeButton());
  EXPECT_EQ(takeLog(), AdjustmentsLines{"setMaskMode 0"});
  EXPECT_FALSE(bench->menu().checkIfCurrentActiveToolBrush());
}

// The phone chooses its tools in the title strip's second view instead of in a small panel.
TEST_F(AdjustmentsToolMenuTest, ThePhoneTitleStripChoosesBrushOrEraserAndTheOverlay) {
  start(workpaneltest::phone(), kAdjustmentsPhonePortraitParent);
  ui::View* modes = phonePanel().secondTitleView();
  ASSERT_NE(modes, nullptr);
  CustomButton* brush = AdjustmentsMenuBench::button(modes, AdjustMenu::KBrushTag);
  CustomButton* eraser = AdjustmentsMenuBench::button(modes, AdjustMenu::KEraserTag);
  CustomButton* mask = AdjustmentsMenuBench::button(modes, AdjustMenu::KShowMaskTag);
  EXPECT_EQ(brush->getCurrentState(), CustomButton::kStateActive) << "the brush starts chosen";

  AdjustmentsMenuBench::press(mask);
  AdjustmentsMenuBench::press(eraser);
  EXPECT_EQ(takeLog(), (AdjustmentsLines{"doAction 185 1 0", "setMaskMode 3"}));
  EXPECT_EQ(eraser->getCurrentState(), CustomButton::kStateActive);
  EXPECT_EQ(brush->getCurrentState(), CustomButton::kStateNormal);
  // Choosing the eraser changes the tool buttons' states only. The mask button stays active.
  EXPECT_EQ(mask->getCurrentState(), CustomButton::kStateActive) << "choosing a tool leaves the overlay as it is";
  EXPECT_TRUE(phonePanel().toolState(CustomAdjustWorkMenuiPhone::KEraserKey));
  EXPECT_TRUE(phonePanel().toolState(CustomAdjustWorkMenuiPhone::KShowMaskKey));

  AdjustmentsMenuBench::press(brush);
  EXPECT_EQ(takeLog(), AdjustmentsLines{"setMaskMode 1"});
  EXPECT_EQ(bench->menu().activeTool(), AdjustMenu::KEditToolBrush);

  // The title-strip button toggles brush mode. The first press turns it on with mask mode 1, and
  // the second turns it off with 0 and clears the eraser state.
  AdjustmentsMenuBench::press(phonePanel().brushModeTitlePanelButton());
  EXPECT_EQ(takeLog(), AdjustmentsLines{"setMaskMode 1"});
  EXPECT_TRUE(phonePanel().toolState(CustomAdjustWorkMenuiPhone::KBrushModeKey));
  AdjustmentsMenuBench::press(phonePanel().brushModeTitlePanelButton());
  EXPECT_EQ(takeLog(), AdjustmentsLines{"setMaskMode 0"});
  EXPECT_FALSE(phonePanel().toolState(CustomAdjustWorkMenuiPhone::KEraserKey)) << "leaving brush mode forgets the rest";
}

TEST_F(AdjustmentsToolMenuTest, TheOperationsNoControlCallsKeepTheirMeaning) {
  start(workpaneltest::tablet(), kAdjustmentsTabletParent);
  AdjustMenu& menu = bench->menu();
  // The parameter id is the second argument. -50 maps to 0.25, and unlike a slider action this
  // call sends no overlay line.
  menu.sliderValueChanged(-50, 3);
  EXPECT_EQ(takeLog(), AdjustmentsLines{"onFilterChanged 3 0.25"}) << "no overlay action";

  ui::Slider raw({0, 0, 100, 20});
  raw.setMaximumValue(1);
  raw.setValue(0.75f);
  raw.setTag(4);
  // The slider's tag is taken as the parameter id, and its raw value is passed on without the
  // -100..100 scaling.
  menu.onSliderChange(raw);
  EXPECT_EQ(takeLog(), AdjustmentsLines{"onFilterChanged 4 0.75"}) << "the raw value, unscaled";

  CustomButton panelButton;
  // Pressing tag 0 twice switches to the eraser (3) and back to the brush (1). Pressing tag 1
  // twice shows the mask and then hides it. Tag 2 opens the brush settings.
  for (int tag : {0, 0, 1, 1}) {
    panelButton.setTag(tag);
    menu.onBrushModePanelBtnPressed(panelButton);
  }
  EXPECT_EQ(takeLog(), (AdjustmentsLines{"setMaskMode 3", "setMaskMode 1", "doAction 185 1 0", "doAction 185 0 0"}));
  bench->root.takeCalls();
  panelButton.setTag(2);
  menu.onBrushModePanelBtnPressed(panelButton);
  EXPECT_EQ(bench->root.takeCalls().front(), "showBrushSettingsPanelWithParameters:3,1,Brush Settings,1");

  // The view's background colour decides the result: grey turns brush mode on (mask mode 1) and
  // white turns it off (0).
  ui::View checkbox;
  checkbox.setBackgroundColor({0.5, 0.5, 0.5, 1});
  menu.onActionBrushMode(checkbox);
  checkbox.setBackgroundColor(ui::Color::white());
  menu.onActionBrushMode(checkbox);
  EXPECT_EQ(takeLog(), (AdjustmentsLines{"setMaskMode 1", "setMaskMode 0"}));
}

}  // namespace
}  // namespace adjustments_test
