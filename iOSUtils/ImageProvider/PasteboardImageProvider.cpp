// The clipboard provider: the picture as a system image, opaque, undo blobs only, JPEG saves.
#include "iOSUtils/ImageProvider/PasteboardImageProvider.h"

#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "platform/Clipboard.h"
#include "platform/PlatformImage.h"

std::unique_ptr<PasteboardImageProvider> PasteboardImageProvider::create() {
  std::shared_ptr<platform::PlatformImage> image = platform::Clipboard::general().image();
  if (!image || image->pixelWidth() < 1 || image->pixelHeight() < 1) return nullptr;
  PickerResult picture;
  picture.originalImage = std::move(image);
  return std::unique_ptr<PasteboardImageProvider>(new PasteboardImageProvider(picture));
}

PasteboardImageProvider::PasteboardImageProvider(const PickerResult& picture) : UIImageProvider(picture) {
  setExtension("");
  setDPIsize({72, 72});
}

int PasteboardImageProvider::splitImage(ImageSplit* split) {
  // Textures are made by the editor from the blobs, whatever mode was asked for.
  setOpenMode(KOpenUndoBlobs);
  return UIImageProvider::splitImage(split);
}

void PasteboardImageProvider::saveImageWithWidth(int width, int height) {
  JPGImageProvider writer;
  writer.setSavingDelegate(savingDelegate());
  writer.saveImageWithWidth(width, height, 100);
}

std::unique_ptr<ImageProvideSerializer> PasteboardImageProvider::createSerializer() const {
  return std::make_unique<BaseImageProviderSerializer>(*this);
}
