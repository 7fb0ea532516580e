// The streaming loader's bands, and what an opening leaves behind when the store gives up.
#include <gtest/gtest.h>

#include "ImageLoaderTestApi.h"
#include "ProviderTest.h"
#include "algotest/algotest/ImageResizer.h"
#include "iOSUtils/ImageProvider/ImageLoader.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"

namespace image_provider_test {
namespace {

// A row source of a grey picture that records how many rows each step asks for.
class RecordingRowSource : public ImageLoaderDelegate {
 public:
  // prepare reports the size as given and code is returned as the orientation, so one class serves
  // every turn.
  RecordingRowSource(int width, int height, int code) : m_size{double(width), double(height)}, m_code(code) {}
  ImageSize prepare() override { return m_size; }
  // n is the number of rows asked for in this step, recorded in order; the buffer size is sampled
  // here, mid-load, only once a test has set loader.
  void loadStep(char** rows, int n) override {
    steps.push_back(n);
    if (loader) largestRowBuffers = std::max(largestRowBuffers, ImageLoaderTestApi::rowBufferBytes(*loader));
    for (int i = 0; i < n; ++i) std::fill_n(rows[i], static_cast<size_t>(m_size.width) * 4, 200);
  }
  void convertBuffer(char*, int, int, int) override {}
  bool finish(bool complete) override {
    finished.push_back(complete);
    return true;
  }
  int getOrientation() override { return m_code; }

  std::vector<int> steps;
  std::vector<bool> finished;
  const ImageLoader* loader = nullptr;
  size_t largestRowBuffers = 0;

 private:
  ImageSize m_size;
  int m_code;
};

using Loader = ProviderTest;

TEST_F(Loader, BandsFollowTheTileRowsOfTheUprightPicture) {
  struct Case {
    int height, code;
    std::vector<int> steps;
  };
  // As expected here, tile rows share one edge row: for 1000 rows they start at rows 0 and 511.
  // Read from the top (codes 0 and 1), the first step fills 512 rows and the second only the 488
  // new ones; read from the bottom (codes 2 and 3), the last tile row's 489 rows come first, then
  // 511. For 1535 rows a fourth tile row starts at 1533 and holds 2 rows.
  for (const Case& c : std::vector<Case>{{1000, 0, {512, 488}},
                                        {1000, 2, {489, 511}},
                                        {512, 2, {512}},
                                        {1535, 2, {2, 511, 511, 511}},
                                        {1000, 1, {512, 488}},
                                        {1000, 3, {489, 511}}}) {
    SCOPED_TRACE("height " + std::to_string(c.height) + ", code " + std::to_string(c.code));
    ImageProvider provider;
    provider.setOpenMode(ImageProvider::KOpenUndoBlobs);
    RecordingRowSource source(20, c.height, c.code);
    ImageLoader(&provider, nullptr, &source).loadImageToTextures();
    EXPECT_EQ(source.steps, c.steps);
    EXPECT_EQ(source.finished, std::vector<bool>{true});
    const bool sideways = c.code % 2 == 1;
    // Codes 1 and 3 turn the picture sideways, so its 20-pixel width becomes the split's height.
    EXPECT_EQ(provider.imageSplit()->image_height, sideways ? 20 : c.height);
  }
}

TEST_F(Loader, RowBuffersFollowTheRowsThePictureHas) {
  // One row of 3000 pixels needs one row of buffer, not a 512-row band, in every turn.
  for (const int code : {0, 1, 2, 3}) {
    SCOPED_TRACE("code " + std::to_string(code));
    ImageProvider provider;
    provider.setOpenMode(ImageProvider::KOpenUndoBlobs);
    RecordingRowSource source(3000, 1, code);
    ImageLoader loader(&provider, nullptr, &source);
    source.loader = &loader;
    loader.loadImageToTextures();
    EXPECT_EQ(source.finished, std::vector<bool>{true});
    // One row in the band and one carried row, each 3000 pixels of 4 bytes: 24000 bytes.
    EXPECT_EQ(source.largestRowBuffers, 2u * 3000 * 4);
  }
}

TEST_F(Loader, SourceRowsOfAShrunkPictureAreReadInStepsThatFitItsBand) {
  // 3000 x 600 opening at 300 x 60: the source band takes no more bytes than the 60-row band of
  // 300 pixels, 6 rows of 3000 pixels, not 512.
  ImageProvider provider;
  provider.setOpenMode(ImageProvider::KOpenUndoBlobs);
  provider.setSelectedSize({300, 60});
  RecordingRowSource source(3000, 600, 0);
  ImageLoader loader(&provider, nullptr, &source);
  source.loader = &loader;
  loader.loadImageToTextures();
  EXPECT_EQ(source.finished, std::vector<bool>{true});
  EXPECT_EQ(provider.imageSplit()->image_width, 300);
  ASSERT_FALSE(source.steps.empty());
  EXPECT_EQ(*std::max_element(source.steps.begin(), source.steps.end()), 6);
  // 60 band rows plus the carried row at 300 pixels, 73200 bytes, and 6 source rows at 3000
  // pixels, 72000 bytes: 145200 in all.
  EXPECT_EQ(source.largestRowBuffers, (60u + 1) * 300 * 4 + 6u * 3000 * 4);
}

TEST_F(Loader, UnreadableSourceReportsTheLoadFailure) {
  ImageProvider provider;
  // A 0 x 0 size from prepare is what makes this load fail.
  RecordingRowSource source(0, 0, 0);
  ImageLoader(&provider, nullptr, &source).loadImageToTextures();
  EXPECT_EQ(provider.errorString(), "Unable to load this file.");
  // The delegate is still told the load ended, as incomplete, and is never asked for rows.
  EXPECT_EQ(source.finished, std::vector<bool>{false});
  EXPECT_TRUE(source.steps.empty());
}

// Refuses every blob once the first tile was reported, as a full disk does.
class FillingStore : public ImageProviderOpeningDelegate {
 public:
  explicit FillingStore(mendora_test::MemoryStore& store) : m_store(store) {}
  // Switches refusal on in the store the editor uses at the first progress call, so every save
  // after it is refused.
  void openingImageWithProgress(int) override { m_store.refuseSaves = true; }

 private:
  mendora_test::MemoryStore& m_store;
};

TEST_F(Loader, StoreRefusingATileReleasesTheTilesMadeAndFails) {
  const std::string path = file("photo.jpg");
  writeJpeg(path, smoothPicture(1100, 600));
  JPGImageProvider provider(FileInfo::forFile(path));
  // The provider keeps its EXIF block as a blob of its own.
  const size_t blobsBefore = m_editor->store.blobs.size();
  FillingStore filling(m_editor->store);
  provider.setOpeningDelegate(&filling);
  EXPECT_EQ(provider.splitImage(), -1);
  EXPECT_FALSE(provider.errorString().empty());
  EXPECT_EQ(provider.imageSplit()->num_w, 0);
  EXPECT_EQ(m_editor->editor.getTextureCount(), 0);
  // Blobs return to the count before opening: every tile blob made is released while the EXIF blob
  // stays.
  EXPECT_EQ(m_editor->store.blobs.size(), blobsBefore);
}

TEST_F(Loader, ScaledCopiesAreUprightAndCanBeStopped) {
  const std::string path = file("turned.jpg");
  // EXIF orientation 6 stores the picture turned; the thumbnail must come out upright.
  writeJpeg(path, smoothPicture(1100, 600), 6);
  Picture reduced{275, 150, std::vector<uint8_t>(275 * 150 * 4)};
  const Picture decoded = decodeWithPlatformImage(path);
  // The reference is the platform decode reduced by a quarter to 275 x 150, then turned by code 3.
  ImageResizer(decoded.width, decoded.height, reduced.width, reduced.height)
      .resize(decoded.rgba.data(), reduced.rgba.data(), 0);
  const auto thumbnail = ImageProvider::resizeImageToScale(0.25f, FileInfo::forFile(path));
  ASSERT_TRUE(thumbnail);
  Picture shown{thumbnail->pixelWidth(), thumbnail->pixelHeight(), {}};
  shown.rgba.resize(static_cast<size_t>(shown.width) * shown.height * 4);
  thumbnail->copyRGBA(shown.rgba.data(), 0);
  EXPECT_LE(largestDifference(shown, turned(reduced, 3)), 1);

  // With thumbnail loading off the scaled copy is refused. EXPECT rather than ASSERT lets the
  // static switch be turned back on even when the check fails.
  ImageLoader::enableThumbnailLoad(false);
  JPGImageProvider provider(FileInfo::forFile(path));
  EXPECT_EQ(ImageLoader::resizeImageWithFilename(path, &provider, 0.25f), nullptr);
  ImageLoader::enableThumbnailLoad(true);
}

}  // namespace
}  // namespace image_provider_test
