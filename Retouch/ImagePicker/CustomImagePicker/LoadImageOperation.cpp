// The thumbnail operation: the cached file or a scaled decode, cached as JPEG, delivered on the main thread.
#include "Retouch/ImagePicker/CustomImagePicker/LoadImageOperation.h"

#include <mutex>
#include <string>
#include <vector>

#include "iOSUtils/ImageProvider/ImageLoader.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/RAWImageProvider.h"
#include "iOSUtils/ImageProvider/RawDecoderMutex.h"
#include "platform/AtomicFile.h"
#include "platform/PlatformImage.h"

LoadImageOperation::LoadImageOperation() { setQueuePriority(kQueuePriorityVeryLow); }

void LoadImageOperation::setTargetSize(ui::Size pixels, double screenScale) {
  m_targetSize = pixels;
  m_screenScale = screenScale;
}

void LoadImageOperation::main() {
  if (isCancelled()) return;
  std::shared_ptr<platform::PlatformImage> picture = getThumbnail();
  if (!picture || isCancelled()) return;
  // The result runs only while the loader still holds this operation (its release cancels it),
  // so the operation and the delegate it names are alive then.
  postResultToMainThread([this, picture = std::move(picture)] {
    ThumbnailLoaderDelegate* delegate = m_delegate.load();
    if (!delegate) return;
    delegate->stopActivityIndicator();
    delegate->setThumbnail(ui::Image::imageWithPicture(picture, m_screenScale));
  });
}

std::shared_ptr<platform::PlatformImage> LoadImageOperation::getThumbnail() {
  if (!m_delegate.load() || !m_fileInfo) return nullptr;
  if (m_fileInfo->thumbnailExists) {
    if (auto cached = platform::PlatformImage::fromFile(m_fileInfo->thumbnailName)) return cached;
    // The cache was emptied or damaged since the scan: make the thumbnail again.
    m_fileInfo->thumbnailExists = false;
  }
  std::shared_ptr<platform::PlatformImage> picture = makeThumbnail();
  if (picture) {
    const std::vector<uint8_t> jpeg = picture->encodeJPEG(KThumbnailJpegQuality);
    if (!jpeg.empty() && platform::writeFileAtomically(m_fileInfo->thumbnailName, jpeg, {.mode = platform::KPrivateFileMode}))
      m_fileInfo->thumbnailExists = true;
  }
  return picture;
}

std::shared_ptr<platform::PlatformImage> LoadImageOperation::makeThumbnail() {
  const auto scale = static_cast<float>(getScale());
  ImageLoader::enableThumbnailLoad(true);
  if (ImageProvider::properImageProviderWithFileName(m_fileInfo->fileName) == ImageProvider::Kind::Raw) {
    // A full conversion writes the shared converted file that openings and the background
    // thumbnail maker write too.
    std::lock_guard<std::mutex> lock(rawDecoderMutex());
    return RAWImageProvider::resizeRawImageToScale(scale, *m_fileInfo);
  }
  return ImageProvider::resizeImageToScale(scale, *m_fileInfo);
}

double LoadImageOperation::getScale() const {
  if (!m_fileInfo) return 1;
  const bool raw = ImageProvider::properImageProviderWithFileName(m_fileInfo->fileName) == ImageProvider::Kind::Raw;
  const ImageSize size =
      raw ? RAWImageProvider::getImageSize(m_fileInfo->fileName) : ImageProvider::getImageSize(m_fileInfo->fileName);
  if (size.isEmpty()) return 1;  // the decoder will fail on its own; no scale to divide by
  if (m_targetSize.width > size.width || m_targetSize.height > size.height) return 1;
  return size.width >= size.height ? m_targetSize.width / size.width : m_targetSize.height / size.height;
}
