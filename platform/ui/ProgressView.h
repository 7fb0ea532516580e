// A progress bar: a track with a filled part for a fraction from 0 to 1.
#pragma once

#include "platform/ui/View.h"

namespace ui {

// The default style draws a grey track; the bar style's track is clear unless tinted. The filled
// part is a subview whose width follows the progress, so an animated change glides there.
enum class ProgressViewStyle { Default, Bar };

class ProgressView : public View {
 public:
  static constexpr double kDefaultHeight = 2;
  static constexpr double kAnimationDuration = 0.25;

  explicit ProgressView(ProgressViewStyle style = ProgressViewStyle::Default, const Rect& frame = {});

  float progress() const { return m_progress; }
  // Clamped to 0..1 (not a number counts as 0).
  void setProgress(float progress, bool animated = false);

  ProgressViewStyle progressViewStyle() const { return m_style; }
  void setProgressTintColor(const Color& color);
  void setTrackTintColor(const Color& color);
  const Color& progressTintColor() const { return m_progressTint; }
  const Color& trackTintColor() const { return m_trackTint; }

  // The filled part's frame in the bounds for a progress.
  Rect progressFrame(float progress) const;

  void layoutSubviews() override;
  Size sizeThatFits(const Size& size) const override;

 private:
  ProgressViewStyle m_style;
  float m_progress = 0;
  Color m_progressTint = Color::rgb(0, 122, 255);
  Color m_trackTint;
  View* m_fill;
};

}  // namespace ui
