// The one reader of files that come from outside the program (photos, raw files, their metadata).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/ReadCancel.h"

namespace platform {

// The largest outside file read whole: the largest picture the editor holds (512 tiles of 512 x 512
// pixels) stored uncompressed at 16 bits per RGBA sample, 1 GiB. Anything larger cannot become a
// picture the editor opens, so reading it would only spend memory.
constexpr size_t KMaxOutsideFileBytes = size_t{512} * 512 * 512 * 8;

// What reading an outside file gave: its bytes, or why it cannot be opened.
struct OutsideFileBytes {
  std::vector<uint8_t> bytes;
  // Empty when the bytes were read.
  std::string failure;
  bool read() const { return failure.empty(); }
};

// Reads a regular file whole. A folder, a link to one, a FIFO, a device, a file larger than
// maxBytes or one that grows past it while it is read are refused (checked on the open descriptor,
// so a path replaced between the check and the read changes nothing), and nothing blocks: a FIFO
// without a writer is refused at once. The failure names the path and the reason. A read whose
// cancel is raised (from any thread) stops before its next part of KOutsideFileReadPartBytes and
// fails, its bytes freed.
constexpr size_t KOutsideFileReadPartBytes = size_t{16} << 20;
OutsideFileBytes readOutsideFile(const std::string& path, size_t maxBytes = KMaxOutsideFileBytes,
                                 const ReadCancel* cancel = nullptr);

struct OutsideFileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// An outside file open for reading in parts (a picture's header), or why it cannot be opened.
struct OutsideFileStream {
  std::unique_ptr<FILE, OutsideFileCloser> file;
  // Empty when the file is open.
  std::string failure;
  bool opened() const { return failure.empty(); }
};

// Opens a file readOutsideFile would read, refusing what it refuses for the same reasons, so that
// only the parts asked for are read.
OutsideFileStream openOutsideFile(const std::string& path, size_t maxBytes = KMaxOutsideFileBytes);

}  // namespace platform
