// The preferred text size: its notification comes only with a real change and names the new value.
#include "platform/ui/ContentSizeCategory.h"

#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The default centre is shared by the whole process. The test registers under a local token's
// address and removes it before checking. It also sets Large again at the end, so later tests
// start from the default.
TEST(ContentSizeCategory, AChangeIsAnnouncedWithItsNewValueAndARepeatIsNot) {
  platform::NotificationCenter& centre = platform::NotificationCenter::defaultCenter();
  std::vector<std::string> heard;
  int token = 0;
  centre.addObserver(&token, ui::kContentSizeCategoryDidChangeNotification, [&](const platform::Notification& note) {
    // Each notification's new value is read from its userInfo under the new-value key and appended
    // in arrival order.
    heard.push_back(note.userInfo[ui::kContentSizeCategoryNewValueKey].stringValue());
  });
  EXPECT_EQ(ui::preferredContentSizeCategory(), ui::kContentSizeCategoryLarge);
  ui::setPreferredContentSizeCategory("UICTContentSizeCategoryXL");
  // The repeated value must add nothing, so heard holds exactly two entries: XL once, then Large.
  ui::setPreferredContentSizeCategory("UICTContentSizeCategoryXL");
  EXPECT_EQ(ui::preferredContentSizeCategory(), "UICTContentSizeCategoryXL");
  // Going back to Large is a real change, which makes it the second entry.
  ui::setPreferredContentSizeCategory(ui::kContentSizeCategoryLarge);
  centre.removeObserver(&token);
  EXPECT_EQ(heard, (std::vector<std::string>{"UICTContentSizeCategoryXL", ui::kContentSizeCategoryLarge}));
}

}  // namespace
