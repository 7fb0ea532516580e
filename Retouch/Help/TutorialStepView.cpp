// One step inside a titled group of a tutorial article: an optional round icon and a wrapping text.
#include "Retouch/Help/TutorialStepView.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "platform/ui/Image.h"

#include <algorithm>

// The white circle clipped to a corner radius of half its side makes the icon round.
TutorialStepView::TutorialStepView(const ui::Rect& frame, const std::string& imageName, const std::string& text,
                                   bool textOffset, const ui::Color& textColor)
    : ui::View(frame), _isEnabledTextOffset(textOffset) {
  if (!imageName.empty()) {
    auto circle = std::make_unique<ui::View>();
    circle->setBackgroundColor(ui::Color::white());
    circle->layer().setCornerRadius(kIconSide / 2);
    circle->setClipsToBounds(true);
    auto icon = std::make_unique<ui::ImageView>(ui::Image::imageNamed(imageName));
    // A name that matches no bundle image leaves the circle empty.
    const bool wide = icon->image() && icon->image()->size().width > kIconSide;
    // A wider image is shrunk to fit; a 100-point-wide image is drawn within 50. A narrower one is
    // shown at its own size, centred.
    icon->setContentMode(wide ? ui::ContentMode::ScaleAspectFit : ui::ContentMode::Center);
    _imageView = static_cast<ui::ImageView*>(circle->addSubview(std::move(icon)));
    _imageBgView = addSubview(std::move(circle));
  }
  auto label = std::make_unique<ui::Label>();
  label->setFont(helpFont("Roboto-Light", kFontSize));
  label->setText(text);
  label->setTextColor(textColor);
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::WordWrap);
  label->setTextAlignment(ui::TextAlignment::Left);
  _textLabel = static_cast<ui::Label*>(addSubview(std::move(label)));
  // The layout is done here so that getTotalHeight is right as soon as the step is made.
  layoutForWidth(frame.size.width);
}

double TutorialStepView::getTotalHeight() const {
  const ui::Rect text = _textLabel->frame();
  if (_imageBgView) return std::max(kIconSide, text.size.height);
  return text.minY() + text.size.height;
}

void TutorialStepView::updateControlsToFitNewFrame(const ui::Rect& frame) { layoutForWidth(frame.size.width); }

// An icon always puts the text at 110, whatever the indent flag. Example: width 375 gives text
// width 375 − 110 − 30 = 235.
void TutorialStepView::layoutForWidth(double width) {
  double textLeft = _isEnabledTextOffset ? kTextLeftPastIcon : kTextLeftWithoutIcon;
  if (_imageBgView) {
    _imageBgView->setFrame({kIconLeft, 0, kIconSide, kIconSide});
    _imageView->setFrame({0, 0, kIconSide, kIconSide});
    textLeft = kTextLeftPastIcon;
  }
  const double textWidth = width - textLeft - kTextRightMargin;
  const double textHeight = _textLabel->sizeThatFits({textWidth, 10}).height;
  double top = 0;
  // Text shorter than the circle is centred on it; text 20 high gets top 15. Taller text starts 5
  // down; text without an icon starts at 0.
  if (_imageBgView) top = textHeight < kIconSide ? (kIconSide - textHeight) / 2 : kLongTextTop;
  _textLabel->setFrame({textLeft, top, textWidth, textHeight});
}
