// Loading the view, appearance pairs and modal presentation.
#include "platform/ui/ViewController.h"

#include "algotest/algotest/algotest_assert.h"
#include "platform/DeviceProfile.h"
#include "platform/NotificationCenter.h"

namespace ui {
namespace {

// The dark backdrop of a form sheet: it follows its window, and lays the sheet out centred at the
// form sheet's size for its own size each time that changes, so that a window made smaller never
// cuts the sheet.
class FormSheetBackdrop : public View {
 public:
  // The flexible size makes the backdrop follow its host as the host's bounds change.
  explicit FormSheetBackdrop(const Rect& frame) : View(frame) {
    setBackgroundColor(Color{0, 0, 0, 0.4});
    setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
  }

  // Recentres the sheet, the first subview. With an area 500 wide and the form sheet size wider,
  // the sheet is 500 wide at x = 250 - 250 = 0.
  void layoutSubviews() override {
    View::layoutSubviews();
    if (subviews().empty()) return;
    const Rect area = bounds();
    const Size size = ViewController::formSheetSize(area.size);
    subviews().front()->setFrame({area.midX() - size.width / 2, area.midY() - size.height / 2, size.width, size.height});
  }
};

}  // namespace

// The destructor removes this observer before anything else is torn down.
ViewController::ViewController() {
  platform::NotificationCenter::defaultCenter().addObserver(
      this, kMemoryWarningNotification, [this](const platform::Notification&) { didReceiveMemoryWarning(); });
}

ViewController::~ViewController() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  // Destroys the presented controller, with the view it owns, before this one goes.
  m_presented.reset();
  // A view still on screen goes with its controller: it would otherwise outlive what it calls.
  if (m_view && !m_ownedView && !m_viewAlive.expired() && m_view->superview()) m_view->removeFromSuperview();
}

unsigned ViewController::supportedInterfaceOrientations() const {
  // Pads allow every orientation; other devices all but upside down.
  return platform::DeviceProfile::current().isPad() ? kInterfaceOrientationMaskAll : kInterfaceOrientationMaskAllButUpsideDown;
}

// Depth first: this controller, then the shown child's chain, then the presented controller's
// chain.
std::vector<ViewController*> ViewController::shownControllers() {
  std::vector<ViewController*> shown{this};
  if (ViewController* child = shownChildViewController()) {
    const std::vector<ViewController*> childShown = child->shownControllers();
    shown.insert(shown.end(), childShown.begin(), childShown.end());
  }
  if (m_presented) {
    const std::vector<ViewController*> presentedShown = m_presented->shownControllers();
    shown.insert(shown.end(), presentedShown.begin(), presentedShown.end());
  }
  return shown;
}

Size ViewController::formSheetSize(const Size& area) {
  // Each side is clamped on its own, so only the side that does not fit shrinks.
  return {std::min(kFormSheetSize.width, area.width), std::min(kFormSheetSize.height, area.height)};
}

// Overrides must call setView: view() asserts that a view exists after loadView.
void ViewController::loadView() { setView(std::make_unique<View>(Rect{0, 0, 320, 480})); }

// Loads on first use only, so viewDidLoad runs once per controller.
View& ViewController::view() {
  if (!m_view) {
    loadView();
    ALGOTEST_ASSERT(m_view);
    viewDidLoad();
  }
  return *m_view;
}

// The controller owns its view until takeView lends it out; m_view stays a plain pointer
// throughout, and m_viewAlive lets the destructor tell whether a lent view still exists.
void ViewController::setView(std::unique_ptr<View> view) {
  ALGOTEST_ASSERT(view);
  m_ownedView = std::move(view);
  m_view = m_ownedView.get();
  m_viewAlive = m_view->lifetime();
  m_view->setLayoutObserver(this);
}

// Loads the view if needed; m_ownedView must still hold it, so the view can be lent once until
// returnView gives it back.
std::unique_ptr<View> ViewController::takeView() {
  view();
  ALGOTEST_ASSERT(m_ownedView);
  return std::move(m_ownedView);
}

void ViewController::returnView(std::unique_ptr<View> view) {
  ALGOTEST_ASSERT(view.get() == m_view);
  m_ownedView = std::move(view);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  const Appearance target = appearing ? Appearance::Appearing : Appearance::Disappearing;
  const bool already = appearing ? (m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing)
                                 : (m_appearance == Appearance::Disappeared || m_appearance == Appearance::Disappearing);
  // A controller already in, or moving into, the wanted state is left alone, so repeated calls do
  // not send viewWillAppear or viewWillDisappear twice.
  if (already) return;
  m_appearance = target;
  m_transitionAnimated = animated;
  // The view is loaded before the will-callbacks, which may touch it.
  view();
  appearing ? viewWillAppear(animated) : viewWillDisappear(animated);
  forwardAppearance(appearing, animated, false);
}

// Only a transition in progress is completed; any other call does nothing.
void ViewController::endAppearanceTransition() {
  if (m_appearance == Appearance::Appearing) {
    m_appearance = Appearance::Appeared;
    viewDidAppear(m_transitionAnimated);
    forwardAppearance(true, m_transitionAnimated, true);
  } else if (m_appearance == Appearance::Disappearing) {
    m_appearance = Appearance::Disappeared;
    viewDidDisappear(m_transitionAnimated);
    forwardAppearance(false, m_transitionAnimated, true);
  }
}

void ViewController::presentViewController(std::unique_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
  // Only one controller can be presented at a time.
  ALGOTEST_ASSERT(controller && !m_presented);
  m_presented = std::move(controller);
  ViewController& presented = *m_presented;
  presented.m_presenting = this;

  // Where the presentation goes: over this controller's view, or over the whole window.
  View& anchor = view();
  View& window = *anchor.rootView();
  const ModalPresentationStyle style = presented.m_presentationStyle;
  // CurrentContext covers only this controller's view; the other styles cover the window.
  View& host = style == ModalPresentationStyle::CurrentContext ? anchor : window;
  const Rect area = host.bounds();

  std::unique_ptr<View> presentedView = presented.takeView();
  View* shown = presentedView.get();
  if (style == ModalPresentationStyle::FormSheet) {
    // A translucent dark backdrop with the sheet centred on it.
    auto backdrop = std::make_unique<FormSheetBackdrop>(area);
    const Size size = formSheetSize(area.size);
    // Placed as the backdrop's layoutSubviews would place it; the host recorded is the backdrop,
    // not the sheet.
    presentedView->setFrame({area.midX() - size.width / 2, area.midY() - size.height / 2, size.width, size.height});
    backdrop->addSubview(std::move(presentedView));
    m_presentationHost = host.addSubview(std::move(backdrop));
  } else if (style == ModalPresentationStyle::Popover) {
    PopoverAnchor anchorAt = presented.m_popoverAnchor;
    // A popover with no source view is anchored to this controller's view.
    if (!anchorAt.sourceView) anchorAt.sourceView = &anchor;
    // The preferred size counts only when both sides are positive: 300 by 0 falls back to the
    // default size.
    const Size wanted = presented.m_preferredContentSize.width > 0 && presented.m_preferredContentSize.height > 0
                            ? presented.m_preferredContentSize
                            : kDefaultPopoverSize;
    // The lifetime check makes a touch that arrives after this controller is gone do nothing; the
    // delegate is told only once dismissal has finished.
    auto dismissByTouch = [this, alive = lifetime(), delegate = anchorAt.delegate] {
      if (alive.expired()) return;
      dismissViewController(true, [delegate] {
        if (delegate) delegate->popoverDidDismiss();
      });
    };
    m_presentationHost = host.addSubview(
        std::make_unique<PopoverHostView>(area, std::move(presentedView), wanted, anchorAt, std::move(dismissByTouch)));
  } else {
    // Full screen and current context fill the host and follow its size.
    presentedView->setFrame(area);
    presentedView->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
    m_presentationHost = host.addSubview(std::move(presentedView));
  }

  // A full-screen presentation hides this controller; the others leave it showing.
  const bool coversPresenter = style == ModalPresentationStyle::FullScreen || style == ModalPresentationStyle::CurrentContext;
  if (coversPresenter) beginAppearanceTransition(false, animated);
  presented.beginAppearanceTransition(true, animated);
  // The lifetime check covers a completion that runs after this controller is destroyed;
  // m_presented may already be gone if it was dismissed in between.
  auto finish = [this, alive = lifetime(), coversPresenter, completion = std::move(completion)](bool) {
    if (alive.expired()) return;
    if (coversPresenter) endAppearanceTransition();
    if (m_presented) m_presented->endAppearanceTransition();
    if (completion) completion();
  };
  // Unanimated, both appearance transitions end before presentViewController returns.
  if (!animated) {
    finish(true);
    return;
  }
  if (style == ModalPresentationStyle::Popover) {
    // A popover fades in where it stands.
    View* popover = m_presentationHost;
    // The start value is set outside any block so it is not animated. The reference captures are
    // used only while animate runs the block, which happens before it returns.
    View::performWithoutAnimation([&] { popover->setAlpha(0); });
    View::animate(kPresentationDuration, 0, kAnimationOptionCurveEaseOut, [&] { popover->setAlpha(1); }, std::move(finish));
    return;
  }
  // The presented view rises from the bottom edge.
  const Point centre = shown->center();
  // The view starts one host height lower: with a host 768 high and centre y 384 it starts at 1152
  // and rises to 384.
  View::performWithoutAnimation([&] { shown->setCenter({centre.x, centre.y + area.size.height}); });
  View::animate(kPresentationDuration, 0, kAnimationOptionCurveEaseOut, [&] { shown->setCenter(centre); }, std::move(finish));
}

bool ViewController::performKeyCommand(KeyCommand command) {
  // Only a controller that is itself presented, as a popover or form sheet, handles the Dismiss
  // command.
  if (command != KeyCommand::Dismiss || m_presenting == nullptr) return false;
  const bool popover = m_presentationStyle == ModalPresentationStyle::Popover;
  if (!popover && m_presentationStyle != ModalPresentationStyle::FormSheet) return false;
  // Already on its way out: a second Escape has nothing more to close.
  if (m_appearance == Appearance::Disappearing) return true;
  // A popover is closed through its host view, which was built with the touch-outside dismissal
  // action; form sheets are dismissed directly.
  if (auto* host = popover ? dynamic_cast<PopoverHostView*>(m_presenting->m_presentationHost) : nullptr) {
    host->dismissAsByTouchOutside();
  } else {
    dismissViewController(true);
  }
  return true;
}

// Does nothing unless a popover is presented and its host is a PopoverHostView.
void ViewController::placePresentedPopoverAgain() {
  if (!m_presented || m_presented->m_presentationStyle != ModalPresentationStyle::Popover) return;
  if (auto* host = dynamic_cast<PopoverHostView*>(m_presentationHost)) host->followAnchor();
}

void ViewController::removePresentation() {
  ViewController& presented = *m_presented;
  View* presentedView = presented.m_view;
  // The presented view is detached and given back to its controller first; where the host is a
  // backdrop or popover host, that keeps the view from being destroyed along with the host.
  if (m_presentationHost == presentedView) {
    presented.returnView(presentedView->removeFromSuperview());
  } else {
    presented.returnView(presentedView->removeFromSuperview());
    m_presentationHost->removeFromSuperview();  // the backdrop, destroyed
  }
  m_presentationHost = nullptr;
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
  // A controller with nothing presented passes the call to its presenter, so a presented
  // controller can dismiss itself; with no presenter nothing happens.
  if (!m_presented) {
    if (m_presenting) m_presenting->dismissViewController(animated, std::move(completion));
    return;
  }
  const ModalPresentationStyle style = m_presented->m_presentationStyle;
  const bool coversPresenter = style == ModalPresentationStyle::FullScreen || style == ModalPresentationStyle::CurrentContext;
  m_presented->beginAppearanceTransition(false, animated);
  if (coversPresenter) beginAppearanceTransition(true, animated);
  auto finish = [this, alive = lifetime(), coversPresenter, completion = std::move(completion)](bool) {
    // The m_presented check makes a second finish, after an earlier dismissal has completed, do
    // nothing.
    if (alive.expired() || !m_presented) return;
    m_presented->endAppearanceTransition();
    removePresentation();
    if (coversPresenter) endAppearanceTransition();
    // Held in a local, the dismissed controller survives the completion and is destroyed when
    // finish returns.
    std::unique_ptr<ViewController> dismissed = std::move(m_presented);
    dismissed->m_presenting = nullptr;
    if (completion) completion();
  };
  if (!animated) {
    finish(true);
    return;
  }
  if (style == ModalPresentationStyle::Popover) {
    View* popover = m_presentationHost;
    View::animate(kPresentationDuration, 0, kAnimationOptionCurveEaseIn, [&] { popover->setAlpha(0); }, std::move(finish));
    return;
  }
  View* shown = m_presented->m_view;
  const Point centre = shown->center();
  // Dropping by the window's height moves the view fully below the bottom edge.
  const double drop = shown->rootView()->bounds().size.height;
  View::animate(kPresentationDuration, 0, kAnimationOptionCurveEaseIn, [&] { shown->setCenter({centre.x, centre.y + drop}); },
                std::move(finish));
}

}  // namespace ui
