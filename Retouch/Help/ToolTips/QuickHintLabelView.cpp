// The tool tip's forms, its retitle, its font shrinking and its touch handler.
#include "Retouch/Help/ToolTips/QuickHintLabelView.h"

#include <cmath>
#include <memory>
#include <optional>

#include "Retouch/Sources/Controls/LanguageLook.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextLayout.h"

namespace {

// Translucent dark colour shared by the strip and the dark bubble.
const ui::Color kQuickHintDarkBackground = ui::Color::rgb(42, 46, 61, 0.53);
constexpr char kQuickHintWhiteFont[] = "Roboto-Light";
constexpr char kQuickHintPointerImage[] = "top_triangle";

// The named face at the size, or the system font when no face draws the name.
ui::Font quickHintFont(const std::string& name, double size) {
  return ui::Font::fontWithName(name, size).value_or(ui::Font::systemFont(size));
}

// Both the bubble and its pointer get this shadow, so the two cast one matching shadow.
void giveQuickHintBubbleShadow(ui::Layer& layer) {
  layer.setShadowColor(ui::Color::black());
  layer.setShadowOffset({0, 2});
  layer.setShadowRadius(3);
  layer.setShadowOpacity(0.5);
}

}  // namespace

QuickHintLabelView::QuickHintLabelView(const std::string& text, const ui::Size& /*rootViewSize*/,
                                       const ui::Rect& frame)
    : QuickHintView(frame) {
  setBackgroundColor(kQuickHintDarkBackground);
  setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
  // The label starts out filling the strip. sizeToFit then gives it the text's own width, which is
  // used to centre it.
  ui::Label& label = addHintLabel(ui::Rect(0, 0, frame.size.width, frame.size.height), Look::Dark, text);
  label.setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleWidth |
                            ui::kAutoresizingFlexibleRightMargin);
  label.sizeToFit();
  // For a strip 320 wide and text 100 wide, the label's x is trunc(160 - 50) = 110.
  const double width = label.frame().size.width;
  // Centred both ways; a text wider than the strip runs over both its edges.
  label.setFrame(ui::Rect(std::trunc(frame.size.width / 2 - width / 2), 0, width, frame.size.height));
  // Touches go through the strip to whatever lies beneath it.
  setUserInteractionEnabled(false);
}

// The label is added and sized first, because placeBubble reads m_hintLabel's fitted size to size
// the bubble. The 100×100 frame is only a starting point that sizeToFit replaces.
QuickHintLabelView::QuickHintLabelView(const std::string& text, const ui::Size& rootViewSize, const ui::Rect& target,
                                       bool showInCenter) {
  makeBubble(Look::Dark);
  addHintLabel(ui::Rect(10, 0, 100, 100), Look::Dark, text).sizeToFit();
  placeBubble(rootViewSize, target, showInCenter);
}

// The style argument only picks this overload. The bubble takes the white look, and nothing reads
// the value.
QuickHintLabelView::QuickHintLabelView(const std::string& text, const ui::Size& rootViewSize, const ui::Rect& target,
                                       bool showInCenter, int /*style*/) {
  makeBubble(Look::White);
  addHintLabel(ui::Rect(10, 0, 100, 100), Look::White, text).sizeToFit();
  placeBubble(rootViewSize, target, showInCenter);
}

// For a label of 80×15 the bubble is 100×31. In a 375×667 root it sits at x = long(275) / 2 = 137
// and y = long(636) / 2 = 318. No pointer is added.
QuickHintLabelView::QuickHintLabelView(const std::string& text, const ui::Size& rootViewSize) {
  makeBubble(Look::White);
  ui::Label& label = addHintLabel(ui::Rect(10, 0, 100, 100), Look::White, text);
  label.sizeToFit();
  const ui::Size line = label.frame().size;
  const double width = line.width + KBubbleHorizontalPadding;
  const double height = line.height + KBubbleVerticalPadding;
  // Whole points first, then halved with the remainder dropped.
  const auto centred = [](double outer, double inner) { return double(static_cast<long>(outer - inner) / 2); };
  setFrame(ui::Rect(centred(rootViewSize.width, width), centred(rootViewSize.height, height), width, height));
  // The x of 10 is half the horizontal padding. The label takes the bubble's full height so its
  // single line sits in the vertical middle.
  label.setFrame(ui::Rect(10, 0, line.width, height));
  setUserInteractionEnabled(false);
}

// Sets m_hintLabel; every constructor calls this exactly once, before any method that reads the
// pointer.
ui::Label& QuickHintLabelView::addHintLabel(const ui::Rect& frame, Look look, const std::string& text) {
  auto label = std::make_unique<ui::Label>(frame);
  label->setBackgroundColor(ui::Color::clear());
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setUserInteractionEnabled(false);
  if (look == Look::Dark) {
    // The dark look asks the current interface language for its face name. For a Cyrillic language
    // it also passes the text through utf8ChangeCase before showing it.
    const LanguageLook language = LanguageLook::current();
    label->setTextColor(ui::Color::white());
    label->setFont(quickHintFont(language.fontName("Roboto-Medium", "Baron Neue"), KFontSize));
    label->setText(language.cyrillic ? utf8ChangeCase(text, true) : text);
  } else {
    label->setTextColor(ui::Color::black());
    label->setFont(quickHintFont(kQuickHintWhiteFont, KFontSize));
    label->setText(text);
  }
  // The view hierarchy takes ownership; only a plain pointer is kept.
  m_hintLabel = static_cast<ui::Label*>(addSubview(std::move(label)));
  return *m_hintLabel;
}

void QuickHintLabelView::makeBubble(Look look) {
  // Only colour, corners and shadow are set here. The frame comes later, from placeBubble or the
  // centred constructor.
  setBackgroundColor(look == Look::Dark ? kQuickHintDarkBackground : ui::Color::white());
  layer().setCornerRadius(KBubbleCornerRadius);
  giveQuickHintBubbleShadow(layer());
}

// For a label of 80×15 the bubble is 100×31. With a target at y 400, its y is trunc(400 - 1.3 ×
// 31) = trunc(359.7) = 359, which puts its bottom edge at 390.
void QuickHintLabelView::placeBubble(const ui::Size& rootViewSize, const ui::Rect& target, bool showInCenter) {
  const ui::Size line = m_hintLabel->frame().size;
  const double width = line.width + KBubbleHorizontalPadding;
  const double height = line.height + KBubbleVerticalPadding;
  // Off-centre, the bubble's left edge lines up with the target's left edge; it is not centred on
  // the target.
  const double x = showInCenter ? std::trunc(rootViewSize.width / 2 - width / 2) : std::trunc(target.origin.x);
  // Not kept inside the root view: a target near its top puts the bubble above it.
  setFrame(ui::Rect(x, std::trunc(target.origin.y - KBubbleLift * height), width, height));
  // The frame must be set first, because addPointer centres the pointer on the bubble's width and
  // hangs it from the bubble's height.
  if (!showInCenter) addPointer();
  m_hintLabel->setFrame(ui::Rect(10, 0, line.width, height));
  setUserInteractionEnabled(false);
}

void QuickHintLabelView::addPointer() {
  // Without the artwork the bubble is still shown, just with no pointer.
  const ui::ImagePtr image = ui::Image::imageNamed(kQuickHintPointerImage);
  if (image == nullptr) return;
  // The artwork points up; turned upside down it points at the target below the bubble.
  const ui::ImagePtr turned =
      ui::Image::imageWithPicture(image->picture(), image->scale(), platform::ImageOrientation::DownMirrored);
  auto pointer = std::make_unique<ui::ImageView>(turned);
  const ui::Size size = turned->size();
  // The pointer is centred on the bubble and starts at its bottom edge, so it lies just outside
  // the bubble's bounds, below it.
  pointer->setFrame(ui::Rect(frame().size.width / 2 - size.width / 2, frame().size.height, size.width, size.height));
  giveQuickHintBubbleShadow(pointer->layer());
  // Below the label, which is added after it.
  insertSubviewBelow(std::move(pointer), m_hintLabel);
}

void QuickHintLabelView::setNewTitle(const std::string& text) {
  // Does nothing if the label was never made.
  if (m_hintLabel == nullptr) return;
  ui::Label& label = *m_hintLabel;
  label.setText(text);
  label.setUserInteractionEnabled(false);
  // Unlike the strip's constructor, only the side margins flex here, so the label keeps its fitted
  // width.
  label.setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin);
  label.sizeToFit();
  const double width = label.frame().size.width;
  const ui::Size view = frame().size;
  // The label is centred in the view's current width and given the view's full height. A text
  // wider than the view runs over both of its sides.
  label.setFrame(ui::Rect(std::trunc(view.width / 2 - width / 2), 0, width, view.height));
}

// The sizes tried are 12, 11, … 6, which is seven tries. If none fits, the label keeps the 6-point
// font. The family name is the label's current font, and a name no face draws falls back to the
// system font.
void QuickHintLabelView::sizeLabel(ui::Label& label, const ui::Rect& rect) {
  label.setFrame(rect);
  const std::string family = label.font().fontName();
  for (double size = KFontSize; size >= KSmallestFontSize; --size) {
    label.setFont(quickHintFont(family, size));
    ui::TextStyle style;
    style.font = label.font();
    style.lineBreakMode = ui::LineBreakMode::WordWrap;
    style.numberOfLines = 0;
    // The wrapped text height is measured at the label's width, with no line limit.
    const double height = ui::TextLayout({label.text(), {}, 0}, style, label.frame().size.width).size().height;
    if (height <= label.frame().size.height) return;
  }
}

void QuickHintLabelView::touchesBegan(const ui::TouchSet& /*touches*/) {
  // The delegate is told only if one was set. m_isTapped is set after it returns, either way.
  if (m_delegate != nullptr) m_delegate->hideQuickHint();
  m_isTapped = true;
}
