// What sendalix-host makes of its command line and of the plug-in's output: the two files written together, or nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "extension/Host/SendalixHostFiles.h"
#include "platform/ContentEditingAdjustmentRecord.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"

namespace {

namespace fs = std::filesystem;
using sendalix_host::HostFiles;

class SendalixHostFiles : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::writeSmoothJpeg(files.input, 8, 8));
    // A previous edit's files, which only a finished edit replaces.
    testsupport::writeFileBytes(files.output, {'o', 'l', 'd'});
    ASSERT_TRUE(platform::writeAdjustmentRecordFile(files.adjustment, {"earlier", "1", {}}));
  }

  // An output as the plug-in hands it back: with the edit's data, and its rendered file written.
  platform::ContentEditingOutput output(bool edited, bool rendered) {
    platform::ContentEditingInput input(files.input, std::nullopt, sendalix_host::renderedContentPath(files));
    platform::ContentEditingOutput made(input);
    if (edited) made.setAdjustmentData({platform::AdjustmentData::KFormatIdentifier, "4", std::vector<uint8_t>(8, 0)});
    if (rendered) {
      testsupport::writeFileBytes(made.renderedContentPath(), {'n', 'e', 'w'});
      made.setHasRenderedContent(true);
    }
    return made;
  }
  testsupport::TemporaryFolder folder;
  const HostFiles files{folder.file("in.jpg"), folder.file("out.jpg"), folder.file("out.plist")};
};

TEST_F(SendalixHostFiles, AFinishedEditReplacesOutputAndAdjustment) {
  const platform::ContentEditingOutput finished = output(true, true);
  std::string message;
  EXPECT_EQ(sendalix_host::takeOutput(&finished, files, message), sendalix_host::KExitEdited);
  EXPECT_EQ(message, "");
  EXPECT_EQ(testsupport::readFileText(files.output), "new");
  const auto record = platform::readAdjustmentRecordFile(files.adjustment);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->formatVersion, "4");
  EXPECT_EQ(record->data, std::vector<uint8_t>(8, 0));
  EXPECT_EQ(folder.entries().size(), 3u) << "in, out and its record only";
}

TEST_F(SendalixHostFiles, NoOutputABareOneOrOneWithoutItsPhotoWritesNothing) {
  struct Case {
    const char* name;
    bool output, edited, rendered;
    std::string message;
  };
  for (const Case& c : {Case{"no output", false, false, false, ""}, Case{"bare", true, false, false, ""},
                        Case{"rendered file not written", true, true, false, "The edit could not be saved."},
                        Case{"rendered without adjustment data", true, false, true, ""}}) {
    SCOPED_TRACE(c.name);
    const platform::ContentEditingOutput handed = output(c.edited, c.rendered);
    std::string message;
    EXPECT_EQ(sendalix_host::takeOutput(c.output ? &handed : nullptr, files, message), sendalix_host::KExitNotEdited);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(testsupport::readFileText(files.output), "old");
    EXPECT_EQ(platform::readAdjustmentRecordFile(files.adjustment)->formatIdentifier, "earlier");
    EXPECT_FALSE(fs::exists(sendalix_host::renderedContentPath(files))) << "no rendered file is left behind";
  }
}

TEST_F(SendalixHostFiles, CommandLineNeedsThreeFilesAndAPhotoToEdit) {
  const std::string input = files.input, output = files.output, adjustment = files.adjustment;
  const std::string text = folder.file("notes.txt");
  testsupport::writeFileBytes(text, {'h', 'i'});
  const char* good[] = {"sendalix-host", input.c_str(), output.c_str(), adjustment.c_str()};
  const sendalix_host::HostCommandLine parsed = sendalix_host::parseHostCommandLine(4, good);
  ASSERT_TRUE(parsed.files);
  EXPECT_EQ(parsed.files->output, output);

  const char* tooFew[] = {"/usr/bin/sendalix-host", input.c_str(), output.c_str()};
  EXPECT_EQ(sendalix_host::parseHostCommandLine(3, tooFew).error, "usage: sendalix-host INPUT OUTPUT ADJUSTMENT");
  const char* notAPhoto[] = {"sendalix-host", text.c_str(), output.c_str(), adjustment.c_str()};
  const sendalix_host::HostCommandLine refused = sendalix_host::parseHostCommandLine(4, notAPhoto);
  EXPECT_FALSE(refused.files);
  EXPECT_EQ(refused.error, "sendalix-host: " + text + " cannot be read as a photo");
}

}  // namespace
