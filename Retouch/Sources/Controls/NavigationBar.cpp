// Centring the small bar's title.
#include "Retouch/Sources/Controls/NavigationBar.h"

#include "Retouch/ImagePicker/CustomImagePicker/VisualSettings.h"

void NavigationBar::setTitleText(const std::string& text) {
  if (!m_title) return;
  const ui::Font font = ui::Font::systemFont(KTitleFontSize);
  const ui::Size textSize = VisualSettings::getTextBoundsUsingFont(font, text);
  const ui::Size bar = frame().size;
  const double width = textSize.width + KTitlePadding;
  // The label takes the measured text size plus the padding and is centred both ways: a 100 x 44
  // bar with 40 x 20 text gives a 44 x 20 frame at 28, 12.
  m_title->setFrame({(bar.width - width) / 2, (bar.height - textSize.height) / 2, width, textSize.height});
  m_title->setText(text);
  m_title->setFont(font);
}
