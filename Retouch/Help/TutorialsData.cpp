// The content of the tutorials: built in code, chosen by a tutorial id, in the language of the moment.
#include "Retouch/Help/TutorialsData.h"

// Each listed id maps to one builder. Id 3 and any other id return early and leave the content
// null. The content is built once and shared as const.
TutorialsData::TutorialsData(int tutorialId) {
  TutorialContent (*builder)() = nullptr;
  switch (tutorialId) {
    case 0: builder = &fillArrayWithDataForRetouch; break;
    case 1: builder = &fillArrayWithDataForEdits; break;
    case 2: builder = &fillArrayWithDataForBrushes; break;
    case 4: builder = &fillArrayWithDataForRemoveObjects; break;
    case 5: builder = &fillArrayWithDataForRemoveLines; break;
    case 6: builder = &fillArrayWithDataForRemoveBlemishes; break;
    case 7: builder = &fillArrayWithDataForQuickBrush; break;
    case 8: builder = &fillArrayWithDataForCloneStamp; break;
    default: return;
  }
  tutorialDataArray = std::make_shared<const TutorialContent>(builder());
}

// A key that is absent gives false, not true.
bool TutorialsData::isNullMarker(const TutorialRecord& record, const std::string& key) {
  const auto found = record.find(key);
  return found != record.end() && found->second.isNone();
}

// A record without "typeOfCell" counts as 0, Header. The stored integer is cast without checking
// that it names a listed type.
TutorialCellType TutorialsData::cellType(const TutorialRecord& record) {
  const auto found = record.find(kTypeOfCell);
  return static_cast<TutorialCellType>(found == record.end() ? 0 : found->second.intValue());
}
