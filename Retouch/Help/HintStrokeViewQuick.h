// What the line and segment hints share: the line on its stage, a finger drawing a stroke across
// it and the stroke growing under the finger.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

// The stage is the line image's size, centred in the view. Positions are fractions of the line
// image's size and name the hand's top-left corner.
class HintStrokeViewQuick : public ui::View {
 public:
  static constexpr double KStrokeDelay = 0.2;
  static constexpr double KStrokeDuration = 0.75;
  static constexpr double KStrokeWidth = 10;
  static constexpr double KStepFade = 0.35;

  // The finger's way: where it rests, presses, drags to and lifts; the stroke runs from the
  // resting point to the lifting point.
  struct Gesture {
    ui::Point rest, down, drag, up;
  };

  ~HintStrokeViewQuick() override;

  ui::View& stage() const { return *m_viewMainBack; }
  ui::View& drawingView() const { return *m_viewMainBackLineDraw; }
  ui::ImageView& hand() const { return *m_imageViewHand; }
  ui::ImageView& line() const { return *m_imageViewLine; }
  ui::ImageView& lineShadow() const { return *m_imageViewLineShadow; }
  // The drawn stroke's layer, once drawn.
  ui::ShapeLayer* strokeLayer() const { return m_strokeLayer; }

 protected:
  HintStrokeViewQuick(const ui::Rect& frame, const Gesture& gesture);

  // The stage with the line and its shadow.
  void addStageWithLine();
  // The clear drawing view and the hand on top, at the resting point.
  void addDrawingViewAndHand();
  // The finger's stroke (step 1); then the next step.
  void playStroke(std::function<void()> next);
  ui::Point at(const ui::Point& fraction) const;

 private:
  void drawLine();

  Gesture m_gesture;
  ui::View* m_viewMainBack = nullptr;
  ui::View* m_viewMainBackLineDraw = nullptr;
  ui::ImageView* m_imageViewLine = nullptr;
  ui::ImageView* m_imageViewLineShadow = nullptr;
  ui::ImageView* m_imageViewHand = nullptr;
  ui::ShapeLayer* m_strokeLayer = nullptr;
  ui::Size m_lineSize;
  ui::Size m_handSize;
};
