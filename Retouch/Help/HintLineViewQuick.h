// The animated hint of the line remover: a finger draws a stroke from the lower left of a line to
// its middle; the stroke gives way to the selected line, and then the whole line disappears.
#pragma once

#include "Retouch/Help/HintStrokeViewQuick.h"

// Plays once from its creation (about 2.2 s), then fades its container out and removes it.
class HintLineViewQuick : public HintStrokeViewQuick {
 public:
  explicit HintLineViewQuick(const ui::Rect& frame);

  ui::ImageView& lineSelected() const { return *m_imageViewLineSelected; }

 private:
  void setAnimationStep2();

  ui::ImageView* m_imageViewLineSelected = nullptr;
};
