// What sendalix-host makes of its command line and of the plug-in's output: the two files written together, or nothing, and nothing else of the user's touched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "extension/Host/FilesOfEndedProcesses.h"
#include "extension/Host/SendalixHostFiles.h"
#include "platform/AppFolders.h"
#include "platform/ContentEditingAdjustmentRecord.h"
#include "platform/PropertyListXml.h"
#include "tests/support/EndedProcess.h"
#include "tests/support/FileModes.h"
#include "tests/support/ForkedRun.h"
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
    ASSERT_TRUE(platform::writePropertyListFile(files.adjustment, platform::adjustmentRecord({"earlier", "1", {}})));
  }

  // An output as the plug-in hands it back: with the edit's data, and its rendered file written.
  platform::ContentEditingOutput output(bool edited, bool rendered) {
    platform::ContentEditingInput input(files.input, std::nullopt, sendalix_host::renderedContentPath());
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
  EXPECT_FALSE(fs::exists(sendalix_host::renderedContentPath()));
}

// The plug-in renders into a file of this process in the host's private temporary folder: a name
// derived from OUTPUT or ADJUSTMENT could be a file of the user's, which the render and its removal
// would take.
TEST_F(SendalixHostFiles, TheWindowRendersIntoAPrivateFileOfThisProcessNeverBesideTheUsersFiles) {
  const sendalix_host::HostPhoto photo = sendalix_host::photoToEdit(files, platform::AdjustmentData{"earlier", "1", {}});
  EXPECT_EQ(photo.fullSizeImagePath, files.input);
  ASSERT_TRUE(photo.earlierAdjustment);
  EXPECT_EQ(photo.earlierAdjustment->formatIdentifier, "earlier");
  const fs::path rendered = photo.renderedContentPath;
  EXPECT_EQ(rendered, fs::path(sendalix_host::renderedContentPath()));
  EXPECT_EQ(rendered.parent_path(), fs::path(platform::temporaryFolder()));
  EXPECT_EQ(rendered.filename(), "host-" + std::to_string(::getpid()) + "-rendered.jpg");
  for (const std::string& users : {files.output, files.adjustment})
    EXPECT_NE(fs::weakly_canonical(rendered).parent_path(), fs::weakly_canonical(users).parent_path()) << users;
}

// Files of the user's own named like OUTPUT and ADJUSTMENT with a tail stay as they were, and the
// two files keep their modes.
TEST_F(SendalixHostFiles, AFinishedEditLeavesTheUsersOtherFilesAndKeepsTheModes) {
  const std::string photoBeside = files.output + ".rendered", recordBeside = files.adjustment + ".rendered";
  testsupport::writeFileBytes(photoBeside, {'m', 'i', 'n', 'e'});
  testsupport::writeFileBytes(recordBeside, {'m', 'i', 'n', 'e', ' ', 't', 'o', 'o'});
  ASSERT_EQ(::chmod(files.output.c_str(), 0600), 0);
  ASSERT_EQ(::chmod(files.adjustment.c_str(), 0640), 0);
  const platform::ContentEditingOutput finished = output(true, true);
  std::string message;
  ASSERT_EQ(sendalix_host::takeOutput(&finished, files, message), sendalix_host::KExitEdited) << message;
  EXPECT_EQ(testsupport::readFileText(files.output), "new");
  EXPECT_EQ(platform::readAdjustmentRecordFile(files.adjustment)->formatVersion, "4");
  EXPECT_EQ(testsupport::readFileText(photoBeside), "mine");
  EXPECT_EQ(testsupport::readFileText(recordBeside), "mine too");
  EXPECT_EQ(testsupport::fileMode(files.output), 0600u);
  EXPECT_EQ(testsupport::fileMode(files.adjustment), 0640u);
  EXPECT_EQ(folder.entries().size(), 5u) << "no temporary is left beside them";
}

// Either file that cannot be written leaves both as they were, and nothing beside them.
TEST_F(SendalixHostFiles, EitherFileThatCannotBeWrittenLeavesBothAsTheyWere) {
  struct Case {
    bool outputWritable;
    const char* message;
  };
  for (const Case& c : {Case{false, "The edited photo cannot be written to "},
                        Case{true, "The adjustment record cannot be written to "}}) {
    SCOPED_TRACE(c.message);
    HostFiles blocked = files;
    // A folder the files cannot be made in.
    (c.outputWritable ? blocked.adjustment : blocked.output) = folder.file("no folder/file");
    const platform::ContentEditingOutput finished = output(true, true);
    std::string message;
    EXPECT_EQ(sendalix_host::takeOutput(&finished, blocked, message), sendalix_host::KExitNotEdited);
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    EXPECT_EQ(testsupport::readFileText(files.output), "old");
    EXPECT_EQ(platform::readAdjustmentRecordFile(files.adjustment)->formatIdentifier, "earlier");
    EXPECT_EQ(folder.entries().size(), 3u);
    EXPECT_FALSE(fs::exists(sendalix_host::renderedContentPath()));
  }
}

// A file or a folder its owner made read-only is refused as the user's own process is refused (a
// root test process gives up its power over modes), though a rename in a writable folder could
// replace the file: the exit says nothing was edited, the message says which file and why, and both
// files, their modes and the folders stay as they were.
TEST_F(SendalixHostFiles, AReadOnlyOutputAdjustmentOrFolderIsRefusedAndBothStayAsTheyWere) {
  struct Case {
    const char* output;
    const char* adjustment;
    // What is made read-only (0444 for a file, 0555 for the folder).
    const char* readOnly;
    bool photoRefused;
  };
  const Case cases[] = {{"out.jpg", "out.plist", "out.jpg", true}, {"out.jpg", "out.plist", "out.plist", false},
                        {"locked/out.jpg", "out.plist", "locked", true}, {"out.jpg", "locked/out.plist", "locked", false}};
  for (const Case& c : cases) {
    const fs::path place = fs::path(folder.file("case " + std::to_string(&c - cases)));
    SCOPED_TRACE(c.output + std::string(", ") + c.adjustment + ", read-only " + c.readOnly);
    fs::create_directories(place / "locked");
    const HostFiles these{files.input, (place / c.output).string(), (place / c.adjustment).string()};
    testsupport::writeFileBytes(these.output, {'o', 'l', 'd'});
    ASSERT_TRUE(platform::writePropertyListFile(these.adjustment, platform::adjustmentRecord({"earlier", "1", {}})));
    const bool folderLocked = std::string(c.readOnly) == "locked";
    ASSERT_EQ(::chmod((place / c.readOnly).c_str(), folderLocked ? 0555 : 0444), 0);
    const mode_t outputMode = testsupport::fileMode(these.output), adjustmentMode = testsupport::fileMode(these.adjustment);
    const platform::ContentEditingOutput finished = output(true, true);

    const testsupport::ForkedRunEnd taken = testsupport::runForked(
        [&] {
          std::string message;
          const int status = sendalix_host::takeOutput(&finished, these, message);
          return std::to_string(status) + " " + message;
        },
        {.withoutPermissionOverride = true});
    ASSERT_TRUE(taken.text) << taken.failure;
    EXPECT_EQ(*taken.text, std::to_string(sendalix_host::KExitNotEdited) + " " +
                               (c.photoRefused ? "The edited photo" : "The adjustment record") +
                               " cannot be written to " + (c.photoRefused ? these.output : these.adjustment) + ": " +
                               std::strerror(EACCES));
    EXPECT_EQ(testsupport::readFileText(these.output), "old");
    EXPECT_EQ(platform::readAdjustmentRecordFile(these.adjustment)->formatIdentifier, "earlier");
    EXPECT_EQ(testsupport::fileMode(these.output), outputMode);
    EXPECT_EQ(testsupport::fileMode(these.adjustment), adjustmentMode);
    std::set<std::string> left;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(place))
      left.insert(entry.path().lexically_relative(place).string());
    EXPECT_EQ(left, (std::set<std::string>{"locked", c.output, c.adjustment})) << "no temporary is left beside them";
    EXPECT_FALSE(fs::exists(sendalix_host::renderedContentPath()));
    ::chmod((place / "locked").c_str(), 0755);
  }
}

// ADJUSTMENT is named by whoever starts the host: what is no record file of a record's size is
// refused at once with the reason, before anything is read from it.
TEST_F(SendalixHostFiles, AnAdjustmentThatIsNoRecordFileEndsTheCommandLineAtOnce) {
  const std::string fifo = folder.file("fifo.plist");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", folder.file("zero.plist"));
  testsupport::writeFileBytes(folder.file("huge.plist"),
                              std::vector<unsigned char>(platform::KMaxAdjustmentRecordBytes + 1, ' '));
  fs::create_directory(folder.file("folder.plist"));
  struct Case {
    std::string path;
    const char* reason;
  };
  const std::vector<Case> cases{{fifo, "not a regular file"},
                                {folder.file("zero.plist"), "not a regular file"},
                                {folder.file("huge.plist"), "more than the 1048576 bytes"},
                                {folder.file("folder.plist"), "a folder"}};
  // Each parse in a child of its own, whose time and memory are bounded: a read that waits for a
  // writer or never ends fails the case within seconds instead of holding or filling the machine.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const testsupport::ForkedRunEnd parsed = testsupport::runForked([&] {
      const char* arguments[] = {"sendalix-host", files.input.c_str(), files.output.c_str(), c.path.c_str()};
      const sendalix_host::HostCommandLine line = sendalix_host::parseHostCommandLine(4, arguments);
      return line.files ? std::string("accepted") : line.error;
    });
    if (!parsed.text) {
      ADD_FAILURE() << parsed.failure;
      continue;
    }
    EXPECT_EQ(parsed.text->rfind("sendalix-host: the adjustment record cannot be read: " + c.path, 0), 0u) << *parsed.text;
    EXPECT_NE(parsed.text->find(c.reason), std::string::npos) << *parsed.text;
  }
}

// A missing ADJUSTMENT is a first edit, a file that holds no record an edit with nothing to resume.
TEST_F(SendalixHostFiles, AMissingOrForeignAdjustmentStartsAFirstEditAndARecordIsResumable) {
  testsupport::writeFileBytes(folder.file("notes.plist"), {'n', 'o', 't', 'e', 's'});
  struct Case {
    std::string path;
    bool earlier;
  };
  for (const Case& c : {Case{folder.file("missing.plist"), false}, Case{folder.file("notes.plist"), false},
                        Case{files.adjustment, true}}) {
    SCOPED_TRACE(c.path);
    const char* arguments[] = {"sendalix-host", files.input.c_str(), files.output.c_str(), c.path.c_str()};
    const sendalix_host::HostCommandLine line = sendalix_host::parseHostCommandLine(4, arguments);
    ASSERT_TRUE(line.files) << line.error;
    EXPECT_EQ(line.earlierAdjustment.has_value(), c.earlier);
    if (c.earlier) {
      EXPECT_EQ(line.earlierAdjustment->formatIdentifier, "earlier");
    }
  }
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
    EXPECT_FALSE(fs::exists(sendalix_host::renderedContentPath())) << "no rendered file is left behind";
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

// Files named after a process that has ended go, as do those named after this one (an earlier
// process's); those of a running process, and every name that is not exactly prefix, number and
// one of the suffixes, stay.
TEST(FilesOfEndedProcesses, OnlyFilesNamedAfterAnEndedProcessOrThisOneGo) {
  testsupport::TemporaryFolder folder;
  const std::string ended = std::to_string(testsupport::endedProcess());
  const std::string running = std::to_string(::getppid()), own = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool removed;
  };
  const std::vector<Case> cases{{"host-" + ended + "-rendered.jpg", true},
                                {"host-" + ended + "-input.png", true},
                                {"host-" + own + "-rendered.jpg", true},
                                {"host-" + running + "-rendered.jpg", false},
                                {"gimp-" + ended + "-rendered.jpg", false},
                                {"host-" + ended + "-rendered.png", false},
                                {"host-" + ended + "-rendered.jpg.writing", false},
                                {"my-host-" + ended + "-rendered.jpg", false},
                                {"host-" + ended + "x-rendered.jpg", false},
                                {"host--" + ended + "-rendered.jpg", false},
                                {"host-0-rendered.jpg", false},
                                {"host--rendered.jpg", false}};
  for (const Case& c : cases) testsupport::writeFileBytes(folder.file(c.name), {'p'});
  sendalix_host::removeFilesOfEndedProcesses(folder.path().string(), "host-", {"-rendered.jpg", "-input.png"});
  for (const Case& c : cases) EXPECT_EQ(fs::exists(folder.file(c.name)), !c.removed) << c.name;
}

}  // namespace
