// A camera photo saved as JPEG, to the library and to memory, keeps the camera's EXIF block with
// the entries the save changes brought up to date, and without the unedited picture's thumbnail;
// a PNG save writes what it wrote before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ProviderTest.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"
#include "iOSUtils/ImageProvider/ImageProviderCreator.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"
#include "platform/PlatformImage.h"
#include "tests/support/ExifReadBack.h"

namespace image_provider_test {
namespace {

// 500 x 375, a camera block with exposure and GPS entries, a software entry of another program
// and an embedded thumbnail.
constexpr char KJpegSaveExifNikonSample[] = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/sample1.jpg";

class JpegSaveExif : public LibraryProviderTest {
 protected:
  static bool cameraSampleInstalled() { return std::filesystem::exists(KJpegSaveExifNikonSample); }
  static constexpr char KMissingSample[] =
      "The camera sample is missing: install the Debian package golang-github-rwcarlsen-goexif-dev";

  std::vector<uint8_t> onlyLibraryFile() {
    const std::vector<std::filesystem::path> files = libraryFiles();
    EXPECT_EQ(files.size(), 1u);
    if (files.empty()) return {};
    std::ifstream input(files[0], std::ios::binary);
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
  }
};

void expectCameraBlockBroughtUpToDate(const std::vector<uint8_t>& jpeg, int width, int height,
                                      const std::string& savedFrom) {
  const auto header = platform::PlatformImage::readHeader(jpeg.data(), jpeg.size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->pixelWidth, width);
  EXPECT_EQ(header->pixelHeight, height);
  testsupport::ExifReadBack exif(jpeg);
  ASSERT_TRUE(exif.read());
  // Camera, exposure and GPS entries as the camera wrote them.
  EXPECT_EQ(exif.text(EXIF_IFD_0, EXIF_TAG_MAKE), "NIKON CORPORATION");
  EXPECT_EQ(exif.text(EXIF_IFD_0, EXIF_TAG_MODEL), "NIKON D2H");
  EXPECT_EQ(exif.text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL), "2003:11:23 18:07:37");
  EXPECT_NE(exif.entry(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME), nullptr);
  EXPECT_NE(exif.entry(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER), nullptr);
  EXPECT_EQ(exif.text(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE_REF)), "E");
  EXPECT_NE(exif.entry(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE)), nullptr);
  EXPECT_EQ(exif.text(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_DATE_STAMP)), "2003:11:23");
  // The entries the save changes: the pixels are upright, resized and made now by Mendora, whose
  // name follows the other program's.
  EXPECT_EQ(exif.number(EXIF_IFD_0, EXIF_TAG_ORIENTATION), 1);
  EXPECT_EQ(exif.text(EXIF_IFD_0, EXIF_TAG_SOFTWARE), "Opanda PowerExif, Mendora");
  EXPECT_EQ(exif.number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), width);
  EXPECT_EQ(exif.number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), height);
  const std::string modified = exif.text(EXIF_IFD_0, EXIF_TAG_DATE_TIME);
  // The text form orders as the times do.
  EXPECT_LE(savedFrom, modified);
  EXPECT_LE(modified, ImageMetaData::now());
  // The camera's thumbnail shows the unedited picture.
  EXPECT_FALSE(exif.hasThumbnail());
  EXPECT_EQ(exif.thumbnailEntries(), 0u);
}

TEST_F(JpegSaveExif, LibraryAndMemorySavesKeepTheCameraBlock) {
  if (!cameraSampleInstalled()) GTEST_SKIP() << KMissingSample << " (" << KJpegSaveExifNikonSample << ")";
  // Opened as a file handed over (no properties read) and as a library photo (properties read):
  // the saved blocks agree.
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<ImageProvider>()>>> openings = {
      {"file", [] { return ImageProvider::loadImageWithFileInfo(FileInfo::forFile(KJpegSaveExifNikonSample)); }},
      {"library photo",
       [] { return ImageProviderCreator().createImageProviderFromPhotosLibrary(KJpegSaveExifNikonSample, "sample"); }},
  };
  for (const auto& [name, open] : openings) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(file("Pictures"));
    std::unique_ptr<ImageProvider> opened = open();
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->splitImage(), 0);
    openInEditor(*opened->imageSplit());

    // The save-and-share path: a provider of the export format with the open photo's block.
    JPGImageProvider saver;
    saver.copyExif(opened.get());
    saver.copyMetaData(opened.get());
    const std::string savedFrom = ImageMetaData::now();
    saver.saveImageWithWidth(250, 187);
    expectCameraBlockBroughtUpToDate(onlyLibraryFile(), 250, 187, savedFrom);

    const auto shared = saver.saveToMemoryWithWidth(-1, -1);
    ASSERT_TRUE(shared);
    expectCameraBlockBroughtUpToDate(*shared, 500, 375, savedFrom);
  }
}

TEST_F(JpegSaveExif, TurnedPhotoIsSavedWithOrientationOne) {
  // The block says "turned a quarter" (EXIF 6); the saved pixels are upright, 30 x 40.
  writeJpeg(file("turned.jpg"), smoothPicture(40, 30), 6);
  JPGImageProvider opened(FileInfo::forFile(file("turned.jpg")));
  ASSERT_EQ(opened.splitImage(), 0);
  openInEditor(*opened.imageSplit());
  JPGImageProvider saver;
  saver.copyExif(&opened);
  const auto bytes = saver.saveToMemoryWithWidth(-1, -1);
  ASSERT_TRUE(bytes);
  const auto header = platform::PlatformImage::readHeader(bytes->data(), bytes->size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->pixelWidth, 30);
  EXPECT_EQ(header->pixelHeight, 40);
  testsupport::ExifReadBack exif(*bytes);
  ASSERT_TRUE(exif.read());
  EXPECT_EQ(exif.number(EXIF_IFD_0, EXIF_TAG_ORIENTATION), 1);
  EXPECT_EQ(exif.number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), 30);
  EXPECT_EQ(exif.number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), 40);
  EXPECT_EQ(exif.text(EXIF_IFD_0, EXIF_TAG_SOFTWARE), "Mendora");
}

TEST_F(JpegSaveExif, PngSaveIgnoresTheCameraBlock) {
  if (!cameraSampleInstalled()) GTEST_SKIP() << KMissingSample << " (" << KJpegSaveExifNikonSample << ")";
  std::unique_ptr<ImageProvider> opened =
      ImageProvider::loadImageWithFileInfo(FileInfo::forFile(KJpegSaveExifNikonSample));
  ASSERT_TRUE(opened);
  ASSERT_EQ(opened->splitImage(), 0);
  openInEditor(*opened->imageSplit());
  PNGImageProvider plain;
  PNGImageProvider withBlock;
  withBlock.copyExif(opened.get());
  ASSERT_TRUE(withBlock.hasExifData());
  const auto expected = plain.saveToMemoryWithWidth(-1, -1);
  ASSERT_TRUE(expected);
  EXPECT_EQ(withBlock.saveToMemoryWithWidth(-1, -1), expected);
}

}  // namespace
}  // namespace image_provider_test
