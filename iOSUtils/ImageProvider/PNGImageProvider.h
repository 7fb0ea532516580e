// The PNG source and writer: libpng decodes row by row into the loader, and encodes 8-bit RGB saves.
#pragma once

#include <memory>

#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/ImageProviderSaving.h"
#include "iOSUtils/ImageProvider/JpegBandEncoder.h"

struct TPNGImageProviderPrivateData;

// Opens PNG files band by band through the image loader, converting every row to RGBA with the
// provider's alpha rules; interlaced files and files libpng rejects open through the system image.
class PNGImageProvider : public ImageProvider, public ImageLoaderDelegate {
 public:
  static const char* const KInterlacedText;

  PNGImageProvider();
  explicit PNGImageProvider(const FileInfo& fileInfo, std::optional<std::vector<uint8_t>> bytes = std::nullopt);
  ~PNGImageProvider() override;

  using ImageProvider::splitImage;
  int splitImage(ImageSplit* split) override;
  std::unique_ptr<ImageProvideSerializer> createSerializer() const override;
  void saveImageWithWidth(int width, int height) override;
  std::optional<std::vector<uint8_t>> saveToMemoryWithWidth(int width, int height) override;
  // The share file "share.png" in the temporary folder; its path, or none after an error.
  std::optional<std::string> saveToTempFile();
  std::optional<std::string> saveToTempFileWithWidth(int width, int height);

  // Encodes size.x x size.y pixels read in bands of 512 rows (RGBA, of which the alpha is dropped)
  // into output as 8-bit RGB at the zlib level, reporting progress per band as the style says;
  // false when the output is not open or (logged "png save fail") libpng gave up.
  static bool encodeBands(image_saving::SaveOutput& output, vect2<int> size, const image_saving::BandReader& readBand,
                          const image_saving::SaveStyle& style, ImageProviderSavingDelegate* delegate, int zlibLevel);

  bool isInterlaced() const { return m_isInterlaced; }
  bool isImageWithAlpha() const { return m_isImageWithAlpha; }

  ImageSize prepare() override;
  void loadStep(char** rows, int n) override;
  void convertBuffer(char* band, int width, int n, int shift) override;
  bool finish(bool complete) override;
  int getOrientation() override { return orientation(); }
  bool hasFailed() override;

 private:
  // Encodes the editor's picture into the output as 8-bit RGB band by band; false after an error.
  bool encode(image_saving::SaveOutput& output, int width, int height, const image_saving::SaveStyle& style);
  std::optional<std::vector<uint8_t>> encodeToBytes(bool inMemory, vect2<int> size, const image_saving::SaveStyle& style);
  void releaseReader();

  std::unique_ptr<TPNGImageProviderPrivateData> m_data;
  bool m_isInterlaced = false;
  bool m_isImageWithAlpha = false;
};
