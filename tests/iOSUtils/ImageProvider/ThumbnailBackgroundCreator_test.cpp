// The background thumbnail maker: queue order, the view of a file added twice, and raw files
// converted only after every other file.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProviderTest.h"
#include "iOSUtils/ImageProvider/RawDecoderMutex.h"
#include "iOSUtils/ImageProvider/ThumbnailBackgroundCreator.h"
#include "platform/PlatformImage.h"

namespace image_provider_test {
namespace {

// Records which file's thumbnail arrived, in order, across all views.
struct Deliveries {
  // Guards names, which updateImage may append to from the creator's worker thread.
  std::mutex mutex;
  std::vector<std::string> names;
};

class RecordingView : public ThumbnailView {
 public:
  RecordingView(Deliveries& deliveries, std::string name) : m_deliveries(deliveries), m_name(std::move(name)) {}
  // A null image is recorded with " (none)", as in "broken (none)".
  void updateImage(std::shared_ptr<platform::PlatformImage> image) override {
    std::lock_guard<std::mutex> lock(m_deliveries.mutex);
    m_deliveries.names.push_back(m_name + (image ? "" : " (none)"));
  }

 private:
  Deliveries& m_deliveries;
  std::string m_name;
};

class Thumbnails : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    if (HasFatalFailure()) return;
    setenv("XDG_CACHE_HOME", file("cache").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_CACHE_HOME");
    ProviderTest::TearDown();
  }
  // Puts the thumbnail beside the file at a quarter scale, so an 80-pixel-wide picture gives a
  // 20-pixel thumbnail.
  std::shared_ptr<FileInfo> record(const std::string& name) {
    auto info = std::make_shared<FileInfo>(FileInfo::forFile(file(name)));
    info->thumbnailName = file(name + ".thumb.jpg");
    info->scaleFactor = 0.25;
    return info;
  }
};

TEST_F(Thumbnails, MostRecentFirstAndTheSecondViewOfAFileWins) {
  for (const char* name : {"busy.jpg", "a.jpg", "b.jpg"}) writeJpeg(file(name), smoothPicture(80, 60));
  Deliveries deliveries;
  RecordingView busy(deliveries, "busy"), first(deliveries, "a first"), second(deliveries, "a second"),
      other(deliveries, "b");
  ThumbnailBackgroundCreator creator;
  auto a = record("a.jpg");
  {
    // The worker waits on the decoder lock with the first file while the queue is changed.
    std::lock_guard<std::mutex> hold(rawDecoderMutex());
    // Added first while the decoder lock is held, so the worker takes it off the queue and then
    // blocks; the loop below waits for that.
    creator.addFile(record("busy.jpg"), &busy);
    while (!creator.queuedFileNames().empty()) std::this_thread::yield();
    creator.addFile(a, &first);
    creator.addFile(record("b.jpg"), &other);
    // Adding a again moves it ahead of b and replaces its view, so only "a second" is delivered
    // for a.
    creator.addFile(a, &second);
    EXPECT_EQ(creator.queuedFileNames(), (std::vector<std::string>{file("a.jpg"), file("b.jpg")}));
  }
  // Returns only once the worker has processed everything queued.
  creator.waitForWorker();
  EXPECT_EQ(deliveries.names, (std::vector<std::string>{"busy", "a second", "b"}));
  EXPECT_TRUE(a->thumbnailExists);
  const auto thumbnail = platform::PlatformImage::fromFile(a->thumbnailName);
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(thumbnail->pixelWidth(), 20);
}

TEST_F(Thumbnails, RawFileIsConvertedAfterTheOtherFilesAndUnreadableOnesGetNone) {
  writeDng(file("shot.dng"), 200, 100);
  writeJpeg(file("photo.jpg"), smoothPicture(80, 60));
  writeFile(file("broken.jpg"), {0xFF, 0xD8, 0xFF, 0xE0, 1, 2});
  Deliveries deliveries;
  RecordingView raw(deliveries, "raw"), photo(deliveries, "photo"), broken(deliveries, "broken");
  ThumbnailBackgroundCreator creator;
  auto shot = record("shot.dng");
  auto damaged = record("broken.jpg");
  {
    std::lock_guard<std::mutex> hold(rawDecoderMutex());
    // Added first, yet delivered last.
    creator.addFile(shot, &raw);
    creator.addFile(record("photo.jpg"), &photo);
    creator.addFile(damaged, &broken);
  }
  creator.waitForWorker();
  // The non-raw files arrive newest first, with the raw file after them; the damaged JPEG still
  // gets a delivery, with no image.
  EXPECT_EQ(deliveries.names, (std::vector<std::string>{"broken (none)", "photo", "raw"}));
  EXPECT_TRUE(shot->thumbnailExists);
  EXPECT_FALSE(damaged->thumbnailExists);
  // Every file got its turn, including the one that failed.
  EXPECT_TRUE(creator.unthumbedFileNames().empty());
}

}  // namespace
}  // namespace image_provider_test
