// The gallery's reusable cell: one content view on a dark grey ground.
#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <memory>

// Every gallery screen fills its cells with one content view each; a recycled cell stops the
// loading of the content it showed before it is filled again.
class CustomImagePickerCell : public ui::CollectionViewCell {
 public:
  static constexpr int kBackgroundGrey = 24;  // of 255

  explicit CustomImagePickerCell(const ui::Rect& frame = {});

  // Replaces whatever the content view held with this view.
  void setContent(std::unique_ptr<ui::View> content);
  void prepareForReuse() override;
};
