// The content of the tutorials: built in code, chosen by a tutorial id, in the language of the moment.
#pragma once

#include "platform/PropertyList.h"

#include <memory>
#include <string>
#include <vector>

// One record of a tutorial: string keys to strings, integers, booleans or the null marker.
using TutorialRecord = platform::PropertyList::Dictionary;
using TutorialSection = std::vector<TutorialRecord>;
// The sections of one tutorial, in order.
using TutorialContent = std::vector<TutorialSection>;

// What a record is; the value of its "typeOfCell".
enum class TutorialCellType : int {
  Header = 0,
  Video = 1,
  ShortStep = 2,
  Overview = 3,
  Step = 5,
  SubStep = 6,
  Note = 8,
};

// The articles of the tutorial list (ids 4 to 8: header, video, short steps, overview, then the step
// groups) and the older step-by-step tutorials (ids 0 to 2, plain English). The article texts are
// looked up in the string table when the object is made. Every other id has no content.
class TutorialsData {
 public:
  static constexpr const char* kTitle = "title";
  static constexpr const char* kTypeOfCell = "typeOfCell";
  static constexpr const char* kMoreTitleNumber = "moreTitleNumber";
  static constexpr const char* kVideoName = "videoName";
  static constexpr const char* kFormat = "format";
  static constexpr const char* kFirstFrameImgName = "firstFrameImgName";
  static constexpr const char* kVideoURL = "videoURL";
  static constexpr const char* kDescription = "description";
  static constexpr const char* kSecondTitle = "secondTitle";
  static constexpr const char* kIconResName = "iconResName";
  static constexpr const char* kSeparatorIsVisible = "separatorIsVisible";

  // The article sections before the step groups.
  static constexpr size_t kHeaderSection = 0;
  static constexpr size_t kVideoSection = 1;
  static constexpr size_t kShortStepsSection = 2;
  static constexpr size_t kOverviewSection = 3;
  static constexpr size_t kFirstStepGroupSection = 4;

  explicit TutorialsData(int tutorialId);

  // The content; null for an id without content. The same content on every call; a holder of the
  // pointer keeps it alive after this object is gone.
  std::shared_ptr<const TutorialContent> getArray() const { return tutorialDataArray; }

  // The value that stands for "no value" in a record (an icon-less step keeps its "iconResName").
  static platform::PropertyList nullMarker() { return {}; }
  // Whether the record holds the key with the null marker (an absent key is not the marker).
  static bool isNullMarker(const TutorialRecord& record, const std::string& key);
  static TutorialCellType cellType(const TutorialRecord& record);

 private:
  static TutorialContent fillArrayWithDataForRemoveObjects();
  static TutorialContent fillArrayWithDataForRemoveLines();
  static TutorialContent fillArrayWithDataForQuickBrush();
  static TutorialContent fillArrayWithDataForRemoveBlemishes();
  static TutorialContent fillArrayWithDataForCloneStamp();
  static TutorialContent fillArrayWithDataForRetouch();
  static TutorialContent fillArrayWithDataForEdits();
  static TutorialContent fillArrayWithDataForBrushes();

  std::shared_ptr<const TutorialContent> tutorialDataArray;
};
