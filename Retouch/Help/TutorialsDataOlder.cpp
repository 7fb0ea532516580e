// The older step-by-step tutorials: four sections of plain English texts, not looked up.
#include "Retouch/Help/TutorialsData.h"

namespace {

using platform::PropertyList;

// The texts and picture names that differ between the older tutorials; olderTutorial supplies
// everything else. Every field is a const char* filled by aggregate order, so reordering these
// fields would silently shuffle the texts in the three callers.
struct OlderTutorialTexts {
  const char* number;
  const char* name;
  // Picture of the first group, the one-record strip that names the tutorial.
  const char* stripImage;
  const char* firstStep;
  // Pictures for the Before and After states of the before-and-after record.
  const char* before;
  const char* after;
  // The three next* fields fill the what's-next record.
  const char* nextNumber;
  const char* nextName;
  const char* nextImage;
};

// Values stored under TutorialsData::kTypeOfCell. Step, strip and sample records use 5, the
// before-and-after record uses 9, and the what's-next record uses 10.
constexpr int kOlderStepCellType = 5;
constexpr int kOlderBeforeAfterCellType = 9;
constexpr int kOlderWhatsNextCellType = 10;

// Builds one record as a map with five keys. index counts within a group, for example 0, 1 and 2
// for Steps 1 to 3.
TutorialRecord olderRecord(const char* firstTitle, const char* description, const char* image, int typeOfCell,
                           int index) {
  return {{"firstTitle", PropertyList::string(firstTitle)},
          {"description", PropertyList::string(description)},
          {"bgImageViewName", PropertyList::string(image)},
          {TutorialsData::kTypeOfCell, PropertyList::integer(typeOfCell)},
          {"index", PropertyList::integer(index)}};
}

// Returns four groups: the strip, four step records, the before-and-after pair and what's next.
// Only Step 1's text varies; Steps 2 and 3 and "Sample usage" are the same in every older
// tutorial, and "Sample usage" reuses index 0.
TutorialContent olderTutorial(const OlderTutorialTexts& texts) {
  // The only record with an activeTitle and a selected image taken from the texts.
  TutorialRecord beforeAndAfter{{"firstTitle", PropertyList::string("Before")},
                                {"activeTitle", PropertyList::string("After")},
                                {"bgImageViewName", PropertyList::string(texts.before)},
                                {"bgImageViewSelectedName", PropertyList::string(texts.after)},
                                {"index", PropertyList::integer(0)},
                                {TutorialsData::kTypeOfCell, PropertyList::integer(kOlderBeforeAfterCellType)}};
  TutorialRecord whatsNext = olderRecord(texts.nextNumber, texts.nextName, texts.nextImage,
                                         kOlderWhatsNextCellType, 0);
  // olderRecord sets neither of these keys, so both are added on top of its five entries. The
  // selected picture is the same for every older tutorial.
  whatsNext["sectionTitle"] = PropertyList::string("What`s next?");
  whatsNext["bgImageViewSelectedName"] = PropertyList::string("element3_pressed.png");
  return {
      {olderRecord(texts.number, texts.name, texts.stripImage, kOlderStepCellType, 0)},
      {olderRecord("Step 1", texts.firstStep, "image.png", kOlderStepCellType, 0),
       olderRecord("Step 2",
                   "If the area you would like to remove is big, select Lasso and draw a curve around the "
                   "object. The object inside the curve is then filled with red masking.",
                   "image.png", kOlderStepCellType, 1),
       olderRecord("Step 3", "Use Eraser to unmark part of the selection. You can adjust Eraser radius as desired.",
                   "image.png", kOlderStepCellType, 2),
       olderRecord("Sample usage", "Tap the image to see before and after image.", "image.png",
                   kOlderStepCellType, 0)},
      {beforeAndAfter},
      {whatsNext},
  };
}

}  // namespace

// The text arguments fill the struct fields in declaration order, from number through nextImage.
TutorialContent TutorialsData::fillArrayWithDataForRetouch() {
  return olderTutorial({"Tutorial 1", "Retouching Basics", "element1.png",
                        "Select brush and mark unwanted content on your photo. You can adjust Brush radius as "
                        "desired.",
                        "field.png", "element3_pressed.png", "Tutorial 2", "Brush tutorial", "element1.png"});
}

TutorialContent TutorialsData::fillArrayWithDataForEdits() {
  return olderTutorial({"Tutorial 2", "Adjustments\nBasics", "element3.png",
                        "Select parameter to adjust. You can adjust Brush radius as desired.", "field.png",
                        "element3_pressed.png", "Tutorial 3", "Brush tutorial", "element2.png"});
}

TutorialContent TutorialsData::fillArrayWithDataForBrushes() {
  return olderTutorial({"Tutorial 3", "Brush Basics", "element2.png",
                        "Select brush to draw with. You can adjust Brush radius as desired.", "element1_pressed.png",
                        "element1.png", "Tutorial 3", "Extrast tutorial", "element3.png"});
}
