// The provider of the picture on the general clipboard: opened opaque into undo blobs, saved as JPEG.
#pragma once

#include <memory>

#include "iOSUtils/ImageProvider/UIImageProvider.h"

// Opens the clipboard's picture like a system image, always opaque (black where it was
// transparent) and always into undo blobs only; it has no metadata and no record of its own, so a
// stored session restores it as a plain provider.
class PasteboardImageProvider : public UIImageProvider {
 public:
  // None when the clipboard holds no picture, or one with a side below one pixel.
  static std::unique_ptr<PasteboardImageProvider> create();

  using ImageProvider::splitImage;
  int splitImage(ImageSplit* split) override;
  // The editor's picture as JPEG at quality 100 into the photo library, without metadata.
  void saveImageWithWidth(int width, int height) override;
  std::unique_ptr<ImageProvideSerializer> createSerializer() const override;

 protected:
  bool forcesOpaque() const override { return true; }

 private:
  explicit PasteboardImageProvider(const PickerResult& picture);
};
