/*
 * Checks how tool-setting numbers map to the adjust and move-me event key texts, and that an event
 * owns its name and parameters. Both key lookups are driven from one table, and numbers outside
 * each tool's range, including the int32 limits, must give empty text.
 */
#include "Retouch/Sources/Tutorials/MyFlurryEvent.h"
#include "Retouch/Sources/Tutorials/MyFlurryKeys.h"

#include <gtest/gtest.h>

// Adjust keys exist for 0 to 7 and move-me keys only for 0 to 2. Every other number, negative or
// large, maps to "" for both.
TEST(MyFlurryKeysTest, EachToolSettingHasItsKeyAndEveryOtherNumberNone) {
  const struct {
    int32_t parameter;
    const char* adjustKey;
    const char* moveMeKey;
  } cases[] = {
      {-1, "", ""},           {0, "Sharpness", "Opacity"}, {1, "Highlights", "Saturation"},
      {2, "Shadows", "Edge_Smoothness"}, {3, "Saturation", ""}, {4, "Warmth", ""},
      {5, "Contrast", ""},    {6, "Brightness", ""},      {7, "Auto_Levels", ""},
      {8, "", ""},            {INT32_MIN, "", ""},        {INT32_MAX, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MyFlurryKeys::getKeyForAdjustParameter(c.parameter), c.adjustKey) << c.parameter;
    EXPECT_EQ(MyFlurryKeys::getKeyForMoveMeParameter(c.parameter), c.moveMeKey) << c.parameter;
  }
}

// The caller's string and parameter map are changed after construction, so equal values afterwards
// show the event stored copies. A null parameter pointer gives an empty map.
TEST(MyFlurryEventTest, KeepsItsOwnCopiesOfTheNameAndTheParameters) {
  std::string name = "Take_Image_From_Gallery";
  FluryManager::Parameters given{{"source", "gallery"}};
  MyFlurryEvent event(name, &given);
  name.assign("changed");
  given.clear();
  EXPECT_EQ(event.name(), "Take_Image_From_Gallery");
  EXPECT_EQ(event.parameters(), (FluryManager::Parameters{{"source", "gallery"}}));

  const MyFlurryEvent withoutParameters("x", nullptr);
  EXPECT_TRUE(withoutParameters.parameters().empty());
  EXPECT_TRUE(MyFlurryEvent().name().empty());
}
