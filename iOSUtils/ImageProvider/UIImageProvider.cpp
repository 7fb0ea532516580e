// The system-image provider: the whole picture drawn upright into strips and cut into tiles.
#include "iOSUtils/ImageProvider/UIImageProvider.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"
#include "iOSUtils/ImageProvider/ImageTiles.h"
#include "libexif/ExifBlock.h"
#include "platform/BitmapContext.h"
#include "platform/PlatformImage.h"

using platform::AffineTransform;
using platform::BitmapContext;
using platform::PlatformImage;
using namespace image_tiles;

namespace {

// Sets only the alpha byte of each RGBA pixel (offset 3 of every 4) and leaves the colour as it
// is; pixels counts pixels, not bytes.
void makeOpaque(uint8_t* rgba, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i) rgba[i * 4 + 3] = 255;
}

// A case-sensitive suffix test; an ending longer than the text gives false instead of an
// out-of-range compare.
bool endsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

}  // namespace

// Every constructor starts in undo-blob open mode; splitImage takes the whole-picture path only
// when KOpenWholePicture is set later.
UIImageProvider::UIImageProvider() { setOpenMode(KOpenUndoBlobs); }

UIImageProvider::UIImageProvider(const FileInfo& fileInfo, std::optional<std::vector<uint8_t>> bytes) : ImageProvider(fileInfo, std::move(bytes)) { setOpenMode(KOpenUndoBlobs); }

UIImageProvider::UIImageProvider(const PickerResult& info) : m_info(info) {
  setOpenMode(KOpenUndoBlobs);
  setMetadata(info.mediaMetadata);
  if (info.originalImage) {
    // Set only when the picker supplied a picture, in its stored pixels, before any EXIF turn.
    setOriginalSize({double(info.originalImage->pixelWidth()), double(info.originalImage->pixelHeight())});
  }
  const std::string extension = FileInfo::upperCasePathExtension(info.referenceURL);
  setExtension(extension.empty() ? "Undefined" : extension);
}

void UIImageProvider::save() {
  PhotoEditor* editor = getPhotoEditor();
  const vect2<int> size{editor->getImageWidth(), editor->getImageHeight()};
  // Saves at the editor's current image size, not at the size the picture opened at.
  saveJpegToLibrary(size, image_saving::editorBands(size, false));
}

bool UIImageProvider::passesJpegTest() const {
  // Only an upper-case "JPG" ending counts, so "a.jpg" or "a.JPEG" does not pass and can have its
  // alpha forced opaque; the file name is checked first, the picker's reference only without file
  // info.
  if (fileInfo()) return endsWith(fileInfo()->fileName, "JPG");
  return endsWith(m_info.referenceURL, "JPG");
}

int UIImageProvider::splitAsFallback(ImageProvider& failed) {
  // The fallback is built from the file info alone, so it decodes from the file rather than from
  // bytes the failed provider held; without file info there is nothing to reopen, and -1 comes
  // back with no error string set.
  if (!failed.fileInfo()) return -1;
  UIImageProvider fallback(*failed.fileInfo());
  fallback.setSelectedSize(failed.selectedSize());
  fallback.setMetadata(failed.metadata());
  fallback.setInputMetaData(failed.inputMetaData());
  fallback.copyExif(&failed);
  fallback.setOpeningDelegate(failed.openingDelegate());
  fallback.setShouldMixAlphaWithBlack(failed.shouldMixAlphaWithBlack());
  fallback.setShouldFixHalfTransparentPixels(failed.shouldFixHalfTransparentPixels());
  const int result = fallback.splitImage(failed.imageSplit());
  // Only a failure's error string is copied back; on success the failing provider keeps its own
  // string.
  if (result != 0) failed.setErrorString(fallback.errorString());
  return result;
}

int UIImageProvider::exifOrientation() const {
  // The first source present wins: the input metadata's orientation key, then the EXIF block, then
  // a header read from the held bytes, then from the file; with none the picture counts as upright
  // (1).
  int orientation = 1;
  if (inputMetaData() && inputMetaData()->contains(ImageMetaDataKeys::KOrientation)) {
    orientation = (*inputMetaData())[ImageMetaDataKeys::KOrientation].intValue();
  } else if (exifData()) {
    orientation = convertExifBlockToCocoaOrientation(exifData()->getOrientation());
  } else if (hasRawData()) {
    // The file's bytes are here already: reading it again would hold it twice.
    if (const auto header = PlatformImage::readHeader(rawData().data(), rawData().size()))
      orientation = header->exifOrientation;
  } else if (fileInfo()) {
    if (const auto header = PlatformImage::readHeader(fileInfo()->fileName)) orientation = header->exifOrientation;
  }
  if (orientation < 1 || orientation > 8) {
    // Files carry any number there; drawing them unturned beats stopping.
    ALGOTEST_LOG_ERROR("Invalid orientation %d in the picture's metadata: opened unturned", orientation);
    orientation = 1;
  }
  return orientation;
}

std::shared_ptr<PlatformImage> UIImageProvider::decodePicture(int o) const {
  if (hasRawData()) {
    // Decoded no larger than the picture opens (a JPEG at a reduced scale), and not at all when
    // that alone would take more memory than an opening may.
    platform::DecodeBounds bounds;
    bounds.maxBytes = allowedOpeningBytes();
    // Without a selected size no minimum is set, and only the byte cap bounds the decode.
    if (selectedSize().width > 0) {
      // Orientations 5 to 8 store the picture turned a quarter, so the minimum swaps sides: a
      // selected 3000 x 2000 at orientation 6 asks for at least 2000 x 3000 stored pixels.
      const bool sideways = o >= 5;
      bounds.minWidth = static_cast<int>(std::ceil(sideways ? selectedSize().height : selectedSize().width));
      bounds.minHeight = static_cast<int>(std::ceil(sideways ? selectedSize().width : selectedSize().height));
    }
    return PlatformImage::fromEncodedData(rawData().data(), rawData().size(), bounds);
  }
  // Without held bytes the file is decoded as it is, and without file info the picker's picture is
  // used, which may be null.
  if (fileInfo()) return PlatformImage::fromFile(fileInfo()->fileName);
  return m_info.originalImage;
}

int UIImageProvider::splitImage(ImageSplit* split) {
  // Read before decoding because decodePicture's bounds depend on the orientation.
  const int o = exifOrientation();
  const std::shared_ptr<PlatformImage> picture = decodePicture(o);
  if (!picture) {
    setErrorString(KUnableToLoadText);
    return -1;
  }
  // Comes only after the decode, since decodePicture reads the held bytes.
  releaseSourceBytes();
  setOrientation(o);
  const bool sideways = o >= 5;
  // The upright size: a picture stored 4000 x 3000 at orientation 6 opens 3000 x 4000.
  int width = sideways ? picture->pixelHeight() : picture->pixelWidth();
  int height = sideways ? picture->pixelWidth() : picture->pixelHeight();
  // Every opening path opens at the selected size: the picture is drawn scaled to it.
  if (selectedSize().width > 0) {
    width = static_cast<int>(selectedSize().width);
    height = static_cast<int>(selectedSize().height);
  }
  // The size in stored sides at the opening scale, which is drawn before the orientation transform
  // turns it: a selected 1500 x 2000 at orientation 6 is drawn 2000 x 1500.
  const double drawnWidth = sideways ? height : width, drawnHeight = sideways ? width : height;
  if (!setGeometry(*split, width, height)) {
    setErrorString(KImageTooLargeText);
    return -1;
  }
  // Decided once here, so both split paths apply the same rule.
  const bool forceOpaque = forcesOpaque();
  try {
    const bool whole = openMode() & KOpenWholePicture;
    const int result = whole ? splitWhole(*split, *picture, o, drawnWidth, drawnHeight, forceOpaque)
                             : splitIntoStrips(*split, *picture, o, drawnWidth, drawnHeight, forceOpaque);
    if (result != 0) setErrorString(KNotEnoughMemoryText);
    return result;
  } catch (const PhotoEditorError&) {
    ALGOTEST_LOG_ERROR("Opening stopped: the GPU memory or the undo store refused a tile");
    // A tile refused partway leaves some tiles made; they are released and the geometry reset to a
    // default split, so no half-built picture remains.
    split->releaseTexturesAndUndoFiles();
    split->copyGeometry(ImageSplit());
    setErrorString(KNotEnoughMemoryText);
    return -1;
  }
}

int UIImageProvider::splitIntoStrips(ImageSplit& split, const PlatformImage& picture, int o, double w, double h,
                                     bool forceOpaque) {
  const int width = split.image_width, height = split.image_height;
  // With neither textures nor undo blobs asked for there is nothing to store, so the split
  // succeeds without drawing.
  if (!(openMode() & (KOpenTextures | KOpenUndoBlobs))) return 0;
  // The context is the full upright width but only one strip tall; each pass redraws the whole
  // picture shifted so that a different band falls inside it.
  const std::unique_ptr<BitmapContext> context = BitmapContext::create(width, KStripRows);
  if (!context) return -1;
  // Copy mode writes the picture's pixels, alpha included, instead of compositing them over what
  // the previous strip left.
  context->setBlendMode(BitmapContext::BlendMode::Copy);
  // A strip row is as wide as all tile columns together, which can be wider than the picture;
  // columns past the picture's edge are never copied into a tile.
  const size_t stride = static_cast<size_t>(split.num_w) * KTileSide * 4;
  std::vector<uint8_t> strip(stride * KStripRows);
  std::vector<uint8_t> tile(KTileBytes);
  const int tiles = split.num_w * split.num_h;
  int done = 0;
  // Each pass covers four tile rows; the last pass may cover fewer, because the inner loop stops
  // at num_h.
  for (int i = 0; i < split.num_h; i += 4) {
    context->saveState();
    // With the y axis pointing up, this shift puts picture row KTileStep * i, counted from the
    // top, on the strip's top row; for i = 0 the shift is KStripRows - height, which lines up the
    // two tops.
    context->translate(0, KTileStep * i + KStripRows - height);
    // Applied after the shift, so the orientation turn works in the picture's own coordinates.
    setTransformForOrientation(o, *context, w, h);
    context->drawImage(picture, 0, 0, w, h);
    context->restoreState();
    context->copyRGBA(strip.data(), static_cast<int>(stride));
    if (forceOpaque) {
      // Only the picture's width is made opaque on each row; the padding beyond it is left as it
      // is.
      for (int row = 0; row < KStripRows; ++row) makeOpaque(&strip[row * stride], static_cast<size_t>(width));
    }
    for (int r = i; r < std::min(i + 4, split.num_h); ++r) {
      for (int j = 0; j < split.num_w; ++j) {
        // In the last column only the pixels up to the picture's right edge are copied; the rest
        // of each tile row keeps what the reused tile buffer held before fillEmptyRowsAndCols
        // runs.
        const int count = std::min(KTileSide, width - KTileStep * j);
        // The second test stops a strip's lower tile rows at the strip's last row, so no read
        // passes the end of the strip buffer.
        for (int row = 0; row < KTileSide && KTileStep * (r - i) + row < KStripRows; ++row) {
          std::memcpy(&tile[static_cast<size_t>(row) * KTileSide * 4],
                      &strip[(KTileStep * (r - i) + row) * stride + static_cast<size_t>(KTileStep) * j * 4],
                      static_cast<size_t>(count) * 4);
        }
        fillEmptyRowsAndCols(tile.data(), KTileSide, j, r, split);
        if (shouldFixHalfTransparentPixels()) setOpaqueHalfTransparentPixels(tile.data(), KTileSide, KTileSide);
        // Tiles are numbered row by row: tile (r, j) is r * num_w + j.
        storeTile(split, r * split.num_w + j, tile.data(), openMode());
        // An integer percent of the tiles stored so far; it reaches 100 with the last tile.
        reportOpeningProgress(openingDelegate(), ++done * 100 / tiles);
      }
    }
  }
  return 0;
}

int UIImageProvider::splitWhole(ImageSplit& split, const PlatformImage& picture, int o, double w, double h,
                                bool forceOpaque) {
  const int width = split.image_width, height = split.image_height;
  // One context the size of the whole upright picture, so memory grows with the full image rather
  // than with one strip.
  const std::unique_ptr<BitmapContext> context = BitmapContext::create(width, height);
  if (!context) return -1;
  context->setBlendMode(BitmapContext::BlendMode::Copy);
  setTransformForOrientation(o, *context, w, h);
  context->drawImage(picture, 0, 0, w, h);
  const size_t pixels = static_cast<size_t>(width) * height;
  arr_ref_ptr<unsigned char> whole(new unsigned char[pixels * 4]);
  context->copyRGBA(whole.get(), 0);
  if (forceOpaque) makeOpaque(whole.get(), pixels);
  if (shouldFixHalfTransparentPixels()) setOpaqueHalfTransparentPixels(whole.get(), width, height);
  // Raw pixels with zeroed presave indexes take the place of tiles; progress stops at 30 here
  // rather than 100.
  std::fill(std::begin(split.texture_presave_index), std::end(split.texture_presave_index), 0);
  split.raw_pixels = whole;
  reportOpeningProgress(openingDelegate(), 30);
  return 0;
}

// Orientations 2 to 4 mirror or half-turn within the same w x h canvas; 5 to 8 turn a quarter, so
// the drawing fills a canvas h wide and w tall, the upright size splitImage gives it.
bool UIImageProvider::setTransformForOrientation(int o, BitmapContext& context, double w, double h) {
  const double quarter = std::numbers::pi / 2;
  switch (o) {
    case 1: break;
    case 2: context.concatTransform({-1, 0, 0, 1, w, 0}); break;
    case 3: context.concatTransform({-1, 0, 0, -1, w, h}); break;
    // The mirror and the half turn together keep x and flip y: (x, y) goes to (x, h - y).
    case 4:
      context.concatTransform({-1, 0, 0, 1, w, 0});
      context.concatTransform({-1, 0, 0, -1, w, h});
      break;
    case 5:
      context.concatTransform({1, 0, 0, -1, 0, w});
      context.translate(h, 0);
      context.rotate(quarter);
      break;
    case 6:
      context.translate(0, w);
      context.rotate(-quarter);
      break;
    case 7:
      context.concatTransform({1, 0, 0, -1, 0, w});
      context.translate(0, w);
      context.rotate(-quarter);
      break;
    case 8:
      context.translate(h, 0);
      context.rotate(quarter);
      break;
    default: ALGOTEST_LOG_ERROR("Invalid orientation"); return false;
  }
  return true;
}

std::shared_ptr<PlatformImage> UIImageProvider::rotateUIImage(const PlatformImage& image, float degrees) {
  // Degrees to radians.
  const float radians = degrees * 0.017453292f;
  const double w = image.pixelWidth(), h = image.pixelHeight();
  // The absolute values keep the box's sides positive in every quadrant of the angle.
  const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
  // The turned picture's bounding box: a 100 x 50 picture needs about 106 x 106 at 45 degrees (100
  // * 0.707 + 50 * 0.707) and 50 x 100 at 90 degrees.
  const int boxWidth = static_cast<int>(std::lround(w * c + h * s));
  const int boxHeight = static_cast<int>(std::lround(w * s + h * c));
  const std::unique_ptr<BitmapContext> context = BitmapContext::create(boxWidth, boxHeight);
  if (!context) return nullptr;
  // Turning about the box's centre and drawing the picture centred on it keeps every corner inside
  // the box.
  context->translate(boxWidth / 2.0, boxHeight / 2.0);
  // A positive angle turns clockwise on screen; this context's y axis points up.
  context->rotate(-radians);
  context->drawImage(image, -w / 2, -h / 2, w, h);
  return context->makeImage(platform::ImageOrientation::Up);
}

std::unique_ptr<ImageProvideSerializer> UIImageProvider::createSerializer() const {
  return std::make_unique<UiImageProviderSerializer>(*this);
}
