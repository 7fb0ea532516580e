// The image provider's orientation codes and its EXIF and metadata bookkeeping.
#include <cstdlib>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/ImageProviderSaving.h"
#include "libexif/ExifBlock.h"
#include "platform/PropertyListXml.h"

namespace {

// Maps zero-based EXIF orientations (index 0 for EXIF 1 up to index 7 for EXIF 8) to the rotation
// codes 0..3. Each pair of consecutive EXIF values shares one code. For example, EXIF 6 is index 5
// and gives code 3.
constexpr int KExifToCode[8] = {0, 0, 2, 2, 3, 3, 1, 1};

// The EXIF block alone as bytes (an APP1 segment after a start-of-image marker); empty without one.
std::vector<uint8_t> exifBytes(ExifBlock& block) {
  // Asks the block to write with no image input. The block allocates the output buffer, which is
  // freed here after the copy, so the returned vector holds the only copy.
  void* out = nullptr;
  unsigned long size = 0;
  block.addExifToFileBuffer(nullptr, 0, &out, size);
  if (!out) return {};
  std::vector<uint8_t> bytes(static_cast<uint8_t*>(out), static_cast<uint8_t*>(out) + size);
  std::free(out);
  return bytes;
}

}  // namespace

// Takes the zero-based value; anything outside 0..7 gives code 0 instead of failing.
int ImageProvider::convertFileExifOrient(int zeroBasedExif) {
  return zeroBasedExif >= 0 && zeroBasedExif < 8 ? KExifToCode[zeroBasedExif] : 0;
}

// One-based form using the same table at exif - 1. For example, EXIF 3 gives 2, and any value
// outside 1..8 gives 0.
int ImageProvider::convertExifOrientation(int exif) { return exif >= 1 && exif <= 8 ? KExifToCode[exif - 1] : 0; }

// Unlike the other converters, a value outside 0..7 aborts the process. Otherwise it returns the
// one-based EXIF value, so 5 gives 6.
int ImageProvider::convertExifBlockToCocoaOrientation(int zeroBasedExif) {
  if (zeroBasedExif < 0 || zeroBasedExif >= 8) {
    ALGOTEST_LOG_ERROR("Invalid orientation: %d", zeroBasedExif);
    std::abort();
  }
  return zeroBasedExif + 1;
}

int ImageProvider::convertUIImageOrientation(int platformOrientation) {
  // Platform 0 gives 0, 1 gives 2, 2 gives 3 and 3 gives 1. Out-of-range input gives 0.
  constexpr int KCodes[4] = {0, 2, 3, 1};
  return platformOrientation >= 0 && platformOrientation < 4 ? KCodes[platformOrientation] : 0;
}

int ImageProvider::convertOrientation(int platformOrientation) {
  // Same shape as the table above with the codes for platform values 1 and 2 swapped: 1 gives 2, 2
  // gives 1.
  constexpr int KCodes[4] = {0, 2, 1, 3};
  return platformOrientation >= 0 && platformOrientation < 4 ? KCodes[platformOrientation] : 0;
}

int ImageProvider::convertToUIImageOrientation(int code) {
  // Inverse of convertUIImageOrientation: code 1 gives 3, and 3 maps back to 1. Out-of-range input
  // gives 1, not 0.
  constexpr int KOrientations[4] = {0, 3, 1, 2};
  return code >= 0 && code < 4 ? KOrientations[code] : 1;
}

void ImageProvider::saveMetadataToUndo() {
  if (!m_metadata) return;
  PhotoEditorUserInterface* ui = getPhotoEditor()->getUserInterface();
  // Deletes the earlier blob so the undo store keeps one metadata entry. The handle is zeroed
  // first, so a refused save leaves 0 rather than a deleted handle.
  if (m_metaDataUndo != 0) {
    ui->deleteUndoData(m_metaDataUndo);
    m_metaDataUndo = 0;
  }
  const std::string document = platform::writePropertyListXml(*m_metadata);
  m_metaDataUndo = ui->saveUndoData(document.data(), static_cast<int>(document.size()));
  if (m_metaDataUndo == 0) {
    ALGOTEST_LOG_ERROR("Error while saving opened image metadata. Message: %s", "the undo store refused the blob");
  }
}

// Same replacement step as for metadata. An EXIF block that serializes to nothing leaves the
// handle at 0 with nothing logged.
void ImageProvider::saveExifToUndo() {
  if (!m_exifData) return;
  PhotoEditorUserInterface* ui = getPhotoEditor()->getUserInterface();
  if (m_exifUndo != 0) {
    ui->deleteUndoData(m_exifUndo);
    m_exifUndo = 0;
  }
  const std::vector<uint8_t> bytes = exifBytes(*m_exifData);
  if (!bytes.empty()) m_exifUndo = ui->saveUndoData(bytes.data(), static_cast<int>(bytes.size()));
}

// Serializes the block to decide, so a block that yields no bytes counts as no EXIF.
bool ImageProvider::hasExifData() const { return m_exifData && !exifBytes(*m_exifData).empty(); }

// Copies through serialized bytes instead of sharing the other block. An existing block of this
// provider is reused and read into.
void ImageProvider::copyExif(const ImageProvider* other) {
  if (!other || !other->m_exifData) return;
  std::vector<uint8_t> bytes = exifBytes(*other->m_exifData);
  if (bytes.empty()) return;
  if (!m_exifData) m_exifData = std::make_unique<ExifBlock>();
  m_exifData->readFromBuffer(bytes.data(), bytes.size());
}

void ImageProvider::copyMetaData(const ImageProvider* other) {
  // Unlike copyExif, other must not be null here.
  m_metadata = other->m_metadata;
  m_inputMetaData = other->m_inputMetaData;
  m_outputMetaData = other->m_outputMetaData;
}

std::optional<platform::PropertyList> ImageProvider::retainMutableMetadata() const {
  // Priority: the output metadata, else a copy of the input, else the plain metadata, which may
  // itself be empty.
  if (m_outputMetaData) return m_outputMetaData;
  if (m_inputMetaData) return ImageMetaData::createDictionaryCopy(m_inputMetaData);
  return m_metadata;
}

std::vector<uint8_t> ImageProvider::keptExifBytes() const {
  return m_exifData ? exifBytes(*m_exifData) : std::vector<uint8_t>();
}

std::optional<platform::PropertyList> ImageProvider::savedMetadata(const std::vector<uint8_t>& encoded,
                                                                   const std::vector<uint8_t>& keptExif, int partFlags,
                                                                   vect2<int> size) const {
  auto metadata = retainMutableMetadata();
  // A photo opened without its properties read still has its EXIF block; a JPEG carries it, so
  // the entries the save changes follow from the block's own.
  if (!metadata && !keptExif.empty() && ImageMetaData::isJpegData(encoded)) {
    metadata = ImageMetaData::loadExifMetaData(keptExif);
  }
  // The part flags and size are applied even when no metadata exists; a null pointer is passed in
  // that case.
  ImageMetaData::updatePart(partFlags, metadata ? &*metadata : nullptr, size.x, size.y, image_saving::KApplicationName);
  return metadata;
}

void ImageProvider::writeSavedBytesToLibrary(const std::optional<std::vector<uint8_t>>& bytes, int partFlags,
                                             vect2<int> size, const char* failureText, const char* errorFormat) {
  // Writes with the provider's own save extension.
  writeSavedBytesToLibrary(bytes, partFlags, size, failureText, errorFormat, m_saveExtension);
}

void ImageProvider::writeSavedBytesToLibrary(const std::optional<std::vector<uint8_t>>& bytes, int partFlags,
                                             vect2<int> size, const char* failureText, const char* errorFormat,
                                             const std::string& extension) {
  // A missing encoding reports failureText to the delegate and writes nothing to the library.
  if (!bytes) {
    image_saving::reportSaveFailure(m_savingDelegate, failureText);
    return;
  }
  // The EXIF bytes are serialized once and used both to derive the metadata and to embed into the
  // written bytes.
  const std::vector<uint8_t> keptExif = keptExifBytes();
  const auto metadata = savedMetadata(*bytes, keptExif, partFlags, size);
  image_saving::writeToLibrary(ImageMetaData::addMetaData(metadata, *bytes, keptExif), metadata, extension,
                               m_savingDelegate, errorFormat);
}

// Does the same embedding as the library write but returns the bytes instead of writing them. A
// missing input passes through unchanged.
std::optional<std::vector<uint8_t>> ImageProvider::embedSavedMetadata(std::optional<std::vector<uint8_t>> bytes,
                                                                       int partFlags, vect2<int> size) const {
  if (!bytes) return bytes;
  const std::vector<uint8_t> keptExif = keptExifBytes();
  return ImageMetaData::addMetaData(savedMetadata(*bytes, keptExif, partFlags, size), *bytes, keptExif);
}
