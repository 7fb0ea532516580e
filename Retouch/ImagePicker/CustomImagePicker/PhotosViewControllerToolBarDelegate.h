// What the album screen's toolbar asks of whoever switches the preview modes.
#pragma once

class PhotosViewControllerToolBarDelegate {
 public:
  virtual ~PhotosViewControllerToolBarDelegate() = default;
  // 0 small thumbnails, 1 medium, 2 one a row (or full-size pages).
  virtual void changePreviewMode(int mode) = 0;
  virtual int previewMode() const = 0;
};
