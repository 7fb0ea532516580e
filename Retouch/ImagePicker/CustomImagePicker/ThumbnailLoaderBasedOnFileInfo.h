// The thumbnail loader of a Documents-folder photo: one operation on the gallery's loading queue.
#pragma once

#include <memory>

#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerThumbnailLoader.h"
#include "Retouch/ImagePicker/CustomImagePicker/LoadImageOperation.h"
#include "iOSUtils/ImageProvider/FileInfo.h"
#include "platform/SerialOperationQueue.h"

// Queues its file's thumbnail operation at the lowest priority, with the spinner turning until the
// picture comes. Letting go of the operation (stopping, a new load, the loader's end) cancels it,
// so a recycled or destroyed cell never gets a late picture. Used on the main thread.
class ThumbnailLoaderBasedOnFileInfo : public CustomImagePickerThumbnailLoader {
 public:
  ThumbnailLoaderBasedOnFileInfo();

  // Nothing without a file entry.
  void loadThumbnail() override;
  void stopThumbnailLoading() override;

  const std::shared_ptr<FileInfo>& fileInfo() const { return m_fileInfo; }
  void setFileInfo(std::shared_ptr<FileInfo> fileInfo) { m_fileInfo = std::move(fileInfo); }
  // The operation of the latest load (or the one waiting for the first).
  LoadImageOperation* operation() const { return m_operation.shared().get(); }

 private:
  platform::HeldOperation<LoadImageOperation> m_operation;
  std::shared_ptr<FileInfo> m_fileInfo;
};
