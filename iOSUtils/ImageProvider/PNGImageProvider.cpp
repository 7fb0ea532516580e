// The PNG provider: streamed decoding with the alpha rules, fallback, and band-wise 8-bit RGB saves.
#include "iOSUtils/ImageProvider/PNGImageProvider.h"

#include <png.h>
#include <zlib.h>

#include <cstring>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "algotest/algotest/ImageLimits.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/ImageProvider/ImageLoader.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"
#include "iOSUtils/ImageProvider/ImageProviderSaving.h"
#include "iOSUtils/ImageProvider/ImageTiles.h"
#include "iOSUtils/ImageProvider/JpegBandEncoder.h"
#include "iOSUtils/ImageProvider/UIImageProvider.h"

const char* const PNGImageProvider::KInterlacedText = "Interlaced PNG images are not supported";

// The read state that prepare, the libpng callbacks, loadStep and finish share; libpng gets a
// pointer to it both as its error pointer and as its read pointer.
struct TPNGImageProviderPrivateData {
  png_structp readStruct = nullptr;
  png_infop info = nullptr;
  std::vector<uint8_t> sourceBytes;
  // Offset of the next byte readFromBytes hands to libpng; it never passes sourceBytes.size().
  size_t readPosition = 0;
  // Set by user_error_fn on any libpng error while decoding; finish then opens the file through
  // the fallback instead.
  bool failed = false;
  // What splitImage returns; finish sets it, and it is -1 until then.
  int splitResult = -1;
};

namespace {

void user_error_fn(png_structp png, png_const_charp message) {
  ALGOTEST_LOG_ERROR("png error handling user_error_fn. Message: %s", message);
  static_cast<TPNGImageProviderPrivateData*>(png_get_error_ptr(png))->failed = true;
  // Returning lets libpng jump to the recovery point of the running call.
}

// Warnings are only logged and never set failed.
void user_warning_fn(png_structp, png_const_charp message) {
  ALGOTEST_LOG_ERROR("png error handling user_warning_fn. Message: %s", message);
}

// No chunk this reader keeps is larger than a palette; what a chunk states is allocated before
// its bytes are read, so a few bytes of file could otherwise ask for gigabytes.
constexpr png_alloc_size_t KLargestChunk = 1 << 20;
// The chunks the reader uses besides the critical ones; every other ancillary chunk is skipped
// unread (its stated length is never allocated).
constexpr png_byte KChunksUsed[] = "gAMA\0tRNS\0";

// Called inside the guarded read before png_read_info, so the limits apply to every chunk and to
// the header: a width or height above algotest::KMaxImageSide becomes a libpng error.
void limitReading(png_structp png) {
  png_set_chunk_malloc_max(png, KLargestChunk);
  png_set_user_limits(png, static_cast<png_uint_32>(algotest::KMaxImageSide),
                      static_cast<png_uint_32>(algotest::KMaxImageSide));
  // With no list and a count of -1, NEVER applies to the chunks libpng knows as well, not only
  // unknown ones; the next call gives gAMA and tRNS (2 names) their default handling back.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, KChunksUsed, 2);
}

void readFromBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* data = static_cast<TPNGImageProviderPrivateData*>(png_get_io_ptr(png));
  // Comparing the length with the bytes left cannot underflow, since readPosition never passes the
  // size; png_error does not return, so nothing is copied past the end.
  if (length > data->sourceBytes.size() - data->readPosition) png_error(png, "read beyond the end of the file");
  std::memcpy(out, data->sourceBytes.data() + data->readPosition, length);
  data->readPosition += length;
}

void writeToFile(png_structp png, png_bytep bytes, png_size_t length) {
  // A short write becomes a libpng error, which jumps to the guard around the running write call.
  if (std::fwrite(bytes, 1, length, static_cast<FILE*>(png_get_io_ptr(png))) != length) png_error(png, "write failed");
}

void flushFile(png_structp png) { std::fflush(static_cast<FILE*>(png_get_io_ptr(png))); }

// Only logs; once it returns, libpng's own handling takes over and ends in the jump to the guard's
// recovery point.
void saveErrorFn(png_structp, png_const_charp message) { ALGOTEST_LOG_ERROR("png save error: %s", message); }

// Runs libpng calls under a fresh recovery point; false when libpng raised an error. The calls
// must own nothing with a destructor: the jump skips them.
template <class Calls>
bool pngGuarded(png_structp png, Calls&& calls) {
  // setjmp returns nonzero only when libpng jumps back after an error; on the first pass the calls
  // run.
  if (setjmp(png_jmpbuf(png))) return false;
  calls();
  return true;
}

}  // namespace

PNGImageProvider::PNGImageProvider() : m_data(std::make_unique<TPNGImageProviderPrivateData>()) {
  setSaveExtension("png");
}

PNGImageProvider::PNGImageProvider(const FileInfo& fileInfo, std::optional<std::vector<uint8_t>> bytes)
    : ImageProvider(fileInfo, std::move(bytes)), m_data(std::make_unique<TPNGImageProviderPrivateData>()) {
  setSaveExtension("png");
}

PNGImageProvider::~PNGImageProvider() { releaseReader(); }

// Can run more than once: after the first run the pointers are null and nothing is destroyed
// again, as when the destructor follows finish.
void PNGImageProvider::releaseReader() {
  if (m_data->readStruct) png_destroy_read_struct(&m_data->readStruct, &m_data->info, nullptr);
  m_data->readStruct = nullptr;
  m_data->info = nullptr;
}

bool PNGImageProvider::hasFailed() { return m_data->failed; }

ImageSize PNGImageProvider::prepare() {
  TPNGImageProviderPrivateData& data = *m_data;
  data.failed = false;
  // The source bytes move into the decoder state; readFromBytes serves libpng from them and finish
  // releases them.
  data.sourceBytes = takeSourceBytes();
  data.readPosition = 0;
  data.readStruct = png_create_read_struct(PNG_LIBPNG_VER_STRING, &data, user_error_fn, user_warning_fn);
  if (!data.readStruct) return {};
  data.info = png_create_info_struct(data.readStruct);
  if (!data.info) {
    releaseReader();
    data.failed = true;
    return {};
  }
  png_structp png = data.readStruct;
  png_infop info = data.info;
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0, interlace = 0, passes = 1;
  bool hasTransparency = false;
  // Every transformation is requested here, before png_read_update_info below works out the row
  // layout that loadStep will receive.
  const bool read = pngGuarded(png, [&] {
    png_set_read_fn(png, &data, readFromBytes);
    limitReading(png);
    png_set_sig_bytes(png, 0);
    png_read_info(png, info);
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    // png_set_interlace_handling returns the number of passes; anything but 1 means an interlaced
    // file, so the lambda returns before any transformation is set and prepare stops below.
    passes = png_set_interlace_handling(png);
    if (passes != 1) return;
    hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // With tRNS, png_set_expand turns the transparency into an alpha channel and also widens
    // palette and sub-8-bit grey.
    if (hasTransparency) png_set_expand(png);
    // 16-bit samples are cut to 8 bits, so every output sample is one byte.
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
      if (bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
      png_set_gray_to_rgb(png);
    } else if (colorType == PNG_COLOR_TYPE_PALETTE) {
      png_set_palette_to_rgb(png);
    }
    double fileGamma = 0;
    // A missing gAMA, or one outside (0, 21474.83], is replaced by 0.45455 and written into the
    // info, so png_set_gamma always gets a positive file gamma against the display gamma 2.2.
    if (!png_get_gAMA(png, info, &fileGamma) || fileGamma <= 0 || fileGamma > 21474.83) {
      fileGamma = 0.45455;
      png_set_gAMA(png, info, fileGamma);
    }
    png_set_gamma(png, 2.2, fileGamma);
  });
  if (!read) {
    ALGOTEST_LOG_ERROR("read png error");
    releaseReader();
    return {};
  }
  // Interlaced files get an empty size here; finish sees m_isInterlaced and hands the file to
  // UIImageProvider.
  m_isInterlaced = passes != 1;
  if (m_isInterlaced) return {};
  switch (colorType) {
    // A transparency chunk expands grey and RGB rows to four bytes, like palette rows.
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_RGB:
    case PNG_COLOR_TYPE_PALETTE: m_isImageWithAlpha = hasTransparency; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
    case PNG_COLOR_TYPE_RGB_ALPHA: m_isImageWithAlpha = true; break;
    // Any other colour type releases the reader and returns an empty size.
    default: releaseReader(); return {};
  }
  // Must come after every png_set_ call above, so the info reflects the requested transformations.
  if (!pngGuarded(png, [&] { png_read_update_info(png, info); })) {
    releaseReader();
    return {};
  }
  if (const auto properties = metadata()) {
    // The orientation comes from the EXIF orientation in the provider's metadata, or is 0 without
    // metadata.
    setOrientation(convertExifOrientation((*properties)[ImageMetaDataKeys::KOrientation].intValue()));
  } else {
    setOrientation(0);
  }
  return {static_cast<double>(width), static_cast<double>(height)};
}

void PNGImageProvider::loadStep(char** rows, int n) {
  if (m_data->failed || !m_data->readStruct) return;
  png_structp png = m_data->readStruct;
  // The guard's result is dropped: an error has already set failed through user_error_fn, and
  // later steps then return at the check above.
  pngGuarded(png, [png, rows, n] { png_read_rows(png, reinterpret_cast<png_bytepp>(rows), nullptr, static_cast<png_uint_32>(n)); });
}

void PNGImageProvider::convertBuffer(char* band, int width, int n, int shift) {
  auto* pixels = reinterpret_cast<uint8_t*>(band);
  if (!m_isImageWithAlpha) {
    // Without alpha the rows are 3 bytes a pixel and are widened in place to RGBA.
    image_tiles::RGBtoRGBA(pixels, width, n, shift);
    return;
  }
  // Pixels in the band: n rows plus shift rows, each width pixels wide.
  const size_t count = static_cast<size_t>(width) * (n + shift);
  // Mixing with black multiplies each colour by alpha / 255 in integers and makes the pixel
  // opaque: (200, 100, 0) at alpha 128 becomes (100, 50, 0, 255). Fully opaque pixels are skipped.
  if (shouldMixAlphaWithBlack()) {
    for (size_t i = 0; i < count; ++i) {
      uint8_t* pixel = pixels + i * 4;
      const unsigned alpha = pixel[3];
      if (alpha == 255) continue;
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(pixel[c] * alpha / 255);
      pixel[3] = 255;
    }
  } else if (shouldFixHalfTransparentPixels()) {
    image_tiles::setOpaqueHalfTransparentPixels(pixels, width, n + shift);
  }
}

bool PNGImageProvider::finish(bool complete) {
  TPNGImageProviderPrivateData& data = *m_data;
  // The source bytes are released first on every path, the fallbacks included.
  releaseBytes(data.sourceBytes);
  if (m_isInterlaced) {
    setErrorString(KInterlacedText);
    // The interlace error string is set before the system-image provider splits the file, and its
    // result becomes splitResult.
    data.splitResult = UIImageProvider::splitAsFallback(*this);
    return true;
  }
  releaseReader();
  // A decoder error on the way never counts as success: the system image opens the file instead.
  if (data.failed) {
    data.splitResult = UIImageProvider::splitAsFallback(*this);
  } else {
    // A decode without errors that stopped early gives -1.
    data.splitResult = complete ? 0 : -1;
  }
  // Always true, whatever splitResult says.
  return true;
}

int PNGImageProvider::splitImage(ImageSplit*) {
  // The result is whatever finish stored in splitResult, not a value returned by the loader.
  ImageLoader loader(this, openingDelegate(), this);
  loader.loadImageToTextures();
  return m_data->splitResult;
}

bool PNGImageProvider::encodeBands(image_saving::SaveOutput& output, vect2<int> size,
                                   const image_saving::BandReader& readBand, const image_saving::SaveStyle& style,
                                   ImageProviderSavingDelegate* delegate, int zlibLevel) {
  using namespace image_saving;
  const int width = size.x, height = size.y;
  if (!output.file()) return false;
  // saveErrorFn only logs; errors reach the pngGuarded blocks below through the recovery point.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, saveErrorFn, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    // png_destroy_write_struct also accepts a null png from a failed create.
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<uint8_t> band(static_cast<size_t>(width) * KBandRows * 4);
  std::vector<png_bytep> rows(KBandRows);
  // The band is filled as RGBA, but the rows step by width * 3: RGBAtoRGB below packs each band to
  // 3 bytes a pixel before the rows go to libpng, matching the 8-bit RGB header.
  for (int r = 0; r < KBandRows; ++r) rows[r] = band.data() + static_cast<size_t>(r) * width * 3;
  FILE* file = output.file();
  bool written = pngGuarded(png, [&] {
    png_set_write_fn(png, file, writeToFile, flushFile);
    png_set_compression_level(png, zlibLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
  });
  // Each band adds step: a quarter after reading, 0.35 after packing to RGB, and the whole step
  // once libpng took the rows.
  const int step = progressStep(height);
  int done = 0;
  for (int y = 0; written && y < height; y += KBandRows) {
    const int count = std::min(KBandRows, height - y);
    readBand(band.data(), y, count);
    if (style.progress) reportSavingProgress(delegate, static_cast<int>(done + 0.25 * step), style.wait);
    // count * width pixels, only the rows actually read, so a short last band is packed only as
    // far as it goes.
    image_tiles::RGBAtoRGB(band.data(), count * width);
    if (style.progress) reportSavingProgress(delegate, static_cast<int>(done + 0.35 * step), style.wait);
    written = pngGuarded(png, [&] { png_write_rows(png, rows.data(), static_cast<png_uint_32>(count)); });
    if (written && style.progress) reportSavingProgress(delegate, done + step, style.wait);
    done += step;
  }
  written = written && pngGuarded(png, [&] { png_write_end(png, info); });
  // Destroyed on success and failure alike, after the last write attempt.
  png_destroy_write_struct(&png, &info);
  if (!written) ALGOTEST_LOG_ERROR("png save fail");
  return written;
}

bool PNGImageProvider::encode(image_saving::SaveOutput& output, int width, int height,
                              const image_saving::SaveStyle& style) {
  // Reads the editor's picture at width x height, or at its own size when style.ownSize says so,
  // and compresses at zlib's default level.
  return encodeBands(output, {width, height}, image_saving::editorBands({width, height}, style.ownSize), style,
                     savingDelegate(), Z_DEFAULT_COMPRESSION);
}

std::optional<std::vector<uint8_t>> PNGImageProvider::encodeToBytes(bool inMemory, vect2<int> size,
                                                                    const image_saving::SaveStyle& style) {
  image_saving::SaveOutput output(inMemory ? image_saving::SaveOutput::Kind::Memory
                                           : image_saving::SaveOutput::Kind::SaveFile);
  if (!encode(output, size.x, size.y, style)) return std::nullopt;
  auto bytes = output.readBackAndClose();
  // No final 100 when readBackAndClose gave no bytes.
  if (bytes && style.finalProgress) image_saving::reportSavingProgress(savingDelegate(), 100, style.wait);
  return bytes;
}

void PNGImageProvider::saveImageWithWidth(int width, int height) {
  const vect2<int> size = image_saving::saveSize(width, height);
  // A rough byte estimate: editor width x 2048 plus 2.4 bytes per output pixel. An editor 4000
  // wide saving 4000 x 3000 gives 8192000 + 28800000 = 36992000, and fitsInMemory chooses between
  // memory and the save file from it.
  const double estimate = getPhotoEditor()->getImageWidth() * 2048.0 + double(size.x) * size.y * 8 * 0.3;
  writeSavedBytesToLibrary(encodeToBytes(image_saving::fitsInMemory(estimate), size, {true, true, true}), 0x4008, size,
                           "png save fail", ">error while saving PNG: %s");
}

std::optional<std::vector<uint8_t>> PNGImageProvider::saveToMemoryWithWidth(int width, int height) {
  const vect2<int> size = image_saving::saveSize(width, height);
  // Always encoded in memory, then passed through embedSavedMetadata before it is returned.
  return embedSavedMetadata(encodeToBytes(true, size, {true, true, false}), 0x4008, size);
}

std::optional<std::string> PNGImageProvider::saveToTempFile() { return saveToTempFileWithWidth(-1, -1); }

std::optional<std::string> PNGImageProvider::saveToTempFileWithWidth(int width, int height) {
  const vect2<int> size = image_saving::saveSize(width, height);
  const std::string path = image_saving::shareFilePath("png");
  image_saving::SaveOutput output(image_saving::SaveOutput::Kind::Path, path);
  // A failed close also counts as failure, so a path is returned only once the file was both
  // written and closed.
  if (!encode(output, size.x, size.y, {true, true, false}) || !output.close()) return std::nullopt;
  return path;
}

std::unique_ptr<ImageProvideSerializer> PNGImageProvider::createSerializer() const {
  return std::make_unique<PngImageProviderSerializer>(*this);
}
