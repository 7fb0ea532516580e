// Test access to the measuring slider's parts.
#pragma once

#include "Retouch/Sources/Controls/SliderValuePopupView.h"
#include "Retouch/Sources/Controls/ToolView.h"

// Holds the ToolView by reference, so it must not outlive the view; each accessor reads one of the
// view's member pointers each time it is called.
class ToolViewTestApi {
 public:
  explicit ToolViewTestApi(ToolView& view) : m_view(view) {}

  ui::Slider& slider() const { return *m_view.m_slider; }
  const ui::ImageView& fill() const { return *m_view.m_rightSideView; }
  const ui::View& ruler() const { return *m_view.m_marksView; }
  // Unlike the other accessors this returns a pointer, which is null once the bubble has gone with
  // its source view.
  SliderValuePopupView* bubble() const { return m_view.liveBubble(); }

 private:
  ToolView& m_view;
};
