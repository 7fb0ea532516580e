// The records the tutorial articles are made of, with their texts looked up in the string table.
#include "Retouch/Help/TutorialRecords.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "platform/AppAddresses.h"

#include <cstdio>

namespace tutorial_records {
namespace {

using platform::PropertyList;

// Cell types are stored in the property list as their integer values.
PropertyList typeOfCell(TutorialCellType type) { return PropertyList::integer(static_cast<int>(type)); }

PropertyList iconValue(const std::optional<std::string>& icon) {
  // An absent icon is stored as the null marker rather than left out, which is what
  // configureStepCell tests with isNullMarker.
  return icon ? PropertyList::string(*icon) : TutorialsData::nullMarker();
}

TutorialRecord groupRecord(std::string title, const std::string& descriptionKey,
                           const std::optional<std::string>& icon, TutorialCellType type) {
  // Step, sub-step and note records share this shape: a ready title, a localized description, an
  // icon or the null marker, and the cell type.
  return {{TutorialsData::kTitle, PropertyList::string(std::move(title))},
          {TutorialsData::kDescription, PropertyList::string(helpLocalized(descriptionKey))},
          {TutorialsData::kIconResName, iconValue(icon)},
          {TutorialsData::kTypeOfCell, typeOfCell(type)}};
}

}  // namespace

std::string stepName(int number) {
  // The number is formatted in decimal after the localized step word and a space; 16 bytes hold
  // any int with its sign.
  char numberText[16];
  std::snprintf(numberText, sizeof numberText, "%i", number);
  return helpLocalized("Step") + " " + numberText;
}

// Headers, videos and overviews are built as whole one-record sections, while steps come as single
// records for the caller to group. The title is localized; moreTitleNumber is stored as given.
TutorialSection header(const std::string& titleKey, const std::string& moreTitleNumber) {
  return {{{TutorialsData::kTitle, PropertyList::string(helpLocalized(titleKey))},
           {TutorialsData::kTypeOfCell, typeOfCell(TutorialCellType::Header)},
           {TutorialsData::kMoreTitleNumber, PropertyList::string(moreTitleNumber)}}};
}

TutorialSection video(const std::string& videoName, const std::string& firstFrameImgName) {
  // Stores the video name, an mp4 format, the first-frame image name, and the tutorial videos
  // address from the platform's app addresses.
  return {{{TutorialsData::kVideoName, PropertyList::string(videoName)},
           {TutorialsData::kTypeOfCell, typeOfCell(TutorialCellType::Video)},
           {TutorialsData::kFormat, PropertyList::string("mp4")},
           {TutorialsData::kFirstFrameImgName, PropertyList::string(firstFrameImgName)},
           {TutorialsData::kVideoURL, PropertyList::string(platform::appAddress(platform::AppAddress::TutorialVideos))}}};
}

TutorialRecord shortStep(int number, const std::string& descriptionKey, const std::optional<std::string>& icon) {
  TutorialRecord record{{TutorialsData::kTitle, PropertyList::string(stepName(number))},
                        {TutorialsData::kDescription, PropertyList::string(helpLocalized(descriptionKey))},
                        {TutorialsData::kTypeOfCell, typeOfCell(TutorialCellType::ShortStep)}};
  // Unlike step(), a short step without an icon gets no icon key at all rather than the null
  // marker.
  if (icon) record[TutorialsData::kIconResName] = PropertyList::string(*icon);
  return record;
}

TutorialSection overview(const std::string& paragraphKey, const std::string& headingKey) {
  // The paragraph goes under kTitle and the heading under kSecondTitle, the two keys
  // configureDescriptionCell reads.
  return {{{TutorialsData::kTitle, PropertyList::string(helpLocalized(paragraphKey))},
           {TutorialsData::kSecondTitle, PropertyList::string(helpLocalized(headingKey))},
           {TutorialsData::kTypeOfCell, typeOfCell(TutorialCellType::Overview)}}};
}

TutorialRecord step(int number, const std::string& descriptionKey, const std::optional<std::string>& icon) {
  return groupRecord(stepName(number), descriptionKey, icon, TutorialCellType::Step);
}

TutorialRecord subStep(const std::string& descriptionKey, const std::optional<std::string>& icon,
                       const std::string& titleKey) {
  // An empty titleKey gives an empty title with no lookup.
  return groupRecord(titleKey.empty() ? std::string() : helpLocalized(titleKey), descriptionKey, icon,
                     TutorialCellType::SubStep);
}

TutorialRecord note(std::string title, const std::string& descriptionKey) {
  // A note's title is used as given, not localized, and it always has no icon.
  return groupRecord(std::move(title), descriptionKey, kNoIcon, TutorialCellType::Note);
}

// Localized first, then passed through utf8ChangeCase with false, like the overview heading in
// configureDescriptionCell.
std::string tipsTitle() { return utf8ChangeCase(helpLocalized("Tips & Tricks"), false); }

// Takes the record by value and returns it with kSeparatorIsVisible set true, so it can wrap a
// step() or note() call inline.
TutorialRecord withSeparator(TutorialRecord record) {
  record[TutorialsData::kSeparatorIsVisible] = PropertyList::boolean(true);
  return record;
}

}  // namespace tutorial_records
