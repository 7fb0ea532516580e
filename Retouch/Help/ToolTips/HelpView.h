// The help overlay: a dimmed layer over the root view with a box of centred text, removed by a tap.
#pragma once

#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// Takes touches: a touch anywhere fades it out over 0.2 s and then it takes itself off its
// superview. Its box and labels are plain subviews.
class HelpView : public ui::View {
 public:
  static constexpr double KFadeOutDuration = 0.2;
  static constexpr double KBoxWidth = 200;
  static constexpr double KBoxHeight = 100;
  // The text's room in the box; a taller text makes the box taller downward by the excess.
  static constexpr double KTextHeight = 80;
  static constexpr double KTextInset = 10;
  static constexpr double KHintLineTop = 50;
  static constexpr double KHintLineHeight = 50;
  static constexpr double KBoxCornerRadius = 10;
  static constexpr double KTextFontSize = 14;
  static constexpr char KHintLine[] = "Tap anywhere to hide Hint";

  // The overlay over rootView's bounds, telling text as passed (the caller localises it).
  HelpView(const std::string& text, const ui::View& rootView);

  void touchesBegan(const ui::TouchSet& touches) override;

  ui::View* textBox() const { return m_textBox; }
  ui::Label* textLabel() const { return m_textLabel; }

 private:
  ui::View* m_textBox = nullptr;
  ui::Label* m_textLabel = nullptr;
};
