// An item of a navigation bar: a title or an image with an action.
#pragma once

#include "platform/ui/Image.h"

#include <functional>
#include <string>

namespace ui {

class BarButtonItem {
 public:
  using Action = std::function<void()>;
  BarButtonItem(std::string title, Action action) : m_title(std::move(title)), m_action(std::move(action)) {}
  BarButtonItem(ImagePtr image, Action action) : m_image(std::move(image)), m_action(std::move(action)) {}

  const std::string& title() const { return m_title; }
  const ImagePtr& image() const { return m_image; }
  bool isEnabled() const { return m_enabled; }
  void setEnabled(bool enabled) { m_enabled = enabled; }
  void trigger() const {
    if (m_enabled && m_action) m_action();
  }

 private:
  std::string m_title;
  ImagePtr m_image;
  Action m_action;
  bool m_enabled = true;
};

}  // namespace ui
