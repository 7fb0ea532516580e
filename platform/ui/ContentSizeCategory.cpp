// Keeping the preferred text size and announcing its changes.
#include "platform/ui/ContentSizeCategory.h"

#include "platform/NotificationCenter.h"

namespace ui {
namespace {

// A function-local static, so the value is set up on first use and starts at the large (default)
// category. The getter and the setter share it through the returned reference.
std::string& currentCategory() {
  static std::string category = kContentSizeCategoryLarge;
  return category;
}

}  // namespace

std::string preferredContentSizeCategory() { return currentCategory(); }

void setPreferredContentSizeCategory(const std::string& category) {
  // Setting the category it already has posts nothing, so observers hear only real changes.
  if (category == currentCategory()) return;
  // The value is stored before the post, so an observer that calls preferredContentSizeCategory()
  // reads the new category.
  currentCategory() = category;
  platform::PropertyList userInfo = platform::PropertyList::dictionary();
  userInfo.set(kContentSizeCategoryNewValueKey, platform::PropertyList::string(category));
  platform::NotificationCenter::defaultCenter().post(kContentSizeCategoryDidChangeNotification, nullptr, std::move(userInfo));
}

}  // namespace ui
