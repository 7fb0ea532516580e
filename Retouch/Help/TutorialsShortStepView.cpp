// One line of a tutorial article's short summary: the step name in a narrow column, its sentence
// beside it, and a green underline under the name.
#include "Retouch/Help/TutorialsShortStepView.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "iOSUtils/SysInfo/SysInfo.h"

#include <algorithm>

namespace {

// Where the labels start, by language: the Latin face sits lower in its line.
struct TutorialsShortStepTops {
  double step;
  double sentence;
};

// With a Cyrillic look both labels start 12 points down; otherwise the step name starts at 15 and
// the sentence at 11.
TutorialsShortStepTops tutorialsShortStepTops(const HelpLanguageStyle& style) {
  return style.look.cyrillic ? TutorialsShortStepTops{12, 12} : TutorialsShortStepTops{15, 11};
}

}  // namespace

// The height in the given frame is ignored: the labels are laid out for its width first, so their
// frames exist, and the view is then resized to the taller label plus 13.5.
TutorialsShortStepView::TutorialsShortStepView(const ui::Rect& frame, const std::string& stepText,
                                               const std::string& descriptionText)
    : ui::View(frame) {
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  auto step = std::make_unique<ui::Label>();
  step->setFont(style.font(kFontSize, "Roboto-Medium"));
  step->setText(style.look.titleCase(stepText));
  step->setTextColor(ui::Color::rgb(162, 161, 161));
  // Zero lines with word wrap lets each label grow as tall as its text needs, so the height comes
  // from sizeThatFits in layoutForWidth.
  step->setNumberOfLines(0);
  step->setLineBreakMode(ui::LineBreakMode::WordWrap);
  step->setTextAlignment(ui::TextAlignment::Center);
  _stepLabel = static_cast<ui::Label*>(addSubview(std::move(step)));

  auto sentence = std::make_unique<ui::Label>();
  sentence->setFont(helpFont("Roboto-Light", kFontSize));
  sentence->setText(descriptionText);
  sentence->setTextColor(ui::Color::black());
  sentence->setNumberOfLines(0);
  sentence->setLineBreakMode(ui::LineBreakMode::WordWrap);
  sentence->setTextAlignment(ui::TextAlignment::Left);
  _textLabel = static_cast<ui::Label*>(addSubview(std::move(sentence)));

  layoutForWidth(frame.size.width);
  setBackgroundColor(ui::Color::clear());
  setFrame({frame.minX(), frame.minY(), frame.size.width, tallerLabelHeight() + kInitialBottomSpace});
}

void TutorialsShortStepView::addGreenAndSeparatorLine(bool visible, double y) {
  const double thickness = SysInfo::is5_5InchDisplay() ? 1 : 0.5;
  // Both lines sit 1.5 above y. The separator spans the full width and follows width changes and
  // the bottom edge through its autoresizing mask.
  auto separator = std::make_unique<ui::View>(ui::Rect{0, y - kUnderlineHeight, bounds().size.width, thickness});
  separator->setTag(kSeparatorTag);
  separator->setBackgroundColor(ui::Color::rgb(191, 191, 191));
  separator->setAlpha(visible ? 1 : 0);
  separator->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleTopMargin);
  addSubview(std::move(separator));

  // The underline copies the step label's present frame, so it only lines up if the labels were
  // laid out first. Each call adds another pair, and _greenLineView keeps the last underline.
  const ui::Rect step = _stepLabel->frame();
  auto underline =
      std::make_unique<ui::View>(ui::Rect{step.minX(), y - kUnderlineHeight, step.size.width, kUnderlineHeight});
  underline->setTag(kGreenLineTag);
  underline->setBackgroundColor(ui::Color::rgb(0, 190, 140));
  underline->setAlpha(visible ? 1 : 0);
  _greenLineView = addSubview(std::move(underline));
}

// For example, labels 30 and 45 tall give 45 + 24 = 69, or 70.5 once an underline exists.
double TutorialsShortStepView::getTotalHeight() const {
  const double underline = _greenLineView ? _greenLineView->frame().size.height : 0;
  return underline + kBottomSpace + tallerLabelHeight();
}

// This changes only the subviews, not this view's frame. The underline moves to the taller label's
// height plus 24, and the separator is left to its autoresizing mask.
void TutorialsShortStepView::updateControlsToFitNewFrame(const ui::Rect& frame) {
  layoutForWidth(frame.size.width);
  if (!_greenLineView) return;
  const ui::Rect step = _stepLabel->frame();
  _greenLineView->setFrame({step.minX(), tallerLabelHeight() + kBottomSpace, step.size.width, kUnderlineHeight});
}

double TutorialsShortStepView::tallerLabelHeight() const {
  return std::max(_stepLabel->frame().size.height, _textLabel->frame().size.height);
}

void TutorialsShortStepView::layoutForWidth(double width) {
  const TutorialsShortStepTops tops = tutorialsShortStepTops(HelpLanguageStyle::current());
  // Single precision, so the columns land on the same fractions as they always did.
  const float column = static_cast<float>(width * kColumnShare);
  const ui::Size step = _stepLabel->sizeThatFits({column, 0});
  // A step name narrower than its column is centred in it: a column of 48 and a name 30 wide start
  // at 25 + 9 = 34.
  const double stepLeft = step.width < column ? kStepLeft + (column - step.width) / 2 : kStepLeft;
  _stepLabel->setFrame({stepLeft, tops.step, step.width, step.height});

  // The sentence starts at the column width plus 40, without the 25-point inset. A width of 320
  // gives a left edge of 88 and a width of 320 - 88 - 10 = 222.
  const float sentenceLeft = column + static_cast<float>(kSentenceGap);
  const float sentenceWidth = static_cast<float>(width) - sentenceLeft - static_cast<float>(kSentenceRightMargin);
  const ui::Size sentence = _textLabel->sizeThatFits({sentenceWidth, 10});
  _textLabel->setFrame({sentenceLeft, tops.sentence, sentence.width, sentence.height});
}
