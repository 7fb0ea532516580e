// The provider for pictures the platform image decodes whole, and the fallback of the streamed ones.
#pragma once

#include <memory>

#include "iOSUtils/ImageProvider/ImageProvider.h"

class ExifBlock;
namespace platform {
class BitmapContext;
class PlatformImage;
}  // namespace platform

// What the image picker hands over for a picture it took or picked.
struct PickerResult {
  std::shared_ptr<platform::PlatformImage> originalImage;
  // The picture's address in the library, empty when it has none.
  std::string referenceURL;
  std::optional<platform::PropertyList> mediaMetadata;
};

// Decodes the whole picture through the platform image, draws it upright into strips of four
// tile rows and cuts the strips into the editor's tiles. Its orientation is an EXIF value 1..8.
class UIImageProvider : public ImageProvider {
 public:
  // Strip height: four tile rows with their shared rows.
  static constexpr int KStripRows = 4 * 511 + 1;

  UIImageProvider();
  explicit UIImageProvider(const FileInfo& fileInfo, std::optional<std::vector<uint8_t>> bytes = std::nullopt);
  // Opens the picker's picture; the extension comes from its reference ("Undefined" without one).
  explicit UIImageProvider(const PickerResult& info);

  using ImageProvider::splitImage;
  int splitImage(ImageSplit* split) override;
  std::unique_ptr<ImageProvideSerializer> createSerializer() const override;
  // Writes the editor's whole picture as a JPEG into the photo library.
  void save() override;

  // Splits a streamed provider's file into its own tiled image after its decoder failed,
  // carrying over its selected size, metadata, EXIF block and opening delegate; the result of
  // the split (the failing provider takes the error string on failure).
  static int splitAsFallback(ImageProvider& failed);

  // Turns a context so that a picture of w x h stored pixels drawn at (0, 0, w, h) shows upright
  // for EXIF orientation o; false (nothing changed) for an orientation outside 1..8.
  static bool setTransformForOrientation(int o, platform::BitmapContext& context, double w, double h);
  // The picture turned by degrees, on a canvas of its turned bounding box.
  static std::shared_ptr<platform::PlatformImage> rotateUIImage(const platform::PlatformImage& image, float degrees);

 protected:
  // Whether transparent pixels become opaque (over black) when the picture is cut into tiles.
  virtual bool forcesOpaque() const { return !passesJpegTest() && shouldMixAlphaWithBlack(); }

 private:
  int exifOrientation() const;
  // The picture, for EXIF orientation o.
  std::shared_ptr<platform::PlatformImage> decodePicture(int o) const;
  // Whether the source counts as a JPEG (its alpha is then left alone).
  bool passesJpegTest() const;
  int splitIntoStrips(ImageSplit& split, const platform::PlatformImage& picture, int o, double w, double h,
                      bool forceOpaque);
  PickerResult m_info;
  int splitWhole(ImageSplit& split, const platform::PlatformImage& picture, int o, double w, double h,
                 bool forceOpaque);
};
