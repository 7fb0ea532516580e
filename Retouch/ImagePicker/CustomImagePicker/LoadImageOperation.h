// Making one Documents-folder file's thumbnail on the gallery's loading queue.
#pragma once

#include <atomic>
#include <memory>

#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerThumbnailLoader.h"
#include "iOSUtils/ImageProvider/FileInfo.h"
#include "platform/SerialOperationQueue.h"

namespace platform {
class PlatformImage;
}

// Reads the file's cached thumbnail while it still fits the file, else makes one at the cell's
// size through the image providers and caches it; hands the picture to its delegate on the main
// thread. The entry's thumbnailExists is read and set only on the loading queue's thread, one
// operation at a time.
class LoadImageOperation : public platform::Operation {
 public:
  static constexpr int KThumbnailJpegQuality = 90;

  LoadImageOperation();

  // On the queue's thread.
  void main() override;
  // The picture, or null without a delegate, a file or a picture the providers can make.
  std::shared_ptr<platform::PlatformImage> getThumbnail();
  // The scale at which the file is decoded: the target over the picture's size along its longer
  // side, and 1 for a picture smaller than the target (never enlarged).
  double getScale() const;

  // The size the picture is made at, in pixels, and the screen scale it is shown at: given on the
  // main thread before the operation is queued, since views are asked there only.
  ui::Size targetSize() const { return m_targetSize; }
  void setTargetSize(ui::Size pixels, double screenScale);

  const std::shared_ptr<FileInfo>& fileInfo() const { return m_fileInfo; }
  void setFileInfo(std::shared_ptr<FileInfo> fileInfo) { m_fileInfo = std::move(fileInfo); }
  ThumbnailLoaderDelegate* delegate() const { return m_delegate.load(); }
  // Not owned; set before the operation is queued.
  void setDelegate(ThumbnailLoaderDelegate* delegate) { m_delegate.store(delegate); }

 private:
  std::shared_ptr<platform::PlatformImage> makeThumbnail();

  std::shared_ptr<FileInfo> m_fileInfo;
  std::atomic<ThumbnailLoaderDelegate*> m_delegate{nullptr};
  ui::Size m_targetSize;
  double m_screenScale = 1;
};
