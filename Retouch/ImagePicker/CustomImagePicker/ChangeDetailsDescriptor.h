// A library change as one section of the album list sees it: the details, the section as it was
// and the same section built afresh.
#pragma once

#include <memory>

#include "Retouch/ImagePicker/CustomImagePicker/CollectionDescriptorBasedOnPhotosFramework.h"
#include "platform/PhotoLibraryChangeDetails.h"

struct ChangeDetailsDescriptor {
  platform::CollectionFetchChangeDetails changeDetails;
  // The album list's own section, which the album screen brings up to date.
  CollectionDescriptorBasedOnPhotosFramework* descriptor = nullptr;
  std::unique_ptr<CollectionDescriptorBasedOnPhotosFramework> nDescriptor;
};
