// The raw decoder over LibRaw: identification, previews, and conversion into an 8-bit RGB TIFF.
#include "iOSUtils/ImageProvider/DCRaw.h"

#include <libraw/libraw.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "algotest/algotest/algotest_log.h"
#include "platform/TiffClientIO.h"

namespace {

bool writeRgbTiff(FILE* out, const libraw_processed_image_t& image) {
  TIFF* tiff = platform::tiff_io::openForWriting(out, "res.tif");
  if (!tiff) return false;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64);
  const size_t stride = size_t{image.width} * 3;
  bool written = true;
  for (uint32_t y = 0; written && y < image.height; ++y) {
    written = TIFFWriteScanline(tiff, const_cast<unsigned char*>(image.data + y * stride), y, 0) >= 0;
  }
  TIFFClose(tiff);
  return written && std::fflush(out) == 0;
}

// A DNG is a TIFF file whose directories point at their larger values. The raw decoder reads a
// value beyond the file's end as zeros and converts anyway, so a file cut inside its directories
// is refused here: every directory of the chain and of the sub-directories, and every value they
// point at, must lie inside the file. False with the reason otherwise.
bool dngDirectoriesInside(std::span<const uint8_t> bytes, std::string& reason) {
  const uint64_t size = bytes.size();
  if (size < 8) {
    reason = "the file ends inside its header";
    return false;
  }
  const bool little = bytes[0] == 'I';
  auto read = [&](uint64_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= uint32_t{bytes[at + (little ? i : count - 1 - i)]} << (8 * i);
    return value;
  };
  // Bytes per value of the TIFF field types 1 to 13.
  constexpr uint64_t KTypeBytes[14] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
  constexpr uint16_t KSubDirectoriesTag = 330;
  std::vector<uint64_t> pending{read(4, 4)};
  std::vector<uint64_t> visited;
  // A loop of directories, or more of them than any camera writes, is damage too.
  while (!pending.empty() && visited.size() < 256) {
    const uint64_t directory = pending.back();
    pending.pop_back();
    if (std::find(visited.begin(), visited.end(), directory) != visited.end()) continue;
    visited.push_back(directory);
    const uint64_t entries = directory + 2 <= size ? read(directory, 2) : 0;
    if (directory + 2 + entries * 12 + 4 > size) {
      reason = "the directory at byte " + std::to_string(directory) + " is cut by the end of the file";
      return false;
    }
    for (uint64_t i = 0; i < entries; ++i) {
      const uint64_t entry = directory + 2 + i * 12;
      const uint32_t tag = read(entry, 2), type = read(entry + 2, 2), count = read(entry + 4, 4);
      const uint64_t length = (type < 14 ? KTypeBytes[type] : 0) * count;
      const uint64_t values = length > 4 ? read(entry + 8, 4) : entry + 8;
      if (values + length > size) {
        reason = "the values of tag " + std::to_string(tag) + " lie beyond the end of the file";
        return false;
      }
      if (tag == KSubDirectoriesTag && (type == TIFF_LONG || type == TIFF_IFD)) {
        for (uint32_t k = 0; k < count; ++k) pending.push_back(read(values + k * 4, 4));
      }
    }
    if (const uint32_t next = read(directory + 2 + entries * 12, 4)) pending.push_back(next);
  }
  return true;
}

class LibRawDecoder : public DCRaw {
 public:
  LibRawDecoder() { m_raw.set_dataerror_handler(&LibRawDecoder::onDataError, this); }

  void open(std::span<const uint8_t> in, FILE* out) override {
    m_in = in;
    m_out = out;
    libraw_output_params_t& params = m_raw.imgdata.params;
    params.output_color = 1;
    params.output_bps = 8;
    params.output_tiff = 1;
    params.four_color_rgb = 0;
    params.use_camera_wb = 0;
    params.use_camera_matrix = -1;
    params.no_auto_bright = 1;
  }

  void identify() override {
    // LibRaw only reads the buffer it is given.
    m_identified = !m_in.empty() && m_raw.open_buffer(const_cast<uint8_t*>(m_in.data()), m_in.size()) == LIBRAW_SUCCESS;
  }

  const std::string& failure() const override { return m_failure; }

  int main(int argc, const char** argv, std::span<const uint8_t> in, FILE* out) override {
    m_in = in;
    m_out = out;
    m_failure.clear();
    m_dataError.clear();
    libraw_output_params_t& params = m_raw.imgdata.params;
    for (int i = 1; i < argc; ++i) {
      const std::string option = argv[i];
      const char* value = i + 1 < argc ? argv[i + 1] : "";
      if (option == "-T") params.output_tiff = 1;
      else if (option == "-W") params.no_auto_bright = 1;
      else if (option == "-o") params.output_color = std::atoi(value), ++i;
      else if (option == "-q") params.user_qual = std::atoi(value), ++i;
      else if (option == "-b") params.bright = static_cast<float>(std::atof(value)), ++i;
      else if (option == "-p") m_profile = value, params.camera_profile = m_profile.data(), ++i;
    }
    setRawOpeningProgress(0.01f);
    identify();
    const char* name = argc > 0 ? argv[argc - 1] : "";
    if (!m_identified) return fail(name, "not a raw file the decoder recognises");
    std::string damage;
    if (m_raw.imgdata.idata.dng_version != 0 && !dngDirectoriesInside(m_in, damage)) return fail(name, damage);
    setRawOpeningProgress(0.02f);
    const int unpacked = m_raw.unpack();
    if (unpacked != LIBRAW_SUCCESS) return fail(name, std::string("the raw data cannot be loaded: ") + libraw_strerror(unpacked));
    if (!m_dataError.empty()) return fail(name, m_dataError);
    setRawOpeningProgress(0.32f);
    m_raw.set_progress_handler(&LibRawDecoder::onProgress, this);
    const int processed = m_raw.dcraw_process();
    m_raw.set_progress_handler(nullptr, nullptr);
    if (processed != LIBRAW_SUCCESS) return fail(name, std::string("conversion failed: ") + libraw_strerror(processed));
    if (!m_dataError.empty()) return fail(name, m_dataError);
    int error = 0;
    libraw_processed_image_t* image = m_raw.dcraw_make_mem_image(&error);
    const bool written = image && image->colors == 3 && image->bits == 8 && m_out && writeRgbTiff(m_out, *image);
    if (image) LibRaw::dcraw_clear_mem(image);
    if (!written) return fail(name, "the converted picture cannot be written");
    setRawOpeningProgress(0.75f);
    return 0;
  }

  unsigned get_is_raw() const override { return m_identified ? m_raw.imgdata.idata.raw_count : 0; }
  unsigned get_width() const override { return m_identified ? m_raw.imgdata.sizes.width : 0; }
  unsigned get_height() const override { return m_identified ? m_raw.imgdata.sizes.height : 0; }
  unsigned get_thumb_width() const override { return m_identified ? m_raw.imgdata.thumbnail.twidth : 0; }
  unsigned get_thumb_height() const override { return m_identified ? m_raw.imgdata.thumbnail.theight : 0; }
  unsigned get_flip() const override { return m_identified ? static_cast<unsigned>(m_raw.imgdata.sizes.flip) : 0; }
  // The preview writer identification chose, before any preview is read; like the decoder it
  // stands in for, a file without a preview keeps the JPEG writer (and a preview length of 0).
  bool is_jpeg_thumb() const override { return m_identified && const_cast<LibRaw&>(m_raw).is_jpeg_thumb() != 0; }
  unsigned get_thumb_length() const override { return m_identified ? m_raw.imgdata.thumbnail.tlength : 0; }

  std::vector<uint8_t> read_thumb() override {
    std::vector<uint8_t> preview;
    if (!m_identified || m_raw.unpack_thumb() != LIBRAW_SUCCESS || !m_raw.imgdata.thumbnail.thumb) return preview;
    const char* bytes = m_raw.imgdata.thumbnail.thumb;
    preview.assign(bytes, bytes + m_raw.imgdata.thumbnail.tlength);
    // A preview of fewer than two bytes has no room for the marker.
    if (preview.size() >= 2) {
      preview[0] = 0xFF;
      preview[1] = 0xD8;
    }
    return preview;
  }

 private:
  int fail(const char* name, const std::string& reason) {
    m_failure = reason;
    ALGOTEST_LOG_ERROR("%s: %s", name, reason.c_str());
    return 1;
  }

  // The decoder reads on after a cut or damaged stretch of data, filling what it could not read;
  // the first such report fails the conversion.
  static void onDataError(void* data, const char*, const int offset) {
    auto* self = static_cast<LibRawDecoder*>(data);
    if (!self->m_dataError.empty()) return;
    self->m_dataError = offset < 0 ? "the raw data ends before the picture does"
                                   : "the raw data is damaged near byte " + std::to_string(offset);
  }

  static int onProgress(void* data, enum LibRaw_progress stage, int iteration, int expected) {
    auto* self = static_cast<LibRawDecoder*>(data);
    // Each stage is reported once, when it ends.
    if (iteration + 1 < expected || (self->m_stagesReported & stage)) return 0;
    self->m_stagesReported |= stage;
    if (stage == LIBRAW_PROGRESS_SCALE_COLORS) setRawOpeningProgress(0.39f);
    if (stage == LIBRAW_PROGRESS_INTERPOLATE && self->m_raw.imgdata.idata.filters != 0) setRawOpeningProgress(0.52f);
    return 0;
  }

  LibRaw m_raw;
  std::span<const uint8_t> m_in;
  FILE* m_out = nullptr;
  std::string m_profile;
  std::string m_failure;
  std::string m_dataError;
  bool m_identified = false;
  unsigned m_stagesReported = 0;
};

}  // namespace

std::unique_ptr<DCRaw> createDCRaw() { return std::make_unique<LibRawDecoder>(); }
