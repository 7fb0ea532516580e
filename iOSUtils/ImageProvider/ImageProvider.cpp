// The image provider base: creation from files, the class factory, the memory rule and splitting.
#include "iOSUtils/ImageProvider/ImageProvider.h"

#include <cmath>
#include <cstring>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageLoader.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"
#include "iOSUtils/ImageProvider/ImageProviderEnvironment.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/ImageProvider/ImageTiles.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"
#include "iOSUtils/ImageProvider/RAWImageProvider.h"
#include "iOSUtils/ImageProvider/TIFFImageProvider.h"
#include "iOSUtils/ImageProvider/UIImageProvider.h"
#include "libexif/ExifBlock.h"
#include "platform/BitmapContext.h"
#include "platform/OutsideFile.h"
#include "platform/PlatformImage.h"

const char* const ImageProvider::KUnableToLoadText = "Unable to load this file.";
const char* const ImageProvider::KImageTooLargeText = "This picture is too large to be opened on this device.";
const char* const ImageProvider::KNotEnoughMemoryText = "There is not enough memory to open this picture.";

namespace {

// A whole outside file; none (logged with the reason) when it cannot be read.
std::optional<std::vector<uint8_t>> readSourceFile(const std::string& path) {
  platform::OutsideFileBytes file = platform::readOutsideFile(path);
  if (!file.read()) {
    ALGOTEST_LOG_ERROR("Cannot read the picture %s", file.failure.c_str());
    return std::nullopt;
  }
  return std::move(file.bytes);
}

ImageProvider::Kind kindBySignature(const std::vector<uint8_t>& bytes) {
  const uint8_t* s = bytes.data();
  if (bytes.size() >= 4) {
    if (s[0] == 0xFF && s[1] == 0xD8 && s[2] == 0xFF && (s[3] == 0xDB || s[3] == 0xE0 || s[3] == 0xE1)) {
      return ImageProvider::Kind::JPG;
    }
    if (std::memcmp(s, "II*\0", 4) == 0 || std::memcmp(s, "MM\0*", 4) == 0) return ImageProvider::Kind::TIFF;
    if (bytes.size() >= 8 && std::memcmp(s, "\x89PNG\r\n\x1a\n", 8) == 0) return ImageProvider::Kind::PNG;
  }
  return ImageProvider::Kind::UIImage;
}

ImageSize displayedSize(const std::optional<platform::ImageHeader>& header) {
  if (!header) return {};
  const bool sideways = header->exifOrientation >= 5 && header->exifOrientation <= 8;
  return sideways ? ImageSize{double(header->pixelHeight), double(header->pixelWidth)}
                  : ImageSize{double(header->pixelWidth), double(header->pixelHeight)};
}

}  // namespace

ImageProvider::ImageProvider() = default;

ImageProvider::ImageProvider(const FileInfo& fileInfo, std::optional<std::vector<uint8_t>> bytes)
    : m_fileInfo(fileInfo) {
  m_extension = fileInfo.fileExtension.empty() ? FileInfo::upperCasePathExtension(fileInfo.fileName)
                                               : fileInfo.fileExtension;
  m_originalFileName = FileInfo::lastPathComponent(fileInfo.fileName);
  if (!bytes) bytes = readSourceFile(fileInfo.fileName);
  if (bytes) m_rawData = std::move(*bytes);
  m_originalSize = getImageSize(m_rawData);
}

ImageProvider::~ImageProvider() {
  if (m_metaDataUndo == 0 && m_exifUndo == 0) return;
  PhotoEditorUserInterface* ui = getPhotoEditor()->getUserInterface();
  if (m_metaDataUndo != 0) ui->deleteUndoData(m_metaDataUndo);
  if (m_exifUndo != 0) ui->deleteUndoData(m_exifUndo);
}

ImageProvider::Kind ImageProvider::properImageProviderWithFileName(const std::string& path) {
  if (image_tiles::isRawFormat(path)) return Kind::Raw;
  const auto bytes = readSourceFile(path);
  if (!bytes) return Kind::UIImage;
  return properImageProvider(path, *bytes);
}

ImageProvider::Kind ImageProvider::properImageProvider(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (image_tiles::isRawFormat(path)) return Kind::Raw;
  const auto properties = ImageMetaData::loadImageMetaData(bytes.data(), bytes.size());
  if (properties && (*properties)[ImageMetaDataKeys::KProfileName].stringValue() == "Display P3") {
    return Kind::UIImage;
  }
  return kindBySignature(bytes);
}

std::unique_ptr<ImageProvider> ImageProvider::loadImageWithFileInfo(const FileInfo& fileInfo) {
  auto bytes = readSourceFile(fileInfo.fileName);
  // The callers handle no provider; a provider without its bytes would only fail later.
  if (!bytes || bytes->empty()) return nullptr;
  switch (properImageProvider(fileInfo.fileName, *bytes)) {
    case Kind::JPG: return std::make_unique<JPGImageProvider>(fileInfo, std::move(bytes));
    case Kind::PNG: return std::make_unique<PNGImageProvider>(fileInfo, std::move(bytes));
    case Kind::TIFF: return std::make_unique<TIFFImageProvider>(fileInfo, std::move(bytes));
    case Kind::UIImage: return std::make_unique<UIImageProvider>(fileInfo, std::move(bytes));
    case Kind::Raw: return std::make_unique<RAWImageProvider>(fileInfo, std::move(bytes));
  }
  return nullptr;
}

ImageSize ImageProvider::getImageSize(const std::string& path) {
  return displayedSize(platform::PlatformImage::readHeader(path));
}

ImageSize ImageProvider::getImageSize(const std::vector<uint8_t>& bytes) {
  return displayedSize(platform::PlatformImage::readHeader(bytes.data(), bytes.size()));
}

std::optional<platform::PropertyList> ImageProvider::sourceMetaData() const {
  if (m_rawData.empty()) return std::nullopt;
  return ImageMetaData::loadImageMetaData(m_rawData.data(), m_rawData.size());
}

vect2<int> ImageProvider::imageSizeWithMaxSize(int maxSide) {
  PhotoEditor* editor = getPhotoEditor();
  const int width = editor->getImageWidth(), height = editor->getImageHeight();
  if (width > height && maxSide < width) return {maxSide, maxSide * height / width};
  if (maxSide < height) return {maxSide * width / height, maxSide};
  return {width, height};
}

void ImageProvider::optimizeForMemory() {
  const float w = static_cast<float>(m_originalSize.width), h = static_cast<float>(m_originalSize.height);
  if (w <= 0 || h <= 0) return;
  m_openingRefused = false;
  ImageProviderEnvironment& environment = ImageProviderEnvironment::current();
  float limit = environment.maxImageSizeInMegapixelsSupported();
  if (limit == 36.0f) limit = 36.3f;
  std::optional<std::pair<float, float>> reduced;
  if (limit != 0) {
    const float target =
        std::floor(std::sqrt(static_cast<float>(m_originalSize.width * static_cast<float>(limit * 1000000.0f) /
                                                m_originalSize.height)) +
                   0.5f);
    if (target < w) reduced = std::pair{target, static_cast<float>(m_originalSize.height * target / m_originalSize.width)};
  } else {
    PhotoEditor* editor = getPhotoEditor();
    const float heldTiles = std::ceil(editor->getImageWidth() / 511.0f) * std::ceil(editor->getImageHeight() / 511.0f);
    const float available = static_cast<float>(environment.getAvailableMemory());
    const float budget = std::max((available + heldTiles) / 1.5f, heldTiles);
    float tw = std::ceil(w / 511.0f), th = std::ceil(h / 511.0f);
    if (budget < 1.0f) {
      ALGOTEST_LOG_ERROR("Picture of %.0f x %.0f pixels refused: a memory budget of %.1f MiB holds no tile", w, h, budget);
      m_openingRefused = true;
    } else if (tw * th > budget) {
      float keep = th;
      bool rowStep = true;
      float candidateWidth = 0, candidateHeight = 0, rowArea = 0, rowWidth = 0;
      while (!reduced) {
        if (rowStep) {
          th -= 1;
          candidateHeight = 511 * th - (th > 1 ? 1 : 0);
          rowWidth = w * candidateHeight / h;
          rowArea = candidateHeight * rowWidth;
        }
        const float t = tw - 1;
        candidateWidth = 511 * t - (t > 1 ? 1 : 0);
        const float columnHeight = h * candidateWidth / w;
        const float columnArea = candidateWidth * columnHeight;
        if (th < 1 || t < 1) break;
        if (columnArea < rowArea) {
          keep = th;
          rowStep = true;
          if (th * tw <= budget) reduced = std::pair{rowWidth, candidateHeight};
        } else {
          tw = t;
          rowStep = false;
          if (keep * tw <= budget) reduced = std::pair{candidateWidth, columnHeight};
        }
      }
      if (!reduced) {
        ALGOTEST_LOG_ERROR("Picture of %.0f x %.0f pixels refused: no reduction fits a budget of %.1f MiB", w, h, budget);
        m_openingRefused = true;
      }
    }
  }
  if (reduced) {
    m_scale = reduced->first / w;
    m_optimizedSize = {static_cast<double>(static_cast<int>(reduced->first)),
                       static_cast<double>(static_cast<int>(reduced->second))};
    m_needToOptimizeForOpening = true;
    m_selectedSize = m_optimizedSize;
  } else {
    m_scale = 1.0f;
    m_optimizedSize = m_originalSize;
    m_needToOptimizeForOpening = false;
  }
  const int tiles = image_tiles::tileCount(static_cast<int>(m_optimizedSize.width)) *
                    image_tiles::tileCount(static_cast<int>(m_optimizedSize.height));
  if (!m_openingRefused && tiles > ImageSplit::KMaxTextures) {
    ALGOTEST_LOG_ERROR("Picture of %.0f x %.0f pixels refused: it needs %d tiles, more than %d", m_optimizedSize.width,
                       m_optimizedSize.height, tiles, ImageSplit::KMaxTextures);
    m_openingRefused = true;
  }
  if (m_openingRefused) m_errorString = KImageTooLargeText;
}

int ImageProvider::splitImage() {
  if (m_openingRefused) return -1;
  saveMetadataToUndo();
  return splitImage(&m_imsplit);
}

int ImageProvider::splitImage(ImageSplit*) { return -1; }

void ImageProvider::saveImageWithWidth(int width, int height) {
  ALGOTEST_LOG_ERROR("saveImageWithWidth:(int) newSaveWidth andHeight: (int) newSaveHeight method called in ImageProvider");
  (void)width;
  (void)height;
  std::abort();
}

std::optional<std::vector<uint8_t>> ImageProvider::saveToMemoryWithWidth(int, int) { return std::nullopt; }

std::unique_ptr<ImageProvideSerializer> ImageProvider::createSerializer() const {
  return std::make_unique<BaseImageProviderSerializer>(*this);
}

std::shared_ptr<platform::PlatformImage> ImageProvider::convertBitmapRGBA8ToUIImage(
    const uint8_t* rgba, int width, int height, platform::ImageOrientation orientation) {
  return platform::PlatformImage::fromRGBA(rgba, width, height, 0, orientation);
}

std::shared_ptr<platform::PlatformImage> ImageProvider::scaleImage(const platform::PlatformImage& image, float factor) {
  const int width = static_cast<int>(image.pixelWidth() * factor), height = static_cast<int>(image.pixelHeight() * factor);
  const std::unique_ptr<platform::BitmapContext> context = platform::BitmapContext::create(width, height);
  if (!context) return nullptr;
  context->drawImage(image, 0, 0, width, height);
  return context->makeImage(image.orientation());
}

std::shared_ptr<platform::PlatformImage> ImageProvider::resizeImageToScale(float factor, const FileInfo& fileInfo) {
  if (image_tiles::isRawFormat(fileInfo.fileName)) return RAWImageProvider::resizeImageToScale(factor, fileInfo);
  auto bytes = readSourceFile(fileInfo.fileName);
  if (!bytes) return nullptr;
  switch (properImageProvider(fileInfo.fileName, *bytes)) {
    case Kind::JPG: {
      JPGImageProvider provider(fileInfo, std::move(bytes));
      return ImageLoader::resizeImageWithFilename(fileInfo.fileName, &provider, factor);
    }
    case Kind::PNG: {
      PNGImageProvider provider(fileInfo, std::move(bytes));
      return ImageLoader::resizeImageWithFilename(fileInfo.fileName, &provider, factor);
    }
    case Kind::TIFF: {
      TIFFImageProvider provider(fileInfo, std::move(bytes));
      return ImageLoader::resizeImageWithFilename(fileInfo.fileName, &provider, factor);
    }
    default: {
      const auto whole = platform::PlatformImage::fromEncodedData(bytes->data(), bytes->size());
      return whole ? scaleImage(*whole, factor) : nullptr;
    }
  }
}

std::vector<uint8_t> ImageProvider::takeSourceBytes() {
  if (!m_rawData.empty() || !m_fileInfo) return std::move(m_rawData);
  return readSourceFile(m_fileInfo->fileName).value_or(std::vector<uint8_t>());
}

void ImageProvider::setExifData(std::unique_ptr<ExifBlock> block) { m_exifData = std::move(block); }

void ImageProvider::reportOpeningProgress(ImageProviderOpeningDelegate* delegate, int progress) {
  if (!delegate) return;
  ImageProviderEnvironment::current().performOnMainThread([delegate, progress] { delegate->openingImageWithProgress(progress); },
                                                          true);
}
