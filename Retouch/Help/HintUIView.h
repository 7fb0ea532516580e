// The animated hints' container: a dimmed layer that plays one demonstration, chosen by a tag,
// and goes when tapped.
#pragma once

#include "platform/ui/View.h"

// Tag 0 plays the segment hint, 1 the line hint, 2 the spots hint; any other tag shows the dimmed
// layer alone. A clear button over the whole container removes it at the first tap. The
// demonstration fills the container and grows with it.
class HintUIView : public ui::View {
 public:
  enum HintTag { KSegmentHint = 0, KLineHint = 1, KSpotsHint = 2 };

  HintUIView(const ui::Rect& frame, int hintTag);

  // Takes the container off its superview (which destroys it).
  void onBackButtonPressed();
  // The demonstration playing; null for a tag without one.
  ui::View* demonstration() const { return m_demonstration; }

 private:
  ui::View* m_demonstration = nullptr;
};
