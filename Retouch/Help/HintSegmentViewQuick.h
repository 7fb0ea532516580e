// The animated hint of the segment remover: a finger draws a stroke across the middle part of a
// line; the stroke gives way to the selected segment, and the line is replaced by the line without
// that segment.
#pragma once

#include "Retouch/Help/HintStrokeViewQuick.h"

// Plays once from its creation (about 2.5 s), then fades its container out and removes it.
class HintSegmentViewQuick : public HintStrokeViewQuick {
 public:
  explicit HintSegmentViewQuick(const ui::Rect& frame);

  ui::ImageView& segmentSelected() const { return *m_imageViewLineSelected; }
  ui::ImageView& lineWithoutSegment() const { return *m_imageViewLineSelectedPartial; }
  ui::ImageView& lineWithoutSegmentShadow() const { return *m_imageViewLinePartialShadow; }

 private:
  void setAnimationStep2();

  ui::ImageView* m_imageViewLineSelected = nullptr;
  ui::ImageView* m_imageViewLineSelectedPartial = nullptr;
  ui::ImageView* m_imageViewLinePartialShadow = nullptr;
};
