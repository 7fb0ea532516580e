// Building a full-size page of an album.
#include "Retouch/ImagePicker/CustomImagePicker/PhotoPageView.h"

#include <cmath>

#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerCell.h"

namespace {

// The page and its picture view share the cell's grey, so the bars left around an aspect-fit photo
// match the margin.
const ui::Color KPhotoPageBackground = ui::Color::rgb(CustomImagePickerCell::kBackgroundGrey, CustomImagePickerCell::kBackgroundGrey,
                                                      CustomImagePickerCell::kBackgroundGrey);

}  // namespace

PhotoPageView::PhotoPageView(const ui::Rect& frame) : PhotoView(frame) {
  const unsigned stretch = ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight;
  setBackgroundColor(KPhotoPageBackground);
  setAutoresizingMask(stretch);
  addSelectionTap();

  const double w = frame.size.width, h = frame.size.height;
  // Margins are rounded up to whole points: a 375 by 667 page gets ceil(1.875) = 2 and ceil(3.335)
  // = 4, which leaves a 371 by 659 picture at (2, 4).
  const double mx = std::ceil(w * KMarginShare), my = std::ceil(h * KMarginShare);
  const ui::Rect picture{{mx, my}, {w - 2 * mx, h - 2 * my}};
  auto imageView = std::make_unique<ui::ImageView>(picture);
  imageView->setBackgroundColor(KPhotoPageBackground);
  imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
  imageView->setAutoresizingMask(stretch);
  setImageView(std::move(imageView));
  // The spinner takes the picture's rectangle, not the whole page, so it is centred on where the
  // photo appears.
  setActivityIndicatorView(std::make_unique<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::White, picture));
}
