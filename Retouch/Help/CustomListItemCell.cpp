// The row of the tutorial list: a background picture under the tutorial's number, title and
// one-sentence description, with a separator line along the bottom.
#include "Retouch/Help/CustomListItemCell.h"

#include "Retouch/Help/HelpLanguageStyle.h"

#include <algorithm>

namespace {

// These sizes are reused when the Cyrillic look swaps the faces, so that the sizes stay the same
// in both looks.
constexpr double kListItemNumberSize = 10;
constexpr double kListItemTitleSize = 16;
constexpr double kListItemDescriptionSize = 13;

// Every label is left-aligned and word-wrapped. The number is given 1 line, while the title and
// description get 0 lines.
std::unique_ptr<ui::Label> makeListItemLabel(const ui::Font& font, const ui::Color& color, int lines) {
  auto label = std::make_unique<ui::Label>();
  label->setFont(font);
  label->setTextColor(color);
  label->setNumberOfLines(lines);
  label->setLineBreakMode(ui::LineBreakMode::WordWrap);
  label->setTextAlignment(ui::TextAlignment::Left);
  return label;
}

}  // namespace

// The content view clips, so that the aspect-filled background picture cannot spill outside the
// row.
CustomListItemCell::CustomListItemCell() : ui::TableViewCell(kReuseIdentifier) {
  ui::View& content = contentView();
  content.setClipsToBounds(true);
  auto background = std::make_unique<ui::ImageView>();
  background->setContentMode(ui::ContentMode::ScaleAspectFill);
  // addSubview's returned view is cast back to the type that was passed in, which keeps a typed
  // pointer to the view that the content view now holds.
  m_bgImageView = static_cast<ui::ImageView*>(content.addSubview(std::move(background)));
  m_tutNumberLabel = static_cast<ui::Label*>(content.addSubview(makeListItemLabel(
      helpFont(HelpLanguageStyle::kLatinFont, kListItemNumberSize), ui::Color::rgb(0, 190, 140), 1)));
  m_tutTitleLabel = static_cast<ui::Label*>(content.addSubview(
      makeListItemLabel(helpFont(HelpLanguageStyle::kLatinFont, kListItemTitleSize), ui::Color::white(), 0)));
  m_descriptionLabel = static_cast<ui::Label*>(content.addSubview(
      makeListItemLabel(helpFont("Roboto-Light", kListItemDescriptionSize), ui::Color::rgb(226, 240, 236), 0)));
  auto separator = std::make_unique<ui::View>();
  separator->setBackgroundColor(ui::Color::rgb(204, 244, 232));
  m_separatorLine = content.addSubview(std::move(separator));
}

// The Latin look returns at once and leaves the faces and text as they are. The Cyrillic look sets
// the faces and re-cases the title and number on every call, so that measuring and layout both see
// the same look.
void CustomListItemCell::applyLanguageLook() {
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  if (!style.look.cyrillic) return;
  m_tutTitleLabel->setFont(helpFont("Roboto-Medium", kListItemTitleSize));
  m_tutTitleLabel->setText(style.look.titleCase(m_tutTitleLabel->text()));
  m_tutNumberLabel->setFont(helpFont("Roboto-Medium", kListItemNumberSize));
  m_tutNumberLabel->setText(style.look.titleCase(m_tutNumberLabel->text()));
}

CustomListItemCell::TextHeights CustomListItemCell::measureTexts(double textWidth) const {
  return {m_tutNumberLabel->sizeThatFits({textWidth, 0}).height, m_tutTitleLabel->sizeThatFits({textWidth, 0}).height,
          m_descriptionLabel->sizeThatFits({textWidth, 0}).height};
}

// The language look is applied first, so that the measured heights match what layout will draw.
// This measures at the cell's bounds, not at the content view's.
double CustomListItemCell::compressedFittingHeight() {
  applyLanguageLook();
  // Clamping to 0 keeps the text width from going negative in rows narrower than 40. A width of
  // 375 gives a text width of 335, and the result is the text total plus 48.
  const double textWidth = std::max(0.0, bounds().size.width - 2 * kSideMargin);
  return measureTexts(textWidth).total() + 2 * kVerticalMargin;
}

void CustomListItemCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  applyLanguageLook();
  const ui::Size size = contentView().bounds().size;
  const double textWidth = std::max(0.0, size.width - 2 * kSideMargin);
  const TextHeights heights = measureTexts(textWidth);
  // Centres the text block vertically. A 200-point row with a 100-point block starts at 50. A row
  // too short for the block keeps the 24-point top margin, and the overflow is clipped at the
  // bottom.
  double y = std::max(kVerticalMargin, (size.height - heights.total()) / 2);
  m_bgImageView->setFrame({0, 0, size.width, size.height});
  m_tutNumberLabel->setFrame({kSideMargin, y, textWidth, heights.number});
  y += heights.number + kNumberToTitle;
  m_tutTitleLabel->setFrame({kSideMargin, y, textWidth, heights.title});
  y += heights.title + kTitleToDescription;
  m_descriptionLabel->setFrame({kSideMargin, y, textWidth, heights.description});
  // The separator is the bottom point of the row and spans the full width.
  m_separatorLine->setFrame({0, size.height - kSeparatorHeight, size.width, kSeparatorHeight});
}
