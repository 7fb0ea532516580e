// A picture's colour profile found in JPEG segments, PNG chunks and TIFF tags, and split into the segments a JPEG carries it in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "iOSUtils/ImageProvider/EmbeddedProfile.h"
#include "iOSUtils/ImageProvider/JpegSegments.h"
#include "tests/support/DescribedPhoto.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"

namespace {

std::vector<uint8_t> embeddedProfileFileBytes(const std::string& path) {
  const std::vector<unsigned char> bytes = testsupport::readFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> embeddedProfileOf(const std::vector<uint8_t>& bytes) {
  return embedded_profile::iccProfile(bytes.data(), bytes.size());
}

TEST(EmbeddedProfile, EachFormatsProfileIsFoundAndAPictureWithoutOneHasNone) {
  testsupport::TemporaryFolder folder;
  const std::vector<uint8_t> profile = testsupport::describedPhotoIccProfile();
  ASSERT_TRUE(testsupport::writeProfiledPng(folder.file("p.png"), 8, 6, profile));
  ASSERT_TRUE(testsupport::writeProfiledTiff(folder.file("p.tif"), 8, 6, profile));
  ASSERT_TRUE(testsupport::writeSmoothJpeg(folder.file("plain.jpg"), 8, 6));
  const std::vector<uint8_t> plainJpeg = embeddedProfileFileBytes(folder.file("plain.jpg"));
  const std::vector<uint8_t> profiledJpeg =
      jpeg_segments::insertSegments(plainJpeg, jpeg_segments::iccProfileSegments(profile));

  EXPECT_EQ(embeddedProfileOf(embeddedProfileFileBytes(folder.file("p.png"))), profile);
  EXPECT_EQ(embeddedProfileOf(embeddedProfileFileBytes(folder.file("p.tif"))), profile);
  EXPECT_EQ(embeddedProfileOf(profiledJpeg), profile);
  EXPECT_TRUE(embeddedProfileOf(plainJpeg).empty());
  EXPECT_TRUE(embeddedProfileOf({'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}).empty());
}

// A segment holds 65519 bytes of a profile: larger ones take numbered parts, joined back in order.
TEST(EmbeddedProfile, AProfileLargerThanOneSegmentIsSplitIntoPartsAndJoinedBack) {
  testsupport::TemporaryFolder folder;
  ASSERT_TRUE(testsupport::writeSmoothJpeg(folder.file("plain.jpg"), 8, 6));
  const std::vector<uint8_t> plainJpeg = embeddedProfileFileBytes(folder.file("plain.jpg"));
  constexpr size_t KPart = 65519;
  struct Case {
    size_t size;
    size_t parts;
  };
  for (const Case& c : {Case{1, 1}, Case{KPart, 1}, Case{KPart + 1, 2}, Case{3 * KPart + 7, 4}, Case{255 * KPart, 255}}) {
    SCOPED_TRACE(c.size);
    std::vector<uint8_t> profile(c.size);
    for (size_t at = 0; at < profile.size(); ++at) profile[at] = static_cast<uint8_t>(at * 131 >> 7);
    const std::vector<uint8_t> segments = jpeg_segments::iccProfileSegments(profile);
    EXPECT_EQ(segments.size(), c.size + c.parts * 18);
    const std::vector<uint8_t> jpeg = jpeg_segments::insertSegments(plainJpeg, segments);
    EXPECT_EQ(jpeg_segments::describingSegments(jpeg), segments) << "every part is a whole segment";
    EXPECT_EQ(embeddedProfileOf(jpeg), profile);
  }
  EXPECT_TRUE(jpeg_segments::iccProfileSegments(std::vector<uint8_t>(255 * KPart + 1)).empty()) << "past 255 parts";
  EXPECT_TRUE(jpeg_segments::iccProfileSegments({}).empty());
}

}  // namespace
