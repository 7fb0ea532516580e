// The JPEG source and writer: libjpeg decodes band by band into the loader, and encodes saves.
#pragma once

#include <memory>

#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/ImageProviderSaving.h"

struct TJPGImageProviderPrivateData;

// Opens JPEG files row by row through the image loader, so the picture never exists whole in
// memory; falls back to the system-image provider when libjpeg gives up on the source.
class JPGImageProvider : public ImageProvider, public ImageLoaderDelegate {
 public:
  JPGImageProvider();
  // Keeps the file's EXIF block, also as an undo blob.
  explicit JPGImageProvider(const FileInfo& fileInfo, std::optional<std::vector<uint8_t>> bytes = std::nullopt);
  ~JPGImageProvider() override;

  using ImageProvider::splitImage;
  int splitImage(ImageSplit* split) override;
  std::unique_ptr<ImageProvideSerializer> createSerializer() const override;
  // Encodes the editor's picture at that size (negative: the editor's size) into the photo library.
  void saveImageWithWidth(int width, int height) override;
  void saveImageWithWidth(int width, int height, int quality);
  std::optional<std::vector<uint8_t>> saveToMemoryWithWidth(int width, int height) override;
  // The share file "share.jpg" in the temporary folder at quality 100, with the EXIF block brought
  // up to date; its path, or none after an error.
  std::optional<std::string> saveToTempFile();
  std::optional<std::string> saveToTempFileWithWidth(int width, int height);
  // The editor's picture at its own size into the share file: no progress, metadata or EXIF.
  static std::optional<std::string> saveToFile();

  int quality() const { return m_quality; }
  void setQuality(int quality) { m_quality = quality; }

  ImageSize prepare() override;
  void loadStep(char** rows, int n) override;
  void convertBuffer(char* band, int width, int n, int shift) override;
  bool finish(bool complete) override;
  int getOrientation() override { return orientation(); }
  bool hasFailed() override;

 protected:
  int64_t decoderBufferBytes() override;

 private:
  friend class ImageProviderTestApi;
  std::unique_ptr<TJPGImageProviderPrivateData> m_data;
  int m_quality = 100;
};
