// The news screen: the news of the user's language in a web view, and a button that marks it read.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

// Hears that the user has read the news: first to hide what offers the news, then to close the
// screen.
class NewsViewControllerDelegate {
 public:
  virtual ~NewsViewControllerDelegate() = default;
  virtual void HideNewsBtn() = 0;
  virtual void DismissNewsNewController() = 0;
};

// Shows the presets' "NewsData" entry of the interface language (the localised "EN" names it),
// the English news when that language has none, else an empty page. The page runs no script and
// loads nothing from the network. "Mark as Read" records "MarkNewsAsRead" in the presets.
class NewsViewController : public ui::ViewController {
 public:
  static constexpr double kWebViewWidth = 320;
  static constexpr double kWebViewHeight = 380;
  static constexpr double kDoneButtonX = 10;
  static constexpr double kDoneButtonY = 385;
  static constexpr double kDoneButtonWidth = 300;
  static constexpr double kDoneButtonHeight = 45;
  static constexpr double kDoneButtonFontSize = 16;

  NewsViewControllerDelegate* delegate() const { return m_delegate; }
  void setDelegate(NewsViewControllerDelegate* delegate) { m_delegate = delegate; }

  ui::WebView* webView() const { return m_webView; }
  ui::Button* doneButton() const { return m_doneButton; }

  void viewDidLoad() override;
  void onDoneBtnPressed();

 private:
  NewsViewControllerDelegate* m_delegate = nullptr;
  ui::WebView* m_webView = nullptr;
  ui::Button* m_doneButton = nullptr;
};
