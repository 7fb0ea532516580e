// The settings screen: its rows over the presets, its switches, and the hint chooser and colour
// picker it pushes, with what they store shown in its rows on return.
#include "Retouch/Sources/Settings/AppSettingsViewController.h"

#include "ColorPickerViewTestApi.h"
#include "Retouch/Sources/Controls/SelectionColorPreset.h"
#include "Retouch/Sources/Settings/UserHintSettings.h"
#include "SettingsScreenFixture.h"
#include "platform/ui/BarButtonItem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::PropertyList;

// Drives the settings screen opened by the shared fixture. Tests put values into g_presets, reload
// the table or make it appear again, and then read the cell texts, switches, brush swatch and the
// navigation stack's top controller, checking both what each row shows and what it writes back. A
// second fixture opens the hint chooser on its own or over an unrelated screen, and a language
// fixture sets LANGUAGE before the screen is built. The fixture's tap helpers and advance() move
// time so that pushes, pops and deselection complete before anything is checked.
class AppSettingsViewControllerTest : public SettingsScreenTest {
 protected:
  void SetUp() override {
    SettingsScreenTest::SetUp();
    settings = &openSettings();
  }

  // All settings rows sit in section 0, so a row number alone picks the cell.
  ui::TableViewCell& cell(int row) {
    ui::TableViewCell* cell = settings->tableView().cellForRow({0, row});
    EXPECT_TRUE(cell) << "row " << row << " not in view";
    return *cell;
  }
  // The hint row's last text follows its title: {"Finger move hint", "Auto"} gives "Auto".
  std::string hintRowValue() { return cellTexts(cell(AppSettingsViewController::kFingerMoveHintRow)).back(); }
  // The brush colour shows as the background of the row's accessory view.
  ui::Color brushColorSwatch() {
    return cell(AppSettingsViewController::kBrushColorRow).accessoryView()->backgroundColor();
  }
  // After a row tap this is the pushed screen; otherwise it is the settings screen itself.
  ui::ViewController* top() { return navigation().topViewController(); }
  // False when there is no right bar button at all, as well as when it is not a done button.
  static bool hasDone(ui::ViewController& controller) {
    const auto& done = controller.navigationItem().rightBarButtonItem;
    return done && done->isDone();
  }

  AppSettingsViewController* settings = nullptr;
};

TEST_F(AppSettingsViewControllerTest, ShowsItsSevenRowsUnderTheSettingsHeader) {
  EXPECT_EQ(settings->tableView().numberOfRows(0), 7);
  const std::vector<std::vector<std::string>> expected = {
      {"Landscape mode"},    {"Finger move hint", "Auto"}, {"Show tooltips"}, {"Always max resolution"},
      {"Retouch animation"}, {"Hide toolbars on tap"},     {"Brush color"}};
  // Whole text lists are compared, so the hint row must carry both its title and the current
  // choice, which is Auto when nothing is stored.
  for (int row = 0; row < 7; ++row) EXPECT_EQ(cellTexts(cell(row)), expected[size_t(row)]) << "row " << row;
  // Every row is as high as its title (at least 40 points) and a margin.
  EXPECT_EQ(settings->tableView().rectForRow({0, 0}).size.height, 50);
  // The hint row's disclosure indicator marks that it pushes a chooser; the colour row's accessory
  // is the swatch instead.
  EXPECT_EQ(cell(1).accessoryType(), ui::TableViewCellAccessory::DisclosureIndicator);
  EXPECT_EQ(brushColorSwatch(), ui::Color::black());
}

TEST_F(AppSettingsViewControllerTest, EachSwitchStartsFromAndWritesItsPresetsKey) {
  // Rows 1 and 6, the hint and the colour, hold no switch and are left out.
  const std::pair<int, const char*> switches[] = {
      {0, "LandscapeMode"}, {2, "Tooltips"}, {3, "MaxResolution"}, {4, "RetouchAnimation"}, {5, "HideToolbarsOnTap"}};
  g_presets.set("Tooltips", PropertyList::boolean(true));
  // Stored as the integer 1, this checks that a number reads as on, and that after the tap it
  // comes back as the boolean false.
  g_presets.set("RetouchAnimation", PropertyList::integer(1));
  settings->ReloadTable();
  for (const auto& [row, key] : switches) {
    auto* presetSwitch = dynamic_cast<ui::Switch*>(cell(row).accessoryView());
    ASSERT_TRUE(presetSwitch) << key;
    const bool before = g_presets.boolValue(key);
    EXPECT_EQ(presetSwitch->isOn(), before) << key;
    // A tap within the switch flips it; the preset must then hold the opposite boolean.
    tap(*presetSwitch, {25, 15});
    EXPECT_EQ(g_presets.value(key), PropertyList::boolean(!before)) << key;
  }
  // The screen shows what it stored when it appears again.
  settings->viewWillAppear(false);
  for (const auto& [row, key] : switches)
    EXPECT_EQ(static_cast<ui::Switch*>(cell(row).accessoryView())->isOn(), g_presets.boolValue(key)) << key;
}

TEST_F(AppSettingsViewControllerTest, TheHintRowShowsTheStoredChoice) {
  // A missing key and 0 both read as Auto, 1 to 3 name the choices in order, and any other value,
  // such as 7 or -1, reads as Off.
  const std::pair<PropertyList, const char*> cases[] = {{PropertyList(), "Auto"},
                                                        {PropertyList::integer(0), "Auto"},
                                                        {PropertyList::integer(1), "Top Left"},
                                                        {PropertyList::integer(2), "Top Right"},
                                                        {PropertyList::integer(3), "Off"},
                                                        {PropertyList::integer(7), "Off"},
                                                        {PropertyList::integer(-1), "Off"}};
  for (const auto& [value, text] : cases) {
    // Clearing everything each round keeps the missing-key case free of the value the round before
    // it stored.
    g_presets.replace(PropertyList::dictionary());
    if (!value.isNone()) g_presets.set(UserHintSettings::kPresetsKey, value);
    settings->ReloadTable();
    EXPECT_EQ(hintRowValue(), text);
  }
}

TEST_F(AppSettingsViewControllerTest, TheHintRowPushesTheChooserWhoseChoiceShowsInTheRowAtOnce) {
  tapRow(settings->tableView(), AppSettingsViewController::kFingerMoveHintRow);
  auto* chooser = dynamic_cast<UserHintSettings*>(top());
  ASSERT_TRUE(chooser);
  EXPECT_EQ(chooser->title(), "Finger move hint");
  EXPECT_TRUE(hasDone(*chooser));
  EXPECT_EQ(chooser->tableView().style(), ui::TableViewStyle::Grouped);
  // The row was deselected a second after the push.
  EXPECT_FALSE(settings->tableView().indexPathForSelectedRow());
  // No stored choice: "Auto" carries the checkmark.
  EXPECT_EQ(chooser->tableView().cellForRow({0, 0})->accessoryType(), ui::TableViewCellAccessory::Checkmark);

  // Row 2 is Top Right: the stored preset is the chosen row's index, and the settings row beneath
  // changes before any pop.
  tapRow(chooser->tableView(), 2);
  EXPECT_EQ(g_presets.value(UserHintSettings::kPresetsKey), PropertyList::integer(2));
  EXPECT_EQ(hintRowValue(), "Top Right");
  // Exactly one checkmark follows the tap, on the chosen row.
  for (int row = 0; row < UserHintSettings::kChoiceCount; ++row) {
    EXPECT_EQ(chooser->tableView().cellForRow({0, row})->accessoryType(),
              row == 2 ? ui::TableViewCellAccessory::Checkmark : ui::TableViewCellAccessory::None);
  }
  // A choice does not close the chooser; it stays on top.
  EXPECT_EQ(top(), chooser);
}

TEST_F(AppSettingsViewControllerTest, TheBrushColourRowPushesThePickerWhoseColourShowsOnReturn) {
  g_presets.set(SelectionColorPreset::kKey, SelectionColorPreset::valueFromColor({0, 0, 1, 1}));
  settings->ReloadTable();
  EXPECT_EQ(brushColorSwatch(), (ui::Color{0, 0, 1, 1}));

  tapRow(settings->tableView(), AppSettingsViewController::kBrushColorRow);
  // The picker is not pushed as a controller itself: it is the first subview of a host controller
  // titled Settings.
  ui::ViewController* host = top();
  ASSERT_NE(host, settings);
  EXPECT_EQ(host->title(), "Settings");
  EXPECT_TRUE(hasDone(*host));
  auto* picker = dynamic_cast<ColorPickerView*>(host->view().subviews().at(0).get());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->currentColor(), (ui::Color{0, 0, 1, 1}));
  EXPECT_EQ(picker->delegate(), settings);

  // Full saturation a sixth across: yellow at the stored brightness.
  tap(*picker, {11 + 298.0 / 6, 121});
  // The colour is checked after the pop and half a second, once the settings table has shown again
  // with the new swatch.
  navigation().popViewController(false);
  advance(0.5);
  const ui::Color stored = SelectionColorPreset::colorFromValue(g_presets.value(SelectionColorPreset::kKey));
  // Full saturation at the hue a sixth of the way across gives red and green at full strength:
  // yellow.
  EXPECT_EQ(stored, (ui::Color{1, 1, 0, 1}));
  EXPECT_EQ(brushColorSwatch(), stored);
}

// A damaged stored colour shows as black in the row and opens the picker at black.
TEST_F(AppSettingsViewControllerTest, ADamagedStoredColourOpensThePickerAtBlack) {
  // An array holding one string is no valid colour value.
  g_presets.set(SelectionColorPreset::kKey, PropertyList::array({PropertyList::string("0.5")}));
  settings->ReloadTable();
  EXPECT_EQ(brushColorSwatch(), ui::Color::black());
  tapRow(settings->tableView(), AppSettingsViewController::kBrushColorRow);
  auto* picker = dynamic_cast<ColorPickerView*>(top()->view().subviews().at(0).get());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->currentColor(), ui::Color::black());
  // Black places the cross-hairs at x 11, the picker's left edge, as in the tap above.
  EXPECT_EQ(ColorPickerViewTestApi::crossHairsCenter(*picker), (ui::Point{11, 377}));
}

TEST_F(AppSettingsViewControllerTest, DoneOnAPushedScreenDismissesTheSettings) {
  tapRow(settings->tableView(), AppSettingsViewController::kBrushColorRow);
  // Done on the pushed host dismisses the whole presented settings, not only the host; the check
  // waits a second of animation.
  top()->navigationItem().rightBarButtonItem->trigger();
  advance(1.0);
  EXPECT_FALSE(presenter->presentedViewController());
}

class AppSettingsViewControllerLanguageTest : public SettingsScreenTest {};

// The row titles come from the strings tables; the hint choice is fixed English.
TEST_F(AppSettingsViewControllerLanguageTest, TitlesFollowTheLanguage) {
  // LANGUAGE is set only within this scope, and before the screen is built, so its strings load in
  // Russian.
  testsupport::ScopedEnvironment russian{"LANGUAGE", "ru"};
  AppSettingsViewController& settings = openSettings();
  std::vector<std::string> texts;
  collectTexts(settings.tableView(), texts);
  // Auto stays in English, as the hint choices do not come from the strings tables.
  for (const char* text : {"Альбомный режим", "Подсказка под пальцем", "Auto", "Цвет кисти"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  }
}

// Opens the hint chooser without the settings screen, to check its checkmarks and what it stores
// when no settings table beneath it needs refreshing.
class UserHintSettingsTest : public SettingsScreenTest {
 protected:
  // The chooser at the root of a navigation controller in the window, over the given screens.
  UserHintSettings& openChooser(std::unique_ptr<ui::ViewController> beneath = nullptr) {
    // Each call replaces the fixture's window pointer with a newly opened window.
    window = &openWindow(kWindowSize);
    auto chooser = std::make_unique<UserHintSettings>(ui::TableViewStyle::Grouped);
    UserHintSettings* shown = chooser.get();
    if (!beneath) {
      window->setRootViewController(std::make_unique<ui::NavigationController>(std::move(chooser)));
    } else {
      // setRootViewController hands back the root it installed, which is the NavigationController
      // just passed in, so the cast holds.
      auto* stack = static_cast<ui::NavigationController*>(
          window->setRootViewController(std::make_unique<ui::NavigationController>(std::move(beneath))));
      stack->pushViewController(std::move(chooser), false);
    }
    advance(0.5);
    return *shown;
  }
  // Returns a bit mask with bit n set when row n carries a checkmark: a check on row 3 alone gives
  // 1 << 3 = 8, and no check gives 0.
  static int checkedRows(UserHintSettings& chooser) {
    int checked = 0;
    for (int row = 0; row < UserHintSettings::kChoiceCount; ++row) {
      if (chooser.tableView().cellForRow({0, row})->accessoryType() == ui::TableViewCellAccessory::Checkmark)
        checked |= 1 << row;
    }
    return checked;
  }
};

TEST_F(UserHintSettingsTest, AStoredValueOutsideTheChoicesChecksNoRow) {
  // 9 lies outside the four choices.
  g_presets.set(UserHintSettings::kPresetsKey, PropertyList::integer(9));
  UserHintSettings& chooser = openChooser();
  EXPECT_EQ(checkedRows(chooser), 0);
  std::vector<std::string> texts;
  for (int row = 0; row < UserHintSettings::kChoiceCount; ++row)
    texts.push_back(chooser.tableView().cellForRow({0, row})->textLabel().text());
  EXPECT_EQ(texts, (std::vector<std::string>{"Auto", "Top Left", "Top Right", "Off"}));
}

// Pushed on its own, or over a screen that shows no settings, a choice is stored and shown here
// only: there is no settings table beneath to refresh.
TEST_F(UserHintSettingsTest, AloneOrOverAnotherScreenAChoiceIsOnlyStored) {
  UserHintSettings& alone = openChooser();
  tapRow(alone.tableView(), 3);
  EXPECT_EQ(g_presets.value(UserHintSettings::kPresetsKey), PropertyList::integer(3));
  EXPECT_EQ(checkedRows(alone), 1 << 3);

  // A plain ViewController beneath shows no settings table.
  UserHintSettings& overOther = openChooser(std::make_unique<ui::ViewController>());
  tapRow(overOther.tableView(), 1);
  EXPECT_EQ(g_presets.value(UserHintSettings::kPresetsKey), PropertyList::integer(1));
  EXPECT_EQ(checkedRows(overOther), 1 << 1);
}

}  // namespace
