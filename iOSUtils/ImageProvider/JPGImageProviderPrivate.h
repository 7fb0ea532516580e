// The libjpeg state of one JPEG decoding or encoding, with its live recovery point.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <vector>

#include <jpeglib.h>

#include "platform/JpegDamage.h"

class JPGImageProvider;

// libjpeg reports fatal errors through error_exit, which jumps back to `recoveryPoint`; every
// library call that can fail runs under a recovery point set just before it (jpegGuarded). Its
// warnings go to `damage`; damage before any picture data was decoded jumps back as an error.
struct TJPGImageProviderPrivateData {
  explicit TJPGImageProviderPrivateData(JPGImageProvider* owner);
  ~TJPGImageProviderPrivateData();

  jpeg_decompress_struct decompressor;
  jpeg_compress_struct compressor;
  jpeg_error_mgr errorManager;
  jmp_buf recoveryPoint;
  bool decompressorMade = false;
  bool compressorMade = false;
  std::vector<uint8_t> sourceBytes;
  bool failed = false;
  // The memory rule refused the file before decoding: no other decoder may try it either.
  bool refused = false;
  bool cmyk = false;
  platform::JpegDamage damage;
  JPGImageProvider* owner;
};

// Runs a group of libjpeg calls under a fresh recovery point; false (and `failed` set) when
// libjpeg raised an error. The calls must own nothing with a destructor: the jump skips them.
template <class Calls>
bool jpegGuarded(TJPGImageProviderPrivateData& data, Calls&& calls) {
  if (setjmp(data.recoveryPoint)) {
    data.failed = true;
    return false;
  }
  calls();
  return true;
}
