// The JPEG source and writer: libjpeg decodes band by band into the loader, and encodes saves.
#pragma once

#include <memory>

#include "iOSUtils/ImageProvider/ImageProvider.h"

struct TJPGImageProviderPrivateData;

// Opens JPEG files row by row through the image loader, so the picture never exists whole in
// memory; falls back to the system-image provider when libjpeg gives up on the source.
class JPGImageProvider : public ImageProvider, public ImageLoaderDelegate {
 public:
  JPGImageProvider();
  // Keeps the file's EXIF block, also as an undo blob.
  explicit JPGImageProvider(const FileInfo& fileInfo);
  ~JPGImageProvider() override;

  using ImageProvider::splitImage;
  int splitImage(ImageSplit* split) override;
  // Encodes the editor's picture at that size (negative: the editor's size) into the photo library.
  void saveImageWithWidth(int width, int height) override;
  void saveImageWithWidth(int width, int height, int quality);
  std::optional<std::vector<uint8_t>> saveToMemoryWithWidth(int width, int height) override;

  int quality() const { return m_quality; }
  void setQuality(int quality) { m_quality = quality; }

  ImageSize prepare() override;
  void loadStep(char** rows, int n) override;
  void convertBuffer(char* band, int width, int n, int shift) override;
  bool finish(bool complete) override;
  int getOrientation() override { return orientation(); }
  bool hasFailed() override;

 private:
  // The encoded JPEG, or none after a library error (logged "jpeg save fail").
  std::optional<std::vector<uint8_t>> encode(int width, int height, int quality, bool inMemory,
                                             bool waitForProgress, bool finalProgress);

  std::unique_ptr<TJPGImageProviderPrivateData> m_data;
  int m_quality = 100;
};
