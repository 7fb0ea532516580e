// The TIFF source and writer: libtiff's RGBA reader feeds the loader, and saves are 8-bit RGBA LZW.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/ImageProviderSaving.h"

struct TTIFFImageProviderPrivateData;

// Opens TIFF files strip by strip (or tile row by tile row) through the image loader, upright for
// every orientation of striped files and 1 to 4 of tiled ones, with the provider's alpha rules.
class TIFFImageProvider : public ImageProvider, public ImageLoaderDelegate {
 public:
  TIFFImageProvider();
  // Keeps the file's EXIF block (when libexif finds one), also as an undo blob.
  explicit TIFFImageProvider(const FileInfo& fileInfo, std::optional<std::vector<uint8_t>> bytes = std::nullopt);
  ~TIFFImageProvider() override;

  using ImageProvider::splitImage;
  int splitImage(ImageSplit* split) override;
  std::unique_ptr<ImageProvideSerializer> createSerializer() const override;
  // Encodes the editor's picture at that size (negative: the editor's size) into the photo library.
  void saveImageWithWidth(int width, int height) override;
  std::optional<std::vector<uint8_t>> saveToMemoryWithWidth(int width, int height) override;
  // The share file "share.tiff" in the temporary folder; its path, or none after an error.
  std::optional<std::string> saveToTempFile();
  std::optional<std::string> saveToTempFileWithWidth(int width, int height);

  ImageSize prepare() override;
  void loadStep(char** rows, int n) override;
  void convertBuffer(char* band, int width, int n, int shift) override;
  bool finish(bool complete) override;
  int getOrientation() override { return orientation(); }
  bool hasFailed() override;

  // Mixing with black, or making half-transparent pixels opaque (which wins), on premultiplied
  // RGBA pixels.
  static void applyAlphaRules(uint8_t* rgba, size_t count, bool fix, bool mix);

 private:
  // Writes the editor's picture scaled to width x height into the output as an RGBA LZW TIFF,
  // progress per row; false (logged) after an error.
  bool encode(image_saving::SaveOutput& output, int width, int height);
  std::optional<std::vector<uint8_t>> encodeToBytes(vect2<int> size);
  void closeReader();

  std::unique_ptr<TTIFFImageProviderPrivateData> m_data;
};
