// Pushing and popping with the slide and the appearance callbacks in their order.
#include "platform/ui/NavigationController.h"

#include "algotest/algotest/algotest_assert.h"

#include <algorithm>
#include <utility>

namespace ui {

NavigationController::NavigationController(std::unique_ptr<ViewController> rootViewController)
    : NavigationController([](const Rect& frame) { return std::make_unique<NavigationBar>(frame); },
                           std::move(rootViewController)) {}

NavigationController::NavigationController(NavigationBarMaker barMaker, std::unique_ptr<ViewController> rootViewController)
    : m_barMaker(std::move(barMaker)) {
  // The stack starts with the root, which popping never removes.
  ALGOTEST_ASSERT(m_barMaker);
  ALGOTEST_ASSERT(rootViewController);
  // Set before the push, so the root can reach this controller from the start.
  rootViewController->m_navigationController = this;
  m_stack.push_back(std::move(rootViewController));
}

NavigationController::~NavigationController() {
  // The children's views sit in this controller's view: the children go first.
  while (!m_stack.empty()) m_stack.pop_back();
}

void NavigationController::loadView() {
  auto container = std::make_unique<View>(Rect{0, 0, 320, 480});
  // Starts at 320×480 with the content below a 44-point bar; the autoresizing masks and
  // viewDidLayoutSubviews bring it to the real size.
  m_content = container->addSubview(std::make_unique<View>(Rect{0, NavigationBar::kHeight, 320, 480 - NavigationBar::kHeight}));
  m_content->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
  m_content->setClipsToBounds(true);
  std::unique_ptr<NavigationBar> bar = m_barMaker(Rect{0, 0, 320, NavigationBar::kHeight});
  ALGOTEST_ASSERT(bar);
  // Added after the content, so the bar lies above it, which matters when a translucent bar covers
  // the content.
  m_bar = static_cast<NavigationBar*>(container->addSubview(std::move(bar)));
  m_bar->setAutoresizingMask(kAutoresizingFlexibleWidth);
  setView(std::move(container));
  ViewController& root = *m_stack.front();
  std::unique_ptr<View> rootView = root.takeView();
  rootView->setFrame(m_content->bounds());
  rootView->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
  m_content->addSubview(std::move(rootView));
  // Until now there was no bar to show the item; showTopItem keeps it current from here on.
  showTopItem();
}

NavigationBar& NavigationController::navigationBar() {
  // Loads the view if needed, so m_bar is set before it is dereferenced.
  view();
  return *m_bar;
}

void NavigationController::setNavigationBarHidden(bool hidden) {
  m_barHidden = hidden;
  view();
  m_bar->setHidden(hidden);
  m_content->setFrame(contentFrame());
}

Rect NavigationController::contentFrame() const {
  const Rect all = m_view->bounds();
  // A translucent bar lies over the content.
  const double top = m_barHidden || m_bar->isTranslucent() ? 0 : NavigationBar::kHeight;
  return {0, top, all.size.width, std::max(0.0, all.size.height - top)};
}

void NavigationController::viewDidLayoutSubviews() { m_content->setFrame(contentFrame()); }

std::vector<ViewController*> NavigationController::viewControllers() const {
  std::vector<ViewController*> controllers;
  for (const auto& controller : m_stack) controllers.push_back(controller.get());
  return controllers;
}

void NavigationController::showTopItem() {
  // There is no bar before the view loads; loadView calls this once it exists.
  if (!m_bar) return;
  ViewController* top = topViewController();
  std::string backTitle;
  if (m_stack.size() > 1) {
    backTitle = m_stack[m_stack.size() - 2]->title();
    // With only the root there is no back title, so the bar shows no back button.
    if (backTitle.empty()) backTitle = "Back";
  }
  m_bar->showItem(top->navigationItem(), backTitle, [this] { popViewController(true); });
}

void NavigationController::forwardAppearance(bool appearing, bool animated, bool did) {
  ViewController* top = topViewController();
  if (!top) return;
  // Only the top child hears this controller's own appearance callbacks.
  did ? top->endAppearanceTransition() : top->beginAppearanceTransition(appearing, animated);
}

void NavigationController::pushViewController(std::unique_ptr<ViewController> controller, bool animated) {
  ALGOTEST_ASSERT(controller);
  // The view is loaded first because the transition needs the content view.
  view();
  ViewController* from = topViewController();
  controller->m_navigationController = this;
  m_stack.push_back(std::move(controller));
  transition(from, m_stack.back().get(), {}, false, animated);
}

void NavigationController::popViewController(bool animated) {
  // With one controller, popping does nothing.
  if (m_stack.size() < 2) return;
  popToViewController(m_stack[m_stack.size() - 2].get(), animated);
}

void NavigationController::popToRootViewController(bool animated) { popToViewController(m_stack.front().get(), animated); }

void NavigationController::popToViewController(const ViewController* controller, bool animated) {
  auto found = std::find_if(m_stack.begin(), m_stack.end(), [&](const auto& entry) { return entry.get() == controller; });
  ALGOTEST_ASSERT(found != m_stack.end());
  // If the controller is already on top, there is nothing to pop and no callbacks are sent.
  if (found + 1 == m_stack.end()) return;
  view();
  ViewController* from = topViewController();
  std::vector<std::unique_ptr<ViewController>> leaving;
  // The popped controllers are moved out in stack order and stay alive in leaving; from still
  // points at the old top.
  for (auto entry = found + 1; entry != m_stack.end(); ++entry) leaving.push_back(std::move(*entry));
  m_stack.erase(found + 1, m_stack.end());
  transition(from, m_stack.back().get(), std::move(leaving), true, animated);
}

void NavigationController::transition(ViewController* from, ViewController* to,
                                      std::vector<std::unique_ptr<ViewController>> leaving, bool pop, bool animated) {
  // A slide still under way ends now, so that every view is where its controller's state says.
  if (m_completeSlide) std::exchange(m_completeSlide, nullptr)();
  const Rect frame = m_content->bounds();
  std::unique_ptr<View> arriving = to->takeView();
  arriving->setFrame(frame);
  arriving->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
  View* fromView = from ? from->m_view : nullptr;
  // On a pop the arriving view goes below the leaving one, which slides out over it; on a push it
  // goes on top.
  View* toView = pop && fromView ? m_content->insertSubviewBelow(std::move(arriving), fromView)
                                 : m_content->addSubview(std::move(arriving));
  // The bar switches to the new top's item at once, not at the end of the slide.
  showTopItem();

  const bool onScreen = isAppeared();
  if (onScreen) {
    if (from) from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
  }
  // Shared by the finishing step, which may run on a later pass: it owns the popped controllers.
  auto popped = std::make_shared<std::vector<std::unique_ptr<ViewController>>>(std::move(leaving));
  // The weak lifetime token makes a late completion do nothing once this controller is gone.
  auto finish = [this, alive = lifetime(), from, to, fromView, onScreen, popped](bool) {
    if (alive.expired()) return;
    // The old top gets its view back only if that view still sits in the content view.
    if (from && fromView->superview() == m_content) from->returnView(fromView->removeFromSuperview());
    if (onScreen) {
      if (from) from->endAppearanceTransition();
      to->endAppearanceTransition();
    }
    // Top first, as they were stacked.
    while (!popped->empty()) {
      std::unique_ptr<ViewController> gone = std::move(popped->back());
      popped->pop_back();
      gone->m_navigationController = nullptr;
      // Without a keeper the popped controller is destroyed here.
      if (m_keeper) m_keeper(std::move(gone));
    }
  };
  // With no animation, or no old view to slide away, the transition finishes at once.
  if (!animated || !fromView) {
    finish(true);
    return;
  }
  // Runs once: at the end of the slide, or earlier when the next transition starts first.
  auto done = std::make_shared<bool>(false);
  auto finishOnce = [this, alive = lifetime(), done, finish = std::move(finish)](bool finished) {
    if (*done) return;
    *done = true;
    if (!alive.expired()) m_completeSlide = nullptr;
    finish(finished);
  };
  m_completeSlide = [finishOnce, toView, fromView] {
    // The model values are already the slide's end; without the animations the views show them.
    toView->layer().removeAllAnimations();
    fromView->layer().removeAllAnimations();
    finishOnce(true);
  };
  const double width = frame.size.width;
  const Point centre{frame.midX(), frame.midY()};
  // Example, 320 wide: a push starts the new view 320 right of centre and moves the old one to
  // 106.7 left; a pop starts the arriving view 106.7 left and sends the leaving one 320 right.
  View::performWithoutAnimation([&] { toView->setCenter({centre.x + (pop ? -width / 3 : width), centre.y}); });
  View::animate(kTransitionDuration, 0, kAnimationOptionCurveEaseInOut, [&] {
    toView->setCenter(centre);
    fromView->setCenter({centre.x + (pop ? width : -width / 3), centre.y});
  }, finishOnce);
}

}  // namespace ui
