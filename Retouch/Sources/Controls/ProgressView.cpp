// The full-area wait overlay.
#include "Retouch/Sources/Controls/ProgressView.h"

#include <cmath>
#include <limits>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"

ProgressView::ProgressView(const ui::Rect& frame, const std::string& text) : ui::View(frame) {
  const double width = frame.size.width, height = frame.size.height;
  setBackgroundColor(ui::Color::black());
  setAlpha(KAlpha);

  auto spinner = std::make_unique<ui::ActivityIndicatorView>(
      ui::ActivityIndicatorStyle::White,
      ui::Rect((width - KSpinnerSide) * 0.5, (height - KSpinnerSide) * 0.5, KSpinnerSide, KSpinnerSide));
  m_activityIndicator = static_cast<ui::ActivityIndicatorView*>(addSubview(std::move(spinner)));
  m_activityIndicator->startAnimating();

  auto caption = std::make_unique<ui::Label>();
  caption->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                               ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleBottomMargin);
  caption->setBackgroundColor(ui::Color::clear());
  caption->setTextColor(ui::Color::white());
  caption->setTextAlignment(ui::TextAlignment::Center);
  caption->setFont(ui::Font::boldSystemFont(KCaptionFontSize));
  caption->setText(text);
  // A label without height draws nothing here, so the caption takes its one line's height.
  const double captionHeight = caption->sizeThatFits({KCaptionWidth, 0}).height;
  caption->setFrame({width * 0.5 - KCaptionWidth / 2, height * 0.5 - KCaptionTopAboveMiddle, KCaptionWidth, captionHeight});
  m_processImageLabel = static_cast<ui::Label*>(addSubview(std::move(caption)));

  // The platform's bar keeps its own thickness whatever height it is given.
  const ui::Rect spinnerFrame = m_activityIndicator->frame();
  auto bar = std::make_unique<ui::ProgressView>(
      ui::ProgressViewStyle::Default, ui::Rect(std::trunc(width * 0.1), std::trunc(spinnerFrame.maxY()),
                                               std::trunc(width * 0.8), ui::ProgressView::kDefaultHeight));
  bar->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleWidth |
                           ui::kAutoresizingFlexibleRightMargin | ui::kAutoresizingFlexibleTopMargin |
                           ui::kAutoresizingFlexibleBottomMargin);
  bar->setProgress(0);
  bar->setHidden(true);
  m_processProgress = static_cast<ui::ProgressView*>(addSubview(std::move(bar)));
  m_placedFor = frame.size;
}

const std::string& ProgressView::getTitle() const { return m_processImageLabel->text(); }

void ProgressView::setTitle(const std::string& title) {
  ui::Label& caption = *m_processImageLabel;
  caption.setText(title);
  caption.setNumberOfLines(0);
  const double captionHeight = caption.sizeThatFits({KWrappedCaptionWidth, std::numeric_limits<double>::max()}).height;
  // Whole points, halves truncated, as the platform placed it.
  const int width = static_cast<int>(bounds().size.width), height = static_cast<int>(bounds().size.height);
  const ui::Rect captionFrame(static_cast<float>(width / 2 - KWrappedCaptionWidth / 2),
                              static_cast<float>(height / 2 - KCaptionTopAboveMiddle), KWrappedCaptionWidth, captionHeight);
  caption.setFrame(captionFrame);
  m_activityIndicator->setFrame({static_cast<double>(static_cast<int>(width - KSpinnerSide) / 2),
                                 captionFrame.maxY() + KSpinnerBelowCaption, KSpinnerSide, KSpinnerSide});
}

double ProgressView::getProgress() const { return m_processProgress->progress(); }

void ProgressView::setProgress(double progress) {
  if (progress == 0) {
    m_processProgress->setHidden(true);
    return;
  }
  m_processProgress->setHidden(false);
  m_processProgress->setProgress(static_cast<float>(progress));
}

// Only a new size moves them: a layout pass for another reason keeps a caption's wrapped layout.
// The bounds are the overlay's own coordinates, so under a quarter turn its sides are swapped here
// already and the middle of the bounds is the middle of what the person sees.
void ProgressView::layoutSubviews() {
  if (bounds().size == m_placedFor) return;
  m_placedFor = bounds().size;
  const ui::Point middle{bounds().midX(), bounds().midY()};
  m_activityIndicator->setCenter(middle);
  m_processImageLabel->setCenter({middle.x, middle.y - KCaptionCentreAboveSpinner});
}
