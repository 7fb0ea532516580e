// The PNG source and writer: libpng decodes row by row into the loader, and encodes 8-bit RGB saves.
#pragma once

#include <memory>

#include "iOSUtils/ImageProvider/ImageProvider.h"

struct TPNGImageProviderPrivateData;

// Opens PNG files band by band through the image loader, converting every row to RGBA with the
// provider's alpha rules; interlaced files and files libpng rejects open through the system image.
class PNGImageProvider : public ImageProvider, public ImageLoaderDelegate {
 public:
  static const char* const KInterlacedText;

  PNGImageProvider();
  explicit PNGImageProvider(const FileInfo& fileInfo);
  ~PNGImageProvider() override;

  using ImageProvider::splitImage;
  int splitImage(ImageSplit* split) override;
  void saveImageWithWidth(int width, int height) override;
  std::optional<std::vector<uint8_t>> saveToMemoryWithWidth(int width, int height) override;

  bool isInterlaced() const { return m_isInterlaced; }
  bool isImageWithAlpha() const { return m_isImageWithAlpha; }

  ImageSize prepare() override;
  void loadStep(char** rows, int n) override;
  void convertBuffer(char* band, int width, int n, int shift) override;
  bool finish(bool complete) override;
  int getOrientation() override { return orientation(); }
  bool hasFailed() override;

 private:
  std::optional<std::vector<uint8_t>> encode(int width, int height, bool inMemory, bool finalProgress);
  void releaseReader();

  std::unique_ptr<TPNGImageProviderPrivateData> m_data;
  bool m_isInterlaced = false;
  bool m_isImageWithAlpha = false;
};
