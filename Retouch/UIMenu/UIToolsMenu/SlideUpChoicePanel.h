// A small panel of choices that slides up above a row button of a tablet work panel.
#pragma once

#include <memory>

#include "platform/ui/Geometry.h"

namespace ui {
class View;
}

// The panel stands at the bottom of a clipping container in the root menu's parent view, which owns
// the container; it slides up into sight and down out of it. The panel's rows call into their
// owner, which lets go of them when the panel closes, so a row never reaches a destroyed owner.
class SlideUpChoicePanel {
 public:
  // Puts the panel, of the container's size, into a container over the button's span just above
  // the work panel; nothing without a parent view.
  void create(const ui::Rect& buttonFrame, double height, int tag, std::unique_ptr<ui::View> panel);
  // The container while it exists; null otherwise.
  ui::View* container() const;
  // The panel while its container exists; null otherwise.
  ui::View* panel() const { return container() != nullptr ? m_panel : nullptr; }
  void slideIn(double duration);
  // Forgets the container at once after taking the owner's targets off the rows; it slides down
  // and goes at the slide's end, or goes at once when quickly.
  void close(const void* rowsTarget, bool quickly, double duration);

 private:
  ui::View* m_container = nullptr;  // owned by the root menu's parent view
  std::weak_ptr<const void> m_containerLifetime;
  ui::View* m_panel = nullptr;  // owned by the container
};
