// What fetches a gallery item's picture, and the view that shows it while it comes.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

// The view a loader fills: where the picture goes, the picture itself, and a spinner for slow
// downloads.
class ThumbnailLoaderDelegate {
 public:
  virtual ~ThumbnailLoaderDelegate() = default;
  // The frame of the view that will show the picture.
  virtual ui::Rect getViewFrame() const = 0;
  // Shows the picture; null clears it.
  virtual void setThumbnail(ui::ImagePtr thumbnail) = 0;
  virtual void startActivityIndicator() = 0;
  virtual void stopActivityIndicator() = 0;
};

// Fetches one item's picture for its delegate, asynchronously. The base loads nothing; the
// variants (a library photo, a file of the Documents folder) do. Used on the main thread.
class CustomImagePickerThumbnailLoader {
 public:
  virtual ~CustomImagePickerThumbnailLoader() = default;

  virtual void loadThumbnail() {}
  // Cancels what is under way; whatever it would still deliver never reaches the delegate.
  virtual void stopThumbnailLoading() {}

  // The size to fetch, in pixels: the delegate's frame times the main screen's scale; nothing
  // without a delegate.
  ui::Size targetSize() const;

  ThumbnailLoaderDelegate* delegate() const { return m_delegate; }
  // Not owned: the view that owns the loader clears it before the loader goes.
  void setDelegate(ThumbnailLoaderDelegate* delegate) { m_delegate = delegate; }

 private:
  ThumbnailLoaderDelegate* m_delegate = nullptr;
};
