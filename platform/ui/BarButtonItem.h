// An item of a navigation bar: a title, an image or a view of its own with an action, or a space.
#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/LentView.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

enum class BarButtonSystemItem { Done, FixedSpace };

// A fixed space is a gap of its width between its neighbours (a negative width pulls the items
// beyond it towards the bar's edge); the Done item is titled "Done" in the bold face of a
// finishing action. A custom-view item shows its view as it stands, at the view's size.
class BarButtonItem {
 public:
  using Action = std::function<void()>;
  BarButtonItem(std::string title, Action action) : m_title(std::move(title)), m_action(std::move(action)) {}
  BarButtonItem(ImagePtr image, Action action) : m_image(std::move(image)), m_action(std::move(action)) {}
  explicit BarButtonItem(std::unique_ptr<View> customView) : m_customView(LentView::make(std::move(customView))) {}
  // The Done item with its action, or a fixed space of width 0 (the action is not used).
  BarButtonItem(BarButtonSystemItem systemItem, Action action);
  static std::shared_ptr<BarButtonItem> fixedSpace(double width);

  const std::string& title() const { return m_title; }
  const ImagePtr& image() const { return m_image; }
  bool isDone() const { return m_done; }
  bool isFixedSpace() const { return m_fixedSpace; }
  // The width of a fixed space.
  double width() const { return m_width; }
  void setWidth(double width) { m_width = width; }
  const std::shared_ptr<LentView>& customView() const { return m_customView; }
  bool isEnabled() const { return m_enabled; }
  void setEnabled(bool enabled) { m_enabled = enabled; }
  void trigger() const {
    if (m_enabled && m_action) m_action();
  }

 private:
  std::string m_title;
  ImagePtr m_image;
  std::shared_ptr<LentView> m_customView;
  Action m_action;
  bool m_done = false;
  bool m_fixedSpace = false;
  double m_width = 0;
  bool m_enabled = true;
};

}  // namespace ui
