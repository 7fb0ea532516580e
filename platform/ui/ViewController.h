// A view controller: owns a screen's view, loads it on first use and hears when it appears.
#pragma once

#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/Popover.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class BarButtonItem;
class LentView;
class NavigationController;

// What a navigation bar shows for a controller on top of the stack. A side's array of items, when
// not empty, is shown in place of its single item: the first item outermost (at the bar's edge).
struct NavigationItem {
  std::string title;
  // Shown centred in place of the title, at its own size (LentView::make(view)).
  std::shared_ptr<LentView> titleView;
  std::shared_ptr<BarButtonItem> leftBarButtonItem;
  std::shared_ptr<BarButtonItem> rightBarButtonItem;
  std::vector<std::shared_ptr<BarButtonItem>> leftBarButtonItems;
  std::vector<std::shared_ptr<BarButtonItem>> rightBarButtonItems;
  bool hidesBackButton = false;
};

// Over full screen: covers the window like full screen, but the presenter stays on screen
// underneath (an alert). Popover: beside the popover anchor, the presenter staying on screen.
enum class ModalPresentationStyle { FullScreen, FormSheet, CurrentContext, OverFullScreen, Popover };

// The view is made by loadView (a plain view by default) the first time view() is asked for,
// then viewDidLoad runs. Appearance callbacks come in pairs from whoever shows the view (a
// window, a navigation controller, a presentation), never twice in a row: will, then did.
// A controller presents at most one other controller modally and owns it until it is dismissed.
class ViewController : private ViewLayoutObserver {
 public:
  ViewController();
  virtual ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // Loads the view when needed.
  View& view();
  bool isViewLoaded() const { return m_view != nullptr; }
  // Installs the view (loadView's way to make its own).
  void setView(std::unique_ptr<View> view);
  // Whoever puts the view on screen takes it into the view tree (the controller keeps a link and
  // still answers view()), and gives it back when it takes it off.
  std::unique_ptr<View> takeView();
  void returnView(std::unique_ptr<View> view);

  const std::string& title() const { return m_navigationItem.title; }
  void setTitle(const std::string& title) { m_navigationItem.title = title; }
  NavigationItem& navigationItem() { return m_navigationItem; }
  // The navigation controller whose stack holds this controller, if any.
  NavigationController* navigationController() const { return m_navigationController; }

  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  void viewWillLayoutSubviews() override {}
  void viewDidLayoutSubviews() override {}
  // The window is about to take a new size (every controller on screen hears it); the views still
  // have the old one. Changes that should follow the new size go to the coordinator.
  virtual void viewWillTransitionToSize(const Size& /*size*/, TransitionCoordinator& /*coordinator*/) {}
  // The system is short of memory ("UIApplicationDidReceiveMemoryWarningNotification" was posted):
  // every controller alive hears it and may release what it can make again. Nothing by default.
  virtual void didReceiveMemoryWarning() {}
  // Asked of the controller that decides the status bar each time the window is asked for it.
  virtual bool prefersStatusBarHidden() const { return false; }

  // Rotation. The window's root controller (or the last one presented full screen above it)
  // decides whether the interface turns to the orientation a new window shape asks for; every
  // controller on screen then hears will-rotate before the new size is laid out, will-animate
  // and did-rotate after.
  virtual bool shouldAutorotate() const { return true; }
  // All four orientations on a tablet, all but upside down on a phone.
  virtual unsigned supportedInterfaceOrientations() const;
  virtual void willRotateToInterfaceOrientation(InterfaceOrientation /*to*/, double /*duration*/) {}
  virtual void willAnimateRotationToInterfaceOrientation(InterfaceOrientation /*to*/, double /*duration*/) {}
  virtual void didRotateFromInterfaceOrientation(InterfaceOrientation /*from*/) {}

  // The controllers on screen with this one, outermost first: this one, the child a container
  // shows (and its own), then the controller presented (and its own).
  std::vector<ViewController*> shownControllers();
  // The child controller a container shows now, if any.
  virtual ViewController* shownChildViewController() const { return nullptr; }

  // Modal presentation: the presented controller's view covers the window (full screen), a
  // centred sheet over a dark backdrop (form sheet) or this controller's view (current context).
  ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
  void setModalPresentationStyle(ModalPresentationStyle style) { m_presentationStyle = style; }
  // What a popover presentation points at, and its content size (zero: kDefaultPopoverSize).
  PopoverAnchor& popoverAnchor() { return m_popoverAnchor; }
  const Size& preferredContentSize() const { return m_preferredContentSize; }
  void setPreferredContentSize(const Size& size) { m_preferredContentSize = size; }
  void presentViewController(std::unique_ptr<ViewController> controller, bool animated,
                             std::function<void()> completion = {});
  // Dismisses the controller this one presented (or, asked of the presented one, itself); the
  // presented controller is destroyed after the completion.
  void dismissViewController(bool animated, std::function<void()> completion = {});
  ViewController* presentedViewController() const { return m_presented.get(); }
  // A popover this controller presents is placed again beside its anchor where it stands now.
  void placePresentedPopoverAgain();
  // A key command offered to the controller (routeKeyCommand): true when it acted on it. A
  // controller presented as a popover answers Dismiss by closing as a touch outside closes it,
  // one presented as a form sheet by its dismissal; others answer nothing by default.
  virtual bool performKeyCommand(KeyCommand command);
  ViewController* presentingViewController() const { return m_presenting; }

  // Appearance driving for containers and windows: each pair is forwarded once.
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();
  bool isAppeared() const { return m_appearance == Appearance::Appeared; }

  // Expires when the controller is destroyed: transitions that finish later check it.
  std::weak_ptr<const void> lifetime() const { return m_lifetime; }

  // The size a form sheet takes.
  static constexpr Size kFormSheetSize{540, 620};
  // A form sheet's size in an area: kFormSheetSize, no side larger than the area's.
  static Size formSheetSize(const Size& area);
  static constexpr Size kDefaultPopoverSize{320, 480};
  static constexpr double kPresentationDuration = 0.3;
  static constexpr const char* kMemoryWarningNotification = "UIApplicationDidReceiveMemoryWarningNotification";

 protected:
  // Containers forward appearance to their visible children through these.
  virtual void forwardAppearance(bool /*appearing*/, bool /*animated*/, bool /*did*/) {}

 private:
  friend class NavigationController;
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

  // The view while no superview owns it; m_view links it either way.
  std::unique_ptr<View> m_ownedView;
  View* m_view = nullptr;
  std::weak_ptr<const void> m_viewAlive;
  NavigationItem m_navigationItem;
  NavigationController* m_navigationController = nullptr;
  Appearance m_appearance = Appearance::Disappeared;
  bool m_transitionAnimated = false;
  ModalPresentationStyle m_presentationStyle = ModalPresentationStyle::FullScreen;
  PopoverAnchor m_popoverAnchor;
  Size m_preferredContentSize;
  std::unique_ptr<ViewController> m_presented;
  ViewController* m_presenting = nullptr;
  // What the presentation put on screen: the presented view, or the backdrop holding it.
  View* m_presentationHost = nullptr;
  void removePresentation();
  std::shared_ptr<const void> m_lifetime = std::make_shared<int>(0);
};

}  // namespace ui
