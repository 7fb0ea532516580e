// One photo of an album's grid or pages: its picture, and a tap that picks it.
#pragma once

#include <memory>

#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerView.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotoViewDelegate.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosElement.h"

class PhotoView : public CustomImagePickerView {
 public:
  explicit PhotoView(const ui::Rect& frame = {}) : CustomImagePickerView(frame) {}

  // The tap's action: hands the photo to the delegate.
  void elementSelected();

  PhotoViewDelegate* delegate() const { return m_delegate; }
  void setDelegate(PhotoViewDelegate* delegate) { m_delegate = delegate; }
  const std::shared_ptr<PhotosElement>& photosElement() const { return m_photosElement; }
  void setPhotosElement(std::shared_ptr<PhotosElement> element) { m_photosElement = std::move(element); }

 protected:
  // Subclasses call it when they are made: a tap anywhere on the photo picks it.
  void addSelectionTap();

 private:
  PhotoViewDelegate* m_delegate = nullptr;
  std::shared_ptr<PhotosElement> m_photosElement;
};
