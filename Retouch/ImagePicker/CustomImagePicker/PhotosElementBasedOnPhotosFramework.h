// A photo of the folder photo library: one file of one of its albums.
#pragma once

#include <optional>

#include "Retouch/ImagePicker/CustomImagePicker/PhotosElement.h"
#include "platform/PhotoLibraryFetch.h"

class PhotosElementBasedOnPhotosFramework : public PhotosElement {
 public:
  explicit PhotosElementBasedOnPhotosFramework(platform::PhotoLibraryAsset asset) : m_asset(std::move(asset)) {}

  const platform::PhotoLibraryAsset& asset() const { return m_asset; }
  // What opening the photo takes: its file and identifier; none when the file has gone since the
  // album was listed.
  std::optional<platform::AssetEditingInput> contentEditingInput(const platform::PhotoLibraryFetch& library) const {
    return library.contentEditingInput(m_asset);
  }

 private:
  platform::PhotoLibraryAsset m_asset;
};
