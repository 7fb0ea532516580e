// The gallery content view: its picture, spinner and loader.
#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerView.h"

CustomImagePickerView::CustomImagePickerView(const ui::Rect& frame) : ui::View(frame) {}

// Detaches from the loader before the subviews go.
CustomImagePickerView::~CustomImagePickerView() { releaseThumbnailLoader(); }

void CustomImagePickerView::releaseThumbnailLoader() {
  if (!m_thumbnailLoader) return;
  // The delegate is cleared before the reset, so nothing the loader does while being destroyed
  // reaches this view.
  m_thumbnailLoader->setDelegate(nullptr);
  m_thumbnailLoader.reset();
}

void CustomImagePickerView::stopThumbnailLoading() {
  // The loader is kept, so it can be asked to load again.
  if (m_thumbnailLoader) m_thumbnailLoader->stopThumbnailLoading();
}

// No image view gives an empty frame, so the loader's target size is empty too.
ui::Rect CustomImagePickerView::getViewFrame() const { return m_imageView ? m_imageView->frame() : ui::Rect{}; }

void CustomImagePickerView::setThumbnail(ui::ImagePtr thumbnail) {
  if (m_imageView) m_imageView->setImage(std::move(thumbnail));
}

void CustomImagePickerView::startActivityIndicator() {
  if (m_activityIndicatorView) m_activityIndicatorView->startAnimating();
}

void CustomImagePickerView::stopActivityIndicator() {
  if (m_activityIndicatorView) m_activityIndicatorView->stopAnimating();
}

void CustomImagePickerView::setThumbnailLoader(std::unique_ptr<CustomImagePickerThumbnailLoader> loader) {
  // The old loader is detached and destroyed before the new one arrives. A null loader just leaves
  // the view without one.
  releaseThumbnailLoader();
  m_thumbnailLoader = std::move(loader);
  if (m_thumbnailLoader) m_thumbnailLoader->setDelegate(this);
}

ui::ImageView* CustomImagePickerView::setImageView(std::unique_ptr<ui::ImageView> imageView) {
  // The old view leaves the hierarchy first, so the view never holds two of them.
  if (m_imageView) m_imageView->removeFromSuperview();
  // The subview list owns the view. The cast pointer is only a handle to the object passed in.
  m_imageView = imageView ? static_cast<ui::ImageView*>(addSubview(std::move(imageView))) : nullptr;
  return m_imageView;
}

ui::ActivityIndicatorView* CustomImagePickerView::setActivityIndicatorView(
    std::unique_ptr<ui::ActivityIndicatorView> indicator) {
  if (m_activityIndicatorView) m_activityIndicatorView->removeFromSuperview();
  m_activityIndicatorView = indicator ? static_cast<ui::ActivityIndicatorView*>(addSubview(std::move(indicator))) : nullptr;
  return m_activityIndicatorView;
}
