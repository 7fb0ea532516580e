// A table cell for one short step of a tutorial article: the step name in a narrow column with a
// green underline, the sentence beside it, a grey separator along the bottom.
#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <string>

// Built in code; its height for a width is the taller label's bottom plus a bottom margin.
class CustomShortStepsCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ShortStepCell";
  static constexpr double kColumnShare = 0.15;
  static constexpr double kStepX = 25;
  static constexpr double kStepY = 15;
  static constexpr double kSentenceGap = 40;
  static constexpr double kSentenceY = 11;
  static constexpr double kRightMargin = 10;
  static constexpr double kBottomMargin = 13.5;
  static constexpr double kLineHeight = 1.5;

  explicit CustomShortStepsCell(std::string reuseIdentifier = kReuseIdentifier);

  ui::Label* stepLabel() const { return m_stepLabel; }
  ui::Label* descriptionLabel() const { return m_descriptionLabel; }
  ui::View* stepLine() const { return m_stepLine; }
  ui::View* separatorLine() const { return m_separatorLine; }

  // The step name's font and letter case follow the interface language on every pass.
  void layoutSubviews() override;
  // The compressed fitting height at the given width.
  ui::Size sizeThatFits(const ui::Size& size) const override;

 private:
  // The labels' heights at the width, placed when place is set.
  double layoutForWidth(double width, bool place) const;

  ui::Label* m_stepLabel;
  ui::Label* m_descriptionLabel;
  ui::View* m_stepLine;
  ui::View* m_separatorLine;
};
