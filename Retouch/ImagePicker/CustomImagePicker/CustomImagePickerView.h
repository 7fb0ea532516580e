// The base of every gallery item's content: a picture a loader fetches, and a spinner.
#pragma once

#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerThumbnailLoader.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <memory>

// One album tile, thumbnail or page shows its picture through this view. Subclasses build the
// image view and the spinner in createSubviews and give it a loader; the view is its loader's
// delegate. Going away, it first takes itself from the loader, so nothing the loader still
// delivers can reach it.
class CustomImagePickerView : public ui::View, public ThumbnailLoaderDelegate {
 public:
  explicit CustomImagePickerView(const ui::Rect& frame = {});
  ~CustomImagePickerView() override;

  // Builds the subviews; the base has none.
  virtual void createSubviews() {}
  // Stops the loader: a recycled cell calls it before it takes new content.
  void stopThumbnailLoading();

  // The image view's frame; nothing without one.
  ui::Rect getViewFrame() const override;
  void setThumbnail(ui::ImagePtr thumbnail) override;
  void startActivityIndicator() override;
  void stopActivityIndicator() override;

  CustomImagePickerThumbnailLoader* thumbnailLoader() const { return m_thumbnailLoader.get(); }
  // Takes the loader and becomes its delegate; the previous one is stopped from reaching the view.
  void setThumbnailLoader(std::unique_ptr<CustomImagePickerThumbnailLoader> loader);
  ui::ImageView* imageView() const { return m_imageView; }
  ui::ActivityIndicatorView* activityIndicatorView() const { return m_activityIndicatorView; }

 protected:
  // Each adds the view as a subview in place of the previous one, and answers it.
  ui::ImageView* setImageView(std::unique_ptr<ui::ImageView> imageView);
  ui::ActivityIndicatorView* setActivityIndicatorView(std::unique_ptr<ui::ActivityIndicatorView> indicator);

 private:
  void releaseThumbnailLoader();

  std::unique_ptr<CustomImagePickerThumbnailLoader> m_thumbnailLoader;
  ui::ImageView* m_imageView = nullptr;                       // a subview
  ui::ActivityIndicatorView* m_activityIndicatorView = nullptr;  // a subview
};
