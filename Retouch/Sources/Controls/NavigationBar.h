// The base of the gallery's small navigation bar: a title label centred on the bar, a back button
// and the delegate the back button reports to.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <string>

// Told by a derived bar when its back button is pressed.
class NavigationBarDelegate {
 public:
  virtual ~NavigationBarDelegate() = default;
  virtual void popViewController() = 0;
};

// A derived bar makes the title label and the back button (its subviews) and hands them over; the
// base only centres the title. None of the three is owned by the base.
class NavigationBar : public ui::View {
 public:
  static constexpr double KTitleFontSize = 18;
  // Room beside the measured text, split between both sides.
  static constexpr double KTitlePadding = 4;

  explicit NavigationBar(const ui::Rect& frame = {}) : ui::View(frame) {}

  ui::Label* title() const { return m_title; }
  void setTitle(ui::Label* title) { m_title = title; }
  ui::Button* backButton() const { return m_backButton; }
  void setBackButton(ui::Button* button) { m_backButton = button; }
  NavigationBarDelegate* delegate() const { return m_delegate; }
  void setDelegate(NavigationBarDelegate* delegate) { m_delegate = delegate; }

  // Shows the text in the system font of 18 points, centred on the bar; nothing without a title label.
  void setTitleText(const std::string& text);

 private:
  ui::Label* m_title = nullptr;
  ui::Button* m_backButton = nullptr;
  NavigationBarDelegate* m_delegate = nullptr;
};
