// The JPEG provider: streamed decoding into the loader, fallback, and band-wise encoding of saves.
#include "iOSUtils/ImageProvider/JPGImageProvider.h"

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/ImageProvider/ImageLoader.h"
#include "iOSUtils/ImageProvider/ImageProviderSaving.h"
#include "iOSUtils/ImageProvider/JPGImageProviderPrivate.h"
#include "iOSUtils/ImageProvider/JpegBandEncoder.h"
#include "iOSUtils/ImageProvider/UIImageProvider.h"
#include "libexif/ExifBlock.h"
#include "platform/JpegMemory.h"

namespace {

// libjpeg's error_exit must not return. Both structs reach the same private data through
// client_data, so the jump lands at whichever recovery point the running operation set.
void jumpToRecoveryPoint(j_common_ptr info) {
  // Lets libjpeg print its message, then returns to the running operation's recovery point.
  (*info->err->output_message)(info);
  longjmp(static_cast<TJPGImageProviderPrivateData*>(info->client_data)->recoveryPoint, 1);
}

// In libjpeg, negative levels are warnings and higher levels are trace messages, which are ignored
// here. A warning that leaves nothing decodable is escalated into the same jump as an error.
void noteWarnings(j_common_ptr info, int level) {
  if (level >= 0) return;
  auto* data = static_cast<TJPGImageProviderPrivateData*>(info->client_data);
  data->damage.noteWarning(info);
  if (data->damage.nothingDecodable()) longjmp(data->recoveryPoint, 1);
}

}  // namespace

// One error manager and one client_data are shared by the decompressor and the compressor, so both
// sets of callbacks find this object.
TJPGImageProviderPrivateData::TJPGImageProviderPrivateData(JPGImageProvider* owner) : owner(owner) {
  jpeg_std_error(&errorManager);
  errorManager.error_exit = jumpToRecoveryPoint;
  errorManager.emit_message = noteWarnings;
  decompressor.err = &errorManager;
  decompressor.client_data = this;
  compressor.err = &errorManager;
  compressor.client_data = this;
}

// Each flag records whether its struct was created, and only created structs are destroyed.
TJPGImageProviderPrivateData::~TJPGImageProviderPrivateData() {
  if (decompressorMade) jpeg_destroy_decompress(&decompressor);
  if (compressorMade) jpeg_destroy_compress(&compressor);
}

JPGImageProvider::JPGImageProvider() : m_data(std::make_unique<TJPGImageProviderPrivateData>(this)) {
  setSaveExtension("jpg");
}

// The EXIF block is read from the original file bytes and stored as an undo blob, which the
// session record later refers to by index.
JPGImageProvider::JPGImageProvider(const FileInfo& fileInfo, std::optional<std::vector<uint8_t>> bytes)
    : ImageProvider(fileInfo, std::move(bytes)), m_data(std::make_unique<TJPGImageProviderPrivateData>(this)) {
  setSaveExtension("jpg");
  setExifData(std::make_unique<ExifBlock>());
  if (hasRawData()) {
    // libexif only reads the buffer.
    exifData()->readFromBuffer(const_cast<uint8_t*>(rawData().data()), rawData().size());
    saveExifToUndo();
  }
}

JPGImageProvider::~JPGImageProvider() = default;

bool JPGImageProvider::hasFailed() { return m_data->failed; }

int64_t JPGImageProvider::decoderBufferBytes() {
  if (!hasRawData()) return 0;
  // A separate private data on the stack leaves the provider's own decompressor untouched. Its
  // destructor destroys the header decompressor because decompressorMade is set.
  TJPGImageProviderPrivateData header(this);
  const std::vector<uint8_t>& bytes = rawData();
  int64_t coefficients = 0;
  jpegGuarded(header, [&] {
    jpeg_CreateDecompress(&header.decompressor, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    header.decompressorMade = true;
    jpeg_mem_src(&header.decompressor, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&header.decompressor, TRUE);
    coefficients = platform::jpegCoefficientBufferBytes(header.decompressor);
  });
  // Returns 0 when reading the header fails before the estimate is taken.
  return coefficients;
}

ImageSize JPGImageProvider::prepare() {
  TJPGImageProviderPrivateData& data = *m_data;
  // The flags and the damage record are reset at every opening, because finish reads them to
  // choose the outcome.
  data.failed = false;
  data.refused = false;
  data.damage = {};
  // The data takes ownership of the source bytes, because jpeg_mem_src keeps pointing at them
  // until finish releases them.
  data.sourceBytes = takeSourceBytes();
  // The installed library checks the version and structure size it was built with.
  const bool opened = jpegGuarded(data, [&data] {
    jpeg_CreateDecompress(&data.decompressor, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    data.decompressorMade = true;
    jpeg_mem_src(&data.decompressor, data.sourceBytes.data(), static_cast<unsigned long>(data.sourceBytes.size()));
    jpeg_read_header(&data.decompressor, TRUE);
  });
  if (!opened) return {};
  // The orientation is converted from the EXIF code, and is 0 when there is no EXIF.
  setOrientation(exifData() ? convertFileExifOrient(exifData()->getOrientation()) : 0);
  jpeg_decompress_struct& info = data.decompressor;
  // CMYK and YCCK files are decoded to CMYK and flattened later by convertBuffer; all others are
  // decoded straight to RGBA.
  data.cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = data.cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  // A file of several scans is held whole as coefficients, allocated in jpeg_start_decompress.
  const int64_t allowed = allowedOpeningBytes();
  const int64_t coefficients = platform::jpegCoefficientBufferBytes(info);
  if (coefficients > allowed) {
    ALGOTEST_LOG_ERROR("JPEG of %u x %u pixels refused: its scans need %lld MiB of coefficients at once, more than the "
                       "%lld MiB an opening may take",
                       info.image_width, info.image_height, static_cast<long long>(coefficients >> 20),
                       static_cast<long long>(allowed >> 20));
    // The refused flag makes finish report the picture as too large instead of attempting the
    // fallback.
    data.refused = true;
    return {};
  }
  // Whatever libjpeg would realise beyond that (it has no backing store) fails in the library.
  info.mem->max_memory_to_use = static_cast<long>(allowed + platform::KJpegLibraryWorkingBytes);
  if (!jpegGuarded(data, [&info] { jpeg_start_decompress(&info); })) return {};
  return {static_cast<double>(info.output_width), static_cast<double>(info.output_height)};
}

// Does nothing after a failure. Rows are read one at a time, so a jump partway through leaves the
// remaining rows of this step unfilled.
void JPGImageProvider::loadStep(char** rows, int n) {
  TJPGImageProviderPrivateData& data = *m_data;
  if (data.failed) return;
  jpegGuarded(data, [&data, rows, n] {
    for (int i = 0; i < n; ++i) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(rows[i]);
      jpeg_read_scanlines(&data.decompressor, &row, 1);
    }
  });
}

void JPGImageProvider::convertBuffer(char* band, int width, int n, int shift) {
  if (!m_data->cmyk) return;
  auto* pixels = reinterpret_cast<uint8_t*>(band);
  // The shifted rows are converted as well. Each colour channel is scaled by the fourth channel:
  // 200 with a fourth channel of 128 becomes 200 * 0.502 = 100.
  const size_t count = static_cast<size_t>(width) * (n + shift);
  for (size_t i = 0; i < count; ++i) {
    uint8_t* pixel = pixels + i * 4;
    const float black = pixel[3] / 255.0f;
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(pixel[c] * black);
    pixel[3] = 255;
  }
}

// Returns true on every path. The outcome is reported through the error string, the partly-read
// flag or the fallback.
bool JPGImageProvider::finish(bool complete) {
  TJPGImageProviderPrivateData& data = *m_data;
  data.damage.logOutcome("JPEG", data.decompressor);
  // A file counts as partly read only when it has damage and some of it still decoded.
  setPartlyRead(data.damage.damaged() && !data.damage.nothingDecodable());
  if (data.decompressorMade) {
    jpeg_destroy_decompress(&data.decompressor);
    data.decompressorMade = false;
  }
  releaseBytes(data.sourceBytes);
  (void)complete;
  // A file damaged before any of its picture was decoded has nothing to open, in any decoder; one
  // the memory rule refused would not fit another decoder either.
  if (data.refused) {
    setErrorString(KImageTooLargeText);
    return true;
  }
  if (data.damage.nothingDecodable()) {
    setErrorString(KUnableToLoadText);
    return true;
  }
  // libjpeg gave up (on the header or on the way): the system image decodes the whole file into
  // the tiles instead, which the loader has emptied.
  if (data.failed) UIImageProvider::splitAsFallback(*this);
  return true;
}

int JPGImageProvider::splitImage(ImageSplit* split) {
  {
    ImageLoader loader(this, openingDelegate(), this);
    loader.loadImageToTextures();
  }
  setSelectedSize({static_cast<double>(split->image_width), static_cast<double>(split->image_height)});
  // -1 when nothing was loaded into the split.
  return selectedSize().width > 0 ? 0 : -1;
}

void JPGImageProvider::saveImageWithWidth(int width, int height) { saveImageWithWidth(width, height, m_quality); }

void JPGImageProvider::saveImageWithWidth(int width, int height, int quality) {
  const vect2<int> size = image_saving::saveSize(width, height);
  // For example, a 4000 x 3000 save from a 4000-pixel-wide editor gives 8.19e6 + 12e6 * 1.6 =
  // 27.4e6 bytes, which decides whether the encoder works in memory or in the save file. The style
  // reports progress without waiting and ends with 100.
  const double estimate = getPhotoEditor()->getImageWidth() * 2048.0 + double(size.x) * size.y * 8 * 0.2;
  writeSavedBytesToLibrary(image_saving::encodeJpegToBytes(image_saving::fitsInMemory(estimate), size, quality,
                                                           image_saving::editorBands(size, false), {true, false, true},
                                                           savingDelegate()),
                           0x4006, size, "jpeg save fail", ">Save image error: %s");
}

std::optional<std::vector<uint8_t>> JPGImageProvider::saveToMemoryWithWidth(int width, int height) {
  const vect2<int> size = image_saving::saveSize(width, height);
  // Always encoded in memory. The style waits on each progress report and does not end with 100.
  return embedSavedMetadata(image_saving::encodeJpegToBytes(true, size, m_quality,
                                                            image_saving::editorBands(size, false),
                                                            {true, true, false}, savingDelegate()),
                            0x4006, size);
}

std::optional<std::string> JPGImageProvider::saveToTempFile() { return saveToTempFileWithWidth(-1, -1); }

std::optional<std::string> JPGImageProvider::saveToTempFileWithWidth(int width, int height) {
  const vect2<int> size = image_saving::saveSize(width, height);
  const std::string path = image_saving::shareFilePath("jpg");
  image_saving::SaveOutput output(image_saving::SaveOutput::Kind::Path, path);
  // Always uses quality 100. The output is closed before the EXIF is added, because addExifToFile
  // works on the file at the path.
  if (!image_saving::encodeJpeg(output, size, 100, image_saving::editorBands(size, false), {true, true, false},
                                savingDelegate()) ||
      !output.close()) {
    return std::nullopt;
  }
  // A block read from the source describes its pixels; the share file's are upright and resized.
  if (hasExifData()) {
    exifData()->setExifTags(static_cast<unsigned>(size.x), static_cast<unsigned>(size.y));
    exifData()->addExifToFile(path.c_str());
  }
  return path;
}

std::optional<std::string> JPGImageProvider::saveToFile() {
  PhotoEditor* editor = getPhotoEditor();
  const std::string path = image_saving::shareFilePath("jpg");
  image_saving::SaveOutput output(image_saving::SaveOutput::Kind::Path, path);
  image_saving::SaveStyle style;
  style.progress = false;
  style.ownSize = true;
  const vect2<int> size{editor->getImageWidth(), editor->getImageHeight()};
  // Encodes at the editor's own size with no progress reports and no delegate, and adds no EXIF.
  if (!image_saving::encodeJpeg(output, size, 100, image_saving::editorBands(size, true), style, nullptr) ||
      !output.close()) {
    return std::nullopt;
  }
  return path;
}

std::unique_ptr<ImageProvideSerializer> JPGImageProvider::createSerializer() const {
  // The serializer holds a snapshot of this provider's record together with its quality.
  return std::make_unique<JpegImageProviderSerializer>(*this);
}
