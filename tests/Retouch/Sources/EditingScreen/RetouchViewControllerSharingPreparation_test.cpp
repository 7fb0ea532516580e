// How a share is encoded and sized: every option against every chosen format, the long-side limit, and the options no screen may send.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Retouch/Sources/EditingScreen/SharePreparation.h"
#include "platform/Clipboard.h"

namespace {

// One row per option, holding what each of the four chosen formats yields for it.
struct SharePreparationCase {
  int option;
  // What the option gives for the chosen formats "JPG", "PNG", "TIFF" and "" (none chosen).
  ShareEncoder jpg, png, tiff, none;
};

// Short names for the three encoders keep each row of the table in columns.
constexpr ShareEncoder KSharePreparationJpg = ShareEncoder::JPG;
constexpr ShareEncoder KSharePreparationPng = ShareEncoder::PNG;
constexpr ShareEncoder KSharePreparationTiff = ShareEncoder::TIFF;

// Nine options times four formats: 36 preparations, each checked for its encoder, its quality and
// its log line.
TEST(RetouchViewControllerSharingPreparation, EachOptionTakesItsFormatsAndFallsBackToJpegWithTheLogLine) {
  const std::vector<SharePreparationCase> cases = {
      {1, KSharePreparationJpg, KSharePreparationJpg, KSharePreparationJpg, KSharePreparationJpg},    // mail
      {2, KSharePreparationJpg, KSharePreparationPng, KSharePreparationJpg, KSharePreparationJpg},    // Facebook
      {3, KSharePreparationJpg, KSharePreparationJpg, KSharePreparationJpg, KSharePreparationJpg},    // Twitter
      {4, KSharePreparationJpg, KSharePreparationJpg, KSharePreparationJpg, KSharePreparationJpg},    // Flickr
      {5, KSharePreparationJpg, KSharePreparationPng, KSharePreparationJpg, KSharePreparationJpg},    // Instagram
      {6, KSharePreparationJpg, KSharePreparationPng, KSharePreparationTiff, KSharePreparationJpg},   // clipboard
      {7, KSharePreparationJpg, KSharePreparationPng, KSharePreparationTiff, KSharePreparationJpg},   // other programs
      {8, KSharePreparationJpg, KSharePreparationJpg, KSharePreparationJpg, KSharePreparationJpg},    // Tumblr
      {9, KSharePreparationJpg, KSharePreparationJpg, KSharePreparationJpg, KSharePreparationJpg},    // none
  };
  for (const SharePreparationCase& c : cases) {
    const std::vector<std::pair<std::string, ShareEncoder>> formats = {
        {"JPG", c.jpg}, {"PNG", c.png}, {"TIFF", c.tiff}, {"", c.none}};
    for (const auto& [format, expected] : formats) {
      SCOPED_TRACE("option " + std::to_string(c.option) + " format \"" + format + "\"");
      const SharePreparation preparation = SharePreparation::forOption(c.option, format, 70, {40, 30}, {80, 60});
      EXPECT_EQ(preparation.encoder, expected);
      // The quality 70 passed in comes back unchanged, whatever the encoder.
      EXPECT_EQ(preparation.quality, 70) << "the chosen quality goes to a JPEG";
      // The chosen format is kept whenever the destination takes it; otherwise the fallback is said.
      const bool kept = format == "JPG" || (format == "PNG" && expected == ShareEncoder::PNG) ||
                        (format == "TIFF" && expected == ShareEncoder::TIFF);
      // For example option 1 with "PNG" gives a JPEG and the log line, option 6 with "TIFF" keeps
      // TIFF and logs nothing, and "" always logs, since it matches none of the three.
      EXPECT_EQ(preparation.fallbackLog,
                kept ? "" : "No appropriate image provider found. Using default: JPGImageProvider");
    }
  }
}

// Options 6 and 7 take the export size as given, even one larger than the image (300 x 200 gives
// 1200 x 900). The others keep the image's proportions with the long side at most 2000, truncated:
// 4000 x 3000 gives 2000 x 1500, and 2001 x 10 gives 2000 x 9 because 10 x 2000 / 2001 is about
// 9.995.
TEST(RetouchViewControllerSharingPreparation, TheClipboardAndOtherProgramsGetTheExportSizeTheRestAtMost2000) {
  struct SizeCase {
    int option;
    vect2<int> image, expected;
  };
  const vect2<int> exportSize{1200, 900};
  const std::vector<SizeCase> cases = {
      {1, {4000, 3000}, {2000, 1500}}, {1, {1500, 1000}, {1500, 1000}}, {2, {3000, 4000}, {1500, 2000}},
      {8, {2000, 2000}, {2000, 2000}}, {9, {2001, 10}, {2000, 9}},      {6, {4000, 3000}, exportSize},
      {7, {4000, 3000}, exportSize},   {7, {300, 200}, exportSize},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE("option " + std::to_string(c.option) + " image " + std::to_string(c.image.x) + "x" +
                 std::to_string(c.image.y));
    const SharePreparation preparation = SharePreparation::forOption(c.option, "JPG", 80, exportSize, c.image);
    EXPECT_EQ(preparation.size.x, c.expected.x);
    EXPECT_EQ(preparation.size.y, c.expected.y);
  }
  // The whole picture stays the whole picture.
  const SharePreparation whole = SharePreparation::forOption(6, "PNG", 80, {-1, -1}, {4000, 3000});
  EXPECT_EQ(whole.size.x, -1);
  EXPECT_EQ(whole.size.y, -1);
}

// Every encoder's bytes go on the clipboard under a type the clipboard takes.
TEST(RetouchViewControllerSharingPreparation, EveryEncodersTypeIsOneTheClipboardTakes) {
  // Each encoder's MIME type must appear in the clipboard's list, so bytes put on the clipboard
  // under it are of a type the clipboard takes.
  const std::vector<std::string>& types = platform::Clipboard::imageTypes();
  for (ShareEncoder encoder : {ShareEncoder::JPG, ShareEncoder::PNG, ShareEncoder::TIFF})
    EXPECT_NE(std::find(types.begin(), types.end(), shareEncoderMimeType(encoder)), types.end())
        << shareEncoderMimeType(encoder);
}

using RetouchViewControllerSharingPreparationDeathTest = testing::Test;

TEST_F(RetouchViewControllerSharingPreparationDeathTest, AnOptionNoScreenSendsAborts) {
  // The threadsafe style runs each death statement in a fresh run of the test binary, so the abort
  // happens without other threads of this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // 0, 10 and -1 lie outside the nine options, and each abort's message ends with the option it
  // got.
  for (int option : {0, 10, -1}) {
    SCOPED_TRACE(option);
    EXPECT_DEATH(SharePreparation::forOption(option, "JPG", 80, {40, 30}, {80, 60}),
                 "Unappropriate export image type in prepareSmallImageWithOption: " + std::to_string(option));
  }
}

}  // namespace
