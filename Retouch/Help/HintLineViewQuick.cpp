// The line remover's hint: the stroke, the selected line and its disappearance.
#include "Retouch/Help/HintLineViewQuick.h"

#include "Retouch/Help/HintAnimation.h"

namespace {

// Fractions of the line image's size, for rest, down, drag and up in that order. The stroke runs
// from rest to up, from the lower left to the centre. For a 200 by 100 line that is (20, 90) to
// (100, 50).
const HintStrokeViewQuick::Gesture kHintLineGesture{{0.1, 0.9}, {0.15, 0.85}, {0.35, 0.65}, {0.5, 0.5}};

}  // namespace

HintLineViewQuick::HintLineViewQuick(const ui::Rect& frame) : HintStrokeViewQuick(frame, kHintLineGesture) {
  addStageWithLine();
  // The selected line is added after the line and its shadow but before the drawing view and the
  // hand. It therefore lies over the line and under the stroke, hidden until step 2.
  m_imageViewLineSelected = &hint_animation::addImage(stage(), "img_hint_line_selected", {}, 0);
  addDrawingViewAndHand();
  playStroke([this] { setAnimationStep2(); });
}

void HintLineViewQuick::setAnimationStep2() {
  using hint_animation::animate;
  using hint_animation::KFromCurrentState;
  // There are three KStepFade steps of 0.35 s. The hand fades, then the selected line replaces the
  // stroke, then everything fades together with the container.
  animate(*this, KStepFade, 0, KFromCurrentState, [this] { hand().setAlpha(0); }, [this] {
    animate(*this, KStepFade, 0, KFromCurrentState,
            [this] {
              lineSelected().setAlpha(1);
              drawingView().setAlpha(0);
            },
            [this] {
              // Together: the line goes while the container fades.
              animate(*this, KStepFade, 0, KFromCurrentState, [this] {
                lineSelected().setAlpha(0);
                line().setAlpha(0);
                lineShadow().setAlpha(0);
              });
              hint_animation::fadeAndRemoveContainer(*this);
            });
  });
}
