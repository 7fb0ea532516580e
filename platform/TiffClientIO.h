// libtiff handles over bytes in memory and over an open C stream, for every TIFF reader and writer.
#pragma once

#include <tiffio.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform::tiff_io {

// Source bytes read through libtiff; the bytes and this record live as long as the handle.
struct MemorySource {
  const uint8_t* data = nullptr;
  size_t size = 0;
  toff_t position = 0;
};

// A handle reading the source, or null when the bytes hold no TIFF (the reason is lastError()).
// The bytes are offered to libtiff as a mapping, so it reads strips and tiles in place instead of
// copying each into a buffer of its own.
TIFF* openForReading(MemorySource& source, const char* name = "memory");
// A handle reading a stream the caller keeps and closes, at the parts libtiff asks for; null when
// the stream holds no TIFF.
TIFF* openForReading(FILE* file, const char* name);
// A handle writing into a readable, seekable stream the caller keeps and closes; null on failure.
TIFF* openForWriting(FILE* file, const char* name);

// libtiff's errors go to the log and are kept per thread, so that a reader can tell the user why
// a file failed and count an error that the library reports without failing the call. Warnings
// are dropped. The handlers are installed once per process, by the first open.

// Errors libtiff reported on this thread so far.
uint64_t errorCount();
// The last error libtiff reported on this thread, "module: message"; empty before the first.
std::string lastError();

}  // namespace platform::tiff_io
