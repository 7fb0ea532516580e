// Cutting a derived file name's stem to fit the file system's limit.
#include "platform/FileNames.h"

namespace platform {
namespace {

bool isUtf8ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string fileNameWithin(const std::string& stem, const std::string& tail, size_t maxBytes) {
  if (stem.size() + tail.size() <= maxBytes) return stem + tail;
  if (tail.size() >= maxBytes) return tail;
  size_t cut = maxBytes - tail.size();
  while (cut > 0 && isUtf8ContinuationByte(stem[cut])) --cut;
  return stem.substr(0, cut) + tail;
}

}  // namespace platform
