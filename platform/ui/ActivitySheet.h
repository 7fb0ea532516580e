// The activity sheet: a text and a picture handed to what this desktop offers for them.
#pragma once

#include "platform/ui/AlertController.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The kinds of hand-over a sheet may offer or a caller may exclude. This desktop has Mail and Copy;
// the others name hand-overs of other systems, so that callers can exclude them by type.
inline constexpr const char* kActivityTypeMail = "Mail";
inline constexpr const char* kActivityTypeCopyToPasteboard = "CopyToPasteboard";
inline constexpr const char* kActivityTypeAirDrop = "AirDrop";
inline constexpr const char* kActivityTypePrint = "Print";
inline constexpr const char* kActivityTypeAssignToContact = "AssignToContact";
inline constexpr const char* kActivityTypeSaveToCameraRoll = "SaveToCameraRoll";
inline constexpr const char* kActivityTypeAddToReadingList = "AddToReadingList";
inline constexpr const char* kActivityTypePostToFlickr = "PostToFlickr";
inline constexpr const char* kActivityTypePostToVimeo = "PostToVimeo";

// A sheet of one button per offered activity and a cancel button. Mail is offered when the desktop
// portal offers mail: the user's mail program gets the text as the body and the picture as a PNG
// attachment. Copy puts the text on the clipboard through SDL. Excluded types are left out.
// On a tablet it is a popover from the source view and rectangle; on a phone an action sheet.
class ActivitySheet : public AlertController {
 public:
  static constexpr const char* kAttachmentName = "activity-picture.png";
  // The activity chosen and whether the hand-over began; Cancel reports no type and false.
  using Completion = std::function<void(const std::string& activityType, bool completed)>;

  ActivitySheet(std::string text, std::shared_ptr<const Image> image, const std::vector<std::string>& excludedTypes);

  const std::vector<std::string>& offeredActivityTypes() const { return m_offered; }
  void setCompletion(Completion completion) { m_handOver->completion = std::move(completion); }

  // Presents the sheet over presenter: as a popover pointing at sourceRect of sourceView on a
  // tablet, at the bottom of the window on a phone.
  static ActivitySheet& present(std::unique_ptr<ActivitySheet> sheet, ViewController& presenter, View& sourceView,
                                const Rect& sourceRect, bool tablet);

 private:
  // What the buttons hand over. The sheet is gone by the time a button's action runs (an alert is
  // dismissed first), so the actions share this with it.
  struct HandOver {
    std::string text;
    std::shared_ptr<const Image> image;
    Completion completion;

    void perform(const std::string& activityType) const;
    bool mail() const;
    bool copy() const;
  };

  std::shared_ptr<HandOver> m_handOver;
  std::vector<std::string> m_offered;
};

}  // namespace ui
