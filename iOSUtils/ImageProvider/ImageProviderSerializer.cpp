// The providers' session records: both directions of the record, and the restored provider.
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"

#include <cstdlib>
#include <mutex>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "Sessions/SerializeFactory.h"
#include "Sessions/SerializeSelector.h"
#include "Sessions/SerializeValue.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"
#include "iOSUtils/ImageProvider/RAWImageProvider.h"
#include "iOSUtils/ImageProvider/TIFFImageProvider.h"
#include "iOSUtils/ImageProvider/UIImageProvider.h"
#include "libexif/ExifBlock.h"
#include "platform/PropertyListXml.h"

namespace {

// Both sizes are truncated toward zero when stored, so a width of 1920.7 comes back from a session
// as 1920.0; doubleSize only widens the stored integers again.
vect2<int> intSize(ImageSize size) { return {static_cast<int>(size.width), static_cast<int>(size.height)}; }
ImageSize doubleSize(vect2<int> size) { return {static_cast<double>(size.x), static_cast<double>(size.y)}; }

// The blob's bytes, or empty when the store cannot give them.
std::string loadBlob(int index) {
  // The store hands back a buffer and its length through the reference. The bytes are copied out
  // and the buffer is released with std::free in every case, so the result is empty whenever the
  // buffer is null or the length is not positive.
  int length = 0;
  void* data = getPhotoEditor()->getUserInterface()->loadUndoData(index, length);
  std::string bytes = data && length > 0 ? std::string(static_cast<const char*>(data), size_t(length)) : std::string();
  std::free(data);
  return bytes;
}

}  // namespace

// Takes a snapshot of the provider's settings. Only the indexes of its metadata and EXIF undo
// blobs are copied, not the blobs themselves.
BaseImageProviderSerializer::BaseImageProviderSerializer(const ImageProvider& provider)
    : m_originalSize(intSize(provider.originalSize())),
      m_optimizedSize(intSize(provider.optimizedSize())),
      m_selectedSize(intSize(provider.selectedSize())),
      m_metadataUndo(provider.metaDataUndo()),
      m_scale(provider.scale()),
      m_orientation(provider.orientation()),
      m_mixAlpha(provider.shouldMixAlphaWithBlack()),
      m_fixAlpha(provider.shouldFixHalfTransparentPixels()),
      m_openMode(static_cast<unsigned long>(provider.openMode())),
      m_extension(provider.extension()),
      m_originalFileName(provider.originalFileName()),
      m_dpiSize{static_cast<float>(provider.DPIsize().width), static_cast<float>(provider.DPIsize().height)},
      m_exifUndo(provider.exifUndo()),
      m_needToOptimize(provider.needToOptimizeForOpening()),
      m_photosAssetLocalID(provider.photosAssetLocalID()) {}

const std::string& BaseImageProviderSerializer::staticTypeName() {
  static const std::string name = "BaseImageProviderSerializer";
  return name;
}

// The same key list serves the record in whichever direction the storage runs, so a key renamed
// here no longer matches records that were stored earlier.
void BaseImageProviderSerializer::serialize(SessionStorage* storage) {
  serializeValue(storage, "original_size", m_originalSize);
  serializeValue(storage, "optimized_size", m_optimizedSize);
  serializeValue(storage, "selected_size", m_selectedSize);
  serializeValue(storage, "metadata_undo", m_metadataUndo);
  serializeValue(storage, "scale", m_scale);
  serializeValue(storage, "orientation", m_orientation);
  serializeValue(storage, "mix_alpha", m_mixAlpha);
  serializeValue(storage, "fix_alpha", m_fixAlpha);
  serializeValue(storage, "open_mode", m_openMode);
  serializeValue(storage, "extension", m_extension);
  serializeValue(storage, "original_file_name", m_originalFileName);
  serializeValue(storage, "dpi_size", m_dpiSize);
  serializeValue(storage, "exif_undo", m_exifUndo);
  serializeValue(storage, "need_to_optimize", m_needToOptimize);
  serializeValue(storage, "photos_asset_local_id", m_photosAssetLocalID);
}

std::unique_ptr<ImageProvider> BaseImageProviderSerializer::createProvider() const {
  auto provider = std::make_unique<ImageProvider>();
  fillImageProvider(provider.get());
  return provider;
}

// Fills every field of the record into an existing provider. Metadata and EXIF are rebuilt from
// their blobs, and raw bytes are cleared because the pixels come back from the editor's tiles.
void BaseImageProviderSerializer::fillImageProvider(ImageProvider* p) const {
  p->m_originalSize = doubleSize(m_originalSize);
  p->m_optimizedSize = doubleSize(m_optimizedSize);
  p->m_selectedSize = doubleSize(m_selectedSize);
  p->m_metadata.reset();
  // An index of 0 means no blob was stored, and the metadata then stays empty.
  if (m_metadataUndo != 0) {
    p->m_metadata = platform::readPropertyListXml(loadBlob(m_metadataUndo));
    // XML that cannot be read leaves the metadata empty; the restore continues with the remaining
    // fields.
    if (!p->m_metadata) ALGOTEST_LOG_ERROR("Error restoring metadata of opened image in BaseImageProviderSerializer");
  }
  p->m_scale = m_scale;
  p->m_orientation = m_orientation;
  p->m_extension = m_extension;
  p->m_originalFileName = m_originalFileName;
  p->m_DPIsize = {m_dpiSize.x, m_dpiSize.y};
  // The restored provider owns the blobs from now on; ones it held before are the store's again.
  if (p->m_exifUndo != 0 && p->m_exifUndo != m_exifUndo) getPhotoEditor()->getUserInterface()->deleteUndoData(p->m_exifUndo);
  // A blob is deleted only when its index differs from the record's, so filling a provider that
  // already holds the same blobs does not delete the blob it is about to point at.
  if (p->m_metaDataUndo != 0 && p->m_metaDataUndo != m_metadataUndo) {
    getPhotoEditor()->getUserInterface()->deleteUndoData(p->m_metaDataUndo);
  }
  p->m_exifUndo = m_exifUndo;
  p->m_metaDataUndo = m_metadataUndo;
  p->m_shouldMixAlphaWithBlack = m_mixAlpha;
  p->m_shouldFixHalfTransparentPixels = m_fixAlpha;
  p->m_openMode = m_openMode;
  p->m_rawData.clear();
  p->m_exifData.reset();
  // An ExifBlock is made whenever the index is set, even if the blob comes back empty and it is
  // read from zero bytes.
  if (m_exifUndo != 0) {
    std::string bytes = loadBlob(m_exifUndo);
    p->m_exifData = std::make_unique<ExifBlock>();
    p->m_exifData->readFromBuffer(bytes.data(), bytes.size());
  }
  p->m_needToOptimizeForOpening = m_needToOptimize;
  // The picture library of this platform finds no asset by its identifier: the identifier is kept
  // for the next save, without the asset's input metadata.
  p->m_photosAssetLocalID = m_photosAssetLocalID;
}

JpegImageProviderSerializer::JpegImageProviderSerializer(const JPGImageProvider& provider)
    : BaseImageProviderSerializer(provider), m_quality(provider.quality()) {}

const std::string& JpegImageProviderSerializer::staticTypeName() {
  static const std::string name = "JpegImageProviderSerializer";
  return name;
}

// Writes the quality at this level and nests the common record through serializeParent.
void JpegImageProviderSerializer::serialize(SessionStorage* storage) {
  serializeValue(storage, "quality", m_quality);
  serializeParent<BaseImageProviderSerializer>(storage, this);
}

std::unique_ptr<ImageProvider> JpegImageProviderSerializer::createProvider() const {
  auto provider = std::make_unique<JPGImageProvider>();
  fillImageProvider(provider.get());
  return provider;
}

// The base fields are filled first. The quality is applied only when the provider really is a
// JPGImageProvider, so any other provider receives just the common record.
void JpegImageProviderSerializer::fillImageProvider(ImageProvider* provider) const {
  BaseImageProviderSerializer::fillImageProvider(provider);
  if (auto* jpeg = dynamic_cast<JPGImageProvider*>(provider)) jpeg->setQuality(m_quality);
}

// std::call_once makes repeated or concurrent calls register each creator only once, so the
// factory never holds duplicates.
void registerImageProviderSessionTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    SerializeFactory* factory = getSerializeFactory();
    factory->addFactory(new TSerializeObjectFactory<BaseImageProviderSerializer>());
    factory->addFactory(new TSerializeObjectFactory<UiImageProviderSerializer>());
    factory->addFactory(new TSerializeObjectFactory<PngImageProviderSerializer>());
    factory->addFactory(new TSerializeObjectFactory<TiffImageProviderSerializer>());
    factory->addFactory(new TSerializeObjectFactory<RawImageProviderSerializer>());
    factory->addFactory(new TSerializeObjectFactory<JpegImageProviderSerializer>());
  });
}
