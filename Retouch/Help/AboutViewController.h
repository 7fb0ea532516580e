// The older about page: a fixed back button over one scrolling page with the product text, three
// rows, the "Tell about us" block and the copyright band, laid out for phones and tablets.
#pragma once

#include "Retouch/Sources/Controls/CustomLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <string>

// Meant to be pushed onto a navigation controller; it pops itself. Built once when its view loads
// (the tablet build on a tablet), afterwards rotations only move and resize the same views. The
// rows mail and open the store page and the social buttons open the product's pages, as the
// settings-and-help table and the newer about page do.
class AboutViewController : public ui::ViewController, private ui::TableViewDataSource, private ui::TableViewDelegate {
 public:
  static constexpr const char* kProductText =
      "Mendora allows you to remove unwanted objects from your photos: mark what you do not want to see, "
      "remove it with the processing button and save the new photo to your gallery.";
  static constexpr const char* kTabletCopyrightVersion = "Version 4.0.0.";
  static constexpr double kRowHeight = 47;
  static constexpr double kTableHeight = 141;
  static constexpr int kRowCount = 3;

  // The orientation flag is kept; the page is built the same either way.
  explicit AboutViewController(bool isPortrait = true);

  // The view takes the main screen's bounds, so that the page is built for the screen it will fill.
  void loadView() override;
  void viewDidLoad() override;
  bool prefersStatusBarHidden() const override { return true; }
  bool shouldAutorotate() const override;
  // Landscape is refused on phones that are not 3x ones.
  unsigned supportedInterfaceOrientations() const override;
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;

  // The phone and tablet re-layouts for the view's coming width and height.
  void rotateToPortrait(int w, int h);
  void rotateToLandscape(int w, int h);
  void rotateToPortraitiPad(int w, int h);
  void rotateToLandscapeiPad(int w, int h);

  // The shorter side of the view's frame, or the longer one.
  float getScreenSideWidth(bool shorter);
  // The view's frame sides arranged for the orientation: the longer across in landscape.
  ui::Size getScreenSizeByOrintation(ui::InterfaceOrientation orientation);
  // The height, truncated, of the text in "Roboto-Light" at the size wrapped within the width.
  static int getLabelHeight(const std::string& text, int textSize, int maxLabelWidth);
  // The dark text block's height for the width.
  static int getEnteringTextLabelsHeight(int w);
  // A 3x phone: the main screen's scale is above 2.9.
  static bool iPhone6PlusDevice();

  // Pops this page, then tells the start screen beneath the orientation it may have missed.
  void onActionBack(ui::Control& sender);
  // The link button opens the maker's web site; the rows and social buttons do their own.
  void onAction(ui::Control& sender);

 private:
  friend class AboutViewControllerTestApi;

  // Builds (AboutViewController.cpp).
  void createContent();
  void createContentTablet();
  void createSitesView(float w);
  // The white page under everything and the scroll view below the top bar.
  void addPage(float topBar, const ui::Color& scrollColour);
  void addTable(float w);
  void addBackButton(const ui::Rect& frame, const ui::Font& titleFont);
  // The text block's point sizes: its title, the product text, and the link line.
  struct EnteringTextSizes {
    int title;
    int text;
    int link;
  };
  void addEnteringText(float w, const std::string& title, const EnteringTextSizes& sizes);
  CustomLabel* addLabel(ui::View& parent, const std::string& text, const std::string& fontName, int size, float maxWidth);
  void openRowAction(int row);

  // Layouts (AboutViewControllerLayout.cpp).
  // The page as built has a wider back button and more room above the link line than re-layouts.
  void layOutPhonePortrait(float w, float h, float topBar, float backExtra, float textToLink);
  void layOutLinkLine(float blockWidth, float top);
  void layOutStackedSites(float x, float y, float w, bool titleAtItsWidth);
  void layOutSitesStrip(float y, float w, bool landscape);
  void layOutTabletPage(float w, float h, float textToLink);
  void layOutTabletText(float w, float blockHeight, float textToLink);
  float sitesBlockHeight(float w) const;
  // The copyright band's height for a text width.
  float copyrightBandHeight(float w) const;
  // Content height rule of the phone page, then the band to the bottom of the content.
  void fitPhoneContent(float w, float h, float topBar);

  // Table.
  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;

  bool _isPortrait;
  ui::Button* _btnBack = nullptr;
  ui::TableView* _aboutTable = nullptr;
  ui::Button* _btnReview = nullptr;
  ui::Button* _btnSupport = nullptr;
  ui::Button* _btnEmail = nullptr;
  ui::Button* _btnBruncor = nullptr;
  CustomLabel* _labelTextSitesTitle = nullptr;
  ui::Button* _btnTwitter = nullptr;
  ui::Button* _btnFacebook = nullptr;
  ui::Button* _btnInstaghram = nullptr;
  ui::ImagePtr _img_back;
  ui::ImagePtr _img_aboutFacebook;
  ui::ImagePtr _img_aboutTwitter;
  ui::ImagePtr _img_aboutInstagram;
  ui::ImagePtr _img_aboutButterfly;
  ui::View* _viewEnteringText = nullptr;
  ui::View* _viewSites = nullptr;
  CustomLabel* _labelTextCopyRight = nullptr;
  CustomLabel* _labelTopText = nullptr;
  CustomLabel* _labelMainText = nullptr;
  CustomLabel* _labelEndText = nullptr;
  ui::ScrollView* _scrollView = nullptr;
  ui::ImageView* _imageView_Butterfly = nullptr;
  ui::View* _separatorTop = nullptr;
  // Measured once: the back button's title width.
  float m_backTitleWidth = 0;
};
