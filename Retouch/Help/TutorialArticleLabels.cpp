// The wrapping labels of the tutorial article's views and cells.
#include "Retouch/Help/TutorialArticleLabels.h"

#include <algorithm>

// Unlimited word-wrapped lines on a clear background. The caller sets the text and the frame.
std::unique_ptr<ui::Label> makeTutorialArticleLabel(const ui::Font& font, const ui::Color& color,
                                                    ui::TextAlignment alignment) {
  auto label = std::make_unique<ui::Label>();
  label->setFont(font);
  label->setTextColor(color);
  label->setTextAlignment(alignment);
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::WordWrap);
  label->setBackgroundColor(ui::Color::clear());
  return label;
}

double tutorialArticleFittedHeight(const ui::Label& label, double width) {
  // No text gives 0, so an empty label takes no room rather than one line's height.
  if (label.text().empty()) return 0;
  // Negative widths are clamped to zero before measuring.
  return label.sizeThatFits({std::max(0.0, width), 0}).height;
}

// The height is returned so the caller can stack the next label at y plus that height.
double placeTutorialArticleLabel(ui::Label& label, double x, double y, double width) {
  const double height = tutorialArticleFittedHeight(label, width);
  label.setFrame({x, y, width, height});
  return height;
}
