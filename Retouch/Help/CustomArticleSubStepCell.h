// A table cell for a sub-step of a tutorial article: a round icon and the text beside it.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <string>

// Built in code; its height for a width is the lower of the icon and the text plus a margin.
class CustomArticleSubStepCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SubStepCell";
  static constexpr double kIconSide = 50;
  static constexpr double kIconCornerRadius = 25;
  static constexpr double kSideMargin = 30;
  static constexpr double kTextX = 110;
  static constexpr double kTopMargin = 10;
  static constexpr double kBottomMargin = 10;

  explicit CustomArticleSubStepCell(std::string reuseIdentifier = kReuseIdentifier);

  ui::Label* descriptionLabel() const { return m_descriptionLabel; }
  ui::ImageView* iconImageView() const { return m_iconImageView; }

  void layoutSubviews() override;
  ui::Size sizeThatFits(const ui::Size& size) const override;

 private:
  double layoutForWidth(double width, bool place) const;

  ui::Label* m_descriptionLabel;
  ui::ImageView* m_iconImageView;
};
