// The size of libjpeg's whole-image coefficient buffer.
#include "platform/JpegMemory.h"

namespace platform {

int64_t jpegCoefficientBufferBytes(jpeg_decompress_struct& info) {
  if (!jpeg_has_multiple_scans(&info)) return 0;
  int64_t bytes = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    // libjpeg rounds each component's block grid up to whole MCUs.
    const int64_t columns = (int64_t{component.width_in_blocks} + component.h_samp_factor - 1) /
                            component.h_samp_factor * component.h_samp_factor;
    const int64_t rows = (int64_t{component.height_in_blocks} + component.v_samp_factor - 1) /
                         component.v_samp_factor * component.v_samp_factor;
    bytes += columns * rows * DCTSIZE2 * static_cast<int64_t>(sizeof(JCOEF));
  }
  return bytes;
}

}  // namespace platform
