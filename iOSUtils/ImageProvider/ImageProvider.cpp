// The image provider base: creation from files, the class factory, the memory rule and splitting.
#include "iOSUtils/ImageProvider/ImageProvider.h"

#include <cmath>
#include <cstring>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "algotest/algotest/ImageLimits.h"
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

// Turns a photo file into a provider of the right class, decides how large it may open within the
// megapixel limit or free memory, and hands its pixels to the tiled image and the photo library.
// Source bytes are read once and moved into the provider, which lends them to sourceMetaData until
// a decoder takes them with takeSourceBytes. optimizeForMemory resets and sets the opening state
// (scale, optimised and selected sizes, allowed bytes, refusal and error string). splitImage and
// allowedOpeningBytes then read that state, so optimizeForMemory runs before splitting. Saving
// goes band by band through saveJpegToLibrary, which ends in writeSavedBytesToLibrary.
const char* const ImageProvider::KUnableToLoadText = "Unable to load this file.";
const char* const ImageProvider::KImageTooLargeText = "This picture is too large to be opened on this device.";
const char* const ImageProvider::KNotEnoughMemoryText = "There is not enough memory to open this picture.";
const char* const ImageProvider::KNotEnoughStorageText = "There is not enough storage on your device.";

namespace {

// A whole outside file; none (logged with the reason) when it cannot be read or its reading was
// cancelled.
std::optional<std::vector<uint8_t>> readSourceFile(const std::string& path, const platform::ReadCancel* cancel = nullptr) {
  platform::OutsideFileBytes file = platform::readOutsideFile(path, platform::KMaxOutsideFileBytes, cancel);
  if (!file.read()) {
    ALGOTEST_LOG_ERROR("Cannot read the picture %s", file.failure.c_str());
    return std::nullopt;
  }
  return std::move(file.bytes);
}

// One tile is counted as one MiB throughout the memory rule, so tile counts convert to bytes by
// this factor.
constexpr int64_t KMiB = 1 << 20;

// Free memory in 1 MiB tiles an opening may take: two thirds of what the process may still take
// together with heldTiles, the tiles of the picture open now, which the new one replaces.
float freeMemoryBudgetMiB(float heldTiles) {
  const float available = static_cast<float>(ImageProviderEnvironment::current().getAvailableMemory());
  // Dividing by 1.5 keeps two thirds, and the result never falls below what the open picture
  // already holds. For example, 300 MiB available and 60 held give 360 / 1.5 = 240; with 0
  // available the budget stays at 60.
  return std::max((available + heldTiles) / 1.5f, heldTiles);
}

// The tiles the editor holds for the picture open now.
float editorHeldTiles() {
  PhotoEditor* editor = getPhotoEditor();
  // Tiles step by 511 pixels per side, so a 4000 x 3000 picture counts ceil(7.83) * ceil(5.87) = 8
  // * 6 = 48 tiles.
  return std::ceil(editor->getImageWidth() / 511.0f) * std::ceil(editor->getImageHeight() / 511.0f);
}

// The megapixel limit's tile budget, or the free-memory budget with heldTiles, as bytes.
int64_t allowanceBytes(float heldTiles) {
  const float limit = ImageProviderEnvironment::current().maxImageSizeInMegapixelsSupported();
  const int64_t tiles = limit != 0 ? image_tiles::tileBudgetOfMegapixels(limit)
                                   : static_cast<int64_t>(freeMemoryBudgetMiB(heldTiles));
  // A free-memory budget below one tile truncates to 0 and is raised to 1, so the allowance is
  // never less than 1 MiB.
  return std::max<int64_t>(tiles, 1) * KMiB;
}

ImageProvider::Kind kindBySignature(const std::vector<uint8_t>& bytes) {
  const uint8_t* s = bytes.data();
  if (bytes.size() >= 4) {
    // A JPEG starts with FF D8 FF followed by a quantisation-table, JFIF or EXIF marker. Other
    // markers fall through to the system image class.
    if (s[0] == 0xFF && s[1] == 0xD8 && s[2] == 0xFF && (s[3] == 0xDB || s[3] == 0xE0 || s[3] == 0xE1)) {
      return ImageProvider::Kind::JPG;
    }
    if (std::memcmp(s, "II*\0", 4) == 0 || std::memcmp(s, "MM\0*", 4) == 0) return ImageProvider::Kind::TIFF;
    if (bytes.size() >= 8 && std::memcmp(s, "\x89PNG\r\n\x1a\n", 8) == 0) return ImageProvider::Kind::PNG;
  }
  // Anything shorter than 4 bytes or without a known signature goes to the system image class.
  return ImageProvider::Kind::UIImage;
}

ImageSize displayedSize(const std::optional<platform::ImageHeader>& header) {
  if (!header) return {};
  // EXIF orientations 5 to 8 turn the picture a quarter turn, so a 4000 x 3000 header with
  // orientation 6 displays as 3000 x 4000.
  const bool sideways = header->exifOrientation >= 5 && header->exifOrientation <= 8;
  return sideways ? ImageSize{double(header->pixelHeight), double(header->pixelWidth)}
                  : ImageSize{double(header->pixelWidth), double(header->pixelHeight)};
}

}  // namespace

ImageProvider::ImageProvider() = default;

ImageProvider::ImageProvider(const FileInfo& fileInfo, std::optional<std::vector<uint8_t>> bytes)
    : m_fileInfo(fileInfo) {
  // An explicit extension wins; otherwise it comes from the file name, upper-cased.
  m_extension = fileInfo.fileExtension.empty() ? FileInfo::upperCasePathExtension(fileInfo.fileName)
                                               : fileInfo.fileExtension;
  m_originalFileName = FileInfo::lastPathComponent(fileInfo.fileName);
  // Only when the caller passed no bytes is the file read here; a failed read leaves m_rawData
  // empty.
  if (!bytes) bytes = readSourceFile(fileInfo.fileName);
  if (bytes) m_rawData = std::move(*bytes);
  m_originalSize = getImageSize(m_rawData);
}

ImageProvider::~ImageProvider() {
  // Zero means no blob, so a provider without blobs never touches the editor.
  if (m_metaDataUndo == 0 && m_exifUndo == 0) return;
  PhotoEditorUserInterface* ui = getPhotoEditor()->getUserInterface();
  if (m_metaDataUndo != 0) ui->deleteUndoData(m_metaDataUndo);
  if (m_exifUndo != 0) ui->deleteUndoData(m_exifUndo);
}

ImageProvider::Kind ImageProvider::properImageProviderWithFileName(const std::string& path) {
  if (image_tiles::isRawFormat(path)) return Kind::Raw;
  const auto bytes = readSourceFile(path);
  // An unreadable file still gets a class; the system image class is the fallback.
  if (!bytes) return Kind::UIImage;
  return properImageProvider(path, *bytes);
}

ImageProvider::Kind ImageProvider::properImageProvider(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Raw files are recognised by path before any metadata is parsed, so their bytes never reach the
  // metadata reader.
  if (image_tiles::isRawFormat(path)) return Kind::Raw;
  const auto properties = ImageMetaData::loadImageMetaData(bytes.data(), bytes.size());
  // A Display P3 profile sends JPEG, PNG and TIFF files alike to the system image class, ahead of
  // the signature test.
  if (properties && (*properties)[ImageMetaDataKeys::KProfileName].stringValue() == "Display P3") {
    return Kind::UIImage;
  }
  return kindBySignature(bytes);
}

std::unique_ptr<ImageProvider> ImageProvider::loadImageWithFileInfo(const FileInfo& fileInfo,
                                                                    const platform::ReadCancel* cancel) {
  auto bytes = readSourceFile(fileInfo.fileName, cancel);
  // The callers handle no provider; a provider without its bytes would only fail later.
  if (!bytes || bytes->empty()) return nullptr;
  switch (properImageProvider(fileInfo.fileName, *bytes)) {
    // The bytes already read move into the provider, so its constructor does not read the file
    // again.
    case Kind::JPG: return std::make_unique<JPGImageProvider>(fileInfo, std::move(bytes));
    case Kind::PNG: return std::make_unique<PNGImageProvider>(fileInfo, std::move(bytes));
    case Kind::TIFF: return std::make_unique<TIFFImageProvider>(fileInfo, std::move(bytes));
    case Kind::UIImage: return std::make_unique<UIImageProvider>(fileInfo, std::move(bytes));
    case Kind::Raw: return std::make_unique<RAWImageProvider>(fileInfo, std::move(bytes));
  }
  // Reached only for a Kind value outside the listed cases.
  return nullptr;
}

ImageSize ImageProvider::getImageSize(const std::string& path) {
  return displayedSize(platform::PlatformImage::readHeader(path));
}

ImageSize ImageProvider::getImageSize(const std::vector<uint8_t>& bytes) {
  return displayedSize(platform::PlatformImage::readHeader(bytes.data(), bytes.size()));
}

std::optional<platform::PropertyList> ImageProvider::sourceMetaData() const {
  // After takeSourceBytes or releaseSourceBytes have emptied the bytes, this gives none rather
  // than parsing an empty buffer.
  if (m_rawData.empty()) return std::nullopt;
  return ImageMetaData::loadImageMetaData(m_rawData.data(), m_rawData.size());
}

vect2<int> ImageProvider::imageSizeWithMaxSize(int maxSide) {
  PhotoEditor* editor = getPhotoEditor();
  return sizeWithMaxSide({editor->getImageWidth(), editor->getImageHeight()}, maxSide);
}

vect2<int> ImageProvider::sizeWithMaxSide(vect2<int> size, int maxSide) {
  const int width = size.x, height = size.y;
  // Integer arithmetic truncates: 4000 x 3000 with maxSide 1000 gives {1000, 3000000 / 4000 =
  // 750}, and 3000 x 4000 gives {750, 1000}. A size already within maxSide is returned unchanged.
  if (width > height && maxSide < width) return {maxSide, maxSide * height / width};
  if (maxSide < height) return {maxSide * width / height, maxSide};
  return {width, height};
}

float ImageProvider::getScaleFactor() {
  // The static local is initialised once, on first call; later screen-scale changes are not seen.
  static const float factor = ImageProviderEnvironment::current().mainScreenScale() == 2.0 ? 2.0f : 1.0f;
  return factor;
}

bool ImageProvider::isEnoughFreeSpaceOnDisk() {
  // Counted in 64 bits: a selected size is set from outside and may be any size.
  const uint64_t tiles =
      m_selectedSize.isEmpty()
          ? 0
          : static_cast<uint64_t>(std::ceil(m_selectedSize.width / 511.0) * std::ceil(m_selectedSize.height / 511.0));
  // 2.5 MiB per tile: a 4000 x 3000 selection needs 48 tiles, which is 120 MiB. An empty selection
  // needs 0 bytes, and the comparison is strict.
  const uint64_t needed = tiles * KMiB * 5 / 2;
  if (needed < ImageProviderEnvironment::current().getFreeDiskspace()) return true;
  m_errorString = KNotEnoughStorageText;
  return false;
}

ImageSize ImageProvider::calcNewSize(int kind, ImageSize size) {
  // Kinds other than 1 and 2 scale by 0.5.
  const float factor = kind == 1 ? 0.65f : kind == 2 ? 0.85f : 0.5f;
  return {size.width * factor, size.height * factor};
}

float ImageProvider::freeMemoryTileBudget() { return freeMemoryBudgetMiB(0); }

int64_t ImageProvider::allowedOpeningBytes() const {
  // Without an opening rule applied (thumbnails, made off the editor's threads) the editor's
  // picture is not asked for: it counts as holding nothing.
  return m_allowedOpeningBytes > 0 ? m_allowedOpeningBytes : allowanceBytes(0);
}

void ImageProvider::optimizeForMemory() {
  const float w = static_cast<float>(m_originalSize.width), h = static_cast<float>(m_originalSize.height);
  // An unreadable header (zero size) returns before any field is reset, so the previous opening
  // state stays as it was.
  if (w <= 0 || h <= 0) return;
  // Starts from a full-size, unrefused opening; every branch below only reduces the size or
  // refuses.
  m_openingRefused = false;
  m_scale = 1.0f;
  m_optimizedSize = m_originalSize;
  m_needToOptimizeForOpening = false;
  // A header may state any size. A side beyond one row of tiles fits no tiled image, and the
  // loader would need a band of such rows before it could reduce them.
  if (m_originalSize.width > algotest::KMaxImageSide || m_originalSize.height > algotest::KMaxImageSide) {
    ALGOTEST_LOG_ERROR("Picture of %.0f x %.0f pixels refused: a side beyond %lld pixels fits no tiled image",
                       m_originalSize.width, m_originalSize.height, static_cast<long long>(algotest::KMaxImageSide));
    m_openingRefused = true;
    m_errorString = KImageTooLargeText;
    return;
  }
  float limit = ImageProviderEnvironment::current().maxImageSizeInMegapixelsSupported();
  // A limit of exactly 36 is raised to 36.3 before both the target width and the tile budget are
  // computed.
  if (limit == 36.0f) limit = 36.3f;
  const int64_t decoderBytes = decoderBufferBytes();
  // Under a megapixel limit the editor's current picture is not counted; under the free-memory
  // rule its tiles are, since the new picture replaces it.
  const float heldTiles = limit != 0 ? 0.0f : editorHeldTiles();
  // Stored so that allowedOpeningBytes later returns the figure this opening was judged by.
  m_allowedOpeningBytes = allowanceBytes(heldTiles);
  std::optional<std::pair<float, float>> reduced;
  if (limit != 0) {
    // The width whose aspect-kept area equals the limit: 8000 x 6000 under 12 MP gives sqrt(8000 *
    // 12e6 / 6000) = 4000, so the opening becomes 4000 x 3000.
    const float target =
        std::floor(std::sqrt(static_cast<float>(m_originalSize.width * static_cast<float>(limit * 1000000.0f) /
                                                m_originalSize.height)) +
                   0.5f);
    if (target < w) reduced = std::pair{target, static_cast<float>(m_originalSize.height * target / m_originalSize.width)};
    // The tiles are what the memory holds: a long narrow picture under the limit's pixels may
    // still need hundreds of nearly empty tiles.
    const std::pair<float, float> opening = reduced.value_or(std::pair{w, h});
    const int64_t budget = image_tiles::tileBudgetOfMegapixels(limit);
    if (image_tiles::gridTileCount(static_cast<int64_t>(opening.first), static_cast<int64_t>(opening.second)) > budget) {
      // A tile-fitting size replaces the pixel reduction; when none is found the earlier
      // reduction, if any, stands.
      if (const auto within = image_tiles::largestSizeWithinTiles(w, h, budget)) reduced = within;
    }
    // The decoder buffer alone exceeding the whole budget refuses the opening even though a
    // reduced size was chosen.
    if (decoderBytes > budget * KMiB) {
      ALGOTEST_LOG_ERROR("Picture of %.0f x %.0f pixels refused: its decoder needs %lld MiB at once, more than the "
                         "%lld MiB the limit allows",
                         w, h, static_cast<long long>(decoderBytes / KMiB), static_cast<long long>(budget));
      m_openingRefused = true;
    }
  } else {
    // The decoder's own buffer comes out of the same memory as the tiles.
    const float budget = freeMemoryBudgetMiB(heldTiles) - static_cast<float>(decoderBytes) / KMiB;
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
        // Running out of rows or columns ends the search with no size.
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
    // The scale follows the width ratio; the stored sizes are truncated to whole pixels.
    m_scale = reduced->first / w;
    m_optimizedSize = {static_cast<double>(static_cast<int>(reduced->first)),
                       static_cast<double>(static_cast<int>(reduced->second))};
    m_needToOptimizeForOpening = true;
    // The selected size follows the reduction, so the disk check and saving count the reduced
    // tiles.
    m_selectedSize = m_optimizedSize;
  }
  const int64_t tiles = image_tiles::gridTileCount(static_cast<int64_t>(m_optimizedSize.width),
                                                   static_cast<int64_t>(m_optimizedSize.height));
  // The tile limit applies even to a full-size opening that fits memory.
  if (!m_openingRefused && tiles > ImageSplit::KMaxTextures) {
    ALGOTEST_LOG_ERROR("Picture of %.0f x %.0f pixels refused: it needs %lld tiles, more than %d",
                       m_optimizedSize.width, m_optimizedSize.height, static_cast<long long>(tiles),
                       ImageSplit::KMaxTextures);
    m_openingRefused = true;
  }
  // Every refusal path ends here, which makes isTooLargeToOpen true.
  if (m_openingRefused) m_errorString = KImageTooLargeText;
}

int ImageProvider::splitImage() {
  // A refused opening returns before any undo blob is written.
  if (m_openingRefused) return -1;
  // The metadata blob is written before the format's split, so it exists even when splitting
  // fails.
  saveMetadataToUndo();
  return splitImage(&m_imsplit);
}

// The base holds no decoder, so it always reports failure.
int ImageProvider::splitImage(ImageSplit*) { return -1; }

void ImageProvider::saveImageWithWidth(int width, int height) {
  ALGOTEST_LOG_ERROR("saveImageWithWidth:(int) newSaveWidth andHeight: (int) newSaveHeight method called in ImageProvider");
  (void)width;
  (void)height;
  // The base has no encoder; calling it logs and ends the process, so only format providers may be
  // asked to save this way.
  std::abort();
}

// The base gives no bytes; format providers override.
std::optional<std::vector<uint8_t>> ImageProvider::saveToMemoryWithWidth(int, int) { return std::nullopt; }

void ImageProvider::save() {
  const vect2<int> size{m_imsplit.image_width, m_imsplit.image_height};
  // Tiles kept as undo blobs are read without the GL context.
  const bool fromUndoFiles = (m_openMode & KOpenUndoBlobs) != 0;
  saveJpegToLibrary(size, [this, size, fromUndoFiles](uint8_t* band, int y, int rows) {
    // Each band is full width, rows y to y + rows - 1. The last argument selects reading from undo
    // blobs instead of textures.
    m_imsplit.getPixelsInRect(band, 0, y, size.x, rows, 0, fromUndoFiles);
  });
}

void ImageProvider::saveJpegToLibrary(vect2<int> size, const image_saving::BandReader& readBand) {
  // About 2 KiB per column plus 1.6 bytes per pixel: 4000 x 3000 gives 8,192,000 + 19,200,000 =
  // 27,392,000 bytes.
  const double estimate = size.x * 2048.0 + 0.2 * size.x * size.y * 8;
  // 0x4006 is KPartsPresent | KTIFFPart | KExifPart of ImageMetaData.
  writeSavedBytesToLibrary(image_saving::encodeJpegToBytes(image_saving::fitsInMemory(estimate), size, 100, readBand,
                                                           {true, true, false}, m_savingDelegate),
                           0x4006, size, "jpeg save fail", ">error: %s", "jpg");
}

std::unique_ptr<ImageProvideSerializer> ImageProvider::createSerializer() const {
  return std::make_unique<BaseImageProviderSerializer>(*this);
}

std::shared_ptr<platform::PlatformImage> ImageProvider::convertBitmapRGBA8ToUIImage(
    const uint8_t* rgba, int width, int height, platform::ImageOrientation orientation) {
  return platform::PlatformImage::fromRGBA(rgba, width, height, 0, orientation);
}

std::shared_ptr<platform::PlatformImage> ImageProvider::scaleImage(const platform::PlatformImage& image, float factor) {
  const int width = static_cast<int>(image.pixelWidth() * factor), height = static_cast<int>(image.pixelHeight() * factor);
  // A context that cannot be made (for example, a zero side after truncation) gives no image.
  const std::unique_ptr<platform::BitmapContext> context = platform::BitmapContext::create(width, height);
  if (!context) return nullptr;
  context->drawImage(image, 0, 0, width, height);
  return context->makeImage(image.orientation());
}

std::shared_ptr<platform::PlatformImage> ImageProvider::resizeImageToScale(float factor, const FileInfo& fileInfo) {
  // Raw files are resized by the raw class without reading the file here.
  if (image_tiles::isRawFormat(fileInfo.fileName)) return RAWImageProvider::resizeImageToScale(factor, fileInfo);
  auto bytes = readSourceFile(fileInfo.fileName);
  if (!bytes) return nullptr;
  switch (properImageProvider(fileInfo.fileName, *bytes)) {
    case Kind::JPG: {
      // A temporary provider owns the bytes only for this call; the loader reads through it.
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
      // The system image class decodes the whole picture before scaling it.
      const auto whole = platform::PlatformImage::fromEncodedData(bytes->data(), bytes->size());
      return whole ? scaleImage(*whole, factor) : nullptr;
    }
  }
}

std::vector<uint8_t> ImageProvider::takeSourceBytes() {
  // When bytes are held, or there is no file to read again, the held vector is moved out. A
  // provider with neither gives an empty vector.
  if (!m_rawData.empty() || !m_fileInfo) return std::move(m_rawData);
  return readSourceFile(m_fileInfo->fileName).value_or(std::vector<uint8_t>());
}

// Any earlier block is destroyed when replaced.
void ImageProvider::setExifData(std::unique_ptr<ExifBlock> block) { m_exifData = std::move(block); }

void ImageProvider::reportOpeningProgress(ImageProviderOpeningDelegate* delegate, int progress) {
  if (!delegate) return;
  // The true argument makes the calling thread wait until the main thread has delivered the
  // progress.
  ImageProviderEnvironment::current().performOnMainThread([delegate, progress] { delegate->openingImageWithProgress(progress); },
                                                          true);
}
