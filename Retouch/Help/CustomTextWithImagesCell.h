// A row of the retouching article: a wrapping text with, under it, an optional before and after
// picture side by side.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <string>

// Built in code. The pictures take the before picture's proportions and are at most half the
// shorter screen side less 20 points wide each, so that on a tablet wider than that side they keep a
// phone's size; they stand 10 points apart, centred. The row is as tall as the text and the pictures
// with their margins, never lower than 80. Hairlines at the top and bottom of the content view stand
// in for the table's separators.
class CustomTextWithImagesCell : public ui::TableViewCell {
 public:
  static constexpr float kTextLeft = 20;
  static constexpr float kTextTop = 20;
  static constexpr float kTextToPictures = 20;
  static constexpr float kPictureGap = 10;
  static constexpr float kPictureMargin = 20;
  // The text's margins above and below it in the row's height.
  static constexpr float kTextPadding = 45;
  static constexpr float kMinimumHeight = 80;

  explicit CustomTextWithImagesCell(const std::string& reuseIdentifier);

  ui::Label* descriptionLabel() const { return _descriptionLabel; }
  ui::View* imagesBgView() const { return _imagesBgView; }
  ui::ImageView* beforeImageView() const { return _beforeImageView; }
  ui::ImageView* afterImageView() const { return _afterImageView; }

  void layoutSubviews() override;
  // The row height for the current layout.
  float getTotalContentHeight() const;
  // The shorter side of the main screen's bounds when smaller is true, else the longer one.
  static float getSmallScreenSideWidth(bool smaller);

 private:
  ui::Label* _descriptionLabel = nullptr;
  ui::View* _imagesBgView = nullptr;
  ui::ImageView* _beforeImageView = nullptr;
  ui::ImageView* _afterImageView = nullptr;
};
