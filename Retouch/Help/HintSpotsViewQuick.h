// The animated hint of the blemish remover: a finger taps three grey spots in turn; each tap
// flashes a green mark and the spot disappears.
#pragma once

#include <array>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

// Plays once from its creation (about 3 s), then fades its container out and removes it. Its image
// views stand in a square stage 3.5 spots wide, centred in the view.
class HintSpotsViewQuick : public ui::View {
 public:
  static constexpr double KStageSpots = 3.5;

  explicit HintSpotsViewQuick(const ui::Rect& frame);

  ui::View& stage() const { return *m_viewMainBack; }
  ui::ImageView& hand() const { return *m_imageViewHand; }
  // Spot and green mark 1 to 3.
  ui::ImageView& spot(int number) const { return *m_spots.at(number - 1); }
  ui::ImageView& greenSpot(int number) const { return *m_greenSpots.at(number - 1); }

 private:
  void createContent();
  // One tap on the spot: for spots 2 and 3 the hand first moves onto it.
  void setAnimationStep(int spotNumber);
  void press(int spotNumber);
  void flashGreenSpot(int spotNumber);

  ui::View* m_viewMainBack = nullptr;
  std::array<ui::ImageView*, 3> m_spots{};
  std::array<ui::ImageView*, 3> m_greenSpots{};
  ui::ImageView* m_imageViewHand = nullptr;
  ui::Size m_handSize;
};
