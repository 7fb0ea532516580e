// Deflate and inflate helpers over zlib, and the delta-plane filter that makes RGBA pixels pack better.
#pragma once

#include <string>

namespace sysutils {

// Stateless helpers for undo blobs: every call reports success as a boolean and logs nothing.
// All streams are zlib-wrapped deflate at level 1, because blobs are whole tiles compressed
// while the user works. Lengths reach zlib as 32-bit counters, so inputs and outputs stay below 4 GiB.
//
// The delta-plane form of a byte run: whole RGBA pixels are taken in blocks of 1024; within a block
// the bytes become four planes (channel 0 of every pixel, then channel 1, ...), each byte the
// difference to the same channel of the previous pixel of the block (0 before the first), modulo 256.
// The last length mod 4 bytes stay as they are.
class ZLib {
 public:
  // Inflates a whole zlib or gzip stream. length holds the destination's capacity on entry and the
  // bytes produced on success; on failure it is unchanged (the destination may have been written).
  static bool decompress(const void* source, unsigned long sourceLength, void* destination, unsigned long& length);

  // Appends one zlib stream to output. The first reservation is zlib's worst-case size times
  // reserveFactor (1.0 always suffices); the string doubles while more room is needed.
  static bool compress(const void* source, unsigned long sourceLength, std::string& output, float reserveFactor);

  // Filters RGBA pixels into the delta-plane form and compresses them in one pass into a fixed
  // buffer. Gives up early, once more than 16,000 bytes are out, when the ratio so far (plus 10%)
  // says the result will not fit. The stream inflates to what sequential_pack would have produced.
  static bool compress_rgba(const void* source, unsigned long sourceLength, void* destination,
                            unsigned long capacity, unsigned long& produced);

  // The delta-plane filter in place, and its inverse.
  static void sequential_pack(void* data, int length);
  static void sequential_unpack(void* data, int length);
};

}  // namespace sysutils
