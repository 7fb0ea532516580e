// An older welcome screen: a large title, a dark panel with the icon and three text pages with a
// page control, and a Get Started button.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

// Built in code from the view's size when it loads; fixed English texts.
class WelcomeViewController : public ui::ViewController, private ui::ScrollViewDelegate {
 public:
  static constexpr int kPageCount = 3;
  static constexpr const char* kIcon = "img_welcome_retouchIcon";
  static constexpr const char* kApplyImage = "img_welcome_apply";
  static constexpr const char* kPageTitle = "Suspendisse molestie mauris";
  static constexpr const char* kPageText =
      "A ligula euismod, quis vehicula nisl pulvinar. Sed ullamcorper, lorem vitae blandit posuere, neque nisi "
      "tincidunt lectus, sit amet facilisis tellus arcu in libero. Mauris ut nibh nec enim porta tempor.";

  // The controller's view takes the frame.
  explicit WelcomeViewController(const ui::Rect& frame) : m_frame(frame) {}

  ui::Button* btnGetStarted() const { return m_btnGetStarted; }
  ui::PageControl* pageControl() const { return m_pageControl; }
  ui::ScrollView* scrollView() const { return m_scrollView; }

  void loadView() override;
  void viewDidLoad() override;
  bool prefersStatusBarHidden() const override { return true; }
  // Get Started dismisses the modal presentation; other senders are ignored.
  void onAction(ui::Control& sender);
  // The page control follows the nearest whole page.
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

 private:
  ui::Rect m_frame;
  ui::Button* m_btnGetStarted = nullptr;
  ui::PageControl* m_pageControl = nullptr;
  ui::ScrollView* m_scrollView = nullptr;
};
