// The row of the tutorial list: a background picture under the tutorial's number, title and
// one-sentence description, with a separator line along the bottom.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// Built in code: the picture fills the row; the texts stack at the left, 20 points in, centred
// vertically as a block. The Latin look keeps the cell's own faces and the caller's lower-case
// title; the Cyrillic look sets the title and number in Roboto-Medium, upper case, on every layout.
class CustomListItemCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ListItem";
  static constexpr double kSideMargin = 20;
  static constexpr double kVerticalMargin = 24;
  static constexpr double kNumberToTitle = 4;
  static constexpr double kTitleToDescription = 8;
  static constexpr double kSeparatorHeight = 1;

  CustomListItemCell();

  ui::Label& tutNumberLabel() { return *m_tutNumberLabel; }
  ui::Label& tutTitleLabel() { return *m_tutTitleLabel; }
  ui::Label& descriptionLabel() { return *m_descriptionLabel; }
  ui::ImageView& bgImageView() { return *m_bgImageView; }
  ui::View& separatorLine() { return *m_separatorLine; }

  // The smallest height that shows the texts at the cell's current width, margins included.
  double compressedFittingHeight();
  void layoutSubviews() override;

 private:
  void applyLanguageLook();
  // The heights of the number, the title and the description at the text width.
  struct TextHeights {
    double number, title, description;
    double total() const { return number + kNumberToTitle + title + kTitleToDescription + description; }
  };
  TextHeights measureTexts(double textWidth) const;

  ui::ImageView* m_bgImageView = nullptr;
  ui::Label* m_tutNumberLabel = nullptr;
  ui::Label* m_tutTitleLabel = nullptr;
  ui::Label* m_descriptionLabel = nullptr;
  ui::View* m_separatorLine = nullptr;
};
