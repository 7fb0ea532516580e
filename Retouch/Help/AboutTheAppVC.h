// The "About the App" page of the help stack: icon, description, the maker's site and social pages,
// and the version, in one column fitted to the view's height.
#pragma once

#include "Retouch/Sources/Controls/CustomViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <string>

// Pushed by the settings-and-help table; the back button ("Info") pops it, Done dismisses the
// whole presented stack. The page is built on the first layout pass and only moved and resized
// afterwards: a new view size lays the same views out again alongside the size transition.
class AboutTheAppVC : public CustomViewController {
 public:
  static constexpr const char* kDescriptionKey =
      "Mendora is an app to remove unwanted content from photos in an instant.";
  static constexpr const char* kCopyrightNotice = "\u00a9 2026 Mendora";
  static constexpr float kSeparatorWidth = 2;

  // "Version 1.0 © … All rights reserved." in the interface language; the older about page's
  // phone layout closes with the same line.
  static std::string closingLine();

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;
  void viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) override;

  // Builds and lays out the page for the view's size.
  void setData();
  // Lays the page's views out again for the size.
  void fitToSize(const ui::Size& size);

  void DismissController();
  // Opens the maker's web site.
  void onBruncorBtnPressed();
  // Opens the social page of the button's tag; other tags do nothing.
  void onSocialBtnPressed(int tag);

  // The page's views, null before the first layout.
  ui::ScrollView* scrollView() const { return _scrollView; }
  ui::ImageView* appIconImgView() const { return _appIconImgView; }
  ui::Label* appDescriptionLbl() const { return _appDescriptionLbl; }
  ui::Label* moreAtLbl() const { return _moreAtLbl; }
  ui::Button* bruncorBtn() const { return _bruncorBtn; }
  ui::Label* likeUsOnLbl() const { return _likeUsOnLbl; }
  ui::View* socialBtnsContainerView() const { return _socialBtnsContainerView; }
  ui::Label* copyrightLbl() const { return _copyrightLbl; }

 private:
  void buildSocialRow();
  // Places every view for a view of width w and height h (positions in single precision).
  void layOut(float w, float h);
  void layOutSocialRow(float w, float h);

  ui::ScrollView* _scrollView = nullptr;
  ui::ImageView* _appIconImgView = nullptr;
  ui::Label* _appDescriptionLbl = nullptr;
  ui::Label* _moreAtLbl = nullptr;
  ui::Button* _bruncorBtn = nullptr;
  ui::Label* _likeUsOnLbl = nullptr;
  ui::View* _socialBtnsContainerView = nullptr;
  ui::Label* _copyrightLbl = nullptr;
};
