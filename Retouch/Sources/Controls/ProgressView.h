// The full-area wait overlay: a dimmed cover with a spinner, a caption above it and a bar below.
#pragma once

#include <string>

#include "platform/ui/View.h"

namespace ui {
class ActivityIndicatorView;
class Label;
class ProgressView;
}  // namespace ui

// Half-transparent black over whatever it covers, a white spinner in the middle, a bold white
// caption above it and a progress bar below it, hidden while the progress is 0. When its size
// changes (its parent turning or resizing it) the spinner and the caption are centred again.
// Application only: nothing of the extension refers to it, so the plug-in links none of it.
class ProgressView : public ui::View {
 public:
  static constexpr double KAlpha = 0.5;
  static constexpr double KSpinnerSide = 35;
  static constexpr double KCaptionFontSize = 15;
  static constexpr double KCaptionWidth = 210;
  // A caption set later wraps within this width.
  static constexpr double KWrappedCaptionWidth = 260;
  // From the caption's top to the overlay's middle.
  static constexpr double KCaptionTopAboveMiddle = 75;
  static constexpr double KSpinnerBelowCaption = 20;
  // From the caption's centre to the spinner's, once centred again.
  static constexpr double KCaptionCentreAboveSpinner = 60;

  ProgressView(const ui::Rect& frame, const std::string& text);

  const std::string& getTitle() const;
  // Wraps the caption within KWrappedCaptionWidth and puts the spinner KSpinnerBelowCaption
  // below it.
  void setTitle(const std::string& title);
  double getProgress() const;
  // 0 hides the bar; anything else shows it at that fraction.
  void setProgress(double progress);

  ui::ActivityIndicatorView& activity() { return *m_activityIndicator; }
  ui::Label& imageLabel() { return *m_processImageLabel; }

  void layoutSubviews() override;

 private:
  friend class WaitOverlayTestApi;

  ui::ActivityIndicatorView* m_activityIndicator;
  ui::Label* m_processImageLabel;
  ui::ProgressView* m_processProgress;
  // The size the spinner and the caption were last placed for.
  ui::Size m_placedFor;
};
