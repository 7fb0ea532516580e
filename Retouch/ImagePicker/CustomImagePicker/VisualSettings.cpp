// The gallery's look constants and text measure.
#include "Retouch/ImagePicker/CustomImagePicker/VisualSettings.h"

#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/TextLayout.h"

#include <cmath>

namespace {

// True only for the phone idiom; every other idiom the device profile reports takes the tablet
// values below.
bool visualSettingsOnPhone() {
  return SysInfo::sharedInfo().deviceProfile().idiom == platform::UserInterfaceIdiom::Phone;
}

}  // namespace

double VisualSettings::navigationBarHeight() { return visualSettingsOnPhone() ? 40 : 30; }

double VisualSettings::toolBarHeight() { return visualSettingsOnPhone() ? 40 : 30; }

ui::Size VisualSettings::getTextBoundsUsingFont(const std::optional<ui::Font>& font, const std::string& text) {
  if (!font || text.empty()) return {0, 0};
  ui::TextStyle style;
  style.font = *font;
  // Unlimited lines with layout width 0 keep each paragraph on its own line, so the height grows
  // with the text's own line breaks.
  style.numberOfLines = 0;
  const ui::Size size = ui::TextLayout(ui::AttributedText{text, {}, 0}, style, 0).size();
  // Each side is rounded up separately: a measured 12.3 by 16.1 comes back as 13 by 17.
  return {std::ceil(size.width), std::ceil(size.height)};
}

ui::Size VisualSettings::getTextBoundsUsingFont(const std::optional<ui::Font>& font) {
  return getTextBoundsUsingFont(font, "W");
}

VisualSettings::ElementsInRow VisualSettings::elementsInRow(uint64_t mode) {
  // The device decides the table: mode 1 gives 3 and 2 on a phone, 4 and 3 on a tablet.
  return visualSettingsOnPhone() ? elementsInRowPhone(mode) : elementsInRowPad(mode);
}

VisualSettings::ElementsInRow VisualSettings::elementsInRowPhone(uint64_t mode) {
  switch (mode) {
    case 1: return {3, 2};
    case 2: return {1, 1};
    // Mode 0 and every unknown mode land here, so mode 7 on a phone also gives 5 in landscape and
    // 3 in portrait.
    default: return {5, 3};
  }
}

VisualSettings::ElementsInRow VisualSettings::elementsInRowPad(uint64_t mode) {
  switch (mode) {
    case 1: return {4, 3};
    case 2: return {1, 1};
    default: return {7, 5};
  }
}
