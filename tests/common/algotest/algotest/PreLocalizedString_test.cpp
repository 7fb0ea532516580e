// Argument access of pre-localised messages.
#include "algotest/algotest/PreLocalizedString.h"

#include <gtest/gtest.h>

namespace {

// "%s of %s: %s": the key "Layer" to translate, a number that stays, and the key "Layer" again.
PreLocalizedString layerMessage() {
  // The third list maps the three argument slots to the two strings: slots 0 and 2 both name
  // string 0 ("Layer", which needs translating), and slot 1 names string 1 ("3").
  return PreLocalizedString("%s of %s: %s", {{true, false, "Layer"}, {false, false, "3"}}, {0, 1, 0});
}

TEST(PreLocalizedStringTest, ArgumentsReportWhetherTheyStillNeedTranslating) {
  PreLocalizedString message = layerMessage();
  EXPECT_EQ(message.getFormat(), "%s of %s: %s");
  EXPECT_EQ(message.stringsNumber(), 3);
  EXPECT_TRUE(message.needsLocalizeString(0));
  EXPECT_FALSE(message.needsLocalizeString(1));

  *message.getString(0) = "Ebene";
  // Setting the localised flag clears needsLocalizeString for the slot.
  message.setLocalizedFlag(0, true);
  EXPECT_FALSE(message.needsLocalizeString(0));
  EXPECT_EQ(*message.getString(0), "Ebene");
  EXPECT_EQ(*message.getString(1), "3");
}

TEST(PreLocalizedStringTest, ArgumentsNamingOneStringShareItsTextAndFlags) {
  PreLocalizedString message = layerMessage();
  // The flag set through slot 2 also shows at slot 0, and both slots return the same string
  // pointer, because they name one string.
  message.setLocalizedFlag(2, true);
  EXPECT_FALSE(message.needsLocalizeString(0));
  *message.getString(2) = "Ebene";
  EXPECT_EQ(*message.getString(0), "Ebene");
  EXPECT_EQ(message.getString(0), message.getString(2));
}

TEST(PreLocalizedStringTest, IndicesOutsideTheArgumentsAreRejected) {
  PreLocalizedString message = layerMessage();
  // An out-of-range index reports no translation needed, returns a null string and ignores
  // setLocalizedFlag; slots 0 and 2 still needing translation afterwards prove the ignored set.
  for (int index : {-1, 3, 100}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(message.needsLocalizeString(index));
    EXPECT_EQ(message.getString(index), nullptr);
    message.setLocalizedFlag(index, true);
  }
  EXPECT_TRUE(message.needsLocalizeString(0));
  EXPECT_TRUE(message.needsLocalizeString(2));
}

TEST(PreLocalizedStringTest, AnArgumentNamingNoStringIsABrokenInvariant) {
  // The death message gives the allowed string indices as the half-open range [0,1), so slot index
  // 1 is outside it.
  EXPECT_DEATH(PreLocalizedString("%s", {{true, false, "Key"}}, {1}), "String index 1 is out of range \\[0,1\\)");
}

}  // namespace
