// User defaults: typed values survive a new process, absence differs from false, the older file
// form is read and migrated, damaged files fall back to defaults.
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/AtomicFile.h"
#include "platform/Presets.h"
#include "tests/support/FileModes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::PropertyList;
using platform::UserDefaults;

TEST(UserDefaults, TypedValuesSurviveANewStore) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("defaults");
  const auto date = PropertyList::Date(std::chrono::seconds(1800000000));
  {
    UserDefaults defaults(path);
    EXPECT_TRUE(defaults.setBool("ShowTooltips", false));
    EXPECT_TRUE(defaults.setInteger("LastSessionId", 7));
    EXPECT_TRUE(defaults.setInteger("LastSessionId", 8));
    EXPECT_TRUE(defaults.setFloat("MaxImageSizeInMegapixelsSupported", 3.2f));
    EXPECT_TRUE(defaults.setDouble("Ratio", 0.1));
    EXPECT_TRUE(defaults.setObject("Version", PropertyList::string("1.0 <beta> & more")));
    EXPECT_TRUE(defaults.setObject("FirstLaunch", PropertyList::date(date)));
    EXPECT_TRUE(defaults.setObject("Sizes", PropertyList::array({PropertyList::real(5), PropertyList::real(8)})));
    EXPECT_TRUE(defaults.setObject("Album", PropertyList::dictionary({{"row", PropertyList::integer(3)}})));
    EXPECT_TRUE(defaults.setObject("Blob", PropertyList::data({0, 1, 2, 255})));
    EXPECT_TRUE(defaults.setInteger("Removed", 1));
    EXPECT_TRUE(defaults.removeObject("Removed"));
  }
  const UserDefaults reread(path);
  EXPECT_TRUE(reread.hasValue("ShowTooltips"));
  EXPECT_FALSE(reread.boolForKey("ShowTooltips"));
  EXPECT_EQ(reread.integerForKey("LastSessionId"), 8);
  EXPECT_FLOAT_EQ(reread.floatForKey("MaxImageSizeInMegapixelsSupported"), 3.2f);
  EXPECT_DOUBLE_EQ(reread.doubleForKey("Ratio"), 0.1);
  EXPECT_EQ(reread.stringForKey("Version"), "1.0 <beta> & more");
  EXPECT_EQ(reread.objectForKey("FirstLaunch").dateValue(), date);
  EXPECT_EQ(reread.arrayForKey("Sizes"), (PropertyList::Array{PropertyList::real(5), PropertyList::real(8)}));
  EXPECT_EQ(reread.dictionaryForKey("Album").at("row").intValue(), 3);
  EXPECT_EQ(reread.dataForKey("Blob"), (PropertyList::Data{0, 1, 2, 255}));
  EXPECT_FALSE(reread.hasValue("Removed"));
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"defaults"}) << "no temporary file is left";
}

TEST(UserDefaults, OnlyAbsenceReadsAsNothing) {
  testsupport::TemporaryFolder folder;
  UserDefaults defaults(folder.file("defaults"));
  EXPECT_FALSE(defaults.hasValue("Flag"));
  EXPECT_FALSE(defaults.boolForKey("Flag"));
  EXPECT_EQ(defaults.integerForKey("Flag"), 0);
  EXPECT_TRUE(defaults.objectForKey("Flag").isNone());

  defaults.setBool("Flag", false);
  EXPECT_TRUE(defaults.hasValue("Flag")) << "a stored NO is present";
  EXPECT_FALSE(defaults.boolForKey("Flag"));

  // The kinds cross as the property-list value reads them; here only that the store keeps the kind.
  defaults.setInteger("Value", 2);
  EXPECT_TRUE(defaults.boolForKey("Value"));
  EXPECT_FLOAT_EQ(defaults.floatForKey("Value"), 2.0f);
  defaults.setFloat("Value", 2.9f);
  EXPECT_EQ(defaults.integerForKey("Value"), 2);
}

TEST(UserDefaults, TheOlderIntegerFileIsReadAndRewrittenWithTheNextChange) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("defaults");
  std::ofstream(path) << "int LastSessionId 12\nint broken\nfloat other 1.5\nint lastOpenedMenu x\nint Negative -4\n";
  {
    UserDefaults defaults(path);
    EXPECT_EQ(defaults.integerForKey("LastSessionId"), 12);
    EXPECT_EQ(defaults.integerForKey("Negative"), -4);
    EXPECT_FALSE(defaults.hasValue("broken"));
    EXPECT_FALSE(defaults.hasValue("other"));
    EXPECT_FALSE(defaults.hasValue("lastOpenedMenu"));
    EXPECT_TRUE(defaults.setBool("ShowTooltips", true));
  }
  EXPECT_EQ(platform::readWholeFile(path)->rfind("<?xml", 0), 0u) << "migrated to the property-list form";
  const UserDefaults reread(path);
  EXPECT_EQ(reread.integerForKey("LastSessionId"), 12);
  EXPECT_TRUE(reread.boolForKey("ShowTooltips"));
}

TEST(UserDefaults, ADamagedFileStartsEmptyAndIsKeptAside) {
  // 100,000 nested arrays (1.5 MB) overflow the stack of a recursive parse: the start must survive them.
  std::string deep = "<plist><dict><key>LastSessionId</key>";
  for (int i = 0; i < 100000; ++i) deep += "<array>";
  for (const std::string& document : {std::string("<plist><dict><key>LastSessionId</key></dict></plist>"), deep}) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("defaults");
    std::ofstream(path) << document;
    testing::internal::CaptureStderr();
    UserDefaults defaults(path);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("are damaged"), std::string::npos);
    EXPECT_FALSE(defaults.hasValue("LastSessionId"));
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
  }
}

TEST(UserDefaults, AnUnwritableFileKeepsTheValueInMemoryUntilItCanBeWritten) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("missing/defaults");
  UserDefaults defaults(path);
  EXPECT_FALSE(defaults.setInteger("LastSessionId", 4));
  EXPECT_EQ(defaults.integerForKey("LastSessionId"), 4);
  EXPECT_FALSE(defaults.synchronize());

  std::filesystem::create_directory(folder.file("missing"));
  EXPECT_TRUE(defaults.synchronize());
  EXPECT_EQ(UserDefaults(path).integerForKey("LastSessionId"), 4);
}

TEST(UserDefaults, ABatchWritesTheFileOnceAtItsEnd) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("defaults");
  UserDefaults defaults(path);
  {
    UserDefaults::Batch batch(defaults);
    EXPECT_TRUE(defaults.setInteger("HintOffsetX", -200));
    {
      UserDefaults::Batch inner(defaults);
      EXPECT_TRUE(defaults.setInteger("HintOffsetY", -100));
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing written while a batch is open";
    EXPECT_EQ(defaults.integerForKey("HintOffsetY"), -100);
  }
  const UserDefaults reread(path);
  EXPECT_EQ(reread.integerForKey("HintOffsetX"), -200);
  EXPECT_EQ(reread.integerForKey("HintOffsetY"), -100);
}

// The defaults hold the sharing back-ends' keys and pass phrases: whatever the umask and whatever
// mode the file had (a user's own chmod, a file of an older version), each save leaves it the
// user's alone, and so do the presets, which carry credentials.
TEST(UserDefaults, TheFilesHoldingSecretsAreTheUsersAloneAfterEverySave) {
  const testsupport::ScopedUmask umask(0);
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("defaults");
  UserDefaults defaults(path);
  EXPECT_TRUE(defaults.setObject("TumblrConsumerSecret", PropertyList::string("secret")));
  EXPECT_EQ(testsupport::fileMode(path), 0600u);
  for (const std::filesystem::perms wider : {std::filesystem::perms(0644), std::filesystem::perms(0666)}) {
    std::filesystem::permissions(path, wider);
    EXPECT_TRUE(defaults.setInteger("LastSessionId", 3));
    EXPECT_EQ(testsupport::fileMode(path), 0600u);
  }

  ASSERT_TRUE(platform::writePresets(folder.path().string(), PropertyList::dictionary()));
  EXPECT_EQ(testsupport::fileMode(folder.file(platform::KPresetsFileName)), 0600u);
}

}  // namespace
