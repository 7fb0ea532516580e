// The gallery's picture cache: a least-recently-used list in memory and files named by their key's hash.
#include "platform/PictureCache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "algotest/algotest/algotest_log.h"
#include "platform/AtomicFile.h"
#include "platform/OutsideFile.h"
#include "platform/PrivateFiles.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A cache file: the mark, the key's length (four bytes, little-endian) and the key, the picture's
// orientation (one byte) and its pixels as PNG.
constexpr char kFileMark[4] = {'M', 'P', 'I', 'C'};
constexpr char kFileExtension[] = ".picture";
// No cache file of ours is larger; a larger one is not read.
constexpr size_t kLargestFile = size_t{64} << 20;

std::string keyText(const PictureCache::Key& key) {
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, "\n%llu %lld %llu %.3f %.3f %d", static_cast<unsigned long long>(key.fileSize),
                static_cast<long long>(key.modifiedNanoseconds), static_cast<unsigned long long>(key.inode),
                key.target.width, key.target.height, static_cast<int>(key.mode));
  return key.path + numbers;
}

// FNV-1a: a name for the key that stays the same from run to run.
uint64_t stableHash(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

size_t pictureBytes(const PlatformImage& picture) { return size_t(picture.pixelWidth()) * picture.pixelHeight() * 4; }

// The picture with the orientation, its pixels copied when the decode gave it another.
std::shared_ptr<const PlatformImage> withOrientation(std::shared_ptr<PlatformImage> picture, ImageOrientation orientation) {
  if (!picture || picture->orientation() == orientation) return picture;
  std::vector<uint8_t> rgba(pictureBytes(*picture));
  picture->copyRGBA(rgba.data(), 0);
  return PlatformImage::fromRGBA(rgba.data(), picture->pixelWidth(), picture->pixelHeight(), 0, orientation);
}

}  // namespace

std::optional<PictureCache::Key> PictureCache::keyOf(const std::string& path, ImageTargetSize target,
                                                     ImageContentMode mode) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  Key key;
  key.path = path;
  key.fileSize = static_cast<uint64_t>(status.st_size);
  key.modifiedNanoseconds = int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec;
  key.inode = static_cast<uint64_t>(status.st_ino);
  key.target = target;
  key.mode = mode;
  return key;
}

PictureCache::PictureCache(std::string folder, size_t memoryBytes, uint64_t folderBytes)
    : m_folder(std::move(folder)), m_memoryBound(memoryBytes), m_folderBound(folderBytes) {
  // A folder an older version left open is closed before any of its pictures is served.
  makePrivateFolder(m_folder);
}

std::shared_ptr<const PlatformImage> PictureCache::find(const Key& key) {
  const std::string text = keyText(key);
  {
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(text);
    if (found != m_entries.end()) {
      m_recent.splice(m_recent.begin(), m_recent, found->second);
      return found->second->picture;
    }
  }
  std::shared_ptr<const PlatformImage> picture = readFile(text);
  if (picture) keepInMemory(text, picture);
  return picture;
}

void PictureCache::store(const Key& key, const std::shared_ptr<const PlatformImage>& picture) {
  if (!picture) return;
  const std::string text = keyText(key);
  keepInMemory(text, picture);
  writeFile(text, *picture);
}

size_t PictureCache::memoryBytes() const {
  std::lock_guard lock(m_mutex);
  return m_memoryBytes;
}

uint64_t PictureCache::folderBytes() const {
  std::error_code error;
  uint64_t total = 0;
  for (const auto& entry : fs::directory_iterator(m_folder, error)) {
    if (entry.path().extension() == kFileExtension) total += entry.file_size(error);
  }
  return total;
}

void PictureCache::keepInMemory(const std::string& key, std::shared_ptr<const PlatformImage> picture) {
  const size_t bytes = pictureBytes(*picture);
  // A picture larger than the whole bound would only push every other one out.
  if (bytes > m_memoryBound) return;
  std::lock_guard lock(m_mutex);
  if (const auto found = m_entries.find(key); found != m_entries.end()) {
    m_memoryBytes -= found->second->bytes;
    m_recent.erase(found->second);
    m_entries.erase(found);
  }
  m_recent.push_front({key, std::move(picture), bytes});
  m_entries[key] = m_recent.begin();
  m_memoryBytes += bytes;
  while (m_memoryBytes > m_memoryBound) {
    m_memoryBytes -= m_recent.back().bytes;
    m_entries.erase(m_recent.back().key);
    m_recent.pop_back();
  }
}

std::string PictureCache::fileOf(const std::string& key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(stableHash(key)));
  return m_folder + "/" + name + kFileExtension;
}

std::shared_ptr<const PlatformImage> PictureCache::readFile(const std::string& key) {
  const std::string path = fileOf(key);
  const OutsideFileBytes file = readOutsideFile(path, kLargestFile);
  if (!file.read()) return nullptr;
  const std::vector<uint8_t>& bytes = file.bytes;
  const size_t keyAt = sizeof kFileMark + 4;
  if (bytes.size() < keyAt || std::memcmp(bytes.data(), kFileMark, sizeof kFileMark) != 0) return nullptr;
  const uint32_t keyLength = bytes[4] | (uint32_t{bytes[5]} << 8) | (uint32_t{bytes[6]} << 16) | (uint32_t{bytes[7]} << 24);
  // Another key with the same hash, or a damaged file: not this picture.
  if (keyLength != key.size() || bytes.size() < keyAt + keyLength + 1 ||
      std::memcmp(bytes.data() + keyAt, key.data(), key.size()) != 0)
    return nullptr;
  const uint8_t orientation = bytes[keyAt + keyLength];
  if (orientation > static_cast<uint8_t>(ImageOrientation::RightMirrored)) return nullptr;
  const size_t pngAt = keyAt + keyLength + 1;
  auto picture = withOrientation(PlatformImage::fromEncodedData(bytes.data() + pngAt, bytes.size() - pngAt),
                                 static_cast<ImageOrientation>(orientation));
  // Used now: the folder's trimming keeps it longer.
  if (picture) ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
  return picture;
}

void PictureCache::writeFile(const std::string& key, const PlatformImage& picture) {
  const std::vector<uint8_t> png = picture.encodePNG();
  if (png.empty()) return;
  std::vector<uint8_t> bytes(kFileMark, kFileMark + sizeof kFileMark);
  const auto keyLength = static_cast<uint32_t>(key.size());
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(keyLength >> shift));
  bytes.insert(bytes.end(), key.begin(), key.end());
  bytes.push_back(static_cast<uint8_t>(picture.orientation()));
  bytes.insert(bytes.end(), png.begin(), png.end());
  if (bytes.size() > kLargestFile || bytes.size() > m_folderBound) return;
  // Each file holds a photo's path and its picture: the user's alone, as the photo may be.
  if (!makePrivateFolder(m_folder) || !writeFileAtomically(fileOf(key), bytes, {.mode = KPrivateFileMode})) {
    ALGOTEST_LOG_ERROR("The picture cache cannot write into %s", m_folder.c_str());
    return;
  }
  std::lock_guard lock(m_mutex);
  if (!m_folderBytes) m_folderBytes = folderBytes() - bytes.size();
  *m_folderBytes += bytes.size();
  if (*m_folderBytes > m_folderBound) trimFolder();
}

void PictureCache::trimFolder() {
  struct CachedFile {
    fs::path path;
    fs::file_time_type used;
    uint64_t bytes;
  };
  std::vector<CachedFile> files;
  std::error_code error;
  uint64_t total = 0;
  for (const auto& entry : fs::directory_iterator(m_folder, error)) {
    if (entry.path().extension() != kFileExtension) continue;
    files.push_back({entry.path(), entry.last_write_time(error), entry.file_size(error)});
    total += files.back().bytes;
  }
  std::sort(files.begin(), files.end(), [](const CachedFile& a, const CachedFile& b) { return a.used < b.used; });
  // Down to three quarters, so that the next few pictures do not each trim again.
  const uint64_t goal = m_folderBound / 4 * 3;
  for (const CachedFile& file : files) {
    if (total <= goal) break;
    if (fs::remove(file.path, error)) total -= file.bytes;
  }
  m_folderBytes = total;
}

}  // namespace platform
