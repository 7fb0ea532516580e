// The text size a person prefers, and the notification that tells screens it changed.
#pragma once

#include <string>

namespace ui {

// Posted on the default notification centre when the preferred category changes; the new value
// is under kContentSizeCategoryNewValueKey in the user information.
inline constexpr const char* kContentSizeCategoryDidChangeNotification = "UIContentSizeCategoryDidChangeNotification";
inline constexpr const char* kContentSizeCategoryNewValueKey = "UIContentSizeCategoryNewValueKey";
inline constexpr const char* kContentSizeCategoryLarge = "UICTContentSizeCategoryL";

// The category in use ("UICTContentSizeCategoryL", the default size, until one is set).
std::string preferredContentSizeCategory();
// Takes a new category (main thread); posts the notification only when it differs.
void setPreferredContentSizeCategory(const std::string& category);

}  // namespace ui
