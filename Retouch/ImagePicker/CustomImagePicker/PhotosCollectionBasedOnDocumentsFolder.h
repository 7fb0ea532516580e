// The Documents folder as one album of the gallery.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollection.h"
#include "iOSUtils/ImageProvider/FileInfo.h"

// The album of the Documents folder's supported pictures, in the scan's order. The gallery sets
// its photo count when it gives it the scan's entries.
class PhotosCollectionBasedOnDocumentsFolder : public PhotosCollection {
 public:
  using Content = std::vector<std::shared_ptr<FileInfo>>;

  static constexpr char KPersistentID[] = "DocumentsFolder";
  static constexpr char KTitle[] = "iTunes";

  std::string persistentID() const override { return KPersistentID; }
  std::string title() const override { return KTitle; }
  // A new element for the entry at the index; null past the end.
  std::unique_ptr<PhotosElement> objectAtIndex(uint64_t index) const override;
  // The first entry; null for an empty album.
  std::shared_ptr<FileInfo> firstFileInfo() const;

  const Content& documentsFolderContent() const { return m_documentsFolderContent; }
  void setDocumentsFolderContent(Content content) { m_documentsFolderContent = std::move(content); }

 private:
  Content m_documentsFolderContent;
};
