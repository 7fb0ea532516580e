// A section of photo library albums of one kind: the album of every photo, screenshots, the user's albums.
#pragma once

#include <optional>

#include "Retouch/ImagePicker/CustomImagePicker/CollectionDescriptor.h"
#include "platform/PhotoLibraryFetch.h"

class CollectionDescriptorBasedOnPhotosFramework : public CollectionDescriptor {
 public:
  CollectionDescriptorBasedOnPhotosFramework(int64_t type, int64_t subtype, uint64_t section)
      : CollectionDescriptor(section), m_collectionType(type), m_collectionSubtype(subtype) {}

  int64_t collectionType() const { return m_collectionType; }
  int64_t collectionSubtype() const { return m_collectionSubtype; }
  // The collections listed in the section; none until the section first has albums.
  const std::optional<platform::CollectionFetchResult>& fetch() const { return m_fetch; }
  void setFetch(std::optional<platform::CollectionFetchResult> fetch) { m_fetch = std::move(fetch); }

 private:
  int64_t m_collectionType;
  int64_t m_collectionSubtype;
  std::optional<platform::CollectionFetchResult> m_fetch;
};
