// One titled group of a tutorial article's full text: a title strip over the group's steps.
#pragma once

#include "Retouch/Help/TutorialStepView.h"
#include "Retouch/Help/TutorialsData.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <vector>

// Scheme 0 is an ordinary group: a light 38-point strip with a grey title, a grey line along its
// bottom and a green underline under the title. Scheme 1 is the dark group of tips: a clear
// 50-point strip on a dark background with the white title resting on its bottom. The first record
// gives the title and is also the group's first step; a group holds at least one record.
class TutorialStepContainerView : public ui::View {
 public:
  static constexpr uint64_t kOrdinaryScheme = 0;
  static constexpr uint64_t kDarkScheme = 1;
  static constexpr double kOrdinaryStripHeight = 38;
  static constexpr double kDarkStripHeight = 50;
  static constexpr double kStepGap = 25;
  static constexpr double kTitleLeft = 30;
  static constexpr double kTitleExtraWidth = 10;
  static constexpr double kCentredTitleMaxWidth = 60;
  static constexpr double kFontSize = 12;
  static constexpr double kUnderlineHeight = 1.5;
  static constexpr int kGreyLineTag = 100;
  static constexpr int kGreenUnderlineTag = 101;

  TutorialStepContainerView(const ui::Rect& frame, const TutorialSection& records, uint64_t colorScheme);

  // The strip, then each step with the gap above it and one more gap below the last.
  double getTotalHeight() const;
  // Lays the strip, the title and every step out again for the width; the group's own frame is
  // left to the caller.
  void updateControlsToFitSize(const ui::Size& size);

 private:
  double stripHeight() const;
  void createStepLabelWithFrame(const ui::Rect& frame, uint64_t colorScheme, const std::string& title);
  void updateStepLabelViewWithNewSize(const ui::Size& size);
  void layoutSteps(double width);

  ui::View* _stepLabelBgView = nullptr;
  ui::Label* _steplabel = nullptr;
  std::vector<TutorialStepView*> _itemsArray;
  uint64_t _colorScheme = kOrdinaryScheme;
};
