// A view kept by a model object (a bar item, a navigation item) and lent to whoever shows it.
#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {

// The holder owns the view while nobody shows it. A bar that shows it takes it into its view
// tree with lend() and hands it back with giveBack() when it shows something else; view() links
// it either way.
class LentView {
 public:
  explicit LentView(std::unique_ptr<View> view) : m_owned(std::move(view)), m_view(m_owned.get()) {}
  static std::shared_ptr<LentView> make(std::unique_ptr<View> view) { return std::make_shared<LentView>(std::move(view)); }

  View* view() const { return m_view; }
  bool isLent() const { return !m_owned; }
  // The view, to be added to a superview; null while it is lent already.
  std::unique_ptr<View> lend() { return std::move(m_owned); }
  void giveBack(std::unique_ptr<View> view) {
    if (view && view.get() == m_view) m_owned = std::move(view);
  }

 private:
  std::unique_ptr<View> m_owned;
  View* m_view;
};

}  // namespace ui
