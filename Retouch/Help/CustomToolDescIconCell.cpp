// The tool-icon help's row: its views and how they stack for the row's width.
#include "Retouch/Help/CustomToolDescIconCell.h"

#include <algorithm>
#include <memory>

#include "Retouch/Help/HelpLanguageStyle.h"

namespace {

// Every label built here wraps words over as many lines as needed on a clear background. The face
// name and size are passed on to helpFont.
std::unique_ptr<ui::Label> makeToolDescLabel(const ui::Rect& frame, const char* font, double size, const ui::Color& colour) {
  auto label = std::make_unique<ui::Label>(frame);
  label->setFont(helpFont(font, size));
  label->setTextColor(colour);
  label->setBackgroundColor(ui::Color::clear());
  label->setLineBreakMode(ui::LineBreakMode::WordWrap);
  label->setNumberOfLines(0);
  return label;
}

}  // namespace

// The frames set here use the content view's size at construction. layoutSubviews later replaces
// the frames of both labels.
CustomToolDescIconCell::CustomToolDescIconCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  ui::View& content = contentView();
  const ui::Size size = content.bounds().size;
  content.setBackgroundColor(ui::Color::white());

  auto circle = std::make_unique<ui::View>(ui::Rect(KIconCircleLeft, KIconCircleTop, KIconCircleSide, KIconCircleSide));
  circle->setBackgroundColor(ui::Color::rgb(1, 40, 55));
  // A corner radius of half the side turns the square into a circle.
  circle->layer().setCornerRadius(KIconCircleSide / 2);
  auto icon = std::make_unique<ui::ImageView>(ui::Rect(0, 0, KIconCircleSide, KIconCircleSide));
  // The icon keeps its own size in the middle of the circle.
  icon->setContentMode(ui::ContentMode::Center);
  m_iconImageView = static_cast<ui::ImageView*>(circle->addSubview(std::move(icon)));
  m_iconBgView = content.addSubview(std::move(circle));

  // The text starts just past the circle's side plus the gap.
  const float x = float(KIconCircleSide) + float(KTextGap);
  const double width = size.width - 110;
  m_nameLabel = static_cast<ui::Label*>(content.addSubview(
      makeToolDescLabel(ui::Rect(x, KIconCircleTop, width, 10), "Roboto-Medium", 14, ui::Color::rgb(60, 75, 81))));
  // The description's first top comes from the name label's placeholder height of 10 plus 20. It
  // is replaced in layout by the name's fitted bottom.
  m_descriptionLabel = static_cast<ui::Label*>(content.addSubview(makeToolDescLabel(
      ui::Rect(x, m_nameLabel->frame().size.height + 20, width, 10), "Roboto-Regular", 12, ui::Color::rgb(144, 144, 144))));

  // The cells draw their own separator, which stays on the bottom edge at every size.
  auto line = std::make_unique<ui::View>(ui::Rect(0, size.height - 1, size.width, 1));
  line->setBackgroundColor(ui::Color::rgb(217, 217, 217));
  line->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleTopMargin);
  content.addSubview(std::move(line));
}

// The circle's current width sets both the text's x and its width. So a row with a 320-point
// content view loses the circle's side and the right margin from the text width.
void CustomToolDescIconCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  contentView().layoutIfNeeded();
  const float circle = float(m_iconBgView->frame().size.width);
  const float x = circle + float(KTextGap);
  const float width = float(contentView().bounds().size.width) - circle - float(KTextRightMargin);

  // The name keeps its y but gets the new width and a 999-point height. sizeToFit then shrinks it
  // to the wrapped text.
  m_nameLabel->setFrame(ui::Rect(x, m_nameLabel->frame().origin.y, width, 999));
  m_nameLabel->sizeToFit();
  // The description goes below the name's fitted bottom. Its width is set before sizeToFit so that
  // it wraps at that width, and its origin is re-applied after.
  const double descriptionY = m_nameLabel->frame().maxY() + KNameToDescription;
  m_descriptionLabel->setFrame(ui::Rect(x, descriptionY, width, m_descriptionLabel->frame().size.height));
  m_descriptionLabel->sizeToFit();
  const ui::Size fitted = m_descriptionLabel->frame().size;
  m_descriptionLabel->setFrame(ui::Rect(x, descriptionY, fitted.width, fitted.height));
}

// Adds the two fitted label heights to the fixed padding and raises the result to the minimum
// height. Because it reads the last layout's frames, it is current only after layoutSubviews.
float CustomToolDescIconCell::getTotalContentHeight() const {
  const double height = m_nameLabel->frame().size.height + m_descriptionLabel->frame().size.height + KVerticalPadding;
  return float(std::max(height, KMinimumHeight));
}
