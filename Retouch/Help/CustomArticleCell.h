// A table cell for one step of a tutorial article: its title with a green underline, then an
// optional round icon with the step's text beside it.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <optional>
#include <string>

// One side of the icon area, changed by whoever fills the cell.
struct TutorialCellConstraint {
  double constant = 0;
};

// Built in code; its height for a width is the lower of the icon area and the text plus a margin.
class CustomArticleCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "StepCell";
  static constexpr double kIconSide = 50;
  static constexpr double kNoIconSide = 1;
  static constexpr double kIconCornerRadius = 25;
  static constexpr double kSideMargin = 30;
  static constexpr double kTitleY = 15;
  static constexpr double kUnderlineGap = 5;
  static constexpr double kUnderlineHeight = 1.5;
  static constexpr double kBodyGap = 15;
  static constexpr double kBottomMargin = 20;

  explicit CustomArticleCell(std::string reuseIdentifier = kReuseIdentifier);

  ui::Label* stepLabel() const { return m_stepLabel; }
  ui::Label* descriptionLabel() const { return m_descriptionLabel; }
  ui::ImageView* iconImageView() const { return m_iconImageView; }
  ui::View* iconBgView() const { return m_iconBgView; }
  TutorialCellConstraint& widthConstraint() { return m_widthConstraint; }
  TutorialCellConstraint& heightConstraint() { return m_heightConstraint; }
  ui::View* stepLine() const { return m_stepLine; }

  // The named image in the round icon area, or, for no icon, the area shrunk to 1 by 1 and hidden.
  void showIcon(const std::optional<std::string>& iconName);

  void layoutSubviews() override;
  ui::Size sizeThatFits(const ui::Size& size) const override;

 private:
  double layoutForWidth(double width, bool place) const;

  ui::Label* m_stepLabel;
  ui::Label* m_descriptionLabel;
  ui::View* m_iconBgView;
  ui::ImageView* m_iconImageView;
  ui::View* m_stepLine;
  TutorialCellConstraint m_widthConstraint{kIconSide};
  TutorialCellConstraint m_heightConstraint{kIconSide};
};
