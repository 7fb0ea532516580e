// The tutorial content: which ids have it, how the articles are laid out, and how their texts follow
// the interface language.
#include "Retouch/Help/TutorialsData.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A missing key returns a static default-constructed value instead of throwing, so helpers read
// absent keys as an empty string or false; being static, the returned reference stays valid.
const platform::PropertyList& tutorialsDataValue(const TutorialRecord& record, const std::string& key) {
  static const platform::PropertyList absent;
  const auto found = record.find(key);
  return found == record.end() ? absent : found->second;
}

std::string tutorialsDataString(const TutorialRecord& record, const std::string& key) {
  return tutorialsDataValue(record, key).stringValue();
}

// Ids that have full articles; ids 0 to 2 also have content but are not checked as articles here.
constexpr int kTutorialsDataArticleIds[] = {4, 5, 6, 7, 8};

// Ids -1, 3 and 9 have no content and give null; ids 0 to 2 have four sections, articles 6 to 10.
TEST(TutorialsDataTest, SectionCountsByTutorialId) {
  struct Case {
    int id;
    std::optional<size_t> sections;
  };
  const Case cases[] = {{-1, std::nullopt}, {0, 4}, {1, 4}, {2, 4}, {3, std::nullopt}, {4, 9},
                        {5, 7},             {6, 7}, {7, 6}, {8, 10}, {9, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const TutorialsData data(c.id);
    if (!c.sections) {
      EXPECT_EQ(data.getArray(), nullptr);
      continue;
    }
    ASSERT_NE(data.getArray(), nullptr);
    EXPECT_EQ(data.getArray()->size(), *c.sections);
    // Repeated calls return the same shared object rather than a new copy.
    EXPECT_EQ(data.getArray(), data.getArray());
  }
}

// Every article opens with a header, one video record, its short steps and one overview, then step
// groups whose first row is a Step or Note and whose other rows are sub-steps; no section is
// empty.
TEST(TutorialsDataTest, ArticlesOpenWithHeaderVideoShortStepsAndOverviewThenStepGroups) {
  struct Case {
    int id;
    const char* title;
    const char* moreTitleNumber;
    const char* videoName;
    size_t shortSteps;
  };
  const Case cases[] = {{4, "Removing Unwanted Objects", "1", "tutorials_removing object", 3},
                        {5, "Removing Lines", "2", "tutorials_removing lines", 3},
                        {6, "Removing Blemishes", "4", "tutorials_removing_blemishes", 2},
                        {7, "Removing Small Objects Quickly", "3", "tutorials_removing small object_quickly", 2},
                        {8, "Using Clone Stamp", "5", "tutorials_using clone stamp", 3}};
  // English, because the titles compared below are the English ones.
  testsupport::ScopedEnvironment english("LANGUAGE", "en");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto content = TutorialsData(c.id).getArray();
    ASSERT_NE(content, nullptr);
    const TutorialRecord& header = content->at(TutorialsData::kHeaderSection).at(0);
    EXPECT_EQ(tutorialsDataString(header, "title"), c.title);
    EXPECT_EQ(tutorialsDataString(header, "moreTitleNumber"), c.moreTitleNumber);
    const auto& videoSection = content->at(TutorialsData::kVideoSection);
    ASSERT_EQ(videoSection.size(), 1u);
    EXPECT_EQ(tutorialsDataString(videoSection[0], "videoName"), c.videoName);
    EXPECT_EQ(tutorialsDataString(videoSection[0], "format"), "mp4");
    // rfind at position 0 tests only whether the URL begins with the prefix.
    EXPECT_EQ(tutorialsDataString(videoSection[0], "videoURL").rfind("https://", 0), 0u);
    EXPECT_EQ(content->at(TutorialsData::kShortStepsSection).size(), c.shortSteps);
    EXPECT_EQ(content->at(TutorialsData::kOverviewSection).size(), 1u);

    // Indexed by section number, so the fixed sections are expected in this order before
    // kFirstStepGroupSection.
    const TutorialCellType fixedSections[] = {TutorialCellType::Header, TutorialCellType::Video,
                                              TutorialCellType::ShortStep, TutorialCellType::Overview};
    for (size_t section = 0; section < content->size(); ++section) {
      const auto& records = content->at(section);
      ASSERT_FALSE(records.empty()) << "section " << section;
      for (size_t row = 0; row < records.size(); ++row) {
        const TutorialCellType type = TutorialsData::cellType(records[row]);
        if (section < TutorialsData::kFirstStepGroupSection)
          EXPECT_EQ(type, fixedSections[section]) << section << "," << row;
        else if (row == 0)
          EXPECT_TRUE(type == TutorialCellType::Step || type == TutorialCellType::Note) << section;
        else
          EXPECT_EQ(type, TutorialCellType::SubStep) << section << "," << row;
      }
    }
  }
}

// Short steps and the first step of each group are named by the localised "Step" and a number
// counted from 1 within their own section kind.
TEST(TutorialsDataTest, StepNamesUseTheTranslatedWordAndCountFromOne) {
  // Three interface languages, each with its translated word for "Step".
  for (const auto& [language, word] : {std::pair{"en", "Step"}, std::pair{"ru", "Шаг"}, std::pair{"uk", "Крок"}}) {
    testsupport::ScopedEnvironment inLanguage("LANGUAGE", language);
    for (const int id : kTutorialsDataArticleIds) {
      SCOPED_TRACE(std::string(language) + " " + std::to_string(id));
      const auto content = TutorialsData(id).getArray();
      const auto& shortSteps = content->at(TutorialsData::kShortStepsSection);
      for (size_t i = 0; i < shortSteps.size(); ++i)
        EXPECT_EQ(tutorialsDataString(shortSteps[i], "title"), std::string(word) + " " + std::to_string(i + 1));
      // Group steps are numbered apart from the short steps, and Note groups are skipped without
      // advancing the count; e.g. short steps "Step 1" to "Step 3" and groups "Step 1", "Step 2",
      // and so on.
      int stepNumber = 0;
      for (size_t section = TutorialsData::kFirstStepGroupSection; section < content->size(); ++section) {
        const TutorialRecord& first = content->at(section).at(0);
        if (TutorialsData::cellType(first) != TutorialCellType::Step) continue;
        EXPECT_EQ(tutorialsDataString(first, "title"), std::string(word) + " " + std::to_string(++stepNumber));
      }
      // Every article has at least two numbered step groups.
      EXPECT_GE(stepNumber, 2);
    }
  }
}

// The tips group is the last section of article 4, a Note titled in lower case in all three
// languages.
TEST(TutorialsDataTest, TheTipsTitleIsLowerCaseInEveryLanguage) {
  for (const auto& [language, title] : {std::pair{"en", "tips & tricks"}, std::pair{"ru", "советы и хитрости"},
                                        std::pair{"uk", "поради та хитрощі"}}) {
    SCOPED_TRACE(language);
    testsupport::ScopedEnvironment inLanguage("LANGUAGE", language);
    const auto content = TutorialsData(4).getArray();
    const TutorialRecord& tips = content->back().at(0);
    EXPECT_EQ(TutorialsData::cellType(tips), TutorialCellType::Note);
    EXPECT_EQ(tutorialsDataString(tips, "title"), title);
  }
}

// A step group's record without an icon keeps the key with the null marker; a short step without an
// icon has no key at all, which is not the marker.
TEST(TutorialsDataTest, IconlessGroupRecordsHoldTheNullMarker) {
  // In article 4, section 5 opens with an icon-less step holding the marker, followed by a
  // sub-step with a real icon name.
  const auto content = TutorialsData(4).getArray();
  const TutorialRecord& markWithLassoOrBrush = content->at(5).at(0);
  ASSERT_TRUE(markWithLassoOrBrush.count("iconResName"));
  EXPECT_TRUE(TutorialsData::isNullMarker(markWithLassoOrBrush, "iconResName"));
  const TutorialRecord& lasso = content->at(5).at(1);
  EXPECT_FALSE(TutorialsData::isNullMarker(lasso, "iconResName"));
  EXPECT_EQ(tutorialsDataString(lasso, "iconResName"), "lasso_quick_active.png");
  const TutorialRecord& shortStep = content->at(TutorialsData::kShortStepsSection).at(0);
  EXPECT_FALSE(shortStep.count("iconResName"));
  EXPECT_FALSE(TutorialsData::isNullMarker(shortStep, "iconResName"));

  // Every record of every article's step groups has the icon key, marker or not.
  for (const int id : kTutorialsDataArticleIds) {
    const auto article = TutorialsData(id).getArray();
    for (size_t section = TutorialsData::kFirstStepGroupSection; section < article->size(); ++section)
      for (const TutorialRecord& record : article->at(section)) {
        SCOPED_TRACE(std::to_string(id) + ": " + tutorialsDataString(record, "description"));
        EXPECT_TRUE(record.count("iconResName"));
      }
  }
}

// The key's presence is what marks a record: only the first step group, which holds one record
// with the flag true, and any record titled "Loupe Tool" have it.
TEST(TutorialsDataTest, SeparatorMarksTheFirstGroupOfEveryArticleAndTheLoupeSubStep) {
  testsupport::ScopedEnvironment english("LANGUAGE", "en");
  for (const int id : kTutorialsDataArticleIds) {
    SCOPED_TRACE(id);
    const auto content = TutorialsData(id).getArray();
    const auto& firstGroup = content->at(TutorialsData::kFirstStepGroupSection);
    ASSERT_EQ(firstGroup.size(), 1u);
    EXPECT_TRUE(tutorialsDataValue(firstGroup[0], "separatorIsVisible").boolValue());
    for (size_t section = 0; section < content->size(); ++section)
      for (size_t row = 0; row < content->at(section).size(); ++row) {
        const TutorialRecord& record = content->at(section)[row];
        const bool marked = record.count("separatorIsVisible") > 0;
        const bool expected = section == TutorialsData::kFirstStepGroupSection ||
                              tutorialsDataString(record, "title") == "Loupe Tool";
        EXPECT_EQ(marked, expected) << section << "," << row;
      }
  }
}

// Every text the articles look up has its own entry in the Russian table: a key that misses the
// table would show the English text.
TEST(TutorialsDataTest, EveryLookedUpArticleTextIsTranslated) {
  // Each language's content is built inside its own scope, so the English and Russian articles are
  // built apart and compared field by field.
  for (const int id : kTutorialsDataArticleIds) {
    std::shared_ptr<const TutorialContent> english;
    std::shared_ptr<const TutorialContent> russian;
    {
      testsupport::ScopedEnvironment inLanguage("LANGUAGE", "en");
      english = TutorialsData(id).getArray();
    }
    {
      testsupport::ScopedEnvironment inLanguage("LANGUAGE", "ru");
      russian = TutorialsData(id).getArray();
    }
    ASSERT_EQ(english->size(), russian->size());
    for (size_t section = 0; section < english->size(); ++section)
      for (size_t row = 0; row < english->at(section).size(); ++row)
        for (const char* key : {"title", "description", "secondTitle"}) {
          const std::string text = tutorialsDataString(english->at(section)[row], key);
          // Missing keys read as empty here and are skipped with empty texts.
          if (text.empty()) continue;
          // A text identical to the English one would be an entry the Russian table lacks.
          EXPECT_NE(tutorialsDataString(russian->at(section)[row], key), text) << id << ": " << text;
        }
  }
}

}  // namespace
