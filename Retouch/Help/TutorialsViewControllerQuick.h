// The older quick tutorials pager: four pages, each a picture, a large number under a short title
// and a "play or read" choice, with page dots below.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <string>
#include <vector>

// Built in code when its view loads, expecting to sit on a navigation stack: its Back button pops
// it, and "read" presents the description page from the navigation controller. Only the header
// title is looked up in the strings tables. The current page lives only in the pager's offset.
class TutorialsViewControllerQuick : public ui::ViewController, private ui::ScrollViewDelegate {
 public:
  static constexpr double kHeaderHeight = 50;
  static constexpr double kRowMargin = 35;
  static constexpr double kPhoneDotStripHeight = 90;
  static constexpr double kTabletDotStripShare = 0.27;
  // Where the dot strip's centre sits after a re-layout: this share of the height above the
  // content area's bottom.
  static constexpr double kRelaidDotCentreShare = 0.135;
  static constexpr const char* kTitleKey = "Tutorials";
  static constexpr const char* kBackTitle = "Back";
  static constexpr const char* kBackArrow = "arrow_back_quick";
  static constexpr const char* kTitleFont = "BaronNeue";
  static constexpr const char* kOrFont = "Arial";
  static ui::Color darkBlue() { return ui::Color::rgb(34, 39, 53); }
  static ui::Color green() { return ui::Color::rgb(0, 199, 140); }
  static ui::Color greyBlue() { return ui::Color::rgb(109, 120, 149); }

  // The font sizes by device class.
  struct Sizes {
    int number;
    int title;
    int playRead;
    int orText;
  };
  static Sizes sizesForDevice(bool tablet);
  // The device's screen (its profile's sides) turned to the orientation, and its scale.
  static ui::Size screenSize(ui::InterfaceOrientation orientation);
  static double screenScale();
  // The orientation the window shows; portrait without a window.
  static ui::InterfaceOrientation currentOrientation();

  // The rectangle is not used.
  explicit TutorialsViewControllerQuick(const ui::Rect& frame = {});

  // The view starts at the main screen's size: the pages are built for the size they show at.
  void loadView() override;
  void viewDidLoad() override;
  bool prefersStatusBarHidden() const override { return true; }
  void createContent();
  // Lays the pages out again for the main screen turned to the orientation.
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;
  void viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) override;

  // Every page's "play": the maker's web site.
  void onTutorialPlay(ui::Control& sender);
  // Every page's "read": the description page, presented from the navigation controller.
  void onTutorialRead(ui::Control& sender);
  // Limits the stack to portrait where the navigation controller can, pops, then tells the start
  // screen beneath the orientation, as it may have turned while this page showed.
  void onBackButtonPressed();

  ui::ScrollView* scrollViewTut() const { return m_scrollViewTut; }
  ui::View* lightView() const { return m_lightView; }
  ui::Button* backButton() const { return m_backButton; }
  int switchHighlightsHight() const { return m_switchHighlightsHight; }
  const std::vector<ui::View*>& pageViews() const { return m_pageViews; }
  const std::vector<ui::ImageView*>& pageImageViews() const { return m_pageImageViews; }
  const std::vector<ui::View*>& pageNumberViews() const { return m_pageNumberViews; }
  const std::vector<ui::View*>& pagePlayReadViews() const { return m_pagePlayReadViews; }

 private:
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void addPage(int index, double x, const ui::Size& pageSize, const Sizes& sizes);
  void layOutForSize(int width, int height);

  std::vector<std::string> m_imageNames;
  std::vector<std::string> m_numbers;
  std::vector<std::string> m_titles;
  std::vector<ui::View*> m_pageViews;
  std::vector<ui::ImageView*> m_pageImageViews;
  std::vector<ui::View*> m_pageNumberViews;
  std::vector<ui::View*> m_pagePlayReadViews;
  ui::ScrollView* m_scrollViewTut = nullptr;
  ui::View* m_lightView = nullptr;
  ui::Button* m_backButton = nullptr;
  int m_switchHighlightsHight = 0;
};
