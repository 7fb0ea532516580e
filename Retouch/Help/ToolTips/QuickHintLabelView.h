// The tool tip with its one label: the strip under the top bar, and the dark and white bubbles.
#pragma once

#include <string>

#include "Retouch/Sources/UserInterface/QuickHintMaker.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"

// A tool tip. Every form takes no touches (nor does its label), so a touch reaches the control
// beneath; the touch handler runs only for a caller that enables interaction again. The label is
// owned by the view hierarchy; the view keeps a plain pointer to it.
class QuickHintLabelView : public QuickHintView {
 public:
  static constexpr double KFontSize = 12;
  // The smallest size sizeLabel tries.
  static constexpr double KSmallestFontSize = 6;
  static constexpr double KBubbleCornerRadius = 10;
  // A bubble is this much wider and taller than its one line of text.
  static constexpr double KBubbleHorizontalPadding = 20;
  static constexpr double KBubbleVerticalPadding = 16;
  // A bubble's bottom edge stands this many bubble heights above its target.
  static constexpr double KBubbleLift = 1.3;

  // The strip: the frame, the text centred on one line (never wrapped). rootViewSize is not used.
  QuickHintLabelView(const std::string& text, const ui::Size& rootViewSize, const ui::Rect& frame);
  // The dark bubble above target (root-view coordinates): centred in the root view, or at the
  // target's x with a pointer below it.
  QuickHintLabelView(const std::string& text, const ui::Size& rootViewSize, const ui::Rect& target, bool showInCenter);
  // The white bubble, placed as the dark one; the style changes nothing.
  QuickHintLabelView(const std::string& text, const ui::Size& rootViewSize, const ui::Rect& target, bool showInCenter,
                     int style);
  // The white bubble centred in the root view.
  QuickHintLabelView(const std::string& text, const ui::Size& rootViewSize);

  // QuickHintView: the text replaced and centred again; the view keeps its frame.
  void setNewTitle(const std::string& text) override;
  bool isTapped() const override { return m_isTapped; }
  void setDelegate(QuickHintDelegate* delegate) override { m_delegate = delegate; }

  // Places the label at rect and shrinks its font from 12 points down to 6 until its text, wrapped
  // at the label's width, is no taller than the label.
  void sizeLabel(ui::Label& label, const ui::Rect& rect);

  // Tells the delegate, then remembers the touch.
  void touchesBegan(const ui::TouchSet& touches) override;

  ui::Label* hintLabel() const { return m_hintLabel; }

 private:
  enum class Look { Dark, White };
  // The label in the look's colours and font (the dark look follows the interface language).
  ui::Label& addHintLabel(const ui::Rect& frame, Look look, const std::string& text);
  // Rounds the view and gives it the bubble's shadow.
  void makeBubble(Look look);
  // The bubble around the label's one line, at x, above target.
  void placeBubble(const ui::Size& rootViewSize, const ui::Rect& target, bool showInCenter);
  void addPointer();

  ui::Label* m_hintLabel = nullptr;
  bool m_isTapped = false;
  QuickHintDelegate* m_delegate = nullptr;
};
