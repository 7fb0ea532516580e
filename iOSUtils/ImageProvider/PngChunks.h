// Walking a PNG file's chunks up to its image data, where everything a reader of its metadata
// wants stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace png_chunks {

// Calls visit(type, body, length) for each whole chunk after the signature until the first image
// data chunk, a chunk running past the end, or visit answering false.
template <typename Visit>
void forEachBeforeImageData(const uint8_t* data, size_t size, Visit visit) {
  for (size_t at = 8; at + 12 <= size;) {
    const uint8_t* p = data + at;
    const size_t length = (size_t{p[0]} << 24) | (size_t{p[1]} << 16) | (size_t{p[2]} << 8) | p[3];
    if (length > size - at - 12) return;
    const uint8_t* type = p + 4;
    if (std::memcmp(type, "IDAT", 4) == 0 || !visit(type, p + 8, length)) return;
    at += 12 + length;
  }
}

}  // namespace png_chunks
