// Popovers: a presented controller's view in a rounded panel beside an anchor rectangle, with an
// arrow pointing at it; a touch outside closes it.
#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {

// Where the arrow points: up means the panel hangs below the anchor. The numbers are the design's.
enum PopoverArrowDirection : unsigned {
  kPopoverArrowDirectionUp = 1u << 0,
  kPopoverArrowDirectionDown = 1u << 1,
  kPopoverArrowDirectionLeft = 1u << 2,
  kPopoverArrowDirectionRight = 1u << 3,
  kPopoverArrowDirectionAny = 15,
};

class PopoverPresentationDelegate {
 public:
  virtual ~PopoverPresentationDelegate() = default;
  // The window took a new size: the anchor may be moved (a rectangle in the view's coordinates).
  virtual void popoverWillRepositionToRect(Rect& /*rect*/, View*& /*view*/) {}
  // A touch outside closed the popover; called once its dismissal is over.
  virtual void popoverDidDismiss() {}
};

// What a controller presented as a popover points at; set before presenting.
struct PopoverAnchor {
  View* sourceView = nullptr;  // null: the presenting controller's view
  // In the source view's coordinates; empty: the source view's bounds as they are each time the
  // popover is placed, so that it follows a source view that changes size.
  Rect sourceRect;
  unsigned permittedArrowDirections = kPopoverArrowDirectionAny;
  PopoverPresentationDelegate* delegate = nullptr;  // not owned; must outlive the popover
};

struct PopoverPlacement {
  Rect frame;  // the panel
  PopoverArrowDirection arrowDirection = kPopoverArrowDirectionUp;
  Point arrowTip;
};

inline constexpr double kPopoverArrowHeight = 13;
inline constexpr double kPopoverArrowHalfWidth = 13;
inline constexpr double kPopoverCornerRadius = 13;
inline constexpr double kPopoverScreenMargin = 10;

// Directions are tried up, down, left, right: the first permitted one beside which the content
// fits whole wins; when none does, the permitted side with the most room, the content shrunk into
// it. The panel keeps kPopoverScreenMargin from the area's edges and is centred on the anchor as
// far as that allows; the arrow's tip touches the anchor's edge, moved along it only as far as
// needed to keep the arrow clear of the panel's rounded corners.
PopoverPlacement placePopover(const Rect& area, const Rect& anchor, const Size& content, unsigned permitted);

// Covers the window, transparent: it holds the content view placed as the panel with the arrow
// above it, and takes the touches outside them. The first such touch runs dismissByTouch. A resize asks the
// anchor's delegate for a new anchor and places the panel again.
class PopoverHostView : public View {
 public:
  PopoverHostView(const Rect& area, std::unique_ptr<View> content, const Size& contentSize, const PopoverAnchor& anchor,
                  std::function<void()> dismissByTouch);

  const PopoverPlacement& placement() const { return m_placement; }
  View& contentView() { return *m_content; }
  // Runs dismissByTouch as a touch outside would (once, whichever comes first).
  void dismissAsByTouchOutside();

  // Places the popover again beside its anchor where the anchor stands now: its source view may
  // have moved after this view took its size (a window's size change lays the bars out last).
  void followAnchor() { place(); }

  void layoutSubviews() override;
  void touchesBegan(const TouchSet& touches) override;

 private:
  void place();
  void drawArrow(cairo_t* cr) const;

  View* m_content;
  View* m_arrow;
  Size m_contentSize;
  PopoverAnchor m_anchor;
  std::weak_ptr<const void> m_sourceAlive;
  // The anchor in this view's coordinates, kept when the source view goes away.
  Rect m_anchorRect;
  Size m_placedFor;
  PopoverPlacement m_placement;
  std::function<void()> m_dismissByTouch;
};

}  // namespace ui
