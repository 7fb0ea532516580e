// A row of the tool-icon help: the icon in a dark circle, the tool's name and one sentence.
#pragma once

#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// Built in code. The labels wrap at the content width less 90 points and stack under each other;
// the row is as tall as both plus 35 points, but never lower than 80. The subviews belong to the
// content view; the cell keeps plain pointers to them.
class CustomToolDescIconCell : public ui::TableViewCell {
 public:
  static constexpr double KIconCircleSide = 50;
  static constexpr double KIconCircleTop = 15;
  static constexpr double KIconCircleLeft = 20;
  // The labels start this far right of the circle and end this far from the content's right edge.
  static constexpr double KTextGap = 30;
  static constexpr double KTextRightMargin = 40;
  static constexpr double KNameToDescription = 10;
  static constexpr double KMinimumHeight = 80;
  static constexpr double KVerticalPadding = 35;

  explicit CustomToolDescIconCell(const std::string& reuseIdentifier);

  ui::Label& nameLabel() const { return *m_nameLabel; }
  ui::Label& descriptionLabel() const { return *m_descriptionLabel; }
  ui::ImageView& iconImageView() const { return *m_iconImageView; }
  ui::View& iconBgView() const { return *m_iconBgView; }

  void layoutSubviews() override;
  // The row height the labels' current sizes ask for.
  float getTotalContentHeight() const;

 private:
  ui::Label* m_nameLabel = nullptr;
  ui::Label* m_descriptionLabel = nullptr;
  ui::ImageView* m_iconImageView = nullptr;
  ui::View* m_iconBgView = nullptr;
};
