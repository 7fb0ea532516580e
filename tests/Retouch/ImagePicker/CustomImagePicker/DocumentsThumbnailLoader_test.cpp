// Documents-folder thumbnails on the gallery's loading queue: made at the cell's size, cached and read
// back, and never delivered to a loader that stopped or went.
#include "Retouch/ImagePicker/CustomImagePicker/ThumbnailLoaderBasedOnFileInfo.h"

#include <gtest/gtest.h>

#include "Retouch/ImagePicker/CustomImagePicker/DocumentsManager.h"
#include "Retouch/ImagePicker/CustomImagePicker/LoadImageQueue.h"
#include "iOSUtils/ImageProvider/RawDecoderMutex.h"
#include "platform/AtomicFile.h"
#include "platform/DeviceProfile.h"
#include "platform/PlatformImage.h"
#include "tests/support/GLTest.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestDng.h"
#include "tests/support/TestPhotoEditor.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <filesystem>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Whether a thread waits for the mutex: glibc marks a locked mutex that has waiters with 2.
bool someoneWaitsFor(std::mutex& mutex) {
  // native_handle() yields the pthread mutex; the acquire load reads its lock word directly,
  // without taking the lock the test itself holds.
  return __atomic_load_n(&mutex.native_handle()->__data.__lock, __ATOMIC_ACQUIRE) > 1;
}

// Records what a cell sees of its loader: the spinner and the pictures, with their pixel sizes.
class DocumentsThumbnailCell final : public ThumbnailLoaderDelegate {
 public:
  // A 50-point square frame; with the phone profile's scale of 2, a 400 x 200 picture arrives as
  // "picture 100x50 @2".
  ui::Rect getViewFrame() const override { return {0, 0, 50, 50}; }
  void setThumbnail(ui::ImagePtr thumbnail) override {
    if (!thumbnail) {
      events.push_back("no picture");
      return;
    }
    // Each picture is recorded by pixel size and integer scale, so tests compare plain strings in
    // the order of arrival.
    events.push_back("picture " + std::to_string(thumbnail->pixelWidth()) + "x" + std::to_string(thumbnail->pixelHeight()) +
                     " @" + std::to_string(static_cast<int>(thumbnail->scale())));
  }
  void startActivityIndicator() override { events.push_back("spinner on"); }
  void stopActivityIndicator() override { events.push_back("spinner off"); }

  std::vector<std::string> events;
};

// The providers keep a file's EXIF in the editor's undo store, so the real editor runs.
class DocumentsThumbnailLoaderTest : public mendora_test::GLTest {
 protected:
  DocumentsThumbnailLoaderTest() { fs::create_directories(documents); }
  void SetUp() override {
    GLTest::SetUp();
    // After a fatal failure in the GL setup the editor is never built, and the optional stays
    // empty.
    if (HasFatalFailure()) return;
    editor.emplace();
  }
  void TearDown() override {
    // Releasing the shared queue first lets a running operation end and cancels the waiting ones
    // before the editor goes.
    LoadImageQueue::releaseLoadImageQueue();
    editor.reset();
    GLTest::TearDown();
  }

  std::string document(const std::string& name) const { return documents + "/" + name; }
  // A JPEG of one colour, written by the product's own encoder.
  void writeDocumentJpeg(const std::string& name, int width, int height) const {
    std::vector<uint8_t> rgba(size_t(width) * height * 4, 200);
    const auto picture = platform::PlatformImage::fromPixels(rgba.data(), width, height, 4);
    const std::vector<uint8_t> jpeg = picture->encodeJPEG(95);
    ASSERT_TRUE(platform::writeFileAtomically(document(name), std::string(jpeg.begin(), jpeg.end())));
  }
  // Each call rescans, so the entry reflects the file's current date and the index's verdict on
  // its thumbnail; if the entry is missing, a failure is added and null comes back.
  std::shared_ptr<FileInfo> scannedEntry(const std::string& name) {
    manager.update();
    for (const auto& entry : manager.items()) {
      if (entry->fileName == document(name)) return entry;
    }
    ADD_FAILURE() << "no entry " << name;
    return nullptr;
  }
  std::unique_ptr<ThumbnailLoaderBasedOnFileInfo> loaderFor(std::shared_ptr<FileInfo> entry) {
    auto loader = std::make_unique<ThumbnailLoaderBasedOnFileInfo>();
    loader->setDelegate(&cell);
    loader->setFileInfo(std::move(entry));
    return loader;
  }
  // Every queued operation done, then what they posted to the main thread.
  void finishLoading() {
    // Waiting on the queue alone is not enough: results reach the cell through posts to the main
    // loop, which runPending drains.
    LoadImageQueue::getLoadImageQueue().waitUntilAllOperationsAreFinished();
    mainLoop.loop.runPending();
  }

  // Members are built in declaration order, so the phone profile is in place before the run loop,
  // manager and cell exist.
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 480, 2)};
  testsupport::VirtualMainRunLoop mainLoop;
  testsupport::TemporaryFolder root;
  const std::string documents = root.file("Documents");
  DocumentsManager manager{documents, root.file("Thumbnails")};
  DocumentsThumbnailCell cell;
  std::optional<mendora_test::TestPhotoEditor> editor;
};

TEST_F(DocumentsThumbnailLoaderTest, AThumbnailIsMadeAtTheCellsPixelSizeCachedAndReadBackWhileItFits) {
  writeDocumentJpeg("wide.jpg", 400, 200);
  const auto entry = scannedEntry("wide.jpg");
  auto loader = loaderFor(entry);
  loader->loadThumbnail();
  // Thumbnail loads go onto the queue at the very low priority.
  EXPECT_EQ(loader->operation()->queuePriority(), platform::Operation::kQueuePriorityVeryLow);
  finishLoading();

  // The spinner starts when loading begins and stops before the picture arrives; 400 x 200 fitted
  // to 100 pixels gives 100 x 50 at scale 2.
  EXPECT_EQ(cell.events, (std::vector<std::string>{"spinner on", "spinner off", "picture 100x50 @2"}));
  // The loader writes the thumbnail to the entry's thumbnailName and marks the entry, so the
  // cached file has the same 100-pixel width.
  EXPECT_TRUE(entry->thumbnailExists);
  const auto cached = platform::PlatformImage::fromFile(entry->thumbnailName);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->pixelWidth(), 100);

  // A new picture under the old date: the index still vouches for the cached thumbnail, which is
  // read instead of the file.
  const auto date = fs::last_write_time(document("wide.jpg"));
  writeDocumentJpeg("wide.jpg", 300, 300);
  // Had the date changed, the rescan would mark the thumbnail stale, as in the manager's tests,
  // and the new picture would be decoded.
  fs::last_write_time(document("wide.jpg"), date);
  cell.events.clear();
  auto again = loaderFor(scannedEntry("wide.jpg"));
  again->loadThumbnail();
  finishLoading();
  EXPECT_EQ(cell.events, (std::vector<std::string>{"spinner on", "spinner off", "picture 100x50 @2"}));
}

TEST_F(DocumentsThumbnailLoaderTest, ARawFileIsConvertedInFullUnderTheRawDecoderLock) {
  testsupport::writeTestDng(document("shot.dng"), 200, 100);
  const auto entry = scannedEntry("shot.dng");
  auto loader = loaderFor(entry);
  {
    // Holding the raw decoder's mutex stops the operation at the conversion until this scope ends.
    std::lock_guard<std::mutex> hold(rawDecoderMutex());
    loader->loadThumbnail();
    // The operation reaches the conversion, where it has to wait for the lock.
    testsupport::LoadScaledDeadline deadline(std::chrono::seconds(10));
    // Polls every millisecond until the operation is blocked on the lock or the ten-second
    // deadline passes.
    while (!someoneWaitsFor(rawDecoderMutex()) && !deadline.passed())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(someoneWaitsFor(rawDecoderMutex())) << "nothing waited for the raw decoder's lock";
    // While the lock is held, the conversion cannot have run, so no thumbnail has been written
    // yet.
    EXPECT_FALSE(fs::exists(entry->thumbnailName));
  }
  // The mutex was released at the end of the scope, so the conversion can now finish.
  finishLoading();

  // The file carries no preview: only a full conversion gives a picture, scaled from the decoder's size.
  EXPECT_EQ(cell.events, (std::vector<std::string>{"spinner on", "spinner off", "picture 100x50 @2"}));
  EXPECT_TRUE(entry->thumbnailExists);
}

TEST_F(DocumentsThumbnailLoaderTest, TheScaleFitsTheLongerSideAndNeverEnlarges) {
  struct Case {
    int width, height;
    double target;
    double scale;
  };
  // 400 x 200 and 200 x 400 both give 0.25, a quarter of the longer side matching the target of
  // 100; 80 x 60, 100 x 100 and 150 x 60 all stay at 1.
  const std::vector<Case> cases = {
      {400, 200, 100, 0.25}, {200, 400, 100, 0.25}, {80, 60, 100, 1}, {150, 60, 100, 1}, {100, 100, 100, 1},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".jpg";
    writeDocumentJpeg(name, c.width, c.height);
    // A bare operation works here: getScale is computed from the file entry and the target size
    // without going through the queue.
    LoadImageOperation operation;
    operation.setFileInfo(std::make_shared<FileInfo>(FileInfo::forFile(document(name))));
    operation.setTargetSize({c.target, c.target}, 1);
    EXPECT_DOUBLE_EQ(operation.getScale(), c.scale) << name;
  }
}

TEST_F(DocumentsThumbnailLoaderTest, StoppingBeforeTheOperationRanCancelsItAndTheCellGetsNothing) {
  writeDocumentJpeg("photo.jpg", 64, 64);
  // The promise holds a blocking operation at the head of the serial queue, so the loader's
  // operation cannot start before stopThumbnailLoading.
  std::promise<void> open;
  auto opened = open.get_future().share();
  LoadImageQueue::getLoadImageQueue().addOperation(
      std::make_shared<platform::BlockOperation>([opened](platform::BlockOperation&) { opened.wait(); }));
  const auto entry = scannedEntry("photo.jpg");
  auto loader = loaderFor(entry);

  loader->loadThumbnail();
  // Stopping while the operation still waits cancels it; the cell gets its spinner off and an
  // empty picture, and nothing is cached.
  loader->stopThumbnailLoading();
  open.set_value();
  finishLoading();

  EXPECT_TRUE(loader->operation()->isCancelled());
  EXPECT_EQ(cell.events, (std::vector<std::string>{"spinner on", "spinner off", "no picture"}));
  EXPECT_FALSE(entry->thumbnailExists);
  EXPECT_FALSE(fs::exists(entry->thumbnailName));

  // A reused cell loads again: a new operation, and this time the picture.
  cell.events.clear();
  // Loading again makes a new operation rather than reusing the cancelled one.
  loader->loadThumbnail();
  finishLoading();
  EXPECT_EQ(cell.events, (std::vector<std::string>{"spinner on", "spinner off", "picture 64x64 @2"}));
}

TEST_F(DocumentsThumbnailLoaderTest, ACachedThumbnailThatHasGoneIsMadeAgain) {
  writeDocumentJpeg("photo.jpg", 64, 64);
  const auto entry = scannedEntry("photo.jpg");
  auto first = loaderFor(entry);
  first->loadThumbnail();
  finishLoading();
  ASSERT_TRUE(entry->thumbnailExists);
  // The entry still says its thumbnail exists, but the file is gone; the next load notices and
  // makes it again from the document.
  fs::remove(entry->thumbnailName);
  cell.events.clear();

  auto again = loaderFor(entry);
  again->loadThumbnail();
  finishLoading();

  EXPECT_EQ(cell.events, (std::vector<std::string>{"spinner on", "spinner off", "picture 64x64 @2"}));
  EXPECT_TRUE(fs::exists(entry->thumbnailName));
}

TEST_F(DocumentsThumbnailLoaderTest, APictureOnItsWayIsDroppedWhenTheLoaderGoes) {
  writeDocumentJpeg("photo.jpg", 64, 64);
  auto loader = loaderFor(scannedEntry("photo.jpg"));
  loader->loadThumbnail();
  // Only the queue is waited for: the picture has been posted to the main loop but not yet
  // delivered.
  LoadImageQueue::getLoadImageQueue().waitUntilAllOperationsAreFinished();

  // Destroying the loader before the main loop runs drops the posted picture, so the cell never
  // sees the spinner stop or the picture.
  loader.reset();
  mainLoop.loop.runPending();

  EXPECT_EQ(cell.events, (std::vector<std::string>{"spinner on"}));
}

TEST_F(DocumentsThumbnailLoaderTest, AFileNoProviderReadsLeavesTheCellWaitingAndNoThumbnail) {
  // After the spinner starts, no stop and no picture arrive for this file, and no thumbnail is
  // cached.
  ASSERT_TRUE(platform::writeFileAtomically(document("broken.jpg"), std::string("\xFF\xD8\xFF\xE0 not a picture")));
  const auto entry = scannedEntry("broken.jpg");
  auto loader = loaderFor(entry);
  loader->loadThumbnail();
  finishLoading();

  EXPECT_EQ(cell.events, (std::vector<std::string>{"spinner on"}));
  EXPECT_FALSE(entry->thumbnailExists);
  EXPECT_FALSE(fs::exists(entry->thumbnailName));
}

TEST_F(DocumentsThumbnailLoaderTest, WithoutAFileEntryNothingIsQueued) {
  ThumbnailLoaderBasedOnFileInfo loader;
  loader.setDelegate(&cell);
  // Without setFileInfo, loadThumbnail starts nothing: the cell sees no spinner and the operation
  // never finishes.
  loader.loadThumbnail();
  finishLoading();
  EXPECT_TRUE(cell.events.empty());
  EXPECT_FALSE(loader.operation()->isFinished());
}

}  // namespace
