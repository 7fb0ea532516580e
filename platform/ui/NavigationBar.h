// The bar at the top of a navigation controller: the top controller's title and bar items.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

// Shows a title (or the item's title view) centred, the left items (or a back button titled after
// the controller below, when there is one and the item does not hide it) from the left edge
// inwards and the right items from the right edge inwards. Title and image items become buttons
// in the tint colour; custom views are shown at their own size, centred vertically. An opaque bar
// is its bar tint colour and the content stands below it; a translucent one lets the content run
// under it and shows it blurred through the tint.
class NavigationBar : public View {
 public:
  static constexpr double kHeight = 44;
  static constexpr double kSideMargin = 8;
  static constexpr double kTranslucentAlpha = 0.85;
  static constexpr double kTranslucentBlurRadius = 20;

  explicit NavigationBar(const Rect& frame = {});
  ~NavigationBar() override;

  const Color& barTintColor() const { return m_barTint; }
  void setBarTintColor(const Color& color);
  bool isTranslucent() const { return m_translucent; }
  void setTranslucent(bool translucent);
  void setTitleColor(const Color& color);
  void setTitleFont(const Font& font);
  // The colour of the bar items' titles.
  void setTintColor(const Color& color);

  // Shows the item; backTitle empty: no back button. Views lent by the previous item go back to it.
  void showItem(const NavigationItem& item, const std::string& backTitle, std::function<void()> back);

  Label& titleLabel() { return *m_title; }
  // The outermost button the bar made on each side (the back button or a title or image item's).
  Button* leftButton() const;
  Button* rightButton() const;

  void layoutSubviews() override;

 protected:
  // Gives the bar the background and blur of its tint and translucency; a bar with a look of its
  // own overrides it (the base's constructor runs the base's).
  virtual void updateLook();

 private:
  // One thing shown on a side: a button the bar made, a lent custom view, or a space.
  struct Shown {
    std::shared_ptr<BarButtonItem> item;  // null for the back button
    View* view = nullptr;
    bool madeByBar = false;
  };
  Button* makeButton(const std::string& title, const ImagePtr& image, bool bold, std::function<void()> action);
  Shown show(const std::shared_ptr<BarButtonItem>& item);
  void takeDownItems();
  static Button* outermostButton(const std::vector<Shown>& side);

  Label* m_title;
  std::shared_ptr<LentView> m_titleView;
  std::vector<Shown> m_left, m_right;
  Color m_barTint = Color::rgb(42, 47, 61);
  bool m_translucent = false;
  Color m_tint = Color::white();
  Font m_itemFont = Font::systemFont(17);
};

}  // namespace ui
