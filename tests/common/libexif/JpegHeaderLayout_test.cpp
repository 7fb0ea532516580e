// Walking the marker segments of JPEG headers, well-formed and damaged.
#include "libexif/JpegHeaderLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

TEST(JpegHeaderLayout, FindsEverySegmentBeforeTheScan) {
  const Bytes file = {0xFF, 0xD8,                                        // start of image
                      0xFF, 0xE0, 0x00, 0x07, 'J',  'F',  'I',  'F', 0,  // APP0
                      0xFF, 0xFF, 0xFE, 0x00, 0x03, 'c',                 // comment after a fill byte
                      0xFF, 0xD0,                                        // a marker without length
                      0xFF, 0xDA, 0x00, 0x02, 0x12, 0x34, 0xFF, 0xD9};
  JpegHeaderLayout layout;
  std::string problem;
  ASSERT_TRUE(layout.parse(file.data(), file.size(), problem)) << problem;
  ASSERT_EQ(layout.segments().size(), 3u);

  const JpegHeaderLayout::Segment& app0 = layout.segments()[0];
  // APP0 starts at offset 2 and spans its 2 marker bytes plus the declared length 7, so 9 bytes;
  // its payload starts after marker and length at 6 and holds 7 - 2 = 5 bytes.
  EXPECT_EQ(app0.offset, 2u);
  EXPECT_EQ(app0.size, 9u);
  EXPECT_EQ(app0.payloadOffset, 6u);
  EXPECT_EQ(app0.payloadSize, 5u);
  // The identifier length 5 includes the trailing zero; the check fails for APP1 and for a 6-byte
  // identifier longer than the 5-byte payload.
  EXPECT_TRUE(JpegHeaderLayout::isApplicationSegment(file.data(), app0, 0, "JFIF", 5));
  EXPECT_FALSE(JpegHeaderLayout::isApplicationSegment(file.data(), app0, 1, "JFIF", 5));
  EXPECT_FALSE(JpegHeaderLayout::isApplicationSegment(file.data(), app0, 0, "JFIF\0\0", 6));

  const JpegHeaderLayout::Segment& comment = layout.segments()[1];
  // The comment segment begins at its fill byte, offset 11, and its size of 6 is the fill byte, 2
  // marker bytes and the declared length 3.
  EXPECT_EQ(comment.offset, 11u);
  EXPECT_EQ(comment.size, 6u);
  EXPECT_EQ(comment.marker, 0xFE);
  // The marker without length counts as a 2-byte segment; the start-of-scan marker at 19 is not
  // listed but reported by scanOffset.
  EXPECT_EQ(layout.segments()[2].size, 2u);
  EXPECT_EQ(layout.scanOffset(), 19u);
}

struct DamagedHeader {
  const char* name;
  Bytes bytes;
  const char* problem;
};

class JpegHeaderLayoutDamaged : public testing::TestWithParam<DamagedHeader> {};

TEST_P(JpegHeaderLayoutDamaged, IsRejectedWithTheReason) {
  JpegHeaderLayout layout;
  std::string problem;
  // parse returns false and puts the reason in problem.
  EXPECT_FALSE(layout.parse(GetParam().bytes.data(), GetParam().bytes.size(), problem));
  EXPECT_EQ(problem, GetParam().problem);
}

// Lengths are read big-endian and compared with the bytes after the marker: 256 against 7 - 4 = 3,
// and 1 against 8 - 4 = 4, since a length counts its own 2 bytes; marker numbers are decimal, e.g.
// 225 for 0xE1, and their offsets point at the byte after the 0xFF.
INSTANTIATE_TEST_SUITE_P(
    Table, JpegHeaderLayoutDamaged,
    testing::Values(
        DamagedHeader{"Empty", {}, "does not start with a start-of-image marker"},
        DamagedHeader{"NoStartOfImage", {0xFF, 0xE0, 0x00, 0x02}, "does not start with a start-of-image marker"},
        DamagedHeader{"LengthPastEnd",
                      {0xFF, 0xD8, 0xFF, 0xE1, 0x01, 0x00, 0x00},
                      "segment of marker 225 at offset 2 declares 256 bytes, 3 remain"},
        DamagedHeader{"LengthBelowTwo",
                      {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x01, 0xFF, 0xDA},
                      "segment of marker 225 at offset 2 declares 1 bytes, 4 remain"},
        DamagedHeader{"CutInLength",
                      {0xFF, 0xD8, 0xFF, 0xDB, 0x00},
                      "segment length of marker 219 at offset 4 runs past the end of the 5 bytes"},
        DamagedHeader{"GarbageBetweenSegments",
                      {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x02, 0x42},
                      "byte 66 at offset 6 where a marker was expected"},
        DamagedHeader{"EndBeforeScan", {0xFF, 0xD8, 0xFF, 0xD9}, "marker 217 at offset 3 before the start of scan"},
        DamagedHeader{
            "NoScan", {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x02}, "ends after 6 bytes without a start-of-scan marker"},
        DamagedHeader{"OnlyFillBytes", {0xFF, 0xD8, 0xFF, 0xFF}, "ends after 4 bytes without a start-of-scan marker"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
