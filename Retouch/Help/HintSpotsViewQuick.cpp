// The blemish remover's hint: the three spots, the green marks and the tapping hand.
#include "Retouch/Help/HintSpotsViewQuick.h"

#include "Retouch/Help/HintAnimation.h"
#include "platform/ui/Image.h"

namespace {

// Times are in seconds. Each tap is a move (spots 2 and 3 only), a press, a release and a settle.
// Two flash steps start with the settle.
constexpr double kHintSpotsFirstDelay = 0.2;
constexpr double kHintSpotsMove = 0.2;
constexpr double kHintSpotsPress = 0.2;
constexpr double kHintSpotsRelease = 0.22;
constexpr double kHintSpotsFlash = 0.2;
constexpr double kHintSpotsSettle = 0.05;
// The hand shrinks to 0.7 of its current size, then overshoots to 1.1 of its own size, then
// settles back to 1.
constexpr double kHintSpotsPressedScale = 0.7;
constexpr double kHintSpotsReleasedScale = 1.1;
constexpr double kHintSpotsFlashScale = 1.2;
// The green mark grows from 0.1 to 1.2 while it appears, then returns to the identity transform as
// it fades.
constexpr double kHintSpotsGreenStartScale = 0.1;

// The centre is computed from the frame, so it lies in the superview's coordinates, the stage's
// for every view here.
ui::Point hintSpotsCentre(const ui::View& view) {
  const ui::Rect frame = view.frame();
  return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
}

}  // namespace

HintSpotsViewQuick::HintSpotsViewQuick(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::clear());
  createContent();
}

void HintSpotsViewQuick::createContent() {
  const ui::ImagePtr spot3 = ui::Image::imageNamed("img_hint_gray_spot3");
  // The side is truncated to whole points. For example, a spot 3 40 points wide gives a 140-point
  // stage. A missing spot 3 image gives a side of 0.
  const int side = static_cast<int>(KStageSpots * (spot3 ? spot3->size().width : 0));
  const ui::Size view = bounds().size;
  ui::View& stage = hint_animation::addStage(
      *this, ui::Rect(view.width / 2 - side / 2, view.height / 2 - side / 2, side, side));
  m_viewMainBack = &stage;

  // Spot 3 at the top left, spot 2 in the middle of the bottom edge, spot 1 in the middle of the right edge.
  m_spots[2] = &hint_animation::addImage(stage, "img_hint_gray_spot3", {});
  m_spots[1] = &hint_animation::addImage(stage, "img_hint_gray_spot2", {});
  const ui::Size two = m_spots[1]->frame().size;
  // The spot is centred horizontally on the bottom edge. With side 140 and a 30 by 30 spot, its
  // frame is (55, 110, 30, 30).
  m_spots[1]->setFrame(ui::Rect(side / 2.0 - two.width / 2, side - two.height, two.width, two.height));
  m_spots[0] = &hint_animation::addImage(stage, "img_hint_gray_spot1", {});
  const ui::Size one = m_spots[0]->frame().size;
  // The spot is on the right edge, centred vertically.
  m_spots[0]->setFrame(ui::Rect(side - one.width, side / 2.0 - one.height / 2, one.width, one.height));

  // The marks are added after all three spots, so each lies over its spot. Index i pairs each mark
  // with m_spots[i].
  for (int i = 0; i < 3; ++i) {
    ui::ImageView& green = hint_animation::addImage(stage, "img_hint_green_spot", {}, 0.5);
    green.setContentMode(ui::ContentMode::ScaleAspectFit);
    green.setCenter(hintSpotsCentre(*m_spots[i]));
    green.setHidden(true);
    green.setTransform(ui::AffineTransform::scaling(kHintSpotsGreenStartScale, kHintSpotsGreenStartScale));
    m_greenSpots[i] = &green;
  }
  // The hand's top-left corner starts at spot 1's centre, which is why the first tap needs no
  // move.
  m_imageViewHand = &hint_animation::addHand(stage, {side - one.width / 2, side / 2.0});
  // The hand's own size is kept so that every settle can restore it exactly after repeated
  // scaling.
  m_handSize = m_imageViewHand->frame().size;
  setAnimationStep(1);
}

void HintSpotsViewQuick::setAnimationStep(int spotNumber) {
  // Spot 1 is pressed where the hand already rests.
  if (spotNumber == 1) {
    press(1);
    return;
  }
  ui::ImageView& hand = *m_imageViewHand;
  const ui::Point target = hintSpotsCentre(*m_spots[spotNumber - 1]);
  // The hand's top-left corner moves onto the spot's centre and keeps its size.
  hint_animation::animate(*this, kHintSpotsMove, 0, hint_animation::KFromCurrentState,
                          [&hand, target] { hand.setFrame(ui::Rect(target, hand.frame().size)); },
                          [this, spotNumber] { press(spotNumber); });
}

void HintSpotsViewQuick::press(int spotNumber) {
  ui::ImageView& hand = *m_imageViewHand;
  // For a 60 by 60 hand, the press shrinks it to 42 by 42 at the same top-left corner. The release
  // grows it to 66 by 66, and the settle brings it back to 60 by 60.
  const ui::Size released{m_handSize.width * kHintSpotsReleasedScale, m_handSize.height * kHintSpotsReleasedScale};
  // Only the first press waits, 0.2 s, before it starts.
  const double delay = spotNumber == 1 ? kHintSpotsFirstDelay : 0;
  hint_animation::animate(
      *this, kHintSpotsPress, delay, hint_animation::KFromCurrentState,
      [&hand] { hand.setFrame(hint_animation::scaledAtOrigin(hand.frame(), kHintSpotsPressedScale)); },
      [this, &hand, released, spotNumber] {
        hint_animation::animate(
            *this, kHintSpotsRelease, 0, hint_animation::KFromCurrentState,
            [&hand, released] { hand.setFrame(ui::Rect(hand.frame().origin, released)); },
            [this, &hand, spotNumber] {
              // Together: the mark flashes while the hand settles to its own size.
              flashGreenSpot(spotNumber);
              hint_animation::animate(
                  *this, kHintSpotsSettle, 0, hint_animation::KFromCurrentState,
                  [this, &hand] { hand.setFrame(ui::Rect(hand.frame().origin, m_handSize)); },
                  spotNumber < 3 ? std::function<void()>([this, spotNumber] { setAnimationStep(spotNumber + 1); })
                                 : std::function<void()>());
            });
      });
}

void HintSpotsViewQuick::flashGreenSpot(int spotNumber) {
  // spotNumber must be 1 to 3, since it indexes the arrays directly.
  ui::ImageView& green = *m_greenSpots[spotNumber - 1];
  ui::ImageView& spot = *m_spots[spotNumber - 1];
  // In the first 0.2 s the mark appears, grows from 0.1 to 1.2 and goes from alpha 0.5 to 1. In
  // the next 0.2 s it fades and shrinks back while the grey spot vanishes with it.
  hint_animation::animate(
      *this, kHintSpotsFlash, 0, hint_animation::KFromCurrentState,
      [&green] {
        green.setHidden(false);
        green.setTransform(ui::AffineTransform::scaling(kHintSpotsFlashScale, kHintSpotsFlashScale));
        green.setAlpha(1);
      },
      [this, &green, &spot, spotNumber] {
        hint_animation::animate(
            *this, kHintSpotsFlash, 0, hint_animation::KFromCurrentState,
            [&green, &spot] {
              green.setAlpha(0);
              green.setTransform(ui::AffineTransform::identity());
              spot.setAlpha(0);
            },
            spotNumber == 3 ? std::function<void()>([this] { hint_animation::fadeAndRemoveContainer(*this); })
                            : std::function<void()>());
      });
}
