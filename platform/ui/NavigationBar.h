// The bar at the top of a navigation controller: the top controller's title and bar items.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <functional>

namespace ui {

// Shows a title centred, a left item (or a back button titled after the controller below, when
// there is one and the item does not hide it) and a right item.
class NavigationBar : public View {
 public:
  static constexpr double kHeight = 44;
  static constexpr double kSideMargin = 8;

  explicit NavigationBar(const Rect& frame = {});

  const Color& barTintColor() const { return backgroundColor(); }
  void setBarTintColor(const Color& color) { setBackgroundColor(color); }
  void setTitleColor(const Color& color);
  void setTitleFont(const Font& font);
  // The colour of the bar items' titles.
  void setTintColor(const Color& color);

  // Shows the item; backTitle empty: no back button.
  void showItem(const NavigationItem& item, const std::string& backTitle, std::function<void()> back);

  Label& titleLabel() { return *m_title; }
  Button* leftButton() const { return m_left; }
  Button* rightButton() const { return m_right; }

  void layoutSubviews() override;

 private:
  Button* makeButton(const std::string& title, const ImagePtr& image, std::function<void()> action);

  Label* m_title;
  Button* m_left = nullptr;
  Button* m_right = nullptr;
  Color m_tint = Color::white();
  Font m_itemFont = Font::systemFont(17);
};

}  // namespace ui
