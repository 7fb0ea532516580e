// The scroll view that holds the main tool buttons.
#pragma once

#include "platform/ui/ScrollView.h"

// A scroll that starts on a button takes the touch from it only when the button is a spacer
// titled " "; a tool button keeps its touch, so a small slip of the finger still picks the tool.
class MainMenuScrollView : public ui::ScrollView {
 public:
  using ui::ScrollView::ScrollView;

  bool touchesShouldCancelInContentView(ui::View& view) override;
};
