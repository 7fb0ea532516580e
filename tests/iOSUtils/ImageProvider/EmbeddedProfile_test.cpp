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

// Checks the ICC profile finder on whole-file bytes of PNG, TIFF and JPEG, and the JPEG splitter
// that turns a profile into numbered APP2 segments. Each profiled JPEG is a plain JPEG from test
// support with the split segments inserted, so the finder's result is compared byte for byte with
// the profile put in. iccPart rewrites the numbering bytes of single segments to build sets as
// other writers might, and only a whole set may give a profile, while each broken one gives an
// empty result and a reason on stderr.
std::vector<uint8_t> embeddedProfileFileBytes(const std::string& path) {
  const std::vector<unsigned char> bytes = testsupport::readFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

// The same call takes PNG, TIFF and JPEG bytes alike; an empty vector is the answer for no
// profile.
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
  // Text that is no picture at all also gives an empty result.
  EXPECT_TRUE(embeddedProfileOf({'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}).empty());
}

// A segment holds 65519 bytes of a profile: larger ones take numbered parts, joined back in order.
TEST(EmbeddedProfile, AProfileLargerThanOneSegmentIsSplitIntoPartsAndJoinedBack) {
  testsupport::TemporaryFolder folder;
  ASSERT_TRUE(testsupport::writeSmoothJpeg(folder.file("plain.jpg"), 8, 6));
  const std::vector<uint8_t> plainJpeg = embeddedProfileFileBytes(folder.file("plain.jpg"));
  // 65519 is the 65535 a segment's length field allows, less the field's own 2 bytes and the 14
  // bytes of name and numbering.
  constexpr size_t KPart = 65519;
  struct Case {
    size_t size;
    size_t parts;
  };
  // Sizes at and just past one part, an uneven 3 parts plus 7 bytes that takes a fourth, and the
  // 255-part maximum.
  for (const Case& c : {Case{1, 1}, Case{KPart, 1}, Case{KPart + 1, 2}, Case{3 * KPart + 7, 4}, Case{255 * KPart, 255}}) {
    SCOPED_TRACE(c.size);
    std::vector<uint8_t> profile(c.size);
    // A pattern that varies along the profile, so parts joined in the wrong order would not
    // compare equal.
    for (size_t at = 0; at < profile.size(); ++at) profile[at] = static_cast<uint8_t>(at * 131 >> 7);
    const std::vector<uint8_t> segments = jpeg_segments::iccProfileSegments(profile);
    // Each part adds 18 bytes: marker, length, the name with its NUL, and the sequence and count
    // bytes (2 + 2 + 12 + 2).
    EXPECT_EQ(segments.size(), c.size + c.parts * 18);
    const std::vector<uint8_t> jpeg = jpeg_segments::insertSegments(plainJpeg, segments);
    EXPECT_EQ(jpeg_segments::describingSegments(jpeg), segments) << "every part is a whole segment";
    EXPECT_EQ(embeddedProfileOf(jpeg), profile);
  }
  // The part count is one byte, so a profile one byte past 255 full parts cannot be numbered and
  // no segments are made.
  EXPECT_TRUE(jpeg_segments::iccProfileSegments(std::vector<uint8_t>(255 * KPart + 1)).empty()) << "past 255 parts";
  EXPECT_TRUE(jpeg_segments::iccProfileSegments({}).empty());
}

// One APP2 part as a writer may have numbered it: `bytes` as part `sequence` of `count`.
std::vector<uint8_t> iccPart(unsigned sequence, unsigned count, const std::vector<uint8_t>& bytes) {
  // A part this short comes out as one segment; its numbering bytes are then overwritten, so a
  // test can give parts numbers no real split would.
  std::vector<uint8_t> segment = jpeg_segments::iccProfileSegments(bytes);
  constexpr size_t KNumberAt = 4 + 12;  // marker, length, "ICC_PROFILE" and its NUL
  segment[KNumberAt] = static_cast<uint8_t>(sequence);
  segment[KNumberAt + 1] = static_cast<uint8_t>(count);
  return segment;
}

// A profile's segments are joined by their numbers wherever they stand; a set that makes no whole profile gives
// none, with a log line saying why, never a cut profile.
TEST(EmbeddedProfile, TheSegmentsOfAJpegsProfileAreJoinedByTheirNumbersOrNotAtAll) {
  testsupport::TemporaryFolder folder;
  ASSERT_TRUE(testsupport::writeSmoothJpeg(folder.file("plain.jpg"), 8, 6));
  const std::vector<uint8_t> plainJpeg = embeddedProfileFileBytes(folder.file("plain.jpg"));
  const std::vector<uint8_t> a(40, 'a');
  const std::vector<uint8_t> b(30, 'b');
  const std::vector<uint8_t> c(20, 'c');
  struct ProfileSegment {
    unsigned sequence;
    unsigned count;
    const std::vector<uint8_t>* bytes;
  };
  struct Case {
    const char* name;
    std::vector<ProfileSegment> inFileOrder;
    std::vector<std::vector<uint8_t>> profile;  // joined; none when empty
    const char* logged;  // the reason the log line gives, or nullptr
  };
  // Each row lists the parts in the order they stand in the file, the pieces the joined profile
  // must be made of, and the reason expected in the log.
  const std::vector<Case> cases = {
      {"in order", {{1, 3, &a}, {2, 3, &b}, {3, 3, &c}}, {a, b, c}, nullptr},
      {"out of order", {{3, 3, &c}, {1, 3, &a}, {2, 3, &b}}, {a, b, c}, nullptr},
      {"a part missing", {{1, 3, &a}, {3, 3, &c}}, {}, "part 2 of 3 is missing"},
      {"the last part missing", {{2, 3, &b}, {1, 3, &a}}, {}, "part 3 of 3 is missing"},
      {"a count that disagrees", {{1, 3, &a}, {2, 2, &b}, {3, 3, &c}}, {}, "part 2 says 2 parts where an earlier one said 3"},
      {"a duplicate", {{1, 2, &a}, {1, 2, &c}, {2, 2, &b}}, {}, "part 1 of 2 comes twice"},
      {"a part numbered 0", {{0, 2, &a}, {1, 2, &a}, {2, 2, &b}}, {}, "a part is numbered 0 of 2"},
      {"a part above its count", {{1, 2, &a}, {2, 2, &b}, {3, 2, &c}}, {}, "a part is numbered 3 of 2"},
      {"a count of 0", {{1, 0, &a}}, {}, "a part is numbered 1 of 0"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<uint8_t> segments;
    for (const ProfileSegment& written : row.inFileOrder) {
      // Every part is a segment of its own, and all are inserted together as one run.
      const std::vector<uint8_t> segment = iccPart(written.sequence, written.count, *written.bytes);
      segments.insert(segments.end(), segment.begin(), segment.end());
    }
    std::string expected;
    // An empty row.profile gives the empty string, the expected result for every broken set.
    for (const auto& piece : row.profile) expected.append(piece.begin(), piece.end());
    const std::vector<uint8_t> jpeg = jpeg_segments::insertSegments(plainJpeg, segments);
    // The finder's log goes to stderr; capturing only around the call keeps other output out of
    // the comparison.
    testing::internal::CaptureStderr();
    const std::vector<uint8_t> profile = embeddedProfileOf(jpeg);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(profile.begin(), profile.end()), expected);
    if (row.logged) {
      EXPECT_NE(log.find(std::string("The JPEG's ICC profile is left out: ") + row.logged), std::string::npos) << log;
    } else {
      EXPECT_EQ(log, "");
    }
  }
}

}  // namespace
