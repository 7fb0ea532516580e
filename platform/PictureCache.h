// The pictures the gallery made from photo files, kept for when they are asked for again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/ImageManager.h"
#include "platform/PlatformImage.h"

namespace platform {

// The latest pictures in memory within a bound of bytes, and every picture also as a file of a
// caches folder within a bound of its own, the least recently used going first in both; the files
// and their folder are the user's alone (0600 in 0700). A picture is found only for the file as it
// was when the picture was made (its size, modification time and inode), at the same target and
// mode: a changed file is decoded again. Any thread.
class PictureCache {
 public:
  // What a picture was made from and for.
  struct Key {
    std::string path;
    uint64_t fileSize = 0;
    int64_t modifiedNanoseconds = 0;
    uint64_t inode = 0;
    ImageTargetSize target;
    ImageContentMode mode = ImageContentMode::AspectFit;
  };
  // The key of the file as it is now; none when it cannot be looked at.
  static std::optional<Key> keyOf(const std::string& path, ImageTargetSize target, ImageContentMode mode);

  // Makes the folder, or closes the one there to others.
  PictureCache(std::string folder, size_t memoryBytes, uint64_t folderBytes);
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // From memory, else from the folder (then kept in memory again); null when neither has it.
  std::shared_ptr<const PlatformImage> find(const Key& key);
  void store(const Key& key, const std::shared_ptr<const PlatformImage>& picture);

  // The bytes the pictures in memory take, and the files in the folder.
  size_t memoryBytes() const;
  uint64_t folderBytes() const;

 private:
  struct Entry {
    std::string key;
    std::shared_ptr<const PlatformImage> picture;
    size_t bytes;
  };
  void keepInMemory(const std::string& key, std::shared_ptr<const PlatformImage> picture);
  std::shared_ptr<const PlatformImage> readFile(const std::string& key);
  void writeFile(const std::string& key, const PlatformImage& picture);
  void trimFolder();
  std::string fileOf(const std::string& key) const;

  const std::string m_folder;
  const size_t m_memoryBound;
  const uint64_t m_folderBound;
  mutable std::mutex m_mutex;
  // Most recently used first; guarded by m_mutex, as is everything below.
  std::list<Entry> m_recent;
  std::unordered_map<std::string, std::list<Entry>::iterator> m_entries;
  size_t m_memoryBytes = 0;
  // Counted from the folder at the first write.
  std::optional<uint64_t> m_folderBytes;
};

}  // namespace platform
