// The Documents folder as an album: its identity, its photos by index and its section.
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollectionBasedOnDocumentsFolder.h"

#include <gtest/gtest.h>

#include "Retouch/ImagePicker/CustomImagePicker/CollectionDescriptorBasedOnDocumentsFolder.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosElementBasedOnFileInfo.h"

namespace {

// Before any content is set, the album has its fixed identity strings and no entries, so both the
// first entry and index 0 answer null.
TEST(DocumentsAlbumTest, ItsPhotosShareTheScansEntriesAndEndWithThem) {
  PhotosCollectionBasedOnDocumentsFolder album;
  EXPECT_EQ(album.persistentID(), "DocumentsFolder");
  EXPECT_EQ(album.title(), "iTunes");
  EXPECT_EQ(album.firstFileInfo(), nullptr);
  EXPECT_EQ(album.objectAtIndex(0), nullptr);

  auto first = std::make_shared<FileInfo>(FileInfo::forFile("/documents/a.jpg"));
  auto second = std::make_shared<FileInfo>(FileInfo::forFile("/documents/b.png"));
  album.setDocumentsFolderContent({first, second});

  EXPECT_EQ(album.firstFileInfo(), first);
  const auto element = album.objectAtIndex(1);
  // objectAtIndex hands back a base element pointer; the cast checks that a Documents entry comes
  // wrapped as a PhotosElementBasedOnFileInfo that carries the very FileInfo given to the album.
  const auto* photo = dynamic_cast<const PhotosElementBasedOnFileInfo*>(element.get());
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->fileInfo(), second);
  // Index 2 is one past the two entries, and an index out of range answers null rather than
  // failing.
  EXPECT_EQ(album.objectAtIndex(2), nullptr);
}

TEST(DocumentsAlbumTest, TheSectionIsTheOneItIsMadeWith) {
  // The descriptor reports whichever section number it is built with, and no collections.
  const CollectionDescriptorBasedOnDocumentsFolder descriptor(6);
  EXPECT_EQ(descriptor.collectionSection(), 6u);
  EXPECT_EQ(descriptor.numberOfCollections(), 0u);
}

}  // namespace
