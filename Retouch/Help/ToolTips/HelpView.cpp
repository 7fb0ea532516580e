// The help overlay's layout and its fade-out on a tap.
#include "Retouch/Help/ToolTips/HelpView.h"

#include <cmath>
#include <memory>

namespace {

// Whole points first, then halved with the remainder dropped.
double helpViewCentredOrigin(double outer, double inner) { return double(static_cast<long>(outer - inner) / 2); }

}  // namespace

// The overlay's frame is the root view's bounds, and its flexible width and height keep it
// covering the root when the root resizes. The root's size is read once here, so every subview's
// starting position comes from the size at construction.
HelpView::HelpView(const std::string& text, const ui::View& rootView) : ui::View(rootView.bounds()) {
  const ui::Size root = rootView.bounds().size;
  setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  // Black at 0.2 alpha dims the screen beneath without hiding it.
  setBackgroundColor(ui::Color::rgb(0, 0, 0, 0.2));

  // The hint line is half the root's width and centred in it. For a root 375 wide it is 187.5
  // wide, and its x is long(375 - 187.5) = 187, halved to 93 by integer division.
  auto hintLine = std::make_unique<ui::Label>(
      ui::Rect(helpViewCentredOrigin(root.width, root.width / 2), KHintLineTop, root.width / 2, KHintLineHeight));
  hintLine->setText(KHintLine);
  hintLine->setFont(ui::Font::systemFont(17));
  hintLine->setTextColor(ui::Color::rgb(128, 128, 128));
  hintLine->setBackgroundColor(ui::Color::clear());
  hintLine->setTextAlignment(ui::TextAlignment::Center);
  addSubview(std::move(hintLine));

  // The 200×100 box is centred. For a 375×667 root it sits at x = 175 / 2 = 87 and y = 567 / 2 =
  // 283. Its four flexible margins keep it centred as the overlay resizes.
  auto box = std::make_unique<ui::View>(ui::Rect(helpViewCentredOrigin(root.width, KBoxWidth),
                                                 helpViewCentredOrigin(root.height, KBoxHeight), KBoxWidth, KBoxHeight));
  box->setBackgroundColor(ui::Color::rgb(255, 255, 255, 0.7));
  box->layer().setCornerRadius(KBoxCornerRadius);
  box->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                           ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleBottomMargin);
  m_textBox = addSubview(std::move(box));

  const double textWidth = KBoxWidth - 2 * KTextInset;
  auto label = std::make_unique<ui::Label>(ui::Rect(KTextInset, KTextInset, textWidth, KTextHeight));
  label->setFont(ui::Font::fontWithName("Roboto-Light", KTextFontSize).value_or(ui::Font::systemFont(KTextFontSize)));
  label->setTextColor(ui::Color::rgb(85, 85, 85));
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setBackgroundColor(ui::Color::clear());
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::WordWrap);
  label->setText(text);
  // sizeToFit only measures the wrapped height here. The frame is then set back to the full
  // 180-point text width, so centred lines stay centred in the box whatever width sizeToFit chose.
  label->sizeToFit();
  const double fitted = label->frame().size.height;
  label->setFrame(ui::Rect(KTextInset, KTextInset, textWidth, fitted));
  m_textLabel = static_cast<ui::Label*>(m_textBox->addSubview(std::move(label)));

  // Grows downward: the top edge stays where the 100-point box has it.
  if (fitted > KTextHeight) {
    // A text that fits in 110 points is 30 over the 80-point room, so the box becomes 130 high.
    ui::Rect frame = m_textBox->frame();
    frame.size.height = KBoxHeight + (fitted - KTextHeight);
    m_textBox->setFrame(frame);
  }
}

void HelpView::touchesBegan(const ui::TouchSet& /*touches*/) {
  // A weak handle is taken before animating, because the completion runs later and the view may
  // have been destroyed by then.
  const std::weak_ptr<const void> alive = lifetime();
  // The view is removed only in the completion, after alpha reaches 0, so the fade is seen first.
  // A second touch during the fade starts another animation, and each one ends in a removal.
  ui::View::animate(KFadeOutDuration, 0, ui::kAnimationOptionCurveEaseIn, [this] { setAlpha(0); },
                    [this, alive](bool) {
                      if (!alive.expired()) removeFromSuperview();
                    });
}
