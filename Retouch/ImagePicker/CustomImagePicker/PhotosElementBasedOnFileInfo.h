// One photo of the Documents folder's album: a file entry of the folder's scan.
#pragma once

#include <memory>
#include <utility>

#include "Retouch/ImagePicker/CustomImagePicker/PhotosElement.h"
#include "iOSUtils/ImageProvider/FileInfo.h"

// Shares its entry with the scan, so that a thumbnail made for the photo counts for the scan too.
class PhotosElementBasedOnFileInfo : public PhotosElement {
 public:
  explicit PhotosElementBasedOnFileInfo(std::shared_ptr<FileInfo> fileInfo = nullptr) : m_fileInfo(std::move(fileInfo)) {}

  const std::shared_ptr<FileInfo>& fileInfo() const { return m_fileInfo; }
  void setFileInfo(std::shared_ptr<FileInfo> fileInfo) { m_fileInfo = std::move(fileInfo); }

 private:
  std::shared_ptr<FileInfo> m_fileInfo;
};
