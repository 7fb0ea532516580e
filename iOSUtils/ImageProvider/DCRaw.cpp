// The raw decoder over LibRaw: identification, previews, and conversion into an 8-bit RGB TIFF.
#include "iOSUtils/ImageProvider/DCRaw.h"

#include <libraw/libraw.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/TIFFClientIO.h"

namespace {

// The whole stream from its start; empty when it cannot be read.
std::vector<uint8_t> readStream(FILE* in) {
  std::vector<uint8_t> bytes;
  if (!in || std::fseek(in, 0, SEEK_END) != 0) return bytes;
  const long size = std::ftell(in);
  if (size <= 0 || std::fseek(in, 0, SEEK_SET) != 0) return bytes;
  bytes.resize(static_cast<size_t>(size));
  if (std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size()) bytes.clear();
  return bytes;
}

bool writeRgbTiff(FILE* out, const libraw_processed_image_t& image) {
  TIFF* tiff = tiff_io::openForWriting(out, "res.tif");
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

class LibRawDecoder : public DCRaw {
 public:
  LibRawDecoder() : m_raw(LIBRAW_OPIONS_NO_DATAERR_CALLBACK) {}

  void open(FILE* in, FILE* out) override {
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
    m_bytes = readStream(m_in);
    m_identified = !m_bytes.empty() && m_raw.open_buffer(m_bytes.data(), m_bytes.size()) == LIBRAW_SUCCESS;
  }

  int main(int argc, const char** argv, FILE* in, FILE* out) override {
    m_in = in;
    m_out = out;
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
    if (!m_identified) {
      ALGOTEST_LOG_ERROR("%s: not a raw file the decoder recognises", argc > 0 ? argv[argc - 1] : "");
      return 1;
    }
    setRawOpeningProgress(0.02f);
    if (m_raw.unpack() != LIBRAW_SUCCESS) {
      ALGOTEST_LOG_ERROR("%s: the raw data cannot be loaded", argv[argc - 1]);
      return 1;
    }
    setRawOpeningProgress(0.32f);
    m_raw.set_progress_handler(&LibRawDecoder::onProgress, this);
    const int processed = m_raw.dcraw_process();
    m_raw.set_progress_handler(nullptr, nullptr);
    if (processed != LIBRAW_SUCCESS) {
      ALGOTEST_LOG_ERROR("%s: conversion failed: %s", argv[argc - 1], libraw_strerror(processed));
      return 1;
    }
    int error = 0;
    libraw_processed_image_t* image = m_raw.dcraw_make_mem_image(&error);
    const bool written = image && image->colors == 3 && image->bits == 8 && m_out && writeRgbTiff(m_out, *image);
    if (image) LibRaw::dcraw_clear_mem(image);
    if (!written) {
      ALGOTEST_LOG_ERROR("%s: the converted picture cannot be written", argv[argc - 1]);
      return 1;
    }
    setRawOpeningProgress(0.75f);
    return 0;
  }

  unsigned get_is_raw() const override { return m_identified ? m_raw.imgdata.idata.raw_count : 0; }
  unsigned get_width() const override { return m_identified ? m_raw.imgdata.sizes.width : 0; }
  unsigned get_height() const override { return m_identified ? m_raw.imgdata.sizes.height : 0; }
  unsigned get_thumb_width() const override { return m_identified ? m_raw.imgdata.thumbnail.twidth : 0; }
  unsigned get_thumb_height() const override { return m_identified ? m_raw.imgdata.thumbnail.theight : 0; }
  unsigned get_flip() const override { return m_identified ? static_cast<unsigned>(m_raw.imgdata.sizes.flip) : 0; }
  bool is_jpeg_thumb() const override {
    return m_identified && m_raw.imgdata.thumbnail.tformat == LIBRAW_THUMBNAIL_JPEG;
  }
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
  FILE* m_in = nullptr;
  FILE* m_out = nullptr;
  std::vector<uint8_t> m_bytes;
  std::string m_profile;
  bool m_identified = false;
  unsigned m_stagesReported = 0;
};

}  // namespace

std::unique_ptr<DCRaw> createDCRaw() { return std::make_unique<LibRawDecoder>(); }
