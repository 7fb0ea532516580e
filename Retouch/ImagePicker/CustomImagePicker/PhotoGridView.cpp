// Building a thumbnail of an album's grid.
#include "Retouch/ImagePicker/CustomImagePicker/PhotoGridView.h"

PhotoGridView::PhotoGridView(const ui::Rect& frame) : PhotoView(frame) {
  addSelectionTap();
  // A faint square shows where a thumbnail goes before its picture arrives.
  setBackgroundColor(ui::Color{1, 1, 1, 0.05});
  setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
}

void PhotoGridView::createSubviews() {
  const ui::Rect whole{{0, 0}, bounds().size};
  auto imageView = std::make_unique<ui::ImageView>(whole);
  imageView->setClipsToBounds(true);
  imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
  imageView->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  setImageView(std::move(imageView));
  setActivityIndicatorView(std::make_unique<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::White, whole));
}
