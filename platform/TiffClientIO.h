// libtiff handles over the providers' sources and outputs: source bytes in memory, an open C stream.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace tiff_io {

// Source bytes read through libtiff; the bytes live as long as the handle.
struct MemorySource {
  std::vector<uint8_t> bytes;
  toff_t position = 0;
};

// A handle reading the source, or null (logged by libtiff) when the bytes hold no TIFF.
TIFF* openForReading(MemorySource& source);
// A handle writing into a readable, seekable stream the caller keeps and closes; null on failure.
TIFF* openForWriting(FILE* file, const char* name);
// Routes libtiff's errors to the log (once per process) and silences its warnings.
void installErrorHandlers();

}  // namespace tiff_io
