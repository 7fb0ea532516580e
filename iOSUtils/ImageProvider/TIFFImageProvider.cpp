// The TIFF provider: streamed opening through the loader, and band-wise RGBA LZW saves.
#include "iOSUtils/ImageProvider/TIFFImageProvider.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/ImageProvider/ImageLoader.h"
#include "iOSUtils/ImageProvider/TIFFRasterReader.h"
#include "libexif/ExifBlock.h"
#include "platform/TiffClientIO.h"

namespace {

// Metadata parts a TIFF save updates: those present and the TIFF part.
constexpr int KTiffMetadataParts = 0x4004;

// The size as displayed: the sides exchanged for an orientation tag of 5 to 8, which the
// platform's header reader does not look at.
ImageSize displayedSize(const std::vector<uint8_t>& bytes, ImageSize stored) {
  // The source reads straight from the bytes and is opened only long enough to read one tag; any
  // failure to open leaves the stored size as it is.
  platform::tiff_io::MemorySource source{bytes.data(), bytes.size(), 0};
  TIFF* tiff = platform::tiff_io::openForReading(source);
  if (!tiff) return stored;
  uint16_t orientation = 0;
  // When the tag is absent or unreadable, orientation stays 0 and the stored size is kept; for
  // example, orientation 6 on a stored 4000 x 3000 picture gives 3000 x 4000.
  TIFFGetField(tiff, TIFFTAG_ORIENTATION, &orientation);
  TIFFClose(tiff);
  return orientation >= 5 && orientation <= 8 ? ImageSize{stored.height, stored.width} : stored;
}

}  // namespace

// The reader holds a span over bytes, so bytes must stay alive and unchanged for as long as reader
// exists.
struct TTIFFImageProviderPrivateData {
  // The source bytes, kept while libtiff reads them in place.
  std::vector<uint8_t> bytes;
  // Set by prepare and dropped by closeReader; null before the first prepare and after finish.
  std::unique_ptr<TIFFRasterReader> reader;
  // Why the file could not be read; empty while it can.
  std::string failure;
};

TIFFImageProvider::TIFFImageProvider() : m_data(std::make_unique<TTIFFImageProviderPrivateData>()) {
  setSaveExtension("tiff");
}

// Both constructors fix the save extension; only this one also attaches EXIF.
TIFFImageProvider::TIFFImageProvider(const FileInfo& fileInfo, std::optional<std::vector<uint8_t>> bytes)
    : ImageProvider(fileInfo, std::move(bytes)), m_data(std::make_unique<TTIFFImageProviderPrivateData>()) {
  setSaveExtension("tiff");
  // An EXIF block is attached even without source bytes; it stays empty in that case.
  setExifData(std::make_unique<ExifBlock>());
  if (hasRawData()) {
    // The displayed size, with sides exchanged for orientations 5 to 8, replaces the original size
    // before EXIF is read.
    setOriginalSize(displayedSize(rawData(), originalSize()));
    // libexif only reads the buffer.
    exifData()->readFromBuffer(const_cast<uint8_t*>(rawData().data()), rawData().size());
    // The undo copy is taken only after the block has been filled from the file.
    saveExifToUndo();
  }
}

// Destruction closes the reader in the same order as finish does.
TIFFImageProvider::~TIFFImageProvider() { closeReader(); }

void TIFFImageProvider::closeReader() {
  // The reader reads the bytes in place, so it is destroyed before the bytes are handed back.
  m_data->reader.reset();
  releaseBytes(m_data->bytes);
}

// Either the provider's own message or the reader's failed flag counts as a failure, so a failure
// during loadStep is caught here as well.
bool TIFFImageProvider::hasFailed() { return !m_data->failure.empty() || (m_data->reader && m_data->reader->failed()); }

// The load runs in order: prepare opens the file and returns its size, loadStep hands out rows,
// convertBuffer applies the alpha rules, and finish reports and closes.
ImageSize TIFFImageProvider::prepare() {
  TTIFFImageProviderPrivateData& data = *m_data;
  data.failure.clear();
  // The bytes are moved into the private data so that they outlive the reader's span over them.
  data.bytes = takeSourceBytes();
  // libtiff names the file in its messages.
  data.reader = std::make_unique<TIFFRasterReader>(data.bytes, fileInfo() ? fileInfo()->fileName : "memory");
  if (!data.reader->open()) {
    data.failure = data.reader->failure();
    // A zero size signals failure; data.failure keeps the reason for hasFailed and finish.
    return {};
  }
  // The reader's rotation code turns the stored rows upright, together with the row mirroring it
  // does itself.
  setOrientation(data.reader->rotationCode());
  return {static_cast<double>(data.reader->width()), static_cast<double>(data.reader->height())};
}

void TIFFImageProvider::loadStep(char** rows, int n) {
  // Without a reader, for example after a failed prepare or after finish, the rows are left
  // untouched.
  if (m_data->reader) m_data->reader->readRows(rows, n);
}

void TIFFImageProvider::applyAlphaRules(uint8_t* rgba, size_t count, bool fix, bool mix) {
  // With neither rule set, every pixel keeps its premultiplied values.
  if (!fix && !mix) return;
  for (size_t i = 0; i < count; ++i) {
    uint8_t* pixel = rgba + i * 4;
    const int alpha = pixel[3];
    // Opaque pixels need neither rule.
    if (alpha == 255) continue;
    // Premultiplied colours are already the colours over black; making a pixel opaque instead
    // takes its colours back out of the premultiplication.
    if (fix && alpha != 0) {
      // This un-premultiplies with rounding: colour 64 at alpha 128 becomes (64*255 + 64) / 128 =
      // 128, and the result is capped at 255.
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(std::min(255, (pixel[c] * 255 + alpha / 2) / alpha));
    }
    // With fix, fully transparent pixels stay transparent and others become opaque; with mix
    // alone, every pixel becomes opaque, which shows its premultiplied colour over black.
    if (fix ? alpha != 0 : true) pixel[3] = 255;
  }
}

void TIFFImageProvider::convertBuffer(char* band, int width, int n, int shift) {
  // shift counts rows into the band at 4 bytes per pixel; for example, shift 2 at width 100 starts
  // 800 bytes in, and the n rows after that are converted.
  auto* first = reinterpret_cast<uint8_t*>(band) + static_cast<size_t>(shift) * width * 4;
  applyAlphaRules(first, static_cast<size_t>(width) * n, shouldFixHalfTransparentPixels(), shouldMixAlphaWithBlack());
}

bool TIFFImageProvider::finish(bool complete) {
  if (hasFailed()) {
    // hasFailed with an empty own message means the reader exists and has failed, so its failure
    // is the one to show.
    const std::string reason = m_data->failure.empty() ? m_data->reader->failure() : m_data->failure;
    ALGOTEST_LOG_ERROR("Cannot read tiff image. %s", reason.c_str());
    // The user's error says what libtiff found, after the text every unreadable file gets.
    setErrorString(std::string(KUnableToLoadText) + " " + reason);
  }
  // The reader is closed on every outcome. The return value stays true even on failure; the error
  // is carried by the error string.
  closeReader();
  (void)complete;
  return true;
}

int TIFFImageProvider::splitImage(ImageSplit* split) {
  {
    // The block ends the loader's life before the selected size is set.
    ImageLoader loader(this, openingDelegate(), this);
    loader.loadImageToTextures();
  }
  setSelectedSize({static_cast<double>(split->image_width), static_cast<double>(split->image_height)});
  // 0 when the split gives a positive width, otherwise -1.
  return selectedSize().width > 0 ? 0 : -1;
}

bool TIFFImageProvider::encode(image_saving::SaveOutput& output, int width, int height) {
  using namespace image_saving;
  // Every return after a successful open goes through TIFFClose.
  TIFF* tiff = platform::tiff_io::openForWriting(output.file(), "save");
  if (!tiff) {
    ALGOTEST_LOG_ERROR("Cannot open tiff for writing.");
    return false;
  }
  const ImageSize dpi = DPIsize();
  char date[32] = {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // This gives the TIFF date form "YYYY:MM:DD HH:MM:SS" in local time, which is 19 characters and
  // fits the 32-byte buffer.
  std::strftime(date, sizeof date, "%Y:%m:%d %H:%M:%S", &local);
  // The edited picture keeps colours and alpha apart.
  const uint16_t extraSamples[1] = {EXTRASAMPLE_UNASSALPHA};
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tiff, TIFFTAG_SOFTWARE, KApplicationName);
  TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(dpi.width));
  TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(dpi.height));
  TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tiff, TIFFTAG_DATETIME, date);
  // Each strip holds as many rows as one band read from the editor.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(KBandRows));
  TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extraSamples);
  // The band is sized by the larger of the packed RGBA row and libtiff's scanline size, so either
  // stride fits inside it.
  const size_t rowBytes = std::max<size_t>(size_t(width) * 4, static_cast<size_t>(TIFFScanlineSize(tiff)));
  std::vector<uint8_t> band(rowBytes * KBandRows);
  bool written = true;
  // A write error stops the loop at the next band as well.
  for (int y = 0; written && y < height; y += KBandRows) {
    // The last band can be shorter; for example, 1000 rows with 256-row bands end with a band of
    // 232.
    const int rows = std::min(KBandRows, height - y);
    readEditorBand(band.data(), y, rows, width, height);
    for (int i = 0; i < rows; ++i) {
      // The editor's rows are packed at width x 4 bytes.
      if (TIFFWriteScanline(tiff, &band[size_t(i) * width * 4], static_cast<uint32_t>(y + i), 0) < 0) {
        ALGOTEST_LOG_ERROR("Error writing tiff data");
        written = false;
        break;
      }
      // The product is taken in 64 bits to avoid overflow; for example, row 1499 of 3000 reports
      // 49.
      reportSavingProgress(savingDelegate(), static_cast<int>(int64_t{y + i} * 100 / height), true);
    }
  }
  // The file is closed after a write error too, so the output is always released.
  TIFFClose(tiff);
  if (!written) ALGOTEST_LOG_ERROR("Cannot save tiff image.");
  return written;
}

std::optional<std::vector<uint8_t>> TIFFImageProvider::encodeToBytes(vect2<int> size) {
  // The encoded file stays in memory only when free memory holds one and a half raw pictures.
  const bool inMemory = image_saving::fitsInMemory(double(size.x) * size.y * 4 * 1.5);
  image_saving::SaveOutput output(inMemory ? image_saving::SaveOutput::Kind::Memory
                                           : image_saving::SaveOutput::Kind::SaveFile);
  if (!encode(output, size.x, size.y)) return std::nullopt;
  // Either kind of output is read back as bytes; none when encoding failed.
  return output.readBackAndClose();
}

void TIFFImageProvider::saveImageWithWidth(int width, int height) {
  // saveSize turns negative sides into the editor's size, per the header.
  const vect2<int> size = image_saving::saveSize(width, height);
  writeSavedBytesToLibrary(encodeToBytes(size), KTiffMetadataParts, size, "Cannot save tiff image.",
                           ">Save image error: %s");
}

std::optional<std::vector<uint8_t>> TIFFImageProvider::saveToMemoryWithWidth(int width, int height) {
  const vect2<int> size = image_saving::saveSize(width, height);
  // The encoded bytes are passed on with the TIFF metadata parts merged in; none stays none.
  return embedSavedMetadata(encodeToBytes(size), KTiffMetadataParts, size);
}

// -1, -1 saves at the editor's own size.
std::optional<std::string> TIFFImageProvider::saveToTempFile() { return saveToTempFileWithWidth(-1, -1); }

std::optional<std::string> TIFFImageProvider::saveToTempFileWithWidth(int width, int height) {
  const vect2<int> size = image_saving::saveSize(width, height);
  const std::string path = image_saving::shareFilePath("tiff");
  image_saving::SaveOutput output(image_saving::SaveOutput::Kind::Path, path);
  if (!output.file()) {
    ALGOTEST_LOG_ERROR("Cannot open temp file for writing %s", std::strerror(errno));
    image_saving::reportSaveFailure(savingDelegate(), std::strerror(errno));
    return std::nullopt;
  }
  // A failure in encoding and a failure in closing report the same message, and no path is
  // returned.
  if (!encode(output, size.x, size.y) || !output.close()) {
    image_saving::reportSaveFailure(savingDelegate(), "Cannot save tiff image.");
    return std::nullopt;
  }
  return path;
}

std::unique_ptr<ImageProvideSerializer> TIFFImageProvider::createSerializer() const {
  return std::make_unique<TiffImageProviderSerializer>(*this);
}
