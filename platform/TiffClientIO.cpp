// libtiff's client procedures over bytes in memory and over a C stream owned by the caller.
#include "platform/TiffClientIO.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <mutex>

#include "algotest/algotest/algotest_log.h"

namespace platform::tiff_io {
namespace {

// Kept per thread, so errors from one thread's libtiff calls never add to another thread's count.
// The count is never reset: the difference across a call gives the errors reported on this thread
// during it.
thread_local uint64_t t_errorCount = 0;
thread_local std::string t_lastError;

// Copies at most the bytes that remain. For example, with a size of 100, a position of 90 and a
// request for 20, it returns 10. A position at or past the end reads nothing.
tsize_t readMemory(thandle_t handle, tdata_t buffer, tsize_t size) {
  auto* source = static_cast<MemorySource*>(handle);
  const toff_t left = source->position < source->size ? source->size - source->position : 0;
  const toff_t count = std::min<toff_t>(left, static_cast<toff_t>(size));
  if (count > 0) std::memcpy(buffer, source->data + source->position, count);
  source->position += count;
  return static_cast<tsize_t>(count);
}

// Both read opens pass this as the write procedure. Returning -1 makes any write attempt fail.
tsize_t refuseWrite(thandle_t, tdata_t, tsize_t) { return -1; }

// Any whence other than SEEK_CUR or SEEK_END counts as SEEK_SET. The position is not bounded here;
// readMemory returns 0 bytes beyond the end.
toff_t seekMemory(thandle_t handle, toff_t offset, int whence) {
  auto* source = static_cast<MemorySource*>(handle);
  const toff_t base = whence == SEEK_CUR ? source->position : whence == SEEK_END ? source->size : 0;
  source->position = base + offset;
  return source->position;
}

toff_t memorySize(thandle_t handle) { return static_cast<MemorySource*>(handle)->size; }

// Offers the caller's whole buffer as the mapping, so libtiff can read straight from it. The bytes
// must stay alive until TIFFClose.
int mapMemory(thandle_t handle, tdata_t* base, toff_t* size) {
  auto* source = static_cast<MemorySource*>(handle);
  *base = const_cast<uint8_t*>(source->data);
  *size = source->size;
  return 1;
}

tsize_t readFile(thandle_t handle, tdata_t buffer, tsize_t size) {
  return static_cast<tsize_t>(std::fread(buffer, 1, static_cast<size_t>(size), static_cast<FILE*>(handle)));
}

tsize_t writeFile(thandle_t handle, tdata_t buffer, tsize_t size) {
  return static_cast<tsize_t>(std::fwrite(buffer, 1, static_cast<size_t>(size), static_cast<FILE*>(handle)));
}

// Returns the new position, or -1 when fseek fails. The offset passes through long.
toff_t seekFile(thandle_t handle, toff_t offset, int whence) {
  FILE* file = static_cast<FILE*>(handle);
  if (std::fseek(file, static_cast<long>(offset), whence) != 0) return static_cast<toff_t>(-1);
  return static_cast<toff_t>(std::ftell(file));
}

// Seeks to the end to learn the size, then restores the old position so the next read is not
// disturbed. A failing ftell gives 0.
toff_t fileSize(thandle_t handle) {
  FILE* file = static_cast<FILE*>(handle);
  const long position = std::ftell(file);
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, position, SEEK_SET);
  return size < 0 ? 0 : static_cast<toff_t>(size);
}

// The owner closes the source or the stream after TIFFClose.
int closeNothing(thandle_t) { return 0; }
// Returning 0 tells libtiff that no mapping is available.
int mapNothing(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapNothing(thandle_t, tdata_t, toff_t) {}

// Messages longer than 511 bytes are cut off. Each error is logged, counted, and kept as "module:
// message" for lastError.
void keepTiffError(const char* module, const char* format, va_list arguments) {
  char message[512];
  std::vsnprintf(message, sizeof message, format, arguments);
  ALGOTEST_LOG_ERROR("TIFF %s: %s", module ? module : "", message);
  ++t_errorCount;
  t_lastError = std::string(module ? module : "") + ": " + message;
}

// The handlers are global to libtiff, so they are set once per process. A null warning handler
// silences warnings.
void installErrorHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    TIFFSetErrorHandler(keepTiffError);
    TIFFSetWarningHandler(nullptr);
  });
}

}  // namespace

uint64_t errorCount() { return t_errorCount; }

std::string lastError() { return t_lastError; }

// Rewinds the source, so the same MemorySource can be opened again.
TIFF* openForReading(MemorySource& source, const char* name) {
  installErrorHandlers();
  source.position = 0;
  return TIFFClientOpen(name, "r", &source, readMemory, refuseWrite, seekMemory, closeNothing, memorySize, mapMemory,
                        unmapNothing);
}

TIFF* openForReading(FILE* file, const char* name) {
  installErrorHandlers();
  // A null stream gives null without calling libtiff.
  if (!file) return nullptr;
  // Unmapped: libtiff reads only the parts it is asked for.
  return TIFFClientOpen(name, "rm", file, readFile, refuseWrite, seekFile, closeNothing, fileSize, mapNothing,
                        unmapNothing);
}

TIFF* openForWriting(FILE* file, const char* name) {
  installErrorHandlers();
  if (!file) return nullptr;
  return TIFFClientOpen(name, "wm", file, readFile, writeFile, seekFile, closeNothing, fileSize, mapNothing,
                        unmapNothing);
}

}  // namespace platform::tiff_io
