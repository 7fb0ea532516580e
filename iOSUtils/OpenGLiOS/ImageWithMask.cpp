// Wrapping the bundle's decoded pixels into an interface image at the display's scale.
#include "iOSUtils/OpenGLiOS/ImageWithMask.h"

#include "iOSUtils/OpenGLiOS/TextureManager.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/PlatformImage.h"

#include <cstdlib>
#include <memory>

ui::ImagePtr imageWithMaskNamed(const std::string& name) {
  int width = 0, height = 0, pixelSize = 0;
  // The unique_ptr frees the C-allocated pixels with std::free on every return.
  const std::unique_ptr<unsigned char, decltype(&std::free)> pixels(
      TextureManager::ReadImageDataNamed(name, &width, &height, &pixelSize, false), &std::free);
  if (!pixels) return nullptr;
  // The scale sets how many pixels make one point: at 2, a 200-pixel-wide image shows 100 points
  // wide.
  return ui::Image::imageWithPicture(platform::PlatformImage::fromPixels(pixels.get(), width, height, pixelSize),
                                     SysInfo::sharedInfo().getIsRetinaDisplay() ? 2.0 : 1.0);
}
