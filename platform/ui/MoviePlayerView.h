// The movie player's view: the newest decoded frame, scaled to fit its bounds and centred.
#pragma once

#include "platform/ui/View.h"

#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

// A decoded frame as cairo pixels; the surface may borrow the decoder's memory, which it
// releases when it is destroyed.
using MovieFrame = std::shared_ptr<cairo_surface_t>;

// Shows one frame at a time over its background; what lies beside a frame of another aspect
// ratio is the background. Takes touches like any view (its users turn that off).
class MoviePlayerView final : public View {
 public:
  MoviePlayerView();

  void showFrame(MovieFrame frame);
  void clearFrame();
  const MovieFrame& frame() const { return m_frame; }

 private:
  void draw(cairo_t* cr, const Rect& bounds) const;

  MovieFrame m_frame;
};

}  // namespace ui
