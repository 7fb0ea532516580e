// The gallery cell's content and its reuse.
#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerCell.h"

#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerView.h"

CustomImagePickerCell::CustomImagePickerCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {
  setBackgroundColor(ui::Color::rgb(kBackgroundGrey, kBackgroundGrey, kBackgroundGrey));
  contentView().setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleWidth |
                                    ui::kAutoresizingFlexibleRightMargin | ui::kAutoresizingFlexibleTopMargin |
                                    ui::kAutoresizingFlexibleHeight | ui::kAutoresizingFlexibleBottomMargin);
}

void CustomImagePickerCell::setContent(std::unique_ptr<ui::View> content) {
  while (!contentView().subviews().empty()) contentView().subviews().back()->removeFromSuperview();
  if (content) contentView().addSubview(std::move(content));
}

void CustomImagePickerCell::prepareForReuse() {
  ui::CollectionViewCell::prepareForReuse();
  // The old content's picture may still be on its way; it must not land in the new item.
  for (const auto& subview : contentView().subviews()) {
    if (auto* content = dynamic_cast<CustomImagePickerView*>(subview.get())) content->stopThumbnailLoading();
  }
}
