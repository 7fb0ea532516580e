// Turns the description of a picked picture into the image provider that opens it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "iOSUtils/ImageProvider/FileInfo.h"
#include "iOSUtils/ImageProvider/UIImageProvider.h"

// What the picker hands over for one picture: the source key and the entries of that source.
struct ImageDescription {
  static constexpr char KFromPhotosLibrary[] = "ImageFromPhotosLibrary";
  static constexpr char KFromAssetsLibrary[] = "ImageFromAssetsLibrary";
  static constexpr char KFromDocumentsFolder[] = "ImageFromDocumentsFolder";
  static constexpr char KFromCamera[] = "ImageFromCamera";

  std::string source;
  // "ImageFromDocumentsFolder": the file entry.
  std::optional<FileInfo> fileInfo;
  // "ImageFromCamera": the picker's result.
  std::optional<PickerResult> mediaWithInfo;
  // "ImageFromPhotosLibrary": the full-size file of the library asset, and the asset's identifier.
  std::string fullSizeImagePath;
  std::string assetLocalIdentifier;
};

class ImageProviderCreator {
 public:
  // The provider for the description's source; none for an unknown source or a picture no
  // provider opens. The assets library of older systems has no counterpart here.
  std::unique_ptr<ImageProvider> createImageProvider(const ImageDescription& description);
  std::unique_ptr<ImageProvider> createImageProviderFromPhotosLibrary(const std::string& fullSizeImagePath,
                                                                      const std::string& assetLocalIdentifier);
  std::unique_ptr<ImageProvider> createImageProviderFromDocumentsFolder(const FileInfo& fileInfo);
  std::unique_ptr<ImageProvider> createImageProviderFromCamera(const PickerResult& result);
};
