// Band-wise JPEG encoding under libjpeg's recovery point.
#include "iOSUtils/ImageProvider/JpegBandEncoder.h"

#include <algorithm>
#include <vector>

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/JPGImageProviderPrivate.h"

namespace image_saving {

// The reader captures the size by value, so it can outlive the caller's vect2; each call passes
// its band straight to readEditorBand with that size and the ownSize choice.
BandReader editorBands(vect2<int> size, bool ownSize) {
  return [size, ownSize](uint8_t* band, int y, int rows) { readEditorBand(band, y, rows, size.x, size.y, ownSize); };
}

bool encodeJpeg(SaveOutput& output, vect2<int> size, int quality, const BandReader& readBand, const SaveStyle& style,
                ImageProviderSavingDelegate* delegate) {
  const int width = size.x, height = size.y;
  if (!output.file()) return false;
  TJPGImageProviderPrivateData data(nullptr);
  jpeg_compress_struct& info = data.compressor;
  // One band of KBandRows rows at 4 bytes a pixel; each row pointer starts width * 4 bytes after
  // the one before, matching the four RGBA input components given to libjpeg.
  std::vector<uint8_t> band(static_cast<size_t>(width) * KBandRows * 4);
  std::vector<JSAMPROW> rows(KBandRows);
  for (int r = 0; r < KBandRows; ++r) rows[r] = band.data() + static_cast<size_t>(r) * width * 4;
  const bool started = jpegGuarded(data, [&] {
    jpeg_CreateCompress(&info, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
    data.compressorMade = true;
    jpeg_stdio_dest(&info, output.file());
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    // The input colour space is set before jpeg_set_defaults, which picks its defaults from it;
    // TRUE in jpeg_set_quality forces baseline-compatible tables.
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
  });
  const int step = progressStep(height);
  int done = 0;
  bool written = started;
  // A failed start leaves written false, so no band is read and the finish below is skipped; the
  // loop also stops at the first band libjpeg rejects. The last band is shorter: with 512-row
  // bands, 1100 rows give 512, 512 and 76.
  for (int y = 0; written && y < height; y += KBandRows) {
    const int count = std::min(KBandRows, height - y);
    readBand(band.data(), y, count);
    // Each band moves progress by step: a quarter after reading it, the whole step once libjpeg
    // took its rows.
    if (style.progress) reportSavingProgress(delegate, static_cast<int>(0.25 * step + done), style.wait);
    written = jpegGuarded(data, [&] { jpeg_write_scanlines(&info, rows.data(), static_cast<JDIMENSION>(count)); });
    done += step;
    if (written && style.progress) reportSavingProgress(delegate, done, style.wait);
  }
  written = written && jpegGuarded(data, [&info] { jpeg_finish_compress(&info); });
  if (!written) ALGOTEST_LOG_ERROR("jpeg save fail");
  return written;
}

std::optional<std::vector<uint8_t>> encodeJpegToBytes(bool inMemory, vect2<int> size, int quality,
                                                      const BandReader& readBand, const SaveStyle& style,
                                                      ImageProviderSavingDelegate* delegate) {
  SaveOutput output(inMemory ? SaveOutput::Kind::Memory : SaveOutput::Kind::SaveFile);
  if (!encodeJpeg(output, size, quality, readBand, style, delegate)) return std::nullopt;
  auto bytes = output.readBackAndClose();
  // No final 100 when the bytes could not be read back.
  if (bytes && style.finalProgress) reportSavingProgress(delegate, 100, style.wait);
  return bytes;
}

}  // namespace image_saving
