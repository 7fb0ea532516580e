// The Tumblr panel's sign-in: the OAuth fetches, the sign-in page in the person's browser and the
// listener that takes the browser back.
#include "iOSUtils/SocialNetworks/TumblrView.h"

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SocialNetworks/SocialAlert.h"
#include "iOSUtils/SocialNetworks/SocialNetworkSettings.h"
#include "iOSUtils/SocialNetworks/SocialRequestLimits.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/DesktopPortal.h"
#include "platform/LoopbackListener.h"
#include "platform/OAuthEncoding.h"
#include "platform/OAuthFetcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ReleaseViewLater.h"
#include "platform/ui/TextView.h"

namespace {

// The part of a query named name: its value, an empty one for "name=", none for a bare "name" or
// no such part. Only the first part of that name counts.
std::optional<std::optional<std::string>> tumblrQueryPart(std::string_view query, std::string_view name) {
  // The loop runs while start is no more than the size, so a trailing "&" still gives an empty
  // last part. For example, with "a=1&oauth_verifier=x", the part "a=1" does not match, start
  // moves to 4, and "oauth_verifier=x" yields "x".
  size_t start = 0;
  while (start <= query.size()) {
    const size_t end = std::min(query.find('&', start), query.size());
    const std::string_view part = query.substr(start, end - start);
    const size_t equals = part.find('=');
    // When there is no '=', substr(0, npos) takes the whole part, so a bare "name" matches.
    if (part.substr(0, equals) == name) {
      // A part with the name but no '=' is reported as present, with no value.
      if (equals == std::string_view::npos) return std::optional<std::string>{};
      return platform::oauthPercentDecode(part.substr(equals + 1), false);
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::string TumblrView::secureWebUrl(const std::string& path) const {
  return "https://" + TumblrSettings::read().webHost + path;
}

// Each answer starts the next step of the sign-in: request token, sign-in box and browser,
// listener callback, access token, then user information. Any failure before the user information
// ends in an alert whose button removes the panel.
void TumblrView::connectTumblr() {
  const TumblrSettings settings = TumblrSettings::read();
  if (settings.consumerKey.empty() || settings.consumerSecret.empty()) {
    didFailOAuth(false, "The Tumblr consumer key or secret is not set.");
    return;
  }
  m_consumer = platform::OAuthConsumer{settings.consumerKey, settings.consumerSecret};
  // The listener comes first: the callback address names its port.
  m_listener = platform::LoopbackListener::open(
      kCallbackPath, [this](const std::string& target) { shouldStartLoadWithRequest(target); });
  // Without a listener, no request is sent and the alert ends the panel.
  if (!m_listener) {
    didFailOAuth(false, "No port of the loopback interface could take the browser back.");
    return;
  }
  // The sign-in's requests and the blog list carry a few parameters: no body to speak of.
  m_client = std::make_unique<platform::HttpClient>(socialRequestOptions(0));
  m_fetcher = std::make_unique<platform::OAuthFetcher>(*m_client);
  const std::string callback = "http://127.0.0.1:" + std::to_string(m_listener->port()) + kCallbackPath;
  fetch(platform::OAuthRequest(secureWebUrl("/oauth/request_token"), *m_consumer, std::nullopt,
                               {{"oauth_callback", callback}}),
        &TumblrView::didReceiveRequestToken, &TumblrView::oauthFetchFailed);
}

// The member pointers let each step name its own handlers. On success, only the response body
// reaches the handler.
void TumblrView::fetch(const platform::OAuthRequest& request, void (TumblrView::*onFinish)(const std::string&),
                       void (TumblrView::*onFail)(const platform::HttpFailure&)) {
  // The client is the panel's: destroying the panel cancels the fetch and its handlers.
  m_fetcher->fetch(
      request, [this, onFinish](const platform::HttpResponse& response) { (this->*onFinish)(response.body); },
      [this, onFail](const platform::HttpFailure& failure) { (this->*onFail)(failure); });
}

void TumblrView::didReceiveRequestToken(const std::string& body) {
  // An answer without a token ends the sign-in with an alert.
  m_requestToken = platform::OAuthToken::fromResponseBody(body);
  if (!m_requestToken) {
    didFailOAuth(false, "The Tumblr request-token answer carries no token.");
    return;
  }
  openSignInBox();
}

// On a tablet, the box is a fixed 490 by 650, centred on the panel and kept centred by its
// flexible margins. On a phone, it fills the panel.
void TumblrView::openSignInBox() {
  const bool pad = SysInfo::sharedInfo().deviceProfile().isPad();
  auto box = std::make_unique<ui::View>(bounds());
  box->setBackgroundColor(ui::Color::rgb(26, 30, 41));
  box->layer().setCornerRadius(5);
  box->setClipsToBounds(true);
  if (pad) {
    box->setFrame({0, 0, kSignInBoxPadWidth, kSignInBoxPadHeight});
    box->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                             ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleBottomMargin);
    box->setCenter(center());
  } else {
    box->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  }
  const ui::Size size = box->bounds().size;

  // Where the page would stand, the line that sends the person to their browser.
  auto page = std::make_unique<ui::Label>(ui::Rect{5, 25, size.width - 10, size.height - 30});
  page->setText(localizedSocialText("Continue in your web browser."));
  page->setTextColor(ui::Color::white());
  page->setTextAlignment(ui::TextAlignment::Center);
  page->setNumberOfLines(0);
  page->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  box->addSubview(std::move(page));

  auto close = std::make_unique<ui::Button>(ui::Rect{size.width - 32, -5, 32, 32});
  close->setImage(ui::Image::imageNamed("close.png"), ui::kControlStateNormal);
  close->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleBottomMargin);
  close->addTarget(this, [this](ui::Control&) { onCloseBtnPressed(); }, ui::kControlEventTouchUpInside);
  box->addSubview(std::move(close));

  m_loginView = addSubview(std::move(box));
  // The box starts at a scale of 0.001 and grows to full size over 0.3 seconds.
  m_loginView->setTransform(platform::AffineTransform::scaling(0.001, 0.001));
  ui::View::animate(0.3, 0, ui::kAnimationOptionCurveEaseIn,
                    [this] { m_loginView->setTransform(platform::AffineTransform::identity()); });

  const std::string address = secureWebUrl("/oauth/authorize?oauth_token=" +
                                           platform::oauthPercentEncode(m_requestToken->key));
  platform::DesktopPortal* portal = platform::DesktopPortal::shared();
  // Without a portal, the failure is only logged, and the box's close button remains the way out.
  if (!portal) {
    webViewDidFailLoad("there is no desktop portal to open the sign-in page");
    return;
  }
  webViewDidStartLoad(address);
  portal->openURI(address, {}, whileAlive([this](platform::PortalResponse response) {
                    // Done means the page was handed to the browser. Any other answer is only
                    // logged, and the box stays up.
                    if (response == platform::PortalResponse::Done) return;
                    webViewDidFailLoad(response == platform::PortalResponse::Cancelled
                                           ? "the desktop did not open the sign-in page"
                                           : "the desktop portal could not open the sign-in page");
                  }));
}

void TumblrView::webViewDidStartLoad(const std::string& address) {
  // The query carries the request token, which the callback authenticates with: left out.
  ALGOTEST_LOG_ERROR("Opening the Tumblr sign-in page in the browser: %s", address.substr(0, address.find('?')).c_str());
}

void TumblrView::webViewDidFailLoad(const std::string& reason) { ALGOTEST_LOG_ERROR("error = %s", reason.c_str()); }

// A callback counts only if its oauth_token equals the request token's key. A bare "oauth_token"
// with no value is refused. For the verifier, "oauth_verifier=" gives an empty verifier, while a
// bare "oauth_verifier" or a missing one gives none.
std::optional<std::string> TumblrView::callbackVerifier(std::string_view requestTarget) const {
  const size_t question = requestTarget.find('?');
  if (question == std::string_view::npos) return std::nullopt;
  const std::string_view query = requestTarget.substr(question + 1);
  // Any program of the machine can reach the listener: only this sign-in's token may steer it.
  const auto token = tumblrQueryPart(query, "oauth_token");
  if (!m_requestToken || !token || !*token || **token != m_requestToken->key) return std::nullopt;
  const auto verifier = tumblrQueryPart(query, "oauth_verifier");
  if (!verifier) return std::nullopt;
  return *verifier;
}

void TumblrView::shouldStartLoadWithRequest(const std::string& requestTarget) {
  const std::optional<std::string> verifier = callbackVerifier(requestTarget);
  if (!verifier) {
    ALGOTEST_LOG_ERROR("webview shouldStartLoadWithRequest fail");
    return;
  }
  // Closing the listener once a valid callback arrives stops a second callback from starting
  // another exchange.
  m_listener.reset();
  fetch(platform::OAuthRequest(secureWebUrl("/oauth/access_token"), *m_consumer, m_requestToken,
                               {{"oauth_verifier", *verifier}}),
        &TumblrView::didReceiveAccessToken, &TumblrView::oauthFetchFailed);
  // The box leaves the panel now and is released once the current event is over.
  ui::releaseViewLater(m_loginView->removeFromSuperview());
  m_loginView = nullptr;
  m_postView->setTransform(platform::AffineTransform::scaling(1.1, 1.1));
  // The sheet grows from 1.1 scale down to normal size and fades in, over 0.3 seconds after a
  // 0.15-second delay.
  ui::View::animate(0.3, 0.15, ui::kAnimationOptionCurveEaseOut, [this] {
    m_postView->setAlpha(1);
    m_postView->setTransform(platform::AffineTransform::identity());
  });
}

// The panel is hidden at once, and closing the listener means no callback can continue the
// sign-in. The panel removes itself when there is no delegate or closeSocialView returns false.
void TumblrView::onCloseBtnPressed() {
  ALGOTEST_LOG_ERROR("close button was pressed");
  m_isCloseButtonPressed = true;
  setHidden(true);
  ui::TextView::endEditing(*this);
  m_listener.reset();
  // No page will navigate again: the host hears of it now.
  if (!m_delegate || !m_delegate->closeSocialView()) removeSelf();
}

void TumblrView::didReceiveAccessToken(const std::string& body) {
  m_accessToken = platform::OAuthToken::fromResponseBody(body);
  if (!m_accessToken) {
    didFailOAuth(false, "The Tumblr access-token answer carries no token.");
    return;
  }
  // The access token's key and secret are kept for the upload, which signs with them.
  m_resultKey = m_accessToken->key;
  m_resultSecret = m_accessToken->secret;
  // The consumer is copied out before it is cleared, because the user-information request still
  // needs it.
  const platform::OAuthConsumer consumer = *m_consumer;
  m_consumer.reset();
  fetch(platform::OAuthRequest("https://" + TumblrSettings::read().apiHost + "/v2/user/info", consumer, m_accessToken),
        &TumblrView::infoTicketDidFinish, &TumblrView::infoTicketDidFail);
}

// Whether the request got an answer at all decides which text the person sees.
void TumblrView::oauthFetchFailed(const platform::HttpFailure& failure) {
  didFailOAuth(failure.isTransportFailure(), failure.description(), failure.logDescription());
}

// The log prefers the logged text. A failure with no answer shows a general message, while any
// other failure shows the description itself.
void TumblrView::didFailOAuth(bool transport, const std::string& description, const std::string& logged) {
  ALGOTEST_LOG_ERROR("The Tumblr sign-in failed: %s", (logged.empty() ? description : logged).c_str());
  m_listener.reset();
  showAlert(localizedSocialText("Error"),
            transport ? localizedSocialText("An error occurred while uploading your photo. Please try again later.")
                      : description);
}

// This failure is only logged. Post is enabled only in tumblrSetAllUsersBlogsName, which this path
// never reaches.
void TumblrView::infoTicketDidFail(const platform::HttpFailure& failure) {
  ALGOTEST_LOG_ERROR("!!!error from didFailWithError... %s", failure.logDescription().c_str());
}
