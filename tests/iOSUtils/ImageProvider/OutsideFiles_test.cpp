// Paths the user may give as a photo that are no photo file (folders, links to them, FIFOs,
// devices): refused by every reader without ending the process or hanging; and an opening reads
// its file once.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ProviderTest.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"
#include "iOSUtils/ImageProvider/RAWImageProvider.h"

namespace image_provider_test {
namespace {

class OutsideFiles : public ProviderTest {};

TEST_F(OutsideFiles, SpecialPathsAreRefusedByEveryReader) {
  std::filesystem::create_directory(file("folder"));
  // A folder named like a raw file takes the raw provider's paths.
  std::filesystem::create_directory(file("x.dng"));
  std::filesystem::create_directory_symlink(file("folder"), file("link.jpg"));
  ASSERT_EQ(::mkfifo(file("fifo.jpg").c_str(), 0600), 0);
  for (const std::string& path : {file("folder"), file("x.dng"), file("link.jpg"), file("fifo.jpg"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    const FileInfo info = FileInfo::forFile(path);
    EXPECT_EQ(ImageProvider::loadImageWithFileInfo(info), nullptr);
    EXPECT_FALSE(ImageMetaData::loadImageMetaDataUsingURL(path));
    EXPECT_TRUE(ImageProvider::getImageSize(path).isEmpty());
    EXPECT_TRUE(RAWImageProvider::getImageSize(path).isEmpty());
    EXPECT_EQ(ImageProvider::resizeImageToScale(0.5f, info), nullptr);
    RAWImageProvider::RAWInfo raw;
    RAWImageProvider::getRawInfo(&raw, info);
    EXPECT_FALSE(raw.isRaw);
  }
}

// Counts the openings of one file while it is watched. Closings are watched too: the kernel merges
// identical events that follow each other unread, so open, open would count once.
class OpenCounter {
 public:
  explicit OpenCounter(const std::string& path) : m_queue(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(m_queue, 0);
    EXPECT_GE(inotify_add_watch(m_queue, path.c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0);
  }
  ~OpenCounter() { ::close(m_queue); }
  int count() {
    alignas(inotify_event) char events[4096];
    int opens = 0;
    for (ssize_t length; (length = ::read(m_queue, events, sizeof events)) > 0;) {
      for (char* at = events; at < events + length; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len) {
        if (reinterpret_cast<inotify_event*>(at)->mask & IN_OPEN) ++opens;
      }
    }
    return opens;
  }

 private:
  int m_queue;
};

TEST_F(OutsideFiles, OpeningReadsTheFileOnce) {
  const Picture picture = smoothPicture(600, 400);
  writeJpeg(file("photo.jpg"), picture);
  writePng(file("photo.png"), PngSpec(2, 1, 2, 8, {{1, 2, 3, 4, 5, 6}}));
  writeDng(file("shot.dng"), 60, 40);
  setenv("XDG_CACHE_HOME", file("cache").c_str(), 1);
  for (const char* name : {"photo.jpg", "photo.png", "shot.dng"}) {
    SCOPED_TRACE(name);
    OpenCounter opens(file(name));
    std::unique_ptr<ImageProvider> provider = ImageProvider::loadImageWithFileInfo(FileInfo::forFile(file(name)));
    ASSERT_NE(provider, nullptr);
    provider->optimizeForMemory();
    ASSERT_EQ(provider->splitImage(), 0) << provider->errorString();
    EXPECT_EQ(opens.count(), 1);
  }
  unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace image_provider_test
