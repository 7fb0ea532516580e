// The Documents folder's album: its entries as photo elements.
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollectionBasedOnDocumentsFolder.h"

#include "Retouch/ImagePicker/CustomImagePicker/PhotosElementBasedOnFileInfo.h"

std::unique_ptr<PhotosElement> PhotosCollectionBasedOnDocumentsFolder::objectAtIndex(uint64_t index) const {
  // An index at or past the content's end, such as one from a photo count larger than the content,
  // gives null instead of reading out of range.
  if (index >= m_documentsFolderContent.size()) return nullptr;
  // The element holds the same entry pointer, so a thumbnail marked as made through it shows in
  // this content too.
  return std::make_unique<PhotosElementBasedOnFileInfo>(m_documentsFolderContent[index]);
}

std::shared_ptr<FileInfo> PhotosCollectionBasedOnDocumentsFolder::firstFileInfo() const {
  return m_documentsFolderContent.empty() ? nullptr : m_documentsFolderContent.front();
}
