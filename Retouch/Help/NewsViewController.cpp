// The news screen: its page from the presets and its "Mark as Read" button.
#include "Retouch/Help/NewsViewController.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/NewsViewControllerPage.h"
#include "platform/Presets.h"

namespace {

// Presets keys: the news by language code, and the flag this screen sets.
constexpr const char* kNewsDataKey = "NewsData";
constexpr const char* kMarkNewsAsReadKey = "MarkNewsAsRead";
// Each localisation names its own news language under this key.
constexpr const char* kNewsLanguageKey = "EN";

// The rounded-rectangle button's look: a white face in a thin grey frame, a dark blue title.
constexpr double kNewsButtonCornerRadius = 8;
constexpr double kNewsButtonBorderWidth = 1;
ui::Color newsButtonBorderColor() { return ui::Color::rgb(171, 171, 171); }
// alpha lets the highlighted title reuse the same blue at 0.4.
ui::Color newsButtonTitleColor(double alpha = 1) { return ui::Color::rgb(50, 79, 133, alpha); }
constexpr double kNewsButtonPressedTitleAlpha = 0.4;

}  // namespace

void NewsViewController::viewDidLoad() {
  view().setBackgroundColor(ui::Color::white());

  // The frames are fixed in points. The 320 by 380 web view sits above the 300 by 45 button at
  // (10, 385), leaving a 5-point gap.
  auto webView = std::make_unique<ui::WebView>(ui::Rect{0, 0, kWebViewWidth, kWebViewHeight});
  // The localised "EN" gives the language code. For example, if it maps to "FR", newsData["FR"] is
  // used when it is a non-empty string, then "EN", then an empty body.
  const std::string newsText = newsTextForLanguage(g_presets.value(kNewsDataKey), helpLocalized(kNewsLanguageKey));
  webView->loadHTMLString(newsPageHTML(newsText), "");
  // The view owns both subviews. The raw pointers only serve the accessors.
  m_webView = static_cast<ui::WebView*>(view().addSubview(std::move(webView)));

  auto button =
      std::make_unique<ui::Button>(ui::Rect{kDoneButtonX, kDoneButtonY, kDoneButtonWidth, kDoneButtonHeight});
  button->setBackgroundColor(ui::Color::white());
  button->layer().setCornerRadius(kNewsButtonCornerRadius);
  button->layer().setBorderWidth(kNewsButtonBorderWidth);
  button->layer().setBorderColor(newsButtonBorderColor());
  button->titleLabel().setFont(ui::Font::boldSystemFont(kDoneButtonFontSize));
  button->setTitleColor(newsButtonTitleColor(), ui::kControlStateNormal);
  button->setTitleColor(newsButtonTitleColor(kNewsButtonPressedTitleAlpha), ui::kControlStateHighlighted);
  button->setTitle(helpLocalized("Mark as Read"), ui::kControlStateNormal);
  button->addTarget(this, [this](ui::Control&) { onDoneBtnPressed(); }, ui::kControlEventTouchUpInside);
  m_doneButton = static_cast<ui::Button*>(view().addSubview(std::move(button)));
}

void NewsViewController::onDoneBtnPressed() {
  // The flag is recorded even with no delegate. In that case the screen stays open.
  g_presets.set(kMarkNewsAsReadKey, platform::PropertyList::boolean(true));
  if (!m_delegate) return;
  // The news offer is hidden before the screen is dismissed.
  m_delegate->HideNewsBtn();
  m_delegate->DismissNewsNewController();
}
