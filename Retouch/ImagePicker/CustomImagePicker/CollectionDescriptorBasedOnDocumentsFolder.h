// The album list's section of the Documents folder.
#pragma once

#include <cstdint>

#include "Retouch/ImagePicker/CustomImagePicker/CollectionDescriptor.h"

// Holds the Documents folder's album while the folder has supported pictures; the gallery makes it
// as its last section.
class CollectionDescriptorBasedOnDocumentsFolder : public CollectionDescriptor {
 public:
  explicit CollectionDescriptorBasedOnDocumentsFolder(uint64_t section) : CollectionDescriptor(section) {}
};
