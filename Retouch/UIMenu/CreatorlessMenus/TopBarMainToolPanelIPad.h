// The tablet's grey top bar: Undo and Redo in the middle, four history buttons on the right.
#pragma once

#include "platform/ui/View.h"

class TopBarMainToolIPadDelegate;

// A 50-point bar whatever the height of the frame it is given. Undo and Redo carry no action yet;
// "S", "I", "H" and "ORG" (tags 3, 2, 0, 1) keep to the right edge and reach the delegate.
// Nothing in the program shows the bar. Main thread only.
class TopBarMainToolPanelIPad : public ui::View {
 public:
  static constexpr double KHeight = 50;
  static constexpr double KButtonSide = 46;
  static constexpr double KButtonTop = 2;

  explicit TopBarMainToolPanelIPad(const ui::Rect& frame);

  // Not owned; null leaves the presses unanswered.
  void setDelegate(TopBarMainToolIPadDelegate* delegate) { m_delegate = delegate; }
  void onAction(ui::View& button);

 private:
  void createPanel();

  TopBarMainToolIPadDelegate* m_delegate = nullptr;
};
