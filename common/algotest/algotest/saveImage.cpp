// Writing bitmaps and CPU images to JPEG or PNG files chosen by the file's extension.
#include "algotest/algotest/saveImage.h"

#include <memory>

#include "algotest/algotest/ImageProviderManager.h"
#include "algotest/algotest/PlainImage.h"
#include "algotest/algotest/algotest_assert.h"
#include "algotest/sysutils/FileUtils.h"

namespace algotest {

// The provider is chosen from the text after the last "." in path (for example "out.png" gives
// "png"). When no provider exists for it, the result is false and nothing is written; the
// unique_ptr deletes the provider on each return.
bool saveBitmapToFile(const std::string& path, const void* bitmap, int width, int height, int quality) {
  const std::unique_ptr<ImageProvider> provider(
      ImageProviderManager().createImageProvider(sysutils::FileUtils::getExtension(path)));
  return provider && provider->saveBitmapToFile(path, bitmap, width, height, quality);
}

namespace {

// The image's pixels as one packed block: in place when they already are, else copied.
class PackedPixels {
 public:
  // Scanline-sequential pixels are used where they lie, so this object must not outlive image; any
  // other layout is first copied into an owned packed image.
  explicit PackedPixels(const ImageIndexer<unsigned char>& image) {
    if (image.isScanlineSequential()) {
      m_pixels = image(0, 0);
      return;
    }
    m_copy = std::make_unique<PlainImage<unsigned char>>(image.getWidth(), image.getHeight(), image.getNumChannels());
    ImageIndexer<unsigned char> copy = m_copy->getIndexer();
    copyPixelsFrom(copy, image);
    m_pixels = m_copy->getData();
  }
  const unsigned char* pixels() const { return m_pixels; }

 private:
  // Null when the pixels are used in place; otherwise it holds the copy that m_pixels points into,
  // so pixels() stays valid while this object lives.
  std::unique_ptr<PlainImage<unsigned char>> m_copy;
  const unsigned char* m_pixels;
};

}  // namespace

bool saveImage(const ImageIndexer<unsigned char>& image, const std::string& path, int quality) {
  ALGOTEST_ASSERT(image.getWidth() > 0 && image.getHeight() > 0);
  ALGOTEST_ASSERT(image.getNumChannels() == 4 || image.getNumChannels() == 1);
  const int width = image.getWidth();
  const int height = image.getHeight();
  // The packed form lets both branches below read pixel i at a plain offset.
  const PackedPixels packed(image);
  if (image.getNumChannels() == 4) return saveBitmapToFile(path, packed.pixels(), width, height, quality);

  PlainImage<unsigned char> rgba(width, height, 4);
  // The product is taken in size_t so that a large width * height cannot overflow int.
  const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
  unsigned char* to = rgba.getData();
  // With one channel, byte i is pixel i; grey 128 becomes (128, 128, 128, 255).
  for (size_t i = 0; i < pixelCount; ++i, to += 4) {
    const unsigned char grey = packed.pixels()[i];
    to[0] = to[1] = to[2] = grey;
    to[3] = 255;
  }
  return saveBitmapToFile(path, rgba.getData(), width, height, quality);
}

}  // namespace algotest
