// Opening camera raw files: a small DNG written here identifies, converts with the decoder's
// progress stages, splits into tiles; truncated and damaged files fail cleanly.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <libraw/libraw.h>
#include <tiffio.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ProviderTest.h"
#include "algotest/algotest/ImageResizer.h"
#include "iOSUtils/ImageProvider/DCRaw.h"
#include "iOSUtils/ImageProvider/RAWImageProvider.h"

namespace image_provider_test {
namespace {

class RecordingOpeningDelegate : public ImageProviderOpeningDelegate {
 public:
  void openingImageWithProgress(int progress) override { values.push_back(progress); }
  std::vector<int> values;
};

class RawOpening : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    if (HasFatalFailure()) return;
    setenv("XDG_CACHE_HOME", file("cache").c_str(), 1);
    std::filesystem::create_directories(file("cache"));
    writeDng(file("shot.dng"), 600, 400);
  }
  void TearDown() override {
    unsetenv("XDG_CACHE_HOME");
    ProviderTest::TearDown();
  }
};

TEST_F(RawOpening, DngIdentifiesConvertsWithProgressAndSplits) {
  EXPECT_EQ(RAWImageProvider::getImageSize(file("shot.dng")), (ImageSize{600, 400}));
  std::unique_ptr<ImageProvider> provider = ImageProvider::loadImageWithFileInfo(FileInfo::forFile(file("shot.dng")));
  auto* raw = dynamic_cast<RAWImageProvider*>(provider.get());
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->originalSize(), (ImageSize{600, 400}));
  RecordingOpeningDelegate delegate;
  raw->setOpeningDelegate(&delegate);
  raw->setSelectedSize(raw->originalSize());
  ASSERT_EQ(raw->splitImage(), 0);
  ASSERT_GE(delegate.values.size(), 7u);
  EXPECT_EQ(std::vector<int>(delegate.values.begin(), delegate.values.begin() + 6),
            (std::vector<int>{1, 2, 32, 39, 52, 75}));
  EXPECT_EQ(delegate.values.back(), 100);
  const ImageSplit& split = *raw->imageSplit();
  EXPECT_EQ(split.image_width, 600);
  EXPECT_EQ(split.image_height, 400);
  EXPECT_EQ(split.num_w, 2);
  // The ramp survives the conversion: the right side is brighter, and so is the lower half.
  const Picture tiles = readTiles(split);
  auto level = [&](int x, int y) { return tiles.rgba[(size_t(y) * tiles.width + x) * 4 + 1]; };
  EXPECT_GT(level(550, 100), level(50, 100));
  EXPECT_GT(level(300, 350), level(300, 50));
  // The converted file stays in the caches folder, readable by the user alone.
  EXPECT_EQ(raw->convertedImageName(), file("cache") + "/mendora/res.tif");
  struct stat info {};
  ASSERT_EQ(stat(raw->convertedImageName().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(RawOpening, TruncatedAndDamagedFilesFailWithoutReadingAConvertedFile) {
  std::ifstream in(file("shot.dng"), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // libtiff writes the directory after the pixels; its offset is in bytes 4 to 7.
  std::vector<uint8_t> damaged = bytes;
  const size_t directory = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | size_t(bytes[7]) << 24;
  for (size_t i = directory; i < directory + 120 && i < damaged.size(); ++i) damaged[i] = 0xEE;
  // A converted file of an earlier opening must not be taken for this one's.
  writeJpeg(RAWImageProvider::convertedFilePath(), smoothPicture(30, 20));
  // Cut inside the pixels (no directory left), or inside the values the directory points at (the
  // last bytes of the file): the decoder would read those as zeros and convert.
  for (const auto& [name, content] : {std::pair{"cut.dng", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 300)},
                                      std::pair{"damaged.dng", damaged},
                                      std::pair{"values-cut.dng", std::vector<uint8_t>(bytes.begin(), bytes.end() - 40)}}) {
    SCOPED_TRACE(name);
    writeFile(file(name), content);
    RAWImageProvider provider(FileInfo::forFile(file(name)));
    provider.setSelectedSize({600, 400});
    EXPECT_EQ(provider.splitImage(), -1);
    EXPECT_EQ(provider.errorString(), RAWImageProvider::KSomethingBadText);
    EXPECT_EQ(provider.imageSplit()->num_w, 0);
    EXPECT_EQ(provider.convertedImageName(), "");
  }
}

TEST_F(RawOpening, NonRawFileNamedLikeRawHasNoSizeOrPreview) {
  writeJpeg(file("fake.nef"), smoothPicture(30, 20));
  EXPECT_TRUE(RAWImageProvider::getImageSize(file("fake.nef")).isEmpty());
  std::ifstream in(file("fake.nef"), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto decoder = createDCRaw();
  decoder->open(bytes, nullptr);
  decoder->identify();
  EXPECT_EQ(decoder->get_is_raw(), 0u);
  EXPECT_FALSE(decoder->is_jpeg_thumb());
  EXPECT_TRUE(decoder->read_thumb().empty());
}

TEST_F(RawOpening, ThumbnailComesFromTheEmbeddedPreviewTurnedByTheCamera) {
  const Picture preview = smoothPicture(160, 120);
  struct Case {
    int orientationTag;
    platform::ImageOrientation expected;
  };
  for (const Case& c : {Case{1, platform::ImageOrientation::Up}, Case{3, platform::ImageOrientation::Down},
                        Case{6, platform::ImageOrientation::Right}, Case{8, platform::ImageOrientation::Left}}) {
    SCOPED_TRACE(c.orientationTag);
    writeDng(file("preview.dng"), 60, 40, &preview, c.orientationTag);
    // The gallery's scaled copy of a raw file goes through the base, which picks the raw class.
    const auto thumbnail = ImageProvider::resizeImageToScale(0.5f, FileInfo::forFile(file("preview.dng")));
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->pixelWidth(), 80);
    EXPECT_EQ(thumbnail->pixelHeight(), 60);
    EXPECT_EQ(thumbnail->orientation(), c.expected);
    Picture expected{80, 60, std::vector<uint8_t>(80 * 60 * 4)};
    ImageResizer(160, 120, 80, 60).resize(preview.rgba.data(), expected.rgba.data(), 0);
    Picture got{80, 60, std::vector<uint8_t>(80 * 60 * 4)};
    thumbnail->copyRGBA(got.rgba.data(), 0);
    EXPECT_LE(largestDifference(got, expected), 8);
  }
}

TEST_F(RawOpening, FilesWithoutAJpegPreviewGiveNoPreviewThumbnail) {
  // The test DNG without a preview directory, and a JPEG merely named like a raw file.
  writeJpeg(file("fake.nef"), smoothPicture(30, 20));
  for (const char* name : {"shot.dng", "fake.nef"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RAWImageProvider::resizeImageToScale(0.5f, FileInfo::forFile(file(name))), nullptr);
  }
}

TEST_F(RawOpening, RawInformationComesFromIdentificationAlone) {
  const Picture preview = smoothPicture(16, 16);
  writeDng(file("portrait.dng"), 60, 40, &preview, 6);
  writeJpeg(file("fake.nef"), smoothPicture(30, 20));
  struct Case {
    const char* name;
    RAWImageProvider::RAWInfo expected;
  };
  // The size is the sensor's, not turned by the camera's rotation. A file without a preview keeps
  // the JPEG preview writer, as the decoder it stands in for does.
  for (const Case& c : {Case{"portrait.dng", {60, 40, true, true}}, Case{"shot.dng", {600, 400, true, true}},
                        Case{"fake.nef", {0, 0, false, false}}, Case{"missing.dng", {0, 0, false, false}}}) {
    SCOPED_TRACE(c.name);
    RAWImageProvider::RAWInfo info{1, 1, true, true};
    RAWImageProvider::getRawInfo(&info, FileInfo::forFile(file(c.name)));
    EXPECT_EQ(info.width, c.expected.width);
    EXPECT_EQ(info.height, c.expected.height);
    EXPECT_EQ(info.isRaw, c.expected.isRaw);
    EXPECT_EQ(info.hasJpegThumbnail, c.expected.hasJpegThumbnail);
  }
}

TEST_F(RawOpening, OlderPathConvertsStepByStepWithSharedInterpolation) {
  std::unique_ptr<ImageProvider> provider = ImageProvider::loadImageWithFileInfo(FileInfo::forFile(file("shot.dng")));
  auto* raw = dynamic_cast<RAWImageProvider*>(provider.get());
  ASSERT_TRUE(raw);
  RecordingOpeningDelegate delegate;
  raw->setOpeningDelegate(&delegate);
  raw->setSelectedSize(raw->originalSize());
  ASSERT_EQ(raw->splitImageOld(raw->imageSplit()), 0) << raw->errorString();
  ASSERT_GE(delegate.values.size(), 9u);
  EXPECT_EQ(std::vector<int>(delegate.values.begin(), delegate.values.begin() + 8),
            (std::vector<int>{38, 39, 40, 46, 47, 56, 65, 66}));
  // The tile stage continues from 66.
  EXPECT_GT(delegate.values[8], 66);
  EXPECT_EQ(delegate.values.back(), 100);
  EXPECT_EQ(raw->convertedImageName(), file("cache") + "/mendora/res.jpg");
  // The two workers' rows meet without a seam: the library's own whole-picture interpolation,
  // with the same steps, gives the same picture.
  std::ifstream in(file("shot.dng"), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LibRaw reference;
  ASSERT_EQ(reference.open_buffer(bytes.data(), bytes.size()), LIBRAW_SUCCESS);
  reference.imgdata.params.user_qual = 0;
  reference.imgdata.params.output_tiff = 1;
  ASSERT_EQ(reference.unpack(), LIBRAW_SUCCESS);
  ASSERT_EQ(reference.dcraw_process(), LIBRAW_SUCCESS);
  ASSERT_EQ(reference.dcraw_ppm_tiff_writer(file("reference.tif").c_str()), LIBRAW_SUCCESS);
  const Picture expected = decodeWithPlatformImage(file("reference.tif"));
  EXPECT_EQ(largestDifference(readTiles(*raw->imageSplit()), expected), 0);
}

TEST_F(RawOpening, OlderPathOpensAFileThatIsNotRawAsASystemImage) {
  const Picture picture = smoothPicture(40, 30);
  writeJpeg(file("fake.nef"), picture);
  RAWImageProvider provider(FileInfo::forFile(file("fake.nef")));
  ASSERT_EQ(provider.splitImageOld(provider.imageSplit()), 0) << provider.errorString();
  EXPECT_LE(largestDifference(readTiles(*provider.imageSplit()), decodeWithPlatformImage(file("fake.nef"))), 0);
}

TEST_F(RawOpening, CameraLists) {
  EXPECT_EQ(RAWImageProvider::cameraName("NIKON", "NIKON D850"), "NIKON D850");
  EXPECT_EQ(RAWImageProvider::cameraName("Canon", "EOS R5"), "Canon EOS R5");
  EXPECT_FALSE(RAWImageProvider::cameraThumbnailIsSupported("NIKON", "D1"));
  EXPECT_TRUE(RAWImageProvider::cameraThumbnailIsSupported("NIKON", "D1X"));
  EXPECT_TRUE(RAWImageProvider::cameraIsSupported("Canon", "EOS R5"));
  EXPECT_FALSE(RAWImageProvider::cameraIsSupported("Mendora", "Test Sensor"));
}

}  // namespace
}  // namespace image_provider_test
