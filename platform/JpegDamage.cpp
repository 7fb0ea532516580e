// Telling a JPEG that lost part of its picture from one that has none.
#include "platform/JpegDamage.h"

#include <jerror.h>

#include "algotest/algotest/algotest_log.h"

namespace platform {

void JpegDamage::noteWarning(j_common_ptr info) {
  const int code = info->err->msg_code;
  const bool dataDamaged = code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE;
  if (m_damaged || !dataDamaged || !info->is_decompressor) return;
  const auto* decompressor = reinterpret_cast<j_decompress_ptr>(info);
  m_damaged = true;
  m_scan = decompressor->input_scan_number;
  // A whole row of blocks of the first scan (or any later scan) means part of the picture exists.
  m_somethingDecoded = decompressor->input_scan_number > 1 || decompressor->input_iMCU_row > 0;
  m_rowsOutput = decompressor->output_scanline;
  (*info->err->format_message)(info, m_message);
}

void JpegDamage::logOutcome(const char* decoder, const jpeg_decompress_struct& info) const {
  if (!m_damaged) return;
  if (!m_somethingDecoded) {
    ALGOTEST_LOG_ERROR("%s: refused, the picture data is damaged before any of it could be decoded (%s)", decoder,
                       m_message);
  } else {
    ALGOTEST_LOG_ERROR("%s: damaged picture data in scan %d, %u of %u rows output so far (%s); opened with what was decoded",
                       decoder, m_scan, m_rowsOutput, info.output_height, m_message);
  }
}

}  // namespace platform
