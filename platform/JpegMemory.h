// What libjpeg will allocate for a decompression, known from the header before decoding.
#pragma once

#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

namespace platform {

// libjpeg's tables and row buffers besides the coefficients: the margin its memory limit
// (max_memory_to_use) gets above what a decode is allowed for its picture.
constexpr int64_t KJpegLibraryWorkingBytes = 8 << 20;

// The whole-image coefficient buffer libjpeg realises in jpeg_start_decompress for a file of
// several scans (progressive, or components in separate scans), in bytes; 0 for a single-scan
// file, which is decoded row by row. Valid once jpeg_read_header has returned.
int64_t jpegCoefficientBufferBytes(jpeg_decompress_struct& info);

}  // namespace platform
