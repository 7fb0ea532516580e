// A row of the retouching article: its views and how the text and pictures stack for its width.
#include "Retouch/Help/CustomTextWithImagesCell.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <memory>

namespace {

// The autoresizing mask keeps each hairline fixed to its edge as the content view resizes.
std::unique_ptr<ui::View> customTextWithImagesHairline(const ui::Rect& frame, unsigned autoresizing) {
  auto line = std::make_unique<ui::View>(frame);
  line->setBackgroundColor(ui::Color::rgb(217, 217, 217));
  line->setAutoresizingMask(autoresizing);
  return line;
}

// Aspect-fit shows the whole picture inside whatever frame layout gives it.
std::unique_ptr<ui::ImageView> customTextWithImagesPicture() {
  auto picture = std::make_unique<ui::ImageView>();
  picture->setContentMode(ui::ContentMode::ScaleAspectFit);
  return picture;
}

}  // namespace

// The frames set here come from the content view's size at construction. layoutSubviews replaces
// those of the label and the picture strip. The hairlines follow the size only through their
// masks.
CustomTextWithImagesCell::CustomTextWithImagesCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(reuseIdentifier) {
  ui::View& content = contentView();
  const float width = static_cast<float>(content.bounds().size.width);
  const float height = static_cast<float>(content.bounds().size.height);
  content.setBackgroundColor(ui::Color::white());
  content.addSubview(customTextWithImagesHairline(
      {0, 0, width, 1}, ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleBottomMargin));

  // The height of 10 is a placeholder; sizeToFit in layout sets the real one.
  auto label = std::make_unique<ui::Label>(ui::Rect{kTextLeft, 25, width - 2 * kTextLeft, 10});
  label->setFont(helpFont("Roboto-Light", 13));
  label->setTextColor(ui::Color::rgb(65, 70, 81));
  label->setBackgroundColor(ui::Color::clear());
  label->setLineBreakMode(ui::LineBreakMode::WordWrap);
  label->setNumberOfLines(0);
  label->setTextAlignment(ui::TextAlignment::Left);
  _descriptionLabel = static_cast<ui::Label*>(content.addSubview(std::move(label)));

  // The strip holds both pictures, so that hiding it removes them together. Their frames are set
  // only in layout.
  auto strip = std::make_unique<ui::View>(ui::Rect{0, 45, width, 100});
  strip->setBackgroundColor(ui::Color::clear());
  _beforeImageView = static_cast<ui::ImageView*>(strip->addSubview(customTextWithImagesPicture()));
  _afterImageView = static_cast<ui::ImageView*>(strip->addSubview(customTextWithImagesPicture()));
  _imagesBgView = content.addSubview(std::move(strip));

  content.addSubview(customTextWithImagesHairline(
      {0, height - 1, width, 1}, ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleTopMargin));
}

// Reads the main screen's bounds on each call, so the result follows the screen's current
// orientation.
float CustomTextWithImagesCell::getSmallScreenSideWidth(bool smaller) {
  const ui::Size screen = ui::Screen::mainScreen().bounds().size;
  const double side = smaller ? std::min(screen.width, screen.height) : std::max(screen.width, screen.height);
  return static_cast<float>(side);
}

void CustomTextWithImagesCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  contentView().layoutIfNeeded();
  const float width = static_cast<float>(contentView().bounds().size.width);

  // The full text width is set before sizeToFit, so that the label wraps at that width. The fitted
  // size is then re-applied at the fixed origin.
  _descriptionLabel->setFrame(
      {kTextLeft, kTextTop, width - 2 * kTextLeft, _descriptionLabel->frame().size.height});
  _descriptionLabel->sizeToFit();
  const ui::Size fitted = _descriptionLabel->frame().size;
  _descriptionLabel->setFrame({kTextLeft, kTextTop, fitted.width, fitted.height});

  const float stripTop = static_cast<float>(fitted.height) + kTextTop + kTextToPictures;
  const ui::ImagePtr& before = _beforeImageView->image();
  // Without a before picture, the strip is hidden and made 1 point tall, whatever the after
  // picture holds.
  if (!before) {
    _imagesBgView->setFrame({0, stripTop, width, 1});
    _imagesBgView->setHidden(true);
    return;
  }
  // Both pictures take the before picture's proportions.
  const ui::Size imageSize = before->size();
  const float imageWidth = static_cast<float>(imageSize.width);
  const float imageHeight = static_cast<float>(imageSize.height);
  // Each picture is at most half of the narrower of the row and the screen's shorter side, less
  // 20. On a 768-wide row with a 375-point shorter side, that gives 167.5. A 400 by 300 picture
  // then becomes 167.5 by 125.625.
  const float widest = std::min(width, getSmallScreenSideWidth(true)) / 2 - kPictureMargin;
  const float pictureHeight = widest * imageHeight / imageWidth;
  // This recomputes the width from the height, which gives back the same width up to float
  // rounding.
  const float pictureWidth = pictureHeight * imageWidth / imageHeight;
  _imagesBgView->setHidden(false);
  _imagesBgView->setFrame({0, stripTop, width, pictureHeight});
  // Centres the pair with the 10-point gap. In the example above, the before picture starts at
  // (768 − 335 − 10) / 2 = 211.5 and the after picture at 389.
  const float beforeX = (width - 2 * pictureWidth - kPictureGap) / 2;
  _beforeImageView->setFrame({beforeX, 0, pictureWidth, pictureHeight});
  _afterImageView->setFrame({beforeX + pictureWidth + kPictureGap, 0, pictureWidth, pictureHeight});
}

// Reads the frames from the last layout, so it reflects the current text only after layoutSubviews
// has run. A 40-point text gives 85. With 125.625-point pictures, it gives 230.625. Anything below
// 80 is raised to 80.
float CustomTextWithImagesCell::getTotalContentHeight() const {
  float height = static_cast<float>(_descriptionLabel->frame().size.height) + kTextPadding;
  if (_beforeImageView->image()) height += static_cast<float>(_imagesBgView->frame().size.height) + kPictureMargin;
  return std::max(height, kMinimumHeight);
}
