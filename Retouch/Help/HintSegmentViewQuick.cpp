// The segment remover's hint: the stroke, the selected segment and the line left without it.
#include "Retouch/Help/HintSegmentViewQuick.h"

#include "Retouch/Help/HintAnimation.h"
#include "platform/ui/Image.h"

namespace {

// The stroke runs from (0.3, 0.7) to (0.7, 0.3) of the line's size, a diagonal across the middle
// part only.
const HintStrokeViewQuick::Gesture kHintSegmentGesture{{0.3, 0.7}, {0.4, 0.6}, {0.6, 0.4}, {0.7, 0.3}};

}  // namespace

HintSegmentViewQuick::HintSegmentViewQuick(const ui::Rect& frame) : HintStrokeViewQuick(frame, kHintSegmentGesture) {
  addStageWithLine();
  const ui::Size line = stage().bounds().size;
  // The shadow of the line without the segment covers the whole stage and stays hidden until the
  // swap.
  m_imageViewLinePartialShadow =
      &hint_animation::addImage(stage(), "img_hint_partial_shadow", ui::Rect(0, 0, line.width, line.height), 0);
  // The line without the segment takes the selected segment's size.
  const ui::ImagePtr selected = ui::Image::imageNamed("img_hint_partial_selected");
  // When the selected image is missing, the stage's size is used instead.
  m_imageViewLineSelectedPartial = &hint_animation::addImage(
      stage(), "img_hint_partial", ui::Rect({0, 0}, selected ? selected->size() : line), 0);
  // It is added after the line without the segment, so the selected segment lies over it.
  m_imageViewLineSelected = &hint_animation::addImage(stage(), "img_hint_partial_selected", {}, 0);
  addDrawingViewAndHand();
  playStroke([this] { setAnimationStep2(); });
}

void HintSegmentViewQuick::setAnimationStep2() {
  using hint_animation::animate;
  using hint_animation::KFromCurrentState;
  animate(*this, KStepFade, 0, KFromCurrentState, [this] { hand().setAlpha(0); }, [this] {
    // The segment is shown at once in the completion, outside any animation block, under the
    // stroke that is still visible.
    segmentSelected().setAlpha(1);
    animate(*this, KStepFade, 0, KFromCurrentState, [this] { drawingView().setAlpha(0); }, [this] {
      // The line and the line without the segment swap instantly while the selected segment still
      // covers the changed part. Only the segment's fade is animated.
      line().setAlpha(0);
      lineShadow().setAlpha(0);
      lineWithoutSegmentShadow().setAlpha(1);
      lineWithoutSegment().setAlpha(1);
      animate(*this, KStepFade, 0, KFromCurrentState, [this] { segmentSelected().setAlpha(0); },
              [this] { hint_animation::fadeAndRemoveContainer(*this); });
    });
  });
}
