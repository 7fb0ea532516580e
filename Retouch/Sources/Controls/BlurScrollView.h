// A scroll view over the dark blurred backdrop, which covers the whole scrollable area.
#pragma once

#include "platform/ui/ScrollView.h"

// The backdrop is the first subview, sized to the frame at first and to the content size by
// updateContentSize; the dark style veils it further.
class BlurScrollView : public ui::ScrollView {
 public:
  // Dark: the backdrop under a faint black veil; Light and VisualEffect: the backdrop alone.
  enum class Style { Dark, Light, VisualEffect };
  static constexpr double KDarkVeilAlpha = 0.1;

  explicit BlurScrollView(const ui::Rect& frame, Style style = Style::Dark);

  // Sets the content size and stretches the backdrop over it.
  void updateContentSize(const ui::Size& size);
  ui::View* blurSubView() const { return m_blurSubView; }

 private:
  ui::View* m_blurSubView;
};
