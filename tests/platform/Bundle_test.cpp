// The bundle: resources by name and type, information keys, localised strings and the marker rule;
// the presets file read from the user's copy before the bundle's and written to the user's only.
#include "platform/Bundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Presets.h"
#include "platform/PropertyListXml.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::Bundle;
using platform::PropertyList;

// Missing parent folders are created first, so a path like en.lproj/Localizable.strings can be
// written into a fresh temporary folder.
void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

class BundleTest : public testing::Test {
 protected:
  BundleTest() {
    writeText(folder.path() / "en.lproj/Localizable.strings",
              "/* English */\n\"EN\" = \"EN\";\n\"Info\" = \"Info\";\n\"Only English\" = \"only\\tenglish \\\"quoted\\\"\";\n");
    writeText(folder.path() / "ru.lproj/Localizable.strings",
              "// Russian\n\"EN\" = \"RU\";\n\"Info\"=\"\\u0418\\u043d\\u0444\\u043e\";\n");
    writeText(folder.path() / "ru.lproj/Tools.strings", "\"Clone\" = \"Klon\";\n");
  }
  // Members are initialised before the constructor body runs, so the folder exists when the tables
  // are written.
  testsupport::TemporaryFolder folder;
};

TEST_F(BundleTest, FindsResourcesByNameAndType) {
  writeText(folder.path() / "programs_data.bin", "x");
  const Bundle bundle(folder.path().string(), "en");
  EXPECT_EQ(bundle.pathForResource("programs_data", "bin"), (folder.path() / "programs_data.bin").string());
  // An empty type means the name already carries its extension.
  EXPECT_EQ(bundle.pathForResource("programs_data.bin", ""), (folder.path() / "programs_data.bin").string());
  EXPECT_EQ(bundle.pathForResource("programs_data", "png"), "");
  // A matching directory (en.lproj) is not returned: only files are resources.
  EXPECT_EQ(bundle.pathForResource("en", "lproj"), "") << "folders are not resources";
  EXPECT_EQ(bundle.pathForResource("", ""), "");
}

// Lookup order: the bundle's language, then English, then the given default, then the key itself.
TEST_F(BundleTest, LocalisesFromTheLanguageThenEnglishThenTheValueOrKey) {
  const Bundle russian(folder.path().string(), "ru");
  EXPECT_EQ(russian.localizedString("Info"), "\xd0\x98\xd0\xbd\xd1\x84\xd0\xbe");
  // The English value comes back with its \t and \" escapes already turned into a tab and quote
  // marks.
  EXPECT_EQ(russian.localizedString("Only English"), "only\tenglish \"quoted\"");
  EXPECT_EQ(russian.localizedString("Missing"), "Missing");
  EXPECT_EQ(russian.localizedString("Missing", "Fallback"), "Fallback");
  // The third argument picks the table file, here ru.lproj/Tools.strings.
  EXPECT_EQ(russian.localizedString("Clone", "", "Tools"), "Klon");
  // German has no table, so the English value is used.
  EXPECT_EQ(Bundle(folder.path().string(), "de").localizedString("Info"), "Info");
}

TEST_F(BundleTest, TheMarkerKeyChoosesUpperCaseTitlesForUkrainianAndRussianOnly) {
  struct Case {
    const char* language;
    const char* marker;
    bool upperCase;
  };
  writeText(folder.path() / "uk.lproj/Localizable.strings", "\"EN\" = \"UK\";\n");
  writeText(folder.path() / "fr.lproj/Localizable.strings", "\"EN\" = \"FR\";\n");
  // German has no table and falls back to the English marker "EN"; French has its own marker but
  // still gets no upper-case titles.
  for (const Case& c : {Case{"ru", "RU", true}, Case{"uk", "UK", true}, Case{"fr", "FR", false},
                        Case{"en", "EN", false}, Case{"de", "EN", false}}) {
    const std::string marker = Bundle(folder.path().string(), c.language).localizedString("EN");
    EXPECT_EQ(marker, c.marker) << c.language;
    EXPECT_EQ(platform::languageMarkerWantsUpperCaseTitles(marker), c.upperCase) << c.language;
  }
}

TEST_F(BundleTest, ADamagedTableKeepsTheEntriesBeforeTheDamage) {
  // The second line lacks its semicolon, so reading stops there: "a" survives, "c" is lost and its
  // key comes back as is.
  writeText(folder.path() / "en.lproj/Broken.strings", "\"a\" = \"1\";\n\"b\" = \"2\"\n\"c\" = \"3\";\n");
  // Capture starts before the bundle is made and queried, so the damage log is caught whichever
  // step writes it.
  testing::internal::CaptureStderr();
  const Bundle bundle(folder.path().string(), "en");
  EXPECT_EQ(bundle.localizedString("a", "", "Broken"), "1");
  EXPECT_EQ(bundle.localizedString("c", "", "Broken"), "c");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("en.lproj/Broken.strings is damaged at line 3"),
            std::string::npos);
}

TEST_F(BundleTest, VersionKeysComeFromTheInformationList) {
  ASSERT_TRUE(platform::writePropertyListFile(
      (folder.path() / "Info.plist").string(),
      PropertyList::dictionary({{"CFBundleVersion", PropertyList::string("42")},
                                {"CFBundleShortVersionString", PropertyList::string("1.2")}})));
  const Bundle bundle(folder.path().string(), "en");
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleVersion").stringValue(), "42");
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue(), "1.2");
  EXPECT_TRUE(bundle.objectForInfoDictionaryKey("Missing").isNone());
  // A bundle folder that does not exist gives an empty dictionary rather than none.
  EXPECT_TRUE(Bundle((folder.path() / "none").string(), "en").infoDictionary().dictionaryValue().empty());
}

TEST(Bundle, TheBuiltBundleCarriesVersionAndMarker) {
  const Bundle& bundle = Bundle::mainBundle();
  EXPECT_FALSE(bundle.objectForInfoDictionaryKey("CFBundleVersion").stringValue().empty());
  EXPECT_FALSE(bundle.objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue().empty());
  // Runs against the main bundle's real resources, so the shipped tables must carry the language
  // marker.
  EXPECT_EQ(Bundle(bundle.resourcePath(), "ru").localizedString("EN"), "RU");
  EXPECT_EQ(Bundle(bundle.resourcePath(), "uk").localizedString("EN"), "UK");
  EXPECT_EQ(Bundle(bundle.resourcePath(), "en").localizedString("EN"), "EN");
  // The editing screen's alerts are translated in every table.
  for (const char* key : {"Not enough disk space. Your last change was not saved.", "This file cannot be opened.",
                          "This picture is too large to be opened on this device.", "This change cannot be undone."}) {
    // English maps each key to itself, while the ru and uk tables must hold a different text, a
    // translation.
    EXPECT_EQ(Bundle(bundle.resourcePath(), "en").localizedString(key), key);
    EXPECT_NE(Bundle(bundle.resourcePath(), "ru").localizedString(key), key);
    EXPECT_NE(Bundle(bundle.resourcePath(), "uk").localizedString(key), key);
  }
}

TEST(Presets, TheUsersCopyWinsAndChangesGoOnlyThere) {
  testsupport::TemporaryFolder bundleFolder, userFolder;
  const Bundle bundle(bundleFolder.path().string(), "en");
  // The user folder is checked first, then the bundle; with neither save.dat present the result is
  // an empty dictionary.
  EXPECT_TRUE(platform::readPresets(userFolder.path().string(), bundle).dictionaryValue().empty())
      << "neither file: an empty dictionary";

  const PropertyList shipped = PropertyList::dictionary({{"LandscapeMode", PropertyList::boolean(false)}});
  ASSERT_TRUE(platform::writePropertyListFile(bundleFolder.file("save.dat"), shipped));
  EXPECT_TRUE(platform::readPresets(userFolder.path().string(), bundle) == shipped);

  PropertyList changed = shipped;
  changed.set("ImageProportion", PropertyList::integer(2));
  // writePresets is given only the user folder, so the bundle's copy cannot change.
  ASSERT_TRUE(platform::writePresets(userFolder.path().string(), changed));
  EXPECT_TRUE(platform::readPresets(userFolder.path().string(), bundle) == changed);
  EXPECT_TRUE(*platform::readPropertyListFile(bundleFolder.file("save.dat")) == shipped) << "the bundle is untouched";

  // This file parses, but its root is an array, so it counts as damaged: reading falls back to the
  // bundle's copy and logs why.
  writeText(userFolder.path() / "save.dat", "<plist><array/></plist>");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(platform::readPresets(userFolder.path().string(), bundle) == shipped);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("are damaged; reading the bundle's"), std::string::npos);
}

// g_presets is process-wide, so it is saved first and restored on the last line for the tests that
// follow.
TEST(Presets, TheProcesssDictionaryReadsAMissingKeyAsFalse) {
  const PropertyList saved = g_presets.dictionary();
  g_presets.replace(PropertyList::dictionary({{"LandscapeMode", PropertyList::boolean(true)}}));
  EXPECT_TRUE(g_presets.boolValue("LandscapeMode"));
  // A missing key reads as false through boolValue, while value() answers none, so callers can
  // tell absent from false.
  EXPECT_FALSE(g_presets.boolValue("NoSuchKey"));
  EXPECT_TRUE(g_presets.value("NoSuchKey").isNone());
  g_presets.set("ImageProportion", PropertyList::integer(1));
  EXPECT_EQ(g_presets.value("ImageProportion").intValue(), 1);
  EXPECT_TRUE(g_presets.dictionary().contains("LandscapeMode"));
  g_presets.replace(saved);
}

}  // namespace
