// The raw decoder's steps over LibRaw, with the interpolation's row loop handed to worker threads.
#include "iOSUtils/ImageProvider/RawStepwiseDecoder.h"

#include <algorithm>
#include <cstdlib>

#include "algotest/algotest/algotest_log.h"

bool RawStepwiseDecoder::identify(std::span<const uint8_t> bytes) {
  set_dataerror_handler(&RawStepwiseDecoder::onDataError, this);
  // LibRaw only reads the buffer it is given.
  m_identified = !bytes.empty() && open_buffer(const_cast<uint8_t*>(bytes.data()), bytes.size()) == LIBRAW_SUCCESS;
  return isRaw();
}

void RawStepwiseDecoder::onDataError(void* data, const char*, int offset) {
  auto* self = static_cast<RawStepwiseDecoder*>(data);
  if (self->m_failure.empty()) {
    self->m_failure = offset < 0 ? "the raw data ends before the picture does"
                                 : "the raw data is damaged near byte " + std::to_string(offset);
  }
}

bool RawStepwiseDecoder::loadRawData() {
  const int unpacked = unpack();
  if (unpacked != LIBRAW_SUCCESS) m_failure = std::string("the raw data cannot be loaded: ") + libraw_strerror(unpacked);
  if (m_failure.empty() && raw2image_ex(1) != LIBRAW_SUCCESS) m_failure = "the raw data cannot be placed";
  if (!m_failure.empty()) return false;
  adjust_maximum();
  return true;
}

void RawStepwiseDecoder::interpolate(const RowSplitter& splitter) {
  // Colour-filter mosaics only; a full-colour sensor has nothing to interpolate.
  if (imgdata.idata.filters <= 1000) return;
  m_splitter = &splitter;
  lin_interpolate();
  m_splitter = nullptr;
}

void RawStepwiseDecoder::lin_interpolate_loop(int* code, int size) {
  m_code = code;
  m_codeSize = size;
  (*m_splitter)();
  m_code = nullptr;
}

void RawStepwiseDecoder::interpolateRows(int first, int last) {
  const int width = imgdata.sizes.iwidth, height = imgdata.sizes.iheight, colours = imgdata.idata.colors;
  first = std::max(first, 1);
  last = std::min(last, height - 1);
  // The library's own loop, over a part of the rows: every pixel takes the missing colours from
  // its eight neighbours by the pattern's table.
  for (int row = first; row < last; ++row) {
    for (int col = 1; col < width - 1; ++col) {
      ushort* pixel = imgdata.image[static_cast<size_t>(row) * width + col];
      const int* ip = m_code + (((row % m_codeSize) * 16) + (col % m_codeSize)) * 32;
      int sum[4] = {0, 0, 0, 0};
      for (int i = *ip++; i--; ip += 3) sum[ip[2]] += pixel[ip[0]] << ip[1];
      for (int i = colours; --i; ip += 2) pixel[ip[0]] = static_cast<ushort>(sum[ip[0]] * ip[1] >> 8);
    }
  }
}

void RawStepwiseDecoder::convertToRgb() {
  // The conversion counts its output in the histogram the writer's brightening reads.
  if (!libraw_internal_data.output_data.histogram) {
    libraw_internal_data.output_data.histogram =
        static_cast<int(*)[LIBRAW_HISTOGRAM_SIZE]>(std::malloc(sizeof(*libraw_internal_data.output_data.histogram) * 4));
  }
  convert_to_rgb();
}

bool RawStepwiseDecoder::writeTiff(const std::string& path) {
  imgdata.params.output_tiff = 1;
  const int written = dcraw_ppm_tiff_writer(path.c_str());
  if (written == LIBRAW_SUCCESS) return true;
  m_failure = std::string("the converted picture cannot be written: ") + libraw_strerror(written);
  return false;
}
