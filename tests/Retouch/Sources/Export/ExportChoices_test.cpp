// The save-and-share choices: what the save jobs read back, the size texts, the defaults from the
// open image and the remembered settings.
#include "Retouch/Sources/Export/ExportChoices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/UserDefaults.h"
#include "tests/support/TemporaryFolder.h"

namespace {

class ExportChoicesTest : public ::testing::Test {
 protected:
  // Remembered settings as an earlier screen (or an older program) left them.
  void remember(bool need, int format, int size, int quality) {
    // The need flag is stored next to the three indices, and the tests below show that the
    // constructor only applies the three indices while the flag is true.
    defaults.setBool(ExportChoices::KSaveNeedKey, need);
    defaults.setInteger(ExportChoices::KSaveFormatKey, format);
    defaults.setInteger(ExportChoices::KSaveSizeKey, size);
    defaults.setInteger(ExportChoices::KSaveJPGOptionKey, quality);
  }

  // Each test gets a fresh folder and a UserDefaults kept in its "defaults" file, so nothing
  // remembered leaks between tests. The folder is declared first because members are built in
  // declaration order and the defaults need its path.
  testsupport::TemporaryFolder folder;
  platform::UserDefaults defaults{folder.file("defaults")};
};

// One row of the getter table: the three indices to set, then the file format, size coefficient
// and JPEG quality the getters should give back.
struct ExportChoicesGetterCase {
  int format, size, quality;
  const char* fileFormat;
  float coefficient;
  int jpegQuality;
};

TEST_F(ExportChoicesTest, GettersAnswerEveryIndexAndFallBackOutsideTheirRanges) {
  // Inside their ranges, format 0, 1 and 2 give JPG, PNG and TIFF, size index i gives (i + 1) / 4,
  // and quality 0, 1 and 2 give 70, 95 and 100. Outside them, format 3 or -1 gives an empty
  // string, size 4 or -1 gives 0, and quality 3, -1 or the lowest int gives 100. The lowest int is
  // written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
  const ExportChoicesGetterCase cases[] = {
      {0, 0, 0, "JPG", 0.25f, 70},  {1, 1, 1, "PNG", 0.5f, 95}, {2, 2, 2, "TIFF", 0.75f, 100},
      {3, 3, -1, "", 1.0f, 100},    {-1, 4, 3, "", 0.0f, 100},  {0, -1, -2147483647 - 1, "JPG", 0.0f, 100},
  };
  // One object serves every row; each row sets all three indices, so no row depends on the one
  // before it.
  ExportChoices choices("JPG", defaults);
  for (const ExportChoicesGetterCase& c : cases) {
    choices.setCurrentFormat(c.format);
    choices.setCurrentSize(c.size);
    choices.setCurrentJPEGOption(c.quality);
    EXPECT_EQ(choices.getCurrenFileFormatSave(), c.fileFormat) << c.format;
    EXPECT_EQ(choices.getCoefForImage(), c.coefficient) << c.size;
    EXPECT_EQ(choices.getExportViewIPhoneHPGQuality(), c.jpegQuality) << c.quality;
  }
}

TEST_F(ExportChoicesTest, SizeTextsScaleBothSidesAndTruncate) {
  // Each side is scaled by a quarter, a half, three quarters and one, then truncated. For 4001 x
  // 3001: 1000.25 x 750.25 becomes 1000x750, and 3000.75 x 2250.75 becomes 3000x2250. Fractional
  // inputs are truncated the same way.
  EXPECT_EQ(ExportChoices::sizeTexts(4000, 3000),
            (std::vector<std::string>{"1000x750", "2000x1500", "3000x2250", "4000x3000"}));
  EXPECT_EQ(ExportChoices::sizeTexts(4001, 3001),
            (std::vector<std::string>{"1000x750", "2000x1500", "3000x2250", "4001x3001"}));
  EXPECT_EQ(ExportChoices::sizeTexts(4001.9f, 3001.9f).back(), "4001x3001");
  EXPECT_EQ(ExportChoices::sizeTexts(0, 0).front(), "0x0");
}

TEST_F(ExportChoicesTest, WithoutRememberedSettingsTheFormatFollowsTheOpenImage) {
  // JPG, PNG and TIFF map to formats 0, 1 and 2, and any other kind (RAW, empty) falls back to 0.
  // JPEG options are on only for format 0, and size and quality start at the full size (3) and the
  // middle quality (1).
  const std::pair<const char*, int> kinds[] = {{"JPG", 0}, {"PNG", 1}, {"TIFF", 2}, {"RAW", 0}, {"", 0}};
  for (const auto& [kind, format] : kinds) {
    const ExportChoices choices(kind, defaults);
    EXPECT_EQ(choices.currentFormat(), format) << kind;
    EXPECT_EQ(choices.jpegOptionsOn(), format == 0) << kind;
    EXPECT_EQ(choices.currentSize(), 3);
    EXPECT_EQ(choices.currentJPEGOption(), 1);
    EXPECT_FALSE(choices.saveOptionsOn());
  }
}

TEST_F(ExportChoicesTest, RememberedChoicesApplyOnlyWhileTheyAreToBeRemembered) {
  // With the need flag set, the stored format 2 wins over the 1 that "PNG" would give.
  remember(true, 2, 0, 2);
  const ExportChoices remembered("PNG", defaults);
  EXPECT_EQ(remembered.currentFormat(), 2);
  EXPECT_EQ(remembered.currentSize(), 0);
  EXPECT_EQ(remembered.currentJPEGOption(), 2);
  EXPECT_TRUE(remembered.saveOptionsOn());

  // With the flag cleared the same stored values are ignored, and "PNG" gives its own format and
  // the defaults.
  remember(false, 2, 0, 2);
  const ExportChoices ignored("PNG", defaults);
  EXPECT_EQ(ignored.currentFormat(), 1);
  EXPECT_EQ(ignored.currentSize(), 3);
  EXPECT_EQ(ignored.currentJPEGOption(), 1);
  EXPECT_FALSE(ignored.saveOptionsOn());
}

// The screens select segments and look up size labels with the remembered indices.
TEST_F(ExportChoicesTest, ARememberedIndexOutsideItsControlKeepsThatChoicesDefault) {
  // Each stored index is checked against its own range. Format 3 falls back to TIFF's 2, size 4 to
  // 3 and quality -1 to 1, while the need flag itself still reads as on.
  remember(true, 3, 4, -1);
  const ExportChoices choices("TIFF", defaults);
  EXPECT_EQ(choices.currentFormat(), 2);
  EXPECT_EQ(choices.currentSize(), 3);
  EXPECT_EQ(choices.currentJPEGOption(), 1);
  EXPECT_TRUE(choices.saveOptionsOn());

  // A mix: format -7 falls back to JPG's 0 and quality 99 to 1, but the valid size 1 is kept.
  remember(true, -7, 1, 99);
  const ExportChoices mixed("JPG", defaults);
  EXPECT_EQ(mixed.currentFormat(), 0);
  EXPECT_EQ(mixed.currentSize(), 1);
  EXPECT_EQ(mixed.currentJPEGOption(), 1);
}

TEST_F(ExportChoicesTest, TheTickWritesAllFourKeysAtOnceAndUntickingForgets) {
  ExportChoices choices("JPG", defaults);
  choices.setCurrentFormat(1);
  choices.setCurrentSize(2);
  choices.toggleSaveOptions();
  // A second UserDefaults on the same file proves the tick wrote the values through to disk. The
  // JPEG option was never set, so it is stored as its default, 1.
  platform::UserDefaults reread(folder.file("defaults"));
  EXPECT_TRUE(reread.boolForKey(ExportChoices::KSaveNeedKey));
  EXPECT_EQ(reread.integerForKey(ExportChoices::KSaveFormatKey), 1);
  EXPECT_EQ(reread.integerForKey(ExportChoices::KSaveSizeKey), 2);
  EXPECT_EQ(reread.integerForKey(ExportChoices::KSaveJPGOptionKey), 1);

  // Unticking writes only the need flag; the old indices stay in the file, and a new ExportChoices
  // ignores them and goes back to JPG's defaults.
  choices.toggleSaveOptions();
  platform::UserDefaults afterUntick(folder.file("defaults"));
  EXPECT_FALSE(afterUntick.boolForKey(ExportChoices::KSaveNeedKey));
  EXPECT_EQ(afterUntick.integerForKey(ExportChoices::KSaveFormatKey), 1);
  const ExportChoices next("JPG", afterUntick);
  EXPECT_EQ(next.currentFormat(), 0);
  EXPECT_EQ(next.currentSize(), 3);
}

// The save jobs read the choices on their threads while the person changes them on the main
// thread (a race the thread sanitizer reports when the indices are plain integers).
TEST_F(ExportChoicesTest, GettersReadWhileTheChoicesChange) {
  ExportChoices choices("JPG", defaults);
  std::atomic<bool> done{false};
  std::atomic<int> reads{0};
  // The job checks only that every answer is one the main thread's indices can produce. Format is
  // one of three names, sizes 0 to 3 give 0.25 to 1, and qualities 0 to 2 give at least 70.
  std::thread saveJob([&] {
    while (!done.load()) {
      const std::string format = choices.getCurrenFileFormatSave();
      const float coefficient = choices.getCoefForImage();
      const int quality = choices.getExportViewIPhoneHPGQuality();
      EXPECT_TRUE(format == "JPG" || format == "PNG" || format == "TIFF");
      EXPECT_GT(coefficient, 0.0f);
      EXPECT_GE(quality, 70);
      reads.fetch_add(1);
    }
  });
  // The person keeps choosing until the job has read a good many times in between.
  for (int i = 0; reads.load() < 2000; ++i) {
    // The indices cycle through the valid ranges only (i % 3, i % 4), so every read should land on
    // a valid answer.
    choices.setCurrentFormat(i % 3);
    choices.setCurrentSize(i % 4);
    choices.setCurrentJPEGOption(i % 3);
  }
  // The flag stops the job's loop before the join; without it the join would wait forever.
  done = true;
  saveJob.join();
}

}  // namespace
