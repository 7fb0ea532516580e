// The colour picker: its hue, saturation and value, where it places its markers, what touches on
// the map and the bar choose and store, and how a stored selection colour is read back.
#include "Retouch/Sources/Controls/ColorPickerView.h"

#include "ColorPickerViewTestApi.h"
#include "Retouch/Sources/Controls/SelectionColorPreset.h"
#include "Retouch/Sources/Controls/UIColor_HSVAdditions.h"
#include "SettingsScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using platform::PropertyList;

// One conversion case: the RGB input, with components in 0-1, and the HSV expected back, with hue
// in degrees and saturation and value in 0-1.
struct ColorPickerHsvCase {
  const char* name;
  RGBType rgb;
  HSVType hsv;
};

TEST(UIColor_HSVAdditions, ConvertsTheColoursOfThePicker) {
  // Orange shows the arithmetic: the maximum is 1 and the minimum 0.5, so value is 1 and
  // saturation (1-0.5)/1 = 0.5. Red is the maximum, so hue = 60*(0.75-0.5)/0.5 = 30. For rose,
  // 60*(0-0.5)/1 = -30, which wraps to 330.
  const ColorPickerHsvCase cases[] = {
      {"red", {1, 0, 0}, {0, 1, 1}},
      {"blue", {0, 0, 1}, {240, 1, 1}},
      {"grey", {0.5, 0.5, 0.5}, {0, 0, 0.5}},
      {"black", {0, 0, 0}, {0, 0, 0}},
      {"orange", {1, 0.75, 0.5}, {30, 0.5, 1}},
      // Red wins a tie with green; a hue left of red wraps to the top of the circle.
      {"yellow", {1, 1, 0}, {60, 1, 1}},
      {"rose", {1, 0, 0.5}, {330, 1, 1}},
  };
  for (const ColorPickerHsvCase& c : cases) {
    const HSVType hsv = UIColor_HSVAdditions::HSVfromRGB(c.rgb);
    // The case name is streamed in so a failure says which colour went wrong.
    EXPECT_NEAR(hsv.h, c.hsv.h, 1e-9) << c.name;
    EXPECT_NEAR(hsv.s, c.hsv.s, 1e-9) << c.name;
    EXPECT_NEAR(hsv.v, c.hsv.v, 1e-9) << c.name;
  }
  const ui::Color orange{1, 0.75, 0.5, 1};
  // hue() gives a fraction of the circle rather than degrees: 30 degrees is 30/360.
  EXPECT_NEAR(UIColor_HSVAdditions::hue(orange), 30.0 / 360, 1e-9);
  EXPECT_DOUBLE_EQ(UIColor_HSVAdditions::value(orange), UIColor_HSVAdditions::brightness(orange));
}

// A stored presets value and the colour that colorFromValue must read from it.
struct SelectionColorReadCase {
  const char* name;
  PropertyList value;
  ui::Color color;
};

// Builds the stored form of a selection colour, an array with one string value per component, from
// plain C texts.
PropertyList selectionColorTexts(std::vector<const char*> texts) {
  PropertyList::Array array;
  for (const char* text : texts) array.push_back(PropertyList::string(text));
  return PropertyList::array(std::move(array));
}

// The user's presets file is outside data: whatever it holds, the colour read is opaque, each
// component within 0-1, and anything but three number texts reads as no colour (black).
TEST(SelectionColorPreset, ReadsDamagedValuesAsMissingOrLimited) {
  const ui::Color black = ui::Color::black();
  // Every damaged shape reads as opaque black. The one exception is three number texts out of
  // range, which are clamped per component: 2.5 gives 1, -1 gives 0 and 1e3 gives 1.
  const SelectionColorReadCase cases[] = {
      {"stored form", selectionColorTexts({"0.25", "0.50", "1.00"}), {0.25, 0.5, 1, 1}},
      {"no value", PropertyList(), black},
      {"a text", PropertyList::string("0.5"), black},
      {"a dictionary", PropertyList::dictionary({{"red", PropertyList::string("1")}}), black},
      {"two components", selectionColorTexts({"1", "1"}), black},
      {"an empty array", PropertyList::array(), black},
      {"four components", selectionColorTexts({"1", "1", "1", "1"}), black},
      {"numbers, not texts", PropertyList::array({PropertyList::real(1), PropertyList::real(0), PropertyList::real(0)}),
       black},
      {"a word", selectionColorTexts({"1", "red", "0"}), black},
      {"a number and more", selectionColorTexts({"0.5x", "0", "0"}), black},
      {"an empty text", selectionColorTexts({"", "0", "0"}), black},
      {"not a number", selectionColorTexts({"nan", "0", "0"}), black},
      {"infinite", selectionColorTexts({"inf", "0", "0"}), black},
      {"out of range", selectionColorTexts({"2.5", "-1", "1e3"}), {1, 0, 1, 1}},
  };
  for (const SelectionColorReadCase& c : cases) {
    EXPECT_EQ(SelectionColorPreset::colorFromValue(c.value), c.color) << c.name;
  }
}

TEST(SelectionColorPreset, StoresTwoDecimalTexts) {
  // Each component is written with two decimals: 0.8765 rounds to "0.88", 0.004 to "0.00", and 1
  // becomes "1.00".
  EXPECT_EQ(SelectionColorPreset::valueFromColor({0.8765, 0.004, 1, 1}), selectionColorTexts({"0.88", "0.00", "1.00"}));
}

// Counts the delegate's ReloadTable calls. In these tests each write of the colour to the presets
// is followed by one reload, so the count tells how many writes happened.
class ColorPickerReloadRecorder : public SelectColorDelegate {
 public:
  void ReloadTable() override { ++reloads; }
  int reloads = 0;
};

class ColorPickerViewTest : public SettingsScreenTest {
 protected:
  // Adds a picker filling the window to the root view, which owns it. The raw pointer stays valid
  // while the window lives. The colour is set before the delegate is attached.
  ColorPickerView& openPicker(const ui::Color& color) {
    window = &openWindow(kWindowSize);
    picker = static_cast<ColorPickerView*>(window->rootView().addSubview(
        std::make_unique<ColorPickerView>(ui::Rect{0, 0, kWindowSize.width, kWindowSize.height})));
    picker->setColor(color);
    picker->setDelegate(&recorder);
    return *picker;
  }

  ColorPickerView* picker = nullptr;
  ColorPickerReloadRecorder recorder;
};

TEST_F(ColorPickerViewTest, PlacesTheMarkersAtTheColourSet) {
  openPicker({1, 0, 0, 1});
  // Red is hue 0 and saturation 1, which puts the cross-hairs at the map's left edge (x 11) and
  // its top (y 120). Brightness 1 puts the bar marker at (1 - 1 + 0.05) * 300 = 15.
  EXPECT_EQ(ColorPickerViewTestApi::crossHairsCenter(*picker), (ui::Point{11, 120}));
  EXPECT_NEAR(ColorPickerViewTestApi::brightnessBarCenter(*picker).x, 0.05 * 300, 1e-9);
  EXPECT_EQ(ColorPickerViewTestApi::brightnessBarCenter(*picker).y, 423);
  picker->setColor({0, 0, 1, 1});
  // The map is 298 points wide from x 11, so blue's 240 degrees gives 240/360*298 + 11, about
  // 209.7.
  EXPECT_NEAR(ColorPickerViewTestApi::crossHairsCenter(*picker).x, 240.0 / 360 * 298 + 11, 1e-9);
  picker->setColor({0.5, 0.5, 0.5, 1});
  // Grey has saturation 0, which is the map's bottom edge at 120 + 257 = 377. Value 0.5 puts the
  // bar marker at (1 - 0.5 + 0.05) * 300 = 165.
  EXPECT_EQ(ColorPickerViewTestApi::crossHairsCenter(*picker), (ui::Point{11, 377}));
  EXPECT_NEAR(ColorPickerViewTestApi::brightnessBarCenter(*picker).x, 0.55 * 300, 1e-9);
  EXPECT_EQ(ColorPickerViewTestApi::swatchColor(*picker), (ui::Color{0.5, 0.5, 0.5, 1}));
  EXPECT_EQ(picker->currentColor(), (ui::Color{0.5, 0.5, 0.5, 1}));
  // Setting a colour stores nothing.
  EXPECT_FALSE(g_presets.dictionary().contains(SelectionColorPreset::kKey));
  EXPECT_EQ(recorder.reloads, 0);
}

TEST_F(ColorPickerViewTest, AMapTouchChoosesHueAndSaturationAtTheCurrentBrightness) {
  openPicker({0.5, 0.5, 0.5, 1});
  // A quarter across is hue 0.25 (yellow-green); half way down is saturation a half.
  tap(*picker, {11 + 298 * 0.25, 120 + 257 * 0.5});
  EXPECT_NEAR(picker->currentHue(), 0.25, 1e-9);
  EXPECT_NEAR(picker->currentSaturation(), 0.5, 1e-9);
  const ui::Color chosen = ui::Color::hsb(0.25, 0.5, 0.5);
  EXPECT_EQ(picker->currentColor(), chosen);
  EXPECT_EQ(ColorPickerViewTestApi::swatchColor(*picker), chosen);
  // The gradient bar takes the new hue and saturation. Its brightness is the picker's current 0.5.
  EXPECT_EQ(ColorPickerViewTestApi::barColor(*picker), ui::Color::hsb(0.25, 0.5, 0.5));
  EXPECT_EQ(ColorPickerViewTestApi::crossHairsCenter(*picker), (ui::Point{11 + 298 * 0.25, 120 + 257 * 0.5}));
  EXPECT_EQ(g_presets.value(SelectionColorPreset::kKey), SelectionColorPreset::valueFromColor(chosen));
  EXPECT_EQ(recorder.reloads, 1);
}

TEST_F(ColorPickerViewTest, ABarTouchChangesTheSwatchAndTheStoredColourButNotTheCurrentColour) {
  openPicker({1, 0, 0, 1});
  // The bar reads brightness as 1 - x/300 + 0.05. A tap at x 160 gives 1 - 0.533 + 0.05, about
  // 0.517.
  tap(*picker, {160, 424});
  EXPECT_NEAR(picker->currentBrightness(), 1 - 160.0 / 300 + 0.05, 1e-9);
  const ui::Color shown = ui::Color::hsb(0, 1, 1 - 160.0 / 300 + 0.05);
  EXPECT_EQ(ColorPickerViewTestApi::swatchColor(*picker), shown);
  // Only the swatch and the stored colour change; the current colour is still the red that was
  // set.
  EXPECT_EQ(picker->currentColor(), (ui::Color{1, 0, 0, 1}));
  EXPECT_EQ(ColorPickerViewTestApi::brightnessBarCenter(*picker), (ui::Point{160, 423}));
  EXPECT_EQ(g_presets.value(SelectionColorPreset::kKey), SelectionColorPreset::valueFromColor(shown));
  EXPECT_EQ(recorder.reloads, 1);

  // The bar's left end gives a brightness past 1; the colour stored is limited to full brightness.
  tap(*picker, {10, 424});
  EXPECT_GT(picker->currentBrightness(), 1);
  EXPECT_EQ(g_presets.value(SelectionColorPreset::kKey), selectionColorTexts({"1.00", "0.00", "0.00"}));
  EXPECT_EQ(recorder.reloads, 2);
}

TEST_F(ColorPickerViewTest, ATouchOutsideTheMapAndTheBarChangesAndStoresNothing) {
  openPicker({1, 0, 0, 1});
  // The points fall left of the map (x < 11), above it (y < 120), between the map's bottom at 377
  // and the bar, and below the bar.
  for (const ui::Point point : {ui::Point{5, 200}, ui::Point{160, 100}, ui::Point{160, 390}, ui::Point{160, 500}}) {
    tap(*picker, point);
  }
  EXPECT_FALSE(g_presets.dictionary().contains(SelectionColorPreset::kKey));
  EXPECT_EQ(recorder.reloads, 0);
  EXPECT_EQ(ColorPickerViewTestApi::swatchColor(*picker), (ui::Color{1, 0, 0, 1}));
}

TEST_F(ColorPickerViewTest, StoresComponentsWithTwoDecimals) {
  openPicker({0.8765, 0, 0, 1});
  // Writing directly stores 0.8765 as "0.88" and still triggers one reload.
  picker->WriteColorToPresets();
  EXPECT_EQ(g_presets.value(SelectionColorPreset::kKey), selectionColorTexts({"0.88", "0.00", "0.00"}));
  EXPECT_EQ(recorder.reloads, 1);
}

TEST_F(ColorPickerViewTest, ADragKeepsWritingAsTheFingerMoves) {
  openPicker({1, 0, 0, 1});
  // The touch dispatcher takes window coordinates, so both points are converted from the picker's
  // own coordinates, as tap does.
  const ui::Point start = picker->convertPoint({20, 130}, nullptr), end = picker->convertPoint({300, 130}, nullptr);
  window->touchDispatcher().touchBegan(0, start, clock.now());
  window->touchDispatcher().touchMoved(0, end, clock.now() + 0.05);
  window->touchDispatcher().touchEnded(0, end, clock.now() + 0.1);
  advance(1.0);
  // Two writes are expected across the begin, move and end phases, not one write at the lift.
  EXPECT_EQ(recorder.reloads, 2);
  // The hue is that of the last point: (300 - 11) / 298, about 0.970.
  EXPECT_NEAR(picker->currentHue(), (300 - 11) / 298.0, 1e-9);
}

}  // namespace
