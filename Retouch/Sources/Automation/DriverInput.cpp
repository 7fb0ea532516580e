// Pushing SDL events, finding labels in the window's views, writing the window as a picture.
#include "Retouch/Sources/Automation/DriverInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"

namespace automation {
namespace {

// The SDL window's identifier for the events' windowID, or 0 when there is no application or no
// window yet.
uint32_t windowIdentifier() {
  const ui::Application* application = ui::Application::sharedApplication();
  return application != nullptr && application->window() != nullptr ? application->window()->identifier() : 0;
}

// SDL_PushEvent stamps the event with the tick count of now; a refused event is only logged, so
// the command goes on as if it had been pushed.
void push(SDL_Event& event) {
  if (SDL_PushEvent(&event) < 0) ALGOTEST_LOG_ERROR("SDL refused a driver's event: %s", SDL_GetError());
}

// Window points become SDL's whole coordinates unscaled, rounded half away from zero: 10.5 gives
// 11, -10.5 gives -11.
int pixelCoordinate(double points) { return static_cast<int>(std::lround(points)); }

// A view counts as shown only when neither it nor any view above it up to the root is hidden or
// nearly transparent (alpha at most 0.01).
bool isShown(const ui::View& view) {
  for (const ui::View* above = &view; above != nullptr; above = above->superview())
    if (above->isHidden() || above->alpha() <= 0.01) return false;
  return true;
}

// The four-iterator std::equal is false when the lengths differ, so "Undo" never matches "Undo ".
// Bytes go through unsigned char so tolower never gets a negative value.
bool equalIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

// Depth-first in subview order, the view before its subviews; the first match wins, and the whole
// text must match. A hidden label's subviews are still searched.
const ui::Label* findLabel(const ui::View& view, const std::string& text) {
  if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && equalIgnoringCase(label->text(), text) && isShown(*label))
    return label;
  for (const auto& subview : view.subviews())
    if (const ui::Label* found = findLabel(*subview, text)) return found;
  return nullptr;
}

}  // namespace

// Only the position is set: relative motion and button state stay zero.
void pushMouseMotion(const ui::Point& point) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = windowIdentifier();
  event.motion.x = pixelCoordinate(point.x);
  event.motion.y = pixelCoordinate(point.y);
  push(event);
}

namespace {

// A button event stamped with the tick count given. SDL's push would stamp it with the tick count
// of now; an added event keeps its own.
void addMouseButton(const ui::Point& point, MouseButton button, bool down, EventTicks stamp) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.common.timestamp = stamp;
  event.button.windowID = windowIdentifier();
  event.button.button = button == MouseButton::Left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  // Every driver press or release says one click, so SDL's own click count never rises above 1
  // from driver events.
  event.button.clicks = 1;
  event.button.x = pixelCoordinate(point.x);
  event.button.y = pixelCoordinate(point.y);
  // SDL_ADDEVENT ignores the type range (0, 0) and queues the event with the timestamp set above.
  // A failure is only logged.
  if (SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0, 0) < 0) ALGOTEST_LOG_ERROR("SDL refused a driver's event: %s", SDL_GetError());
}

}  // namespace

// Milliseconds from SDL's tick clock, the clock that event timestamps use, so a press stamp and a
// release stamp can be compared.
EventTicks eventTicksNow() { return SDL_GetTicks(); }

// The returned stamp is the press's time, which a later held release is counted from.
EventTicks pushMouseButton(const ui::Point& point, MouseButton button, bool down) {
  const EventTicks now = eventTicksNow();
  addMouseButton(point, button, down, now);
  return now;
}

// The release's time comes from the press, not from now: a press at 5000 with held 0.25 gives 5000
// + 250 = 5250, even if the release is pushed much later.
void pushMouseRelease(const ui::Point& point, MouseButton button, EventTicks pressed, double heldSeconds) {
  addMouseButton(point, button, false, pressed + static_cast<EventTicks>(std::lround(heldSeconds * 1000)));
}

// Positive steps turn the wheel forward and negative steps turn it back; the horizontal turn stays
// 0. The pointer is not moved here.
void pushWheel(int steps) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = windowIdentifier();
  event.wheel.y = steps;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  push(event);
}

// Each part before the last '+' must be ctrl, shift or alt in any case, and the last part is an
// SDL key name. For "ctrl+shift+z", LCTRL and LSHIFT are set and "z" is looked up. "escape" skips
// the loop. An empty part, as in "+z", or an unknown modifier gives nullopt.
std::optional<KeyPress> keyPressNamed(const std::string& keys) {
  KeyPress press;
  size_t start = 0;
  for (size_t plus = keys.find('+'); plus != std::string::npos; start = plus + 1, plus = keys.find('+', start)) {
    const std::string modifier = keys.substr(start, plus - start);
    if (equalIgnoringCase(modifier, "ctrl")) {
      press.modifiers |= KMOD_LCTRL;
    } else if (equalIgnoringCase(modifier, "shift")) {
      press.modifiers |= KMOD_LSHIFT;
    } else if (equalIgnoringCase(modifier, "alt")) {
      press.modifiers |= KMOD_LALT;
    } else {
      return std::nullopt;
    }
  }
  // A name SDL does not know, including the empty name left by "ctrl+", gives SDLK_UNKNOWN and so
  // nullopt.
  press.key = SDL_GetKeyFromName(keys.substr(start).c_str());
  if (press.key == SDLK_UNKNOWN) return std::nullopt;
  return press;
}

// The key goes down and comes straight back up with the same modifiers, both stamped at the push.
// No text-input event and no scancode are sent.
void pushKeyPress(const KeyPress& press) {
  for (const uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = windowIdentifier();
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = press.key;
    event.key.keysym.mod = press.modifiers;
    push(event);
  }
}

// The quit request carries no window, so it goes to the whole program.
void pushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  push(event);
}

namespace {

// The window's views in the places the next tick's layout gives them, which is where touches
// find them: a control that came in this run-loop pass (an alert's button) has no place of its
// own before its layout. Null without a window.
ui::View* laidOutRootView() {
  ui::Application* application = ui::Application::sharedApplication();
  if (application == nullptr || application->window() == nullptr) return nullptr;
  ui::View& root = application->window()->rootView();
  // Laying out now puts the views where touches will find them; without this, a control created in
  // this pass would still sit at its unlaid-out frame.
  root.layoutIfNeeded();
  return &root;
}

// The bounds' midpoint is converted to window points (a null target view).
ui::Point centreInWindow(const ui::View& view) {
  const ui::Rect bounds = view.bounds();
  return view.convertPoint({bounds.midX(), bounds.midY()}, nullptr);
}

// The view itself counts, so a label that is a control, or sits inside one, is its own click
// target.
bool isInsideControl(const ui::View& view) {
  for (const ui::View* above = &view; above != nullptr; above = above->superview())
    if (dynamic_cast<const ui::Control*>(above) != nullptr) return true;
  return false;
}

// The shown control beside the label (same superview) whose span across holds the label's
// centre, the nearest one up or down; null when there is none.
const ui::Control* captionedControl(const ui::Label& label) {
  // Label and sibling frames share the superview's coordinates, so they compare directly. For a
  // label centred at (100, 50), a control spanning x 80–200 with its middle at y 90 is 40 away,
  // and a control spanning x 0–60 is skipped. With a tie, the earlier sibling stays.
  if (label.superview() == nullptr) return nullptr;
  const ui::Rect caption = label.frame();
  const ui::Control* nearest = nullptr;
  double nearestDistance = 0;
  for (const auto& sibling : label.superview()->subviews()) {
    const auto* control = dynamic_cast<const ui::Control*>(sibling.get());
    if (control == nullptr || !isShown(*control)) continue;
    const ui::Rect frame = control->frame();
    if (caption.midX() < frame.minX() || caption.midX() > frame.maxX()) continue;
    const double distance = std::fabs(frame.midY() - caption.midY());
    if (nearest == nullptr || distance < nearestDistance) nearest = control, nearestDistance = distance;
  }
  return nearest;
}

// Hidden or disabled controls are skipped, but their subviews are still searched, in the same
// depth-first order as findLabel.
const ui::Control* findTaggedControl(const ui::View& view, int tag) {
  if (const auto* control = dynamic_cast<const ui::Control*>(&view);
      control && control->tag() == tag && control->isEnabled() && isShown(*control))
    return control;
  for (const auto& subview : view.subviews())
    if (const ui::Control* found = findTaggedControl(*subview, tag)) return found;
  return nullptr;
}

// Any view can match here, the root included, whether it is enabled or not.
const ui::View* findTaggedView(const ui::View& view, int tag) {
  if (view.tag() == tag && isShown(view)) return &view;
  for (const auto& subview : view.subviews())
    if (const ui::View* found = findTaggedView(*subview, tag)) return found;
  return nullptr;
}

// The centre in window points of the first shown, enabled segment titled with the text.
std::optional<ui::Point> findSegmentCentre(const ui::View& view, const std::string& text) {
  // A segment's rectangle is in its control's coordinates before conversion. A disabled or hidden
  // segmented control's titles are skipped, while its subviews are still searched below.
  if (const auto* control = dynamic_cast<const ui::SegmentedControl*>(&view); control && control->isEnabled() && isShown(*control))
    for (int index = 0; index < control->numberOfSegments(); ++index)
      if (equalIgnoringCase(control->titleForSegmentAtIndex(index), text)) {
        const ui::Rect segment = control->rectForSegment(index);
        return control->convertPoint({segment.midX(), segment.midY()}, nullptr);
      }
  for (const auto& subview : view.subviews())
    if (std::optional<ui::Point> found = findSegmentCentre(*subview, text)) return found;
  return std::nullopt;
}

}  // namespace

std::optional<ui::Point> taggedControlCentre(int tag) {
  const ui::View* root = laidOutRootView();
  if (root == nullptr) return std::nullopt;
  const ui::Control* control = findTaggedControl(*root, tag);
  if (control == nullptr) return std::nullopt;
  return centreInWindow(*control);
}

// The origin is converted to window points. The size is the view's own bounds size, not converted.
std::optional<ui::Rect> taggedViewFrame(int tag) {
  const ui::View* root = laidOutRootView();
  if (root == nullptr) return std::nullopt;
  const ui::View* view = findTaggedView(*root, tag);
  if (view == nullptr) return std::nullopt;
  const ui::Rect bounds = view->bounds();
  const ui::Point origin = view->convertPoint(bounds.origin, nullptr);
  return ui::Rect{origin, bounds.size};
}

// True once the new size is asked for, not once it has been taken; windowHasSize tells when it
// has.
bool resizeWindow(const ui::Size& size) {
  const ui::Application* application = ui::Application::sharedApplication();
  if (application == nullptr || application->window() == nullptr) return false;
  application->window()->setSize(size);
  return true;
}

bool windowHasSize(const ui::Size& size) {
  const ui::Application* application = ui::Application::sharedApplication();
  if (application == nullptr || application->window() == nullptr) return false;
  ui::Window& window = *application->window();
  // Both must hold: the window reports the size and its root view has already been laid out at it.
  return window.size() == size && window.rootView().bounds().size == size;
}

bool isAnimating() { return ui::Animator::shared().isAnimating(); }

// Unlike captionedControlCentre, this does not lay out first; it searches the views as they stand.
bool isLabelShown(const std::string& text) {
  const ui::Application* application = ui::Application::sharedApplication();
  return application != nullptr && application->window() != nullptr &&
         findLabel(application->window()->rootView(), text) != nullptr;
}

// A label comes before a segment of the same title. A label inside a control is clicked at its own
// centre; otherwise the nearest captioning control is clicked, or else the label itself.
std::optional<ui::Point> captionedControlCentre(const std::string& text) {
  const ui::View* root = laidOutRootView();
  if (root == nullptr) return std::nullopt;
  const ui::Label* label = findLabel(*root, text);
  if (label == nullptr) return findSegmentCentre(*root, text);
  if (isInsideControl(*label)) return centreInWindow(*label);
  const ui::Control* control = captionedControl(*label);
  return centreInWindow(control != nullptr ? static_cast<const ui::View&>(*control) : *label);
}

std::optional<bool> writeWindowScreenshot(const std::string& path) {
  const ui::Application* application = ui::Application::sharedApplication();
  if (application == nullptr || application->window() == nullptr) {
    ALGOTEST_LOG_ERROR("No window to take a screenshot of");
    return false;
  }
  // Without a usable GL frame the answer is nullopt, kept apart from false, which means no window
  // or a failed write.
  const GLFrameScope frame;
  if (!frame) return std::nullopt;
  ui::Window& window = *application->window();
  window.render();
  // The pixels are read after render and before present, so the picture is the frame just drawn.
  const std::shared_ptr<platform::PlatformImage> picture = window.readPixels();
  window.present();
  if (!picture || !picture->writePNG(path)) {
    ALGOTEST_LOG_ERROR("The screenshot could not be written to %s", path.c_str());
    return false;
  }
  return true;
}

}  // namespace automation
