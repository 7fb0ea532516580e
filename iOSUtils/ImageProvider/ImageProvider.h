// The source and sink of one photo: opening size, tiles of the editor, metadata, saving.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "algotest/mathutils/vect.h"
#include "iOSUtils/ImageProvider/FileInfo.h"
#include "iOSUtils/ImageProvider/ImageProviderDelegates.h"
#include "iOSUtils/ImageProvider/ImageSize.h"
#include "iOSUtils/ImageProvider/JpegBandEncoder.h"
#include "platform/PlatformImage.h"
#include "platform/PropertyList.h"
#include "platform/ReadCancel.h"

class ExifBlock;
class ImageProvideSerializer;

// A provider is made for an opened picture, decides the size it opens at within the device's
// memory, cuts it into the editor's 512-pixel tiles on a background thread, keeps its EXIF block
// and metadata (also as undo blobs, for a restored session) and writes edited pixels back. The
// base holds what every format shares; the format providers decode and encode.
class ImageProvider {
 public:
  // What splitting produces (open mode bits).
  static constexpr uint64_t KOpenTextures = 1;
  static constexpr uint64_t KOpenUndoBlobs = 2;
  static constexpr uint64_t KOpenWholePicture = 4;

  enum class Kind { Raw, UIImage, JPG, PNG, TIFF };

  ImageProvider();
  // Keeps the file's bytes for its decoder: those given (already read by the caller), else the
  // file read whole; a file that cannot be read (logged) leaves the provider without bytes.
  explicit ImageProvider(const FileInfo& fileInfo, std::optional<std::vector<uint8_t>> bytes = std::nullopt);
  virtual ~ImageProvider();
  ImageProvider(const ImageProvider&) = delete;
  ImageProvider& operator=(const ImageProvider&) = delete;

  // The class for a file: raw by extension, the system image for "Display P3", else by signature.
  static Kind properImageProviderWithFileName(const std::string& path);
  static Kind properImageProvider(const std::string& path, const std::vector<uint8_t>& bytes);
  // The provider of that class, or none (logged) when the file cannot be opened or read, or no
  // class of this build opens it. The file is read once; its bytes go on to the provider. Raising
  // the cancel (from any thread) stops the reading of a large file, which then gives none.
  static std::unique_ptr<ImageProvider> loadImageWithFileInfo(const FileInfo& fileInfo,
                                                              const platform::ReadCancel* cancel = nullptr);
  // The size as displayed (sides exchanged for EXIF orientations 5 to 8); zero when unreadable.
  static ImageSize getImageSize(const std::string& path);
  static ImageSize getImageSize(const std::vector<uint8_t>& bytes);
  // The editor's image size with its long side limited to maxSide, aspect kept.
  static vect2<int> imageSizeWithMaxSize(int maxSide);
  // The same for any size.
  static vect2<int> sizeWithMaxSide(vect2<int> size, int maxSide);

  // 2 when the main screen's scale is exactly 2, else 1; decided once per process.
  static float getScaleFactor();
  // Whether the disk holds the undo blobs of the selected size's tiles (2.5 MiB each); when not,
  // the error string says so.
  bool isEnoughFreeSpaceOnDisk();
  // An output size offered for saving: both sides scaled by 0.5 (kind 0), 0.65 (kind 1) or 0.85
  // (kind 2); other kinds as 0.
  static ImageSize calcNewSize(int kind, ImageSize size);
  // What the output-size choice box offers for the opening size (the optimised size when the
  // picture is opened reduced): the localised title and choice texts and one size per choice,
  // the full size first, then the high, medium and low sizes. None for an empty
  // opening size.
  struct OutputSizeChoices {
    std::string title;
    std::vector<std::string> entries;
    std::vector<ImageSize> sizes;
  };
  std::optional<OutputSizeChoices> outputSizeChoices() const;

  // Chooses the opening size within the megapixel limit or free memory, and opens at it.
  void optimizeForMemory();
  // The tiles (1 MiB each) of free memory an opening may take while the editor holds no picture.
  static float freeMemoryTileBudget();
  // The memory an opening may take for its decoder and picture, in bytes: the tiles the memory
  // rule allows, 1 MiB each (the megapixel limit's tile budget, or the free-memory budget); as
  // optimizeForMemory found it, else from the device alone.
  int64_t allowedOpeningBytes() const;
  // Saves the metadata as an undo blob and fills the embedded tiled image; 0 on success.
  int splitImage();
  // Fills the tiled image; the base has nothing to split.
  virtual int splitImage(ImageSplit* split);

  virtual void saveImageWithWidth(int width, int height);
  // Writes the picture as a JPEG at quality 100 into the photo library; the saving delegate hears
  // the progress and the end. The base writes its own tiled image. No screen calls it: the
  // screens save through a format provider's saveImageWithWidth.
  virtual void save();
  // The session record of the provider's class, filled from the provider.
  virtual std::unique_ptr<ImageProvideSerializer> createSerializer() const;
  virtual std::optional<std::vector<uint8_t>> saveToMemoryWithWidth(int width, int height);

  // Metadata and EXIF bookkeeping. The metadata blob is its XML property list.
  void saveMetadataToUndo();
  void saveExifToUndo();
  void copyExif(const ImageProvider* other);
  void copyMetaData(const ImageProvider* other);
  // The first of the output metadata, a deep copy of the input metadata, a copy of the metadata.
  std::optional<platform::PropertyList> retainMutableMetadata() const;

  // RGBA bytes (premultiplied) as a platform image with an orientation; the caller keeps its bytes.
  static std::shared_ptr<platform::PlatformImage> convertBitmapRGBA8ToUIImage(const uint8_t* rgba, int width,
                                                                             int height,
                                                                             platform::ImageOrientation orientation);
  // The image scaled by factor (pixel sizes truncated), with its orientation.
  static std::shared_ptr<platform::PlatformImage> scaleImage(const platform::PlatformImage& image, float factor);
  // A scaled copy of the file's picture, upright, made by the class that opens the file.
  static std::shared_ptr<platform::PlatformImage> resizeImageToScale(float factor, const FileInfo& fileInfo);

  // Orientation conversions; the rotation code counts counter-clockwise quarter turns.
  static int convertFileExifOrient(int zeroBasedExif);
  static int convertExifOrientation(int exif);
  static int convertExifBlockToCocoaOrientation(int zeroBasedExif);
  static int convertUIImageOrientation(int platformOrientation);
  static int convertOrientation(int platformOrientation);
  static int convertToUIImageOrientation(int code);

  ImageSplit* imageSplit() { return &m_imsplit; }
  ImageSize originalSize() const { return m_originalSize; }
  void setOriginalSize(ImageSize size) { m_originalSize = size; }
  ImageSize optimizedSize() const { return m_optimizedSize; }
  ImageSize selectedSize() const { return m_selectedSize; }
  void setSelectedSize(ImageSize size) { m_selectedSize = size; }
  ImageSize DPIsize() const { return m_DPIsize; }
  void setDPIsize(ImageSize size) { m_DPIsize = size; }
  float scale() const { return m_scale; }
  bool needToOptimizeForOpening() const { return m_needToOptimizeForOpening; }
  int orientation() const { return m_orientation; }
  void setOrientation(int orientation) { m_orientation = orientation; }
  uint64_t openMode() const { return m_openMode; }
  void setOpenMode(uint64_t mode) { m_openMode = mode; }
  const std::string& saveExtension() const { return m_saveExtension; }
  const std::string& extension() const { return m_extension; }
  const std::string& originalFileName() const { return m_originalFileName; }
  const std::optional<FileInfo>& fileInfo() const { return m_fileInfo; }
  const std::optional<platform::PropertyList>& metadata() const { return m_metadata; }
  void setMetadata(std::optional<platform::PropertyList> metadata) { m_metadata = std::move(metadata); }
  const std::optional<platform::PropertyList>& inputMetaData() const { return m_inputMetaData; }
  void setInputMetaData(std::optional<platform::PropertyList> metadata) { m_inputMetaData = std::move(metadata); }
  void setOutputMetaData(std::optional<platform::PropertyList> metadata) { m_outputMetaData = std::move(metadata); }
  ExifBlock* exifData() const { return m_exifData.get(); }
  // True when the provider has an EXIF block with entries.
  bool hasExifData() const;
  int metaDataUndo() const { return m_metaDataUndo; }
  int exifUndo() const { return m_exifUndo; }
  bool shouldMixAlphaWithBlack() const { return m_shouldMixAlphaWithBlack; }
  void setShouldMixAlphaWithBlack(bool on) { m_shouldMixAlphaWithBlack = on; }
  bool shouldFixHalfTransparentPixels() const { return m_shouldFixHalfTransparentPixels; }
  void setShouldFixHalfTransparentPixels(bool on) { m_shouldFixHalfTransparentPixels = on; }
  // True when the decoder met damaged picture data after part of the picture: the photo opens with
  // what was read and the rest filled in. Set while splitting.
  bool isPartlyRead() const { return m_partlyRead; }
  // The reason of the last failure, or empty.
  const std::string& errorString() const { return m_errorString; }
  // Whether the last failure was the picture's size: the memory rule, the tile limit or a side no
  // grid holds refused it, before or while decoding (the error string is KImageTooLargeText).
  bool isTooLargeToOpen() const { return m_errorString == KImageTooLargeText; }
  void setErrorString(std::string text) { m_errorString = std::move(text); }
  ImageProviderOpeningDelegate* openingDelegate() const { return m_openingDelegate; }
  void setOpeningDelegate(ImageProviderOpeningDelegate* delegate) { m_openingDelegate = delegate; }
  ImageProviderSavingDelegate* savingDelegate() const { return m_savingDelegate; }
  void setSavingDelegate(ImageProviderSavingDelegate* delegate) { m_savingDelegate = delegate; }
  bool hasRawData() const { return !m_rawData.empty(); }
  // The properties of the kept source bytes (ImageMetaData); none once a decoder took them.
  std::optional<platform::PropertyList> sourceMetaData() const;
  const std::string& photosAssetLocalID() const { return m_photosAssetLocalID; }
  void setPhotosAssetLocalID(std::string identifier) { m_photosAssetLocalID = std::move(identifier); }

  // Progress to an opening delegate (if any) on the main thread, waiting for it.
  static void reportOpeningProgress(ImageProviderOpeningDelegate* delegate, int progress);

  // The error strings of the opening paths.
  static const char* const KUnableToLoadText;
  static const char* const KImageTooLargeText;
  static const char* const KNotEnoughMemoryText;
  static const char* const KNotEnoughStorageText;

 protected:
  // The whole source file, handed over to a decoder (the provider keeps none afterwards); read
  // again from the file when the bytes were handed over before. Empty when unreadable (logged).
  std::vector<uint8_t> takeSourceBytes();
  const std::vector<uint8_t>& rawData() const { return m_rawData; }
  void setSaveExtension(std::string extension) { m_saveExtension = std::move(extension); }
  void setExifData(std::unique_ptr<ExifBlock> block);
  void setExtension(std::string extension) { m_extension = std::move(extension); }
  // The end of every library save: the encoded bytes (none after an encoder error, reported as
  // failureText) get the metadata updated by the part flags for width x height (a JPEG carries the
  // provider's EXIF block with it) and go to the photo library; the saving delegate hears exactly
  // one completion.
  void writeSavedBytesToLibrary(const std::optional<std::vector<uint8_t>>& bytes, int partFlags, vect2<int> size,
                                const char* failureText, const char* errorFormat);
  // The library save of `save`: size.x x size.y pixels read band by band, progress before and after
  // each band waiting for the main thread, the metadata brought up to date for a JPEG.
  void saveJpegToLibrary(vect2<int> size, const image_saving::BandReader& readBand);
  // The same into a file with that extension (providers whose own save extension is none).
  void writeSavedBytesToLibrary(const std::optional<std::vector<uint8_t>>& bytes, int partFlags, vect2<int> size,
                                const char* failureText, const char* errorFormat, const std::string& extension);
  // The end of a memory save: the bytes with the updated metadata (and, in a JPEG, the EXIF block)
  // inside.
  std::optional<std::vector<uint8_t>> embedSavedMetadata(std::optional<std::vector<uint8_t>> bytes, int partFlags,
                                                         vect2<int> size) const;
  void setPartlyRead(bool partlyRead) { m_partlyRead = partlyRead; }
  // True when optimizeForMemory found no size the engine can hold (the error string is set).
  bool openingRefused() const { return m_openingRefused; }
  // What the decoder must hold at once besides rows and tiles, from the file's header, in bytes
  // (a progressive JPEG keeps every coefficient of the picture); counted by the memory rule.
  virtual int64_t decoderBufferBytes() { return 0; }
  // Frees the file's bytes once the picture is decoded: a file padded to a gigabyte would otherwise
  // stay in memory for as long as its photo is open. A new vector is swapped in; assigning `{}`
  // only empties the vector and keeps its memory.
  static void releaseBytes(std::vector<uint8_t>& bytes) { std::vector<uint8_t>().swap(bytes); }
  void releaseSourceBytes() { releaseBytes(m_rawData); }

 private:
  // The record restores every field it stores.
  friend class BaseImageProviderSerializer;
  friend class ImageProviderTestApi;

  // The EXIF block alone as bytes (an APP1 segment); empty without one.
  std::vector<uint8_t> keptExifBytes() const;
  // The metadata a save of these encoded bytes writes, brought up to date by the part flags.
  std::optional<platform::PropertyList> savedMetadata(const std::vector<uint8_t>& encoded,
                                                      const std::vector<uint8_t>& keptExif, int partFlags,
                                                      vect2<int> size) const;

  ImageSplit m_imsplit;
  ImageSize m_originalSize;
  ImageSize m_optimizedSize;
  ImageSize m_selectedSize;
  ImageSize m_DPIsize{72, 72};
  float m_scale = 1.0f;
  bool m_needToOptimizeForOpening = false;
  bool m_openingRefused = false;
  int64_t m_allowedOpeningBytes = 0;
  int m_orientation = 0;
  uint64_t m_openMode = KOpenTextures | KOpenUndoBlobs;
  std::string m_saveExtension;
  std::string m_extension;
  std::string m_originalFileName;
  std::optional<FileInfo> m_fileInfo;
  std::string m_photosAssetLocalID;
  std::optional<platform::PropertyList> m_metadata;
  std::optional<platform::PropertyList> m_inputMetaData;
  std::optional<platform::PropertyList> m_outputMetaData;
  std::unique_ptr<ExifBlock> m_exifData;
  int m_metaDataUndo = 0;
  int m_exifUndo = 0;
  std::vector<uint8_t> m_rawData;
  bool m_shouldMixAlphaWithBlack = true;
  bool m_shouldFixHalfTransparentPixels = false;
  std::string m_errorString;
  bool m_partlyRead = false;
  ImageProviderOpeningDelegate* m_openingDelegate = nullptr;
  ImageProviderSavingDelegate* m_savingDelegate = nullptr;
};
