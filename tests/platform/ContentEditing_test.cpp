// The content-editing layer: the adjustment record's file, the display-size rendition and a bare output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "platform/ContentEditingAdjustmentRecord.h"
#include "platform/ContentEditingInput.h"
#include "platform/ContentEditingOutput.h"
#include "platform/PropertyListXml.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"

namespace {

// Identifier, version "4" and eight zero bytes; the same sample feeds the record tests and the
// inputs below.
platform::AdjustmentData contentEditingSampleAdjustment() {
  return {platform::AdjustmentData::KFormatIdentifier, "4", std::vector<uint8_t>(8, 0)};
}

}  // namespace

TEST(ContentEditingAdjustmentRecord, FileRoundTripsAsAnXmlPropertyListOfTheThreeEntries) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("adjustment.plist");
  ASSERT_TRUE(platform::writePropertyListFile(path, platform::adjustmentRecord(contentEditingSampleAdjustment())));

  const auto record = platform::readPropertyListFile(path);
  ASSERT_TRUE(record);
  // Exactly three entries: nothing else is written into the record.
  EXPECT_EQ(record->dictionaryValue().size(), 3u);
  EXPECT_EQ((*record)["formatIdentifier"].stringValue(), platform::AdjustmentData::KFormatIdentifier);
  EXPECT_EQ((*record)["formatVersion"].stringValue(), "4");
  EXPECT_EQ((*record)["data"].dataValue(), std::vector<uint8_t>(8, 0));

  // The same file read back as a struct gives the same three values.
  const auto read = platform::readAdjustmentRecordFile(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->formatIdentifier, platform::AdjustmentData::KFormatIdentifier);
  EXPECT_EQ(read->formatVersion, "4");
  EXPECT_EQ(read->data, std::vector<uint8_t>(8, 0));
}

TEST(ContentEditingAdjustmentRecord, RefusesWhatIsNotARecord) {
  testsupport::TemporaryFolder folder;
  // A missing file and a file of bytes that are no property list both give no record.
  EXPECT_FALSE(platform::readAdjustmentRecordFile(folder.file("missing.plist")));
  testsupport::writeFileBytes(folder.file("text.plist"), {'n', 'o', 't'});
  EXPECT_FALSE(platform::readAdjustmentRecordFile(folder.file("text.plist")));

  using platform::PropertyList;
  const PropertyList complete = platform::adjustmentRecord(contentEditingSampleAdjustment());
  // Removing each key, or turning its value into an integer, makes the record refused, so every
  // entry must be present and of its own kind.
  for (const char* key : {"formatIdentifier", "formatVersion", "data"}) {
    PropertyList missing = complete;
    missing.remove(key);
    EXPECT_FALSE(platform::adjustmentDataFromRecord(missing)) << "without " << key;
    PropertyList otherKind = complete;
    otherKind.set(key, PropertyList::integer(4));
    EXPECT_FALSE(platform::adjustmentDataFromRecord(otherKind)) << key << " as a number";
  }
  // A root that is not a dictionary is refused too.
  EXPECT_FALSE(platform::adjustmentDataFromRecord(PropertyList::array()));
}

// The long side is capped at 2048 and the short side scaled by the same ratio, to the nearest
// whole pixel and at least 1. For example, 100×3000 gives 100×2048/3000 ≈ 68.3 → 68, and 2049×10
// gives 9.995 → 10. 1×30000 would give 0.07, which is kept at 1, and 640×480 already fits.
TEST(ContentEditingInput, DisplaySizeKeepsTheProportionsUnderTheLongSide) {
  struct Case {
    int width, height, expectedWidth, expectedHeight;
  };
  for (const Case& c : {Case{4032, 3024, 2048, 1536}, Case{3000, 4000, 1536, 2048}, Case{2048, 2048, 2048, 2048},
                        Case{2049, 10, 2048, 10}, Case{100, 3000, 68, 2048}, Case{1, 30000, 1, 2048},
                        Case{640, 480, 640, 480}}) {
    const platform::DisplaySize size = platform::displaySizeFor(c.width, c.height);
    EXPECT_EQ(size.width, c.expectedWidth) << c.width << " x " << c.height;
    EXPECT_EQ(size.height, c.expectedHeight) << c.width << " x " << c.height;
  }
}

TEST(ContentEditingInput, DisplaySizeImageIsTheFileScaledDown) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("wide.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(path, 3000, 1000));
  platform::ContentEditingInput input(path, std::nullopt, folder.file("rendered.jpg"));

  const std::shared_ptr<platform::PlatformImage> image = input.displaySizeImage();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 2048);
  // 1000 × 2048 / 3000 = 682.67, rounded to 683.
  EXPECT_EQ(image->pixelHeight(), 683);
  // Red grows to the right and green downwards in the file: the rendition shows the same picture.
  EXPECT_LT(image->pixel(10, 10)[0], 30);
  EXPECT_GT(image->pixel(2037, 10)[0], 225);
  EXPECT_GT(image->pixel(10, 672)[1], 225);
  // A second call returns the same shared pointer, so the rendition is decoded once and kept.
  EXPECT_EQ(input.displaySizeImage(), image) << "decoded once";
}

TEST(ContentEditingInput, UnreadableFileHasNoRenditionAndAnOutputStartsBare) {
  testsupport::TemporaryFolder folder;
  testsupport::writeFileBytes(folder.file("photo.jpg"), {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'});
  // The adjustment given to the input is kept even though the photo cannot be decoded.
  platform::ContentEditingInput input(folder.file("photo.jpg"), contentEditingSampleAdjustment(),
                                      folder.file("rendered.jpg"));
  EXPECT_FALSE(input.displaySizeImage());
  EXPECT_EQ(input.adjustmentData()->formatVersion, "4");

  // A new output takes the input's rendered path but starts with no content and no adjustment.
  const platform::ContentEditingOutput output(input);
  EXPECT_EQ(output.renderedContentPath(), folder.file("rendered.jpg"));
  EXPECT_FALSE(output.hasRenderedContent());
  EXPECT_FALSE(output.adjustmentData());
}

// A FIFO in the photo's place gives no rendition, at once: nothing waits for a writer to come.
TEST(ContentEditingInput, AFifoInThePhotosPlaceHasNoRenditionAndBlocksNothing) {
  testsupport::TemporaryFolder folder;
  const std::string fifo = folder.file("photo.jpg");
  // A named pipe: a blocking open for reading would wait until some writer opens it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const platform::ContentEditingInput input(fifo, contentEditingSampleAdjustment(), folder.file("rendered.jpg"));
  // Decoding runs on another thread, so a hang shows up as a timeout here instead of freezing the
  // test.
  std::future<bool> decoded = std::async(std::launch::async, [&input] { return input.displaySizeImage() != nullptr; });
  // Far longer than a refusal takes; past it the reader waits for a writer, which this one releases.
  if (decoded.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
    ADD_FAILURE() << "the rendition waited for a writer of the FIFO";
    // A non-blocking open for writing lets a reader stuck in its open go on, so the task can end;
    // otherwise get() below, and the future's destructor, would wait forever.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }
  EXPECT_FALSE(decoded.get());
}
