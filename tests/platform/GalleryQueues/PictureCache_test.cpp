// The gallery's picture cache: hits from memory and from its folder, the bounds of both with the
// least recently used going first, a changed file never served from the cache, its files the
// user's alone; and the decode
// budget that bounds the memory of decodes running at once.
#include "platform/DecodeBudget.h"
#include "platform/PictureCache.h"

#include "tests/support/FileModes.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

namespace {

using platform::ImageContentMode;
using platform::PictureCache;
using platform::PlatformImage;

// A picture of one colour; 4 bytes a pixel in memory.
std::shared_ptr<const PlatformImage> cachePicture(int width, int height, uint8_t red,
                                                  platform::ImageOrientation orientation = platform::ImageOrientation::Up) {
  std::vector<uint8_t> rgba(size_t(width) * height * 4, 255);
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
  return PlatformImage::fromRGBA(rgba.data(), width, height, 0, orientation);
}

class PictureCacheTest : public ::testing::Test {
 protected:
  // A file whose key the cache takes; its bytes only tell files apart.
  PictureCache::Key keyOfNewFile(const std::string& name, const std::string& contents = "photo") {
    const std::string path = folder.file(name);
    std::ofstream(path, std::ios::binary) << contents;
    return *PictureCache::keyOf(path, {100, 100}, ImageContentMode::AspectFit);
  }
  std::string cacheFolder() const { return folder.file("cache"); }

  testsupport::TemporaryFolder folder;
};

TEST_F(PictureCacheTest, AStoredPictureIsFoundInMemoryAndInTheFolderAfterARestart) {
  const PictureCache::Key key = keyOfNewFile("a.png");
  const auto picture = cachePicture(30, 20, 90, platform::ImageOrientation::Right);
  {
    PictureCache cache(cacheFolder(), 1 << 20, 1 << 20);
    EXPECT_FALSE(cache.find(key));
    cache.store(key, picture);
    EXPECT_EQ(cache.find(key), picture) << "the same picture, from memory";
    PictureCache::Key otherTarget = key;
    otherTarget.target = {200, 200};
    EXPECT_FALSE(cache.find(otherTarget));
    PictureCache::Key otherMode = key;
    otherMode.mode = ImageContentMode::AspectFill;
    EXPECT_FALSE(cache.find(otherMode));
  }
  // A new process: the folder still has it, with its pixels and orientation.
  PictureCache later(cacheFolder(), 1 << 20, 1 << 20);
  const auto found = later.find(key);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->pixelWidth(), 30);
  EXPECT_EQ(found->pixelHeight(), 20);
  EXPECT_EQ(found->orientation(), platform::ImageOrientation::Right);
  EXPECT_EQ(found->pixel(5, 5), picture->pixel(5, 5));
  EXPECT_EQ(later.memoryBytes(), size_t{30 * 20 * 4}) << "kept in memory again";
}

TEST_F(PictureCacheTest, AChangedFileIsNotServedFromTheCache) {
  const PictureCache::Key before = keyOfNewFile("b.png", "first");
  PictureCache cache(cacheFolder(), 1 << 20, 1 << 20);
  cache.store(before, cachePicture(10, 10, 1));
  struct Change {
    const char* name;
    std::function<void(const std::string&)> apply;
  };
  for (const Change& change : std::vector<Change>{
           {"same size, written again", [](const std::string& path) {
              std::ofstream(path, std::ios::binary) << "other";
              // A second file system tick, whatever the clock's grain.
              const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 5}};
              ::utimensat(AT_FDCWD, path.c_str(), times, 0);
            }},
           {"grown", [](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::app) << "more"; }},
           {"replaced by another file", [](const std::string& path) {
              std::ofstream(path + ".new", std::ios::binary) << "first";
              std::filesystem::rename(path + ".new", path);
            }},
       }) {
    change.apply(before.path);
    const auto now = PictureCache::keyOf(before.path, before.target, before.mode);
    ASSERT_TRUE(now);
    EXPECT_FALSE(cache.find(*now)) << change.name;
    EXPECT_FALSE(PictureCache(cacheFolder(), 1 << 20, 1 << 20).find(*now)) << change.name << ", from the folder";
  }
  EXPECT_FALSE(PictureCache::keyOf(folder.file("missing.png"), {100, 100}, ImageContentMode::AspectFit));
}

TEST_F(PictureCacheTest, MemoryAndFolderStayWithinTheirBoundsDroppingTheLeastRecentlyUsed) {
  // Room for three pictures of 40 x 40 (6400 bytes each) in memory.
  PictureCache cache(cacheFolder(), 3 * 6400, 1 << 20);
  std::vector<PictureCache::Key> keys;
  for (int i = 0; i < 4; ++i) keys.push_back(keyOfNewFile("photo" + std::to_string(i), std::string(size_t(i) + 1, 'x')));
  for (int i = 0; i < 3; ++i) cache.store(keys[size_t(i)], cachePicture(40, 40, uint8_t(i)));
  // The first is used again: the second is now the least recent.
  const auto first = cache.find(keys[0]);
  cache.store(keys[3], cachePicture(40, 40, 3));
  EXPECT_EQ(cache.memoryBytes(), size_t{3 * 6400});
  EXPECT_EQ(cache.find(keys[0]), first) << "kept in memory";
  // A picture larger than the whole memory bound goes to the folder only.
  const PictureCache::Key large = keyOfNewFile("large");
  cache.store(large, cachePicture(100, 100, 7));
  EXPECT_EQ(cache.memoryBytes(), size_t{3 * 6400});

  // The folder: files of noise (PNG keeps them large), bounded to about three of them.
  std::vector<uint8_t> noise(64 * 64 * 4);
  uint32_t state = 1;
  for (uint8_t& byte : noise) byte = uint8_t((state = state * 1664525u + 1013904223u) >> 24);
  for (size_t i = 0; i < noise.size(); i += 4) noise[i + 3] = 255;
  const auto noisy = PlatformImage::fromRGBA(noise.data(), 64, 64, 0, platform::ImageOrientation::Up);
  const uint64_t fileBytes = noisy->encodePNG().size();
  PictureCache small(folder.file("small"), 1, 3 * fileBytes + fileBytes / 2);
  std::vector<PictureCache::Key> stored;
  for (int i = 0; i < 6; ++i) {
    stored.push_back(keyOfNewFile("noise" + std::to_string(i), std::string(size_t(i) + 10, 'n')));
    small.store(stored.back(), noisy);
    if (i == 2) {
      EXPECT_TRUE(small.find(stored[0])) << "a hit makes the first the most recent";
    }
    EXPECT_LE(small.folderBytes(), 3 * fileBytes + fileBytes / 2);
  }
  EXPECT_TRUE(small.find(stored[5])) << "the newest stays";
  EXPECT_FALSE(small.find(stored[1])) << "the least recently used went";
}

TEST_F(PictureCacheTest, ADamagedOrForeignCacheFileIsNotAPicture) {
  const PictureCache::Key key = keyOfNewFile("c.png");
  {
    PictureCache cache(cacheFolder(), 1 << 20, 1 << 20);
    cache.store(key, cachePicture(8, 8, 3));
  }
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(cacheFolder()), {}), 1);
  const std::filesystem::path file = std::filesystem::directory_iterator(cacheFolder())->path();
  for (const std::string& contents : {std::string(), std::string("MPIC"), std::string("MPIC\x05\0\0\0abc", 11),
                                      std::string("not a cache file at all")}) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
    EXPECT_FALSE(PictureCache(cacheFolder(), 1 << 20, 1 << 20).find(key)) << contents.size() << " bytes";
  }
}

// Each file holds a photo's path and its picture, the photo maybe private: whatever the umask, in
// a folder an older version left open to others or one removed while the program runs.
TEST_F(PictureCacheTest, TheFolderAndItsFilesAreTheUsersAlone) {
  const testsupport::ScopedUmask umask(022);
  std::filesystem::create_directories(cacheFolder());
  std::filesystem::permissions(cacheFolder(), std::filesystem::perms(0755));
  const PictureCache::Key first = keyOfNewFile("private.png");
  const PictureCache::Key second = keyOfNewFile("other.png", "another photo");
  {
    PictureCache cache(cacheFolder(), 1 << 20, 1 << 20);
    EXPECT_EQ(testsupport::fileMode(cacheFolder()), 0700u) << "closed before a picture is served from it";
    std::filesystem::remove_all(cacheFolder());
    cache.store(first, cachePicture(8, 8, 3));
    cache.store(second, cachePicture(8, 8, 4));
  }
  EXPECT_EQ(testsupport::fileMode(cacheFolder()), 0700u) << "made again closed by a write";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(cacheFolder())) {
    EXPECT_EQ(testsupport::fileMode(entry.path().string()), 0600u) << entry.path();
    ++files;
  }
  EXPECT_EQ(files, 2);
}

TEST(DecodeBudgetTest, DecodesWaitForRoomAndALargeOneRunsAlone) {
  platform::DecodeBudget budget(100);
  auto first = std::make_unique<platform::DecodeBudget::Share>(budget, 60);
  std::atomic<bool> started{false};
  std::thread second([&] {
    const platform::DecodeBudget::Share share(budget, 50);
    started = true;
  });
  // The second cannot start while the first holds its share; a small one still fits beside it.
  { const platform::DecodeBudget::Share small(budget, 40); }
  EXPECT_FALSE(started.load());
  EXPECT_GE(budget.held(), 60u);
  first.reset();
  second.join();
  EXPECT_TRUE(started.load());
  EXPECT_EQ(budget.held(), 0u);
  // More than the whole budget: taken as all of it, so it runs, alone.
  { const platform::DecodeBudget::Share huge(budget, 1000); EXPECT_EQ(budget.held(), 100u); }
}

}  // namespace
