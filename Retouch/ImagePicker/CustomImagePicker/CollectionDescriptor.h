// One section of the gallery's album list: its number and its albums.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollection.h"

// The base of the album list's sections; each source of albums has its own kind.
class CollectionDescriptor {
 public:
  using Content = std::vector<std::shared_ptr<PhotosCollection>>;

  explicit CollectionDescriptor(uint64_t section) : m_collectionSection(section) {}
  virtual ~CollectionDescriptor() = default;
  CollectionDescriptor(const CollectionDescriptor&) = delete;
  CollectionDescriptor& operator=(const CollectionDescriptor&) = delete;

  // Equal to the descriptor's index in the album list.
  uint64_t collectionSection() const { return m_collectionSection; }
  // The section's albums in display order; none while the section has none.
  const std::optional<Content>& collectionContent() const { return m_collectionContent; }
  std::optional<Content>& mutableCollectionContent() { return m_collectionContent; }
  void setCollectionContent(std::optional<Content> content) { m_collectionContent = std::move(content); }
  // The number of albums the section shows.
  size_t numberOfCollections() const { return m_collectionContent ? m_collectionContent->size() : 0; }

 private:
  uint64_t m_collectionSection;
  std::optional<Content> m_collectionContent;
};
