// The brush settings panel's text look: language style, value formats and font fitting.
#include "Retouch/Sources/Controls/BrushSettingsPanel.h"

#include "Retouch/Sources/Controls/LanguageLook.h"
#include "platform/Bundle.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cstdio>

namespace {

// The floor of the fitting loop in sizeLabel.
constexpr int kBrushSettingsSmallestFontSize = 5;

ui::Font brushSettingsFont(const std::string& name, double size) {
  return ui::Font::fontWithName(name, size).value_or(ui::Font::systemFont(size));
}

// The text's height laid out in the font at the width, in as many lines as it needs.
double brushSettingsTextHeight(const std::string& text, const ui::Font& font, double width) {
  // Zero lines means as many as the text needs, wrapped at words. The result is the height that
  // wrapping takes.
  ui::TextStyle style;
  style.font = font;
  style.numberOfLines = 0;
  style.lineBreakMode = ui::LineBreakMode::WordWrap;
  return ui::TextLayout(ui::AttributedText{text, {}, 0}, style, width).size().height;
}

std::string brushSettingsFormat(const char* format, double value) {
  char text[64];
  // The text is cut to fit the 64-byte buffer.
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string brushSizeValueText(float size) { return brushSettingsFormat("%3.f px", size); }

// The fraction is turned into a percentage; "%%" prints a literal percent sign.
std::string brushPercentValueText(float fraction) { return brushSettingsFormat("%3.f %%", fraction * 100); }

std::string BrushSettingsPanelView::LanguageStyle::cased(const std::string& key) const {
  return LanguageLook{cyrillic}.titleCase(platform::Bundle::mainBundle().localizedString(key));
}

BrushSettingsPanelView::LanguageStyle BrushSettingsPanelView::languageStyle() {
  const LanguageLook look = LanguageLook::current();
  // Cyrillic text uses 10 as the maximum for both captions and buttons. Other languages use 12 for
  // captions and 11 for buttons.
  if (look.cyrillic) return {true, look.fontName(), 10, 10};
  return {false, look.fontName(), 12, 11};
}

int BrushSettingsPanelView::sizeLabel(ui::Label& label, const ui::Rect& rect, int maxFontSize) {
  label.setFrame(rect);
  // The fitting keeps the label's current font family and changes only its size.
  const std::string name = label.font().fontName();
  int size = maxFontSize;
  label.setFont(brushSettingsFont(name, size));
  double height = brushSettingsTextHeight(label.text(), label.font(), rect.size.width);
  // The loop measures against the frame's height set from rect. For example, with a maximum of 12
  // where the text is too tall at 12 but fits at 11, it returns 11.
  while (height > label.frame().size.height) {
    --size;
    // The loop stops once the size reaches the floor of 5, so the result is never below 5.
    if (size <= kBrushSettingsSmallestFontSize) break;
    label.setFont(brushSettingsFont(name, size));
    height = brushSettingsTextHeight(label.text(), label.font(), rect.size.width);
  }
  return size;
}

int BrushSettingsPanelView::getFontSizeForStrings(const std::vector<std::string>& strings, const ui::Size& size,
                                                  int maxFontSize) const {
  const LanguageStyle style = languageStyle();
  // A scratch label the size of the box is reused for every string.
  ui::Label label(ui::Rect{0, 0, size.width, size.height});
  int smallest = maxFontSize;
  for (const std::string& text : strings) {
    label.setText(LanguageLook{style.cyrillic}.titleCase(text));
    // The font is reset to the maximum each time, because sizeLabel reads the font family from the
    // label and starts counting down from maxFontSize.
    label.setFont(brushSettingsFont(style.font, maxFontSize));
    // The smallest fitting size across all strings wins, so one size fits every label that shares
    // it. An empty list returns maxFontSize.
    smallest = std::min(smallest, sizeLabel(label, ui::Rect{0, 0, size.width, size.height}, maxFontSize));
  }
  return smallest;
}
