// Providers for picked pictures, by the source of the description.
#include "iOSUtils/ImageProvider/ImageProviderCreator.h"

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"

// Dispatches on the source string. The photos library case needs only the two path fields, while
// the documents-folder and camera cases also need their optional entry to be present. A known
// source whose entry is missing ends at the error log and returns null, as an unknown source does;
// the assets-library key is one such source.
std::unique_ptr<ImageProvider> ImageProviderCreator::createImageProvider(const ImageDescription& description) {
  if (description.source == ImageDescription::KFromPhotosLibrary) {
    return createImageProviderFromPhotosLibrary(description.fullSizeImagePath, description.assetLocalIdentifier);
  }
  if (description.source == ImageDescription::KFromDocumentsFolder && description.fileInfo) {
    return createImageProviderFromDocumentsFolder(*description.fileInfo);
  }
  if (description.source == ImageDescription::KFromCamera && description.mediaWithInfo) {
    return createImageProviderFromCamera(*description.mediaWithInfo);
  }
  ALGOTEST_LOG_ERROR("No image provider for a picture from \"%s\"", description.source.c_str());
  return nullptr;
}

// Builds the file entry by hand from the full-size path: its name, its upper-case extension and
// its attributes. The modification date is read only when attributes were found.
std::unique_ptr<ImageProvider> ImageProviderCreator::createImageProviderFromPhotosLibrary(
    const std::string& fullSizeImagePath, const std::string& assetLocalIdentifier) {
  FileInfo info;
  info.fileName = fullSizeImagePath;
  info.fileExtension = FileInfo::upperCasePathExtension(fullSizeImagePath);
  info.attributes = FileInfo::attributesOfFile(fullSizeImagePath);
  if (info.attributes) info.modificationDate = (*info.attributes)[FileInfo::KFileModificationDateKey].dateValue();
  std::unique_ptr<ImageProvider> provider = ImageProvider::loadImageWithFileInfo(info);
  // On a failed load the null goes back without any library field being set.
  if (!provider) return nullptr;
  // The selected size starts at the original size, with no optimized size chosen.
  provider->setSelectedSize(provider->originalSize());
  // From the bytes the provider already read: the file is read once per opening.
  provider->setInputMetaData(provider->sourceMetaData());
  // The output metadata is a separate copy of the input, so edits made to the output leave the
  // input as it was read.
  provider->setOutputMetaData(ImageMetaData::createDictionaryCopy(provider->inputMetaData()));
  provider->setPhotosAssetLocalID(assetLocalIdentifier);
  return provider;
}

std::unique_ptr<ImageProvider> ImageProviderCreator::createImageProviderFromDocumentsFolder(const FileInfo& fileInfo) {
  return ImageProvider::loadImageWithFileInfo(fileInfo);
}

std::unique_ptr<ImageProvider> ImageProviderCreator::createImageProviderFromCamera(const PickerResult& result) {
  // A camera result without an original image gives no provider.
  if (!result.originalImage) return nullptr;
  return std::make_unique<UIImageProvider>(result);
}
