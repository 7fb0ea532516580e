// One titled group of a tutorial article's full text: a title strip over the group's steps.
#include "Retouch/Help/TutorialStepContainerView.h"

#include "Retouch/Help/HelpLanguageStyle.h"

namespace {

// Only scheme 1 gets a background of its own; any scheme other than 0 gets a clear strip.
ui::Color tutorialGroupDarkBackground() { return ui::Color::rgb(1, 40, 50); }
ui::Color tutorialGroupStripColor() { return ui::Color::rgb(247, 247, 247); }
ui::Color tutorialGroupTitleColor() { return ui::Color::rgb(162, 161, 161); }
ui::Color tutorialGroupDarkTextColor() { return ui::Color::rgb(164, 169, 179); }
ui::Color tutorialGroupTextColor() { return ui::Color::rgb(65, 70, 81); }
ui::Color tutorialGroupGreyLineColor() { return ui::Color::rgb(191, 191, 191); }
ui::Color tutorialGroupGreenColor() { return ui::Color::rgb(0, 190, 140); }

}  // namespace

// The strip must be in _stepLabelBgView before createStepLabelWithFrame, which puts the title into
// it. records.at(0) throws std::out_of_range for an empty section.
TutorialStepContainerView::TutorialStepContainerView(const ui::Rect& frame, const TutorialSection& records,
                                                     uint64_t colorScheme)
    : ui::View(frame), _colorScheme(colorScheme) {
  const double width = frame.size.width;
  if (_colorScheme == kDarkScheme) setBackgroundColor(tutorialGroupDarkBackground());
  auto strip = std::make_unique<ui::View>(ui::Rect{0, 0, width, stripHeight()});
  strip->setBackgroundColor(_colorScheme == kOrdinaryScheme ? tutorialGroupStripColor() : ui::Color::clear());
  _stepLabelBgView = addSubview(std::move(strip));
  createStepLabelWithFrame(_stepLabelBgView->frame(), _colorScheme,
                           records.at(0).at(TutorialsData::kTitle).stringValue());

  const ui::Color textColor = _colorScheme == kDarkScheme ? tutorialGroupDarkTextColor() : tutorialGroupTextColor();
  // Every record becomes a step, the title's record included. A null-marker icon gives an empty
  // name, and so no circle.
  for (const TutorialRecord& record : records) {
    const std::string imageName = TutorialsData::isNullMarker(record, TutorialsData::kIconResName)
                                      ? std::string()
                                      : record.at(TutorialsData::kIconResName).stringValue();
    const bool indent = TutorialsData::cellType(record) == TutorialCellType::SubStep;
    // Steps are built at the icon's height; layoutSteps then gives each its own height and place.
    auto step = std::make_unique<TutorialStepView>(ui::Rect{0, 0, width, TutorialStepView::kIconSide}, imageName,
                                                   record.at(TutorialsData::kDescription).stringValue(), indent,
                                                   textColor);
    _itemsArray.push_back(static_cast<TutorialStepView*>(addSubview(std::move(step))));
  }
  layoutSteps(width);
}

double TutorialStepContainerView::stripHeight() const {
  return _colorScheme == kDarkScheme ? kDarkStripHeight : kOrdinaryStripHeight;
}

// Example: an ordinary group with steps of 50 and 70 gives 38 + 25 + (50 + 25) + (70 + 25) = 233.
double TutorialStepContainerView::getTotalHeight() const {
  double height = stripHeight() + kStepGap;
  for (const TutorialStepView* step : _itemsArray) height += step->getTotalHeight() + kStepGap;
  return height;
}

// The strip is laid out first because the title's place follows the strip's height. The steps are
// laid out again before being stacked, because the stacking reads their new heights.
void TutorialStepContainerView::updateControlsToFitSize(const ui::Size& size) {
  _stepLabelBgView->setFrame({0, 0, size.width, stripHeight()});
  updateStepLabelViewWithNewSize(size);
  for (TutorialStepView* step : _itemsArray)
    step->updateControlsToFitNewFrame({0, 0, size.width, TutorialStepView::kIconSide});
  layoutSteps(size.width);
}

// Example: ordinary scheme, the first step at y 63; if it is 50 high, the next starts at 138.
void TutorialStepContainerView::layoutSteps(double width) {
  // Kept in single precision, as the stacked heights always were.
  float y = static_cast<float>(stripHeight() + kStepGap);
  for (TutorialStepView* step : _itemsArray) {
    const double height = step->getTotalHeight();
    step->setFrame({0, y, width, height});
    y += static_cast<float>(height + kStepGap);
  }
}

// The grey line and green underline go on the group, not the strip. They are found again by tag
// whenever the title is laid out.
void TutorialStepContainerView::createStepLabelWithFrame(const ui::Rect& frame, uint64_t colorScheme,
                                                         const std::string& title) {
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  auto label = std::make_unique<ui::Label>();
  label->setNumberOfLines(1);
  label->setFont(style.font(kFontSize, "Roboto-Medium"));
  label->setText(style.look.titleCase(title));
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setTextColor(colorScheme == kOrdinaryScheme ? tutorialGroupTitleColor() : ui::Color::white());
  _steplabel = static_cast<ui::Label*>(_stepLabelBgView->addSubview(std::move(label)));

  if (colorScheme == kOrdinaryScheme) {
    auto greyLine = std::make_unique<ui::View>();
    greyLine->setTag(kGreyLineTag);
    greyLine->setBackgroundColor(tutorialGroupGreyLineColor());
    addSubview(std::move(greyLine));
    auto underline = std::make_unique<ui::View>();
    underline->setTag(kGreenUnderlineTag);
    underline->setBackgroundColor(tutorialGroupGreenColor());
    addSubview(std::move(underline));
  }
  updateStepLabelViewWithNewSize(frame.size);
}

// The title is measured on one line with no bounds. Ordinary titles fill the strip's height from
// its top. Dark titles are their own height, with their bottom on the strip's bottom. Any scheme
// but 0 is then moved down by the language's title inset.
void TutorialStepContainerView::updateStepLabelViewWithNewSize(const ui::Size& size) {
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  const double strip = stripHeight();
  const ui::Size fitted = _steplabel->sizeThatFits({});
  double top = 0;
  double height = strip;
  if (_colorScheme == kDarkScheme) {
    top = strip - fitted.height;
    height = fitted.height;
  }
  if (_colorScheme != kOrdinaryScheme) top += style.titleInset();

  // Example: a fitted width of 30 gives 40, which is centred over the 50-point icon column: left =
  // 30 + (50 − 40) / 2 = 35. A fitted width of 55 gives 65 and the left-aligned branch.
  const double width = fitted.width + kTitleExtraWidth;
  if (width > kCentredTitleMaxWidth) {
    // Too wide to centre over the icon column: it starts where the icons do.
    _steplabel->setTextAlignment(ui::TextAlignment::Left);
    _steplabel->setFrame({kTitleLeft, top, fitted.width, fitted.height});
  } else {
    _steplabel->setTextAlignment(ui::TextAlignment::Center);
    const float left = static_cast<float>(kTitleLeft + (TutorialStepView::kIconSide - width) / 2);
    _steplabel->setFrame({left, top, width, height});
  }

  // The grey line spans the width at the strip's bottom; the green underline spans only the title.
  if (_colorScheme != kOrdinaryScheme) return;
  viewWithTag(kGreyLineTag)->setFrame({0, strip, size.width, 1});
  const ui::Rect title = _steplabel->frame();
  viewWithTag(kGreenUnderlineTag)->setFrame({title.minX(), strip, title.size.width, kUnderlineHeight});
}
