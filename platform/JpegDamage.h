// What libjpeg's warnings say about a damaged JPEG while it is decoded.
#pragma once

#include <cstdio>

#include <jpeglib.h>

namespace platform {

// libjpeg decodes a truncated or garbled file to the end, warning once and filling what is missing
// with grey. A decoder hands every warning to noteWarning; the first warning about corrupt or
// missing picture data fixes how far decoding had come. A file damaged before any row of its
// first scan was decoded holds no picture and is refused; a later damage opens what was decoded.
class JpegDamage {
 public:
  // For libjpeg's emit_message with a warning (level below 0) of a decompression.
  void noteWarning(j_common_ptr info);
  bool damaged() const { return m_damaged; }
  // True when the damage came before any picture data was decoded.
  bool nothingDecodable() const { return m_damaged && !m_somethingDecoded; }
  // Logs what a damaged file gave (nothing when it was not damaged).
  void logOutcome(const char* decoder, const jpeg_decompress_struct& info) const;

 private:
  bool m_damaged = false;
  bool m_somethingDecoded = false;
  int m_scan = 0;
  unsigned m_rowsOutput = 0;
  char m_message[JMSG_LENGTH_MAX] = {};
};

}  // namespace platform
