// A navigation controller: a stack of view controllers under a navigation bar, pushed and popped.
#pragma once

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

// Owns the controllers of its stack. A push slides the new view in from the right while the old
// one moves a third of the way out to the left; a pop runs the other way. Appearance callbacks go
// to the controllers leaving and arriving (when the navigation controller itself is on screen):
// the leaving one's will-disappear, the arriving one's will-appear, and after the slide the
// leaving one's did-disappear and the arriving one's did-appear. A popped controller lives until
// its slide has ended, then is destroyed. A push or pop during a slide ends that slide first. The
// stack never becomes empty by popping.
class NavigationController : public ViewController {
 public:
  static constexpr double kTransitionDuration = 0.35;

  // Makes the bar the controller shows, with its frame: a subclass of the UI layer's bar.
  using NavigationBarMaker = std::function<std::unique_ptr<NavigationBar>(const Rect& frame)>;

  explicit NavigationController(std::unique_ptr<ViewController> rootViewController);
  // With a bar of the maker's kind in place of the standard one.
  NavigationController(NavigationBarMaker barMaker, std::unique_ptr<ViewController> rootViewController);
  ~NavigationController() override;

  void pushViewController(std::unique_ptr<ViewController> controller, bool animated);
  void popViewController(bool animated);
  // Pops every controller above the given one (which must be in the stack).
  void popToViewController(const ViewController* controller, bool animated);
  void popToRootViewController(bool animated);

  std::vector<ViewController*> viewControllers() const;
  ViewController* topViewController() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
  ViewController* shownChildViewController() const override { return topViewController(); }
  // Every navigation controller allows all four orientations unless a subclass says otherwise.
  unsigned supportedInterfaceOrientations() const override { return kInterfaceOrientationMaskAll; }
  NavigationBar& navigationBar();
  bool isNavigationBarHidden() const { return m_barHidden; }
  void setNavigationBarHidden(bool hidden);
  // Popped controllers are destroyed once their slide has ended, unless a keeper is set: it then
  // takes each of them, out of the stack, for an owner that pushes the same screen again later.
  using PoppedControllerKeeper = std::function<void(std::unique_ptr<ViewController>)>;
  void setPoppedControllerKeeper(PoppedControllerKeeper keeper) { m_keeper = std::move(keeper); }

  void loadView() override;
  void viewDidLayoutSubviews() override;

 protected:
  void forwardAppearance(bool appearing, bool animated, bool did) override;

 private:
  // Replaces what is shown by the new top, popping (removing) the old top controllers when pop.
  void transition(ViewController* from, ViewController* to, std::vector<std::unique_ptr<ViewController>> leaving,
                  bool pop, bool animated);
  Rect contentFrame() const;
  void showTopItem();

  std::vector<std::unique_ptr<ViewController>> m_stack;
  NavigationBarMaker m_barMaker;
  NavigationBar* m_bar = nullptr;
  View* m_content = nullptr;
  bool m_barHidden = false;
  PoppedControllerKeeper m_keeper;
  // Ends the slide under way at once (set while one runs).
  std::function<void()> m_completeSlide;
};

}  // namespace ui
