// The quick about page: a dark top bar over a green scrolling area with the product text, the
// maker's site, three rows, the sharing buttons and the version line.
#pragma once

#include "Retouch/Sources/Controls/CustomLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// Meant to be pushed onto a navigation controller; it pops itself. Built once when its view loads;
// rotations and size changes only move and resize the same views. No text is looked up: the page
// speaks English whatever the interface language.
class AboutViewControllerQuick : public ui::ViewController,
                                 private ui::TableViewDataSource,
                                 private ui::TableViewDelegate {
 public:
  static constexpr const char* kProductText =
      "Mendora allows you to remove unwanted content from your photos to achieve new beautiful look.";
  static constexpr const char* kShareText = "Mendora Quick";
  static constexpr const char* kReviewBody = "Please write your review here!";
  static constexpr const char* kFacebookMissing = "Please connect with your Facebook account";
  static constexpr const char* kTwitterMissing = "Please connect with your Twitter account";
  static constexpr int kRowCount = 3;
  static constexpr double kRowHeight = 38;
  static constexpr double kTableHeight = 114;
  static constexpr double kTopBarHeight = 50;
  // The share group's views.
  enum Tag { kFacebookTag = 1, kTwitterTag = 2, kInstagramTag = 3, kShareTitleTag = 5, kFirstSeparatorTag = 11,
             kSecondSeparatorTag = 12 };

  // The rectangle is not used.
  explicit AboutViewControllerQuick(const ui::Rect& frame = {});

  // The view takes the main screen's bounds, so that the page is built for the screen it will fill.
  void loadView() override;
  void viewDidLoad() override;
  bool prefersStatusBarHidden() const override { return true; }
  static bool iPhone6PlusDevice();

  void createContent();
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;
  void viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) override;

  void onBackButtonPressed();
  void onSiteButtonPressed();
  // Facebook and Twitter write a share into their folder when it can take one, else say what is
  // missing; the other buttons do nothing.
  void onMediaButtonPressed(ui::Control& sender);

 private:
  friend class AboutViewControllerQuickTestApi;

  void addTopBar(float w, float c);
  void buildSiteGroup(float width, bool tablet);
  void buildShareGroup(float width);
  // Lays the share group's contents out for its width.
  void layOutShareContents(float width);
  // The vertical spread and the overflow rule for a view of height h (the copyright band keeps x,
  // width and height).
  void spreadVertically(float h);
  // The page for a coming size W x H: the green area, the product text, the spread and the band.
  void layOutForSize(float W, float H);
  void presentMissingAccount(const char* message);

  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  ui::TableView* _aboutTable = nullptr;
  ui::ScrollView* _viewGreen = nullptr;
  ui::ScrollView* _viewSite = nullptr;
  ui::ScrollView* _viewShare = nullptr;
  CustomLabel* _lblFirstPageTopText = nullptr;
  CustomLabel* _lblCopyRight = nullptr;
  // The copyright band's height: the Facebook picture's height + 20.
  float m_bandHeight = 0;
};
