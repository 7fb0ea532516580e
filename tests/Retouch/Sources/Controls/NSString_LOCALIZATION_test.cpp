// Engine messages made display text: arguments localised once from the bundle's tables in two
// languages, and the format's places filled, per cent signs included.
#include "Retouch/Sources/Controls/NSString_LOCALIZATION.h"

#include "algotest/algotest/PreLocalizedString.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks stringWithLocalizedData on PreLocalizedString messages built by localizationMessage,
// which marks each argument as needing localisation or not and puts the arguments in order. The
// fixture writes an English and a Russian strings table into a temporary folder, points the bundle
// environment variable at that folder, and lets each test choose a language through LANGUAGE. The
// expected results show that marked arguments are looked up once, in the chosen table and then the
// English one, that unknown keys stay as written, and that each %s place takes the next argument.
// After the call the arguments are left marked as localised.
struct LocalizationArgument {
  std::string text;
  bool needsLocalization;
};

PreLocalizedString localizationMessage(const std::string& format, const std::vector<LocalizationArgument>& arguments) {
  std::vector<PreLocalizedString::LocString> strings;
  std::vector<int> order;
  for (const auto& argument : arguments) {
    // Only the first flag varies between arguments, and the argument's text is stored as given.
    strings.push_back({argument.needsLocalization, false, argument.text});
    // The order runs 0, 1, 2 and so on, so the nth %s takes the nth argument.
    order.push_back(static_cast<int>(order.size()));
  }
  return PreLocalizedString(format, std::move(strings), std::move(order));
}

// A bundle of an English and a Russian strings table, read in the language the test chooses.
class NSStringLOCALIZATION : public ::testing::Test {
 protected:
  void SetUp() override {
    writeTable("en", "\"Brush\" = \"Stroke\";\n\"Stroke\" = \"Line\";\n\"Memory\" = \"memory\";\n");
    writeTable("ru", "\"Brush\" = \"Кисть\";\n");
    // Set after the tables are written, so the bundle folder already holds both .lproj folders
    // when it is read.
    m_bundle.emplace("MENDORA_BUNDLE_DIR", m_folder.path().c_str());
  }

  // Each call replaces the previous override held in the optional, which lets one test switch
  // languages.
  void useLanguage(const char* language) { m_language.emplace("LANGUAGE", language); }

 private:
  void writeTable(const std::string& language, const std::string& text) {
    std::filesystem::create_directories(m_folder.path() / (language + ".lproj"));
    std::ofstream(m_folder.path() / (language + ".lproj") / "Localizable.strings") << text;
  }

  // Declared before the two overrides, so the folder is destroyed only after both environment
  // variables have been restored.
  testsupport::TemporaryFolder m_folder;
  std::optional<testsupport::ScopedEnvironment> m_bundle;
  std::optional<testsupport::ScopedEnvironment> m_language;
};

struct LocalizationCase {
  const char* format;
  std::vector<LocalizationArgument> arguments;
  const char* english;
  const char* russian;
};

TEST_F(NSStringLOCALIZATION, FillsTheFormatInEnglishAndRussian) {
  const LocalizationCase cases[] = {
      {"Tool: %s", {{"Brush", true}}, "Tool: Stroke", "Tool: Кисть"},
      {"%s of %s", {{"Brush", true}, {"Brush", false}}, "Stroke of Brush", "Кисть of Brush"},
      // Russian lacks the key: the English table answers.
      {"Low %s", {{"Memory", true}}, "Low memory", "Low memory"},
      {"%s!", {{"NoSuchKey", true}}, "NoSuchKey!", "NoSuchKey!"},
      {"100%", {}, "100%", "100%"},
      {"%d items", {}, "d items", "d items"},
      {"%%s done", {{"Brush", false}}, "Brush done", "Brush done"},
      {"%s", {{std::string("ab\0cd", 5), false}}, "ab", "ab"},
      {"", {{"Brush", true}}, "", ""},
  };
  // The same cases run in both languages. Only "Brush" has a Russian entry, so every other
  // localised result matches the English one.
  for (const char* language : {"en", "ru"}) {
    useLanguage(language);
    for (const auto& c : cases) {
      PreLocalizedString message = localizationMessage(c.format, c.arguments);
      EXPECT_EQ(stringWithLocalizedData(message), std::string(language) == "en" ? c.english : c.russian)
          << language << ": " << c.format;
      // After the call, no argument of the message still needs localising.
      for (int i = 0; i < message.stringsNumber(); ++i) EXPECT_FALSE(message.needsLocalizeString(i)) << c.format;
    }
  }
}

TEST_F(NSStringLOCALIZATION, ASecondCallDoesNotLocaliseAgain) {
  useLanguage("en");
  // "Brush" localises to "Stroke", which is itself a key of the table.
  PreLocalizedString message = localizationMessage("%s", {{"Brush", true}});
  // If the result were localised again it would become "Line", so getting "Stroke" twice shows the
  // lookup happened once.
  EXPECT_EQ(stringWithLocalizedData(message), "Stroke");
  EXPECT_EQ(*message.getString(0), "Stroke");
  EXPECT_EQ(stringWithLocalizedData(message), "Stroke");
}

TEST_F(NSStringLOCALIZATION, PlacesBeyondTheArgumentsAreCopiedAsWritten) {
  useLanguage("en");
  // The single argument fills the first %s, and the later places are copied as written.
  PreLocalizedString oneArgument = localizationMessage("%s and %s, %s", {{"Brush", true}});
  EXPECT_EQ(stringWithLocalizedData(oneArgument), "Stroke and %s, %s");
  PreLocalizedString none = localizationMessage("%s%", {});
  EXPECT_EQ(stringWithLocalizedData(none), "%s%");
}

TEST_F(NSStringLOCALIZATION, ComposesTextsOfAnyLength) {
  useLanguage("en");
  // A 400-character argument checks that the composed text has no fixed length limit.
  const std::string longName(400, 'n');
  PreLocalizedString message = localizationMessage("File %s: %s", {{longName, false}, {"Memory", true}});
  EXPECT_EQ(stringWithLocalizedData(message), "File " + longName + ": memory");
}

}  // namespace
