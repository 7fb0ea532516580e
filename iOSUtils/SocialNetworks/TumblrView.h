// The Tumblr sharing panel: signs the person in through their browser, lists their blogs, takes a
// caption and a blog and posts the photo.
#pragma once

#include "iOSUtils/SocialNetworks/SocialDelegate.h"
#include "iOSUtils/SocialNetworks/TumblrContentViewController.h"
#include "iOSUtils/SocialNetworks/TumblrUploadr.h"
#include "platform/HttpClient.h"
#include "platform/OAuthRequest.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class LoopbackListener;
class OAuthFetcher;
struct Notification;
}  // namespace platform

namespace ui {
class ImageView;
class NavigationController;
class TextView;
class ViewController;
}  // namespace ui

// The host adds the panel to its view and hands it the photo. The sign-in page opens in the
// person's browser through the desktop portal; the service sends the browser back to a listener
// on the loopback interface ("/authorized"), which is where the sign-in goes on. The panel then
// reads the person's blogs, shows the composing sheet and posts through TumblrUploadr.
//
// The panel ends itself: "OK" on its result or error alert, "Cancel", and the close button with a
// host that does not close it take it out of its superview and release it once the current event
// is over. Requests, the portal's answer and the listener hold it weakly: none reaches a panel
// that has gone. Main thread only.
class TumblrView : public ui::View,
                   private TumblrUploadrDelegate,
                   private TumblrBlogsDelegate,
                   private ui::TableViewDataSource,
                   private ui::TableViewDelegate {
 public:
  // The orientation flag is the host's; the layout follows the panel's own size.
  TumblrView(const ui::Rect& frame, bool portraitOrientation);
  ~TumblrView() override;

  // Keeps the photo and starts the sign-in.
  void connectToTumblrWithImage(ui::ImagePtr image);
  // Removes the sign-in box if shown, then fades the panel out and releases it.
  void closePanel();
  void rotateView();
  bool getValueIfContentTableIsVisible() const { return m_isContentTableVisible; }
  // The URL of the named blog (remembered for getDefaultBlogUlr); none for no name or an unknown one.
  std::optional<std::string> getUrlByBlogName(const std::optional<std::string>& name);
  const std::optional<std::string>& getDefaultBlogUlr() const { return m_userBlogUrlLookedUp; }
  // Ends editing of any text view in the panel.
  void dismissKeyboardOnTap();
  // The panel's centre point, in its superview's coordinates.
  ui::Point getCenter() const { return center(); }
  // The image redrawn upright at exactly newSize (points; the aspect ratio is not kept) on a
  // transparent bitmap at the screen's scale; null when the image is null or the size is empty.
  static ui::ImagePtr resizeImage(const ui::ImagePtr& image, const ui::Size& newSize);

  // A multipart write request of the fields (in the map's sorted key order) and the data; nothing
  // sends it.
  static platform::HttpRequest createTumblrRequest(const std::map<std::string, std::string>& fields,
                                                   std::string_view data);

  SocialDelegate* delegate() const { return m_delegate; }
  void setDelegate(SocialDelegate* delegate) { m_delegate = delegate; }
  const std::optional<std::string>& userBlogUrl() const { return m_userBlogUrl; }
  const std::optional<std::string>& userMainBlogUrl() const { return m_userMainBlogUrl; }
  const std::string& resultKey() const { return m_resultKey; }
  const std::string& resultSecret() const { return m_resultSecret; }
  ui::TextView* messageTxtView() const { return m_messageTxtView; }

  // The sheet's geometry, and the sign-in box's on a tablet.
  static constexpr double kSheetHeight = TumblrContentViewController::kSheetHeight;
  static constexpr double kSignInBoxPadWidth = 490;
  static constexpr double kSignInBoxPadHeight = 650;
  // Where the service sends the browser back.
  static constexpr const char* kCallbackPath = "/authorized";

 private:
  friend class TumblrViewTestApi;

  // Layout.
  void buildPostView();
  ui::NavigationController& navigation() { return *m_navigation; }
  void setPostEnabled(bool enabled);

  // The sign-in.
  void connectTumblr();
  void didReceiveRequestToken(const std::string& body);
  void openSignInBox();
  void webViewDidStartLoad(const std::string& address);
  void webViewDidFailLoad(const std::string& reason);
  // What the browser brought to the listener: the navigation decision of the sign-in.
  void shouldStartLoadWithRequest(const std::string& requestTarget);
  // The verifier of a callback that belongs to this sign-in; none for any other.
  std::optional<std::string> callbackVerifier(std::string_view requestTarget) const;
  void onCloseBtnPressed();
  void didReceiveAccessToken(const std::string& body);
  // transport: the request never got an answer. description is shown; logged (when not empty)
  // goes to the log in its place, for a description that holds a server's text.
  void didFailOAuth(bool transport, const std::string& description, const std::string& logged = {});
  void infoTicketDidFinish(const std::string& body);
  void infoTicketDidFail(const platform::HttpFailure& failure);
  void fetch(const platform::OAuthRequest& request, void (TumblrView::*onFinish)(const std::string&),
             void (TumblrView::*onFail)(const platform::HttpFailure&));
  void oauthFetchFailed(const platform::HttpFailure& failure);
  std::string secureWebUrl(const std::string& path) const;

  // Composing.
  void tumblrSetAllUsersBlogsName(std::vector<std::string> names, std::vector<std::string> urls);
  void tumblrSetBlogUrl(const std::string& url) { m_userBlogUrl = url; }
  void tumblrSetBlog(int index) override;
  void tumblrScrollTableContentToTop() override;
  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
  double heightForHeader(ui::TableView&, int) override { return 0; }
  void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  std::unique_ptr<ui::TableViewCell> makeCaptionCell(const std::string& identifier);
  std::string blogRowText() const;
  void textViewBeginAdditing(const platform::Notification&);
  void textViewEndEditing(const platform::Notification&);

  // Posting and ending.
  void tumblrClicked();
  // The person cancelled the post from its wait: the request ends with the failure alert.
  void cancelPost();
  void cancelClicked();
  // Moves the sheet down out of the panel while fading it.
  void dropPostView();
  void tumblrUploadr(TumblrUploadr& uploader, const TumblrUploadrError& error) override;
  void tumblrUploadrDidSucceed(TumblrUploadr& uploader, const std::optional<std::string>& response) override;
  // An alert whose button removes the panel.
  void showAlert(const std::string& title, const std::string& message);
  void removeSelf();
  void fadeOutAndRemove(unsigned curve);
  // A callback that runs only while the panel exists.
  template <typename F>
  auto whileAlive(F&& call);

  std::optional<std::string> m_blogName;
  ui::View* m_postView = nullptr;
  ui::View* m_messageBoxBgView = nullptr;
  ui::TextView* m_messageTxtView = nullptr;
  ui::TextView* m_placeholderMessageTxtView = nullptr;
  ui::ImagePtr m_imageForTumblr;
  ui::ImageView* m_smallImage = nullptr;
  std::vector<std::string> m_blogNamesArray;
  std::vector<std::string> m_blogURLsArray;
  ui::TableView* m_contentTableView = nullptr;
  std::unique_ptr<ui::NavigationController> m_navigation;
  std::shared_ptr<ui::BarButtonItem> m_postItem;
  bool m_isContentTableVisible = false;
  std::optional<platform::OAuthConsumer> m_consumer;
  std::optional<platform::OAuthToken> m_requestToken;
  std::optional<platform::OAuthToken> m_accessToken;
  std::map<std::string, std::string> m_userBlogsDictionary;
  std::optional<std::string> m_userBlogUrlLookedUp;
  ui::View* m_loginView = nullptr;
  bool m_isCloseButtonPressed = false;
  SocialDelegate* m_delegate = nullptr;
  std::optional<std::string> m_userBlogUrl;
  std::string m_resultKey;
  std::string m_resultSecret;
  std::optional<std::string> m_userMainBlogUrl;

  std::unique_ptr<platform::HttpClient> m_client;
  std::unique_ptr<platform::OAuthFetcher> m_fetcher;
  std::unique_ptr<platform::LoopbackListener> m_listener;
  std::unique_ptr<TumblrUploadr> m_uploader;
};

template <typename F>
auto TumblrView::whileAlive(F&& call) {
  return [alive = lifetime(), call = std::forward<F>(call)](auto&&... arguments) {
    if (!alive.expired()) call(std::forward<decltype(arguments)>(arguments)...);
  };
}
