// The Tumblr panel's sign-in end to end: the signed token requests, the sign-in page opened through
// the portal, the browser's return to the listener and what the panel makes of it.
#include "TumblrViewFixture.h"

#include "platform/OAuthEncoding.h"
#include "tests/support/SysInfoTestApi.h"

#include <gtest/gtest.h>

namespace {

using TumblrViewSignInTest = TumblrViewPanelTest;

std::string tumblrSignInFormValue(const std::string& body, const std::string& name) {
  for (const auto& [key, value] : platform::oauthParseForm(body).value_or(platform::OAuthParameters{}))
    if (key == name) return value;
  return "<none>";
}

// Follows the whole happy path: request token, authorize address sent to the portal, browser
// return, access token, user info, blog row. Standard error is captured before the panel opens, so
// a token printed at any step fails the final loop.
TEST_F(TumblrViewSignInTest, TheBrowserBroughtBackWithTheVerifierSignsInAndReadsTheBlogs) {
  startPortal();
  // The request token authenticates the browser's return and the access token is the person's:
  // neither reaches the log.
  testing::internal::CaptureStderr();
  openPanel();
  // The request token is asked for with the listener's address as the callback, correctly signed
  // (the service answers nothing else).
  ASSERT_EQ(signInAddress(), server.url("/oauth/authorize?oauth_token=rtoken"));
  // The listener's port is read only after the authorize address has gone out; 0 means no listener
  // is open, which later tests use as the closed state.
  const uint16_t port = TumblrViewTestApi::listenerPort(*panel);
  ASSERT_NE(port, 0);
  const auto tokenRequests = requestsTo("/oauth/request_token");
  ASSERT_EQ(tokenRequests.size(), 1u);
  EXPECT_EQ(tokenRequests[0].method, "POST");
  // The fixture's service answers 401 to any badly signed request, so getting this far also shows
  // the POST was signed with the consumer secret and an empty token secret.
  EXPECT_EQ(tumblrSignInFormValue(tokenRequests[0].body, "oauth_callback"),
            "http://127.0.0.1:" + std::to_string(port) + "/authorized");
  ASSERT_NE(TumblrViewTestApi::loginView(*panel), nullptr);
  // screenshot() settles animations before rendering, so the golden image shows the sign-in box at
  // rest.
  EXPECT_TRUE(uitest::matchesGoldenImage(*screenshot(), "tumblr_sign_in_box"));

  // Plays the browser coming back with the request token the service issued ("rtoken") and
  // verifier "y"; the reply must be the closing page.
  const auto page = testsupport::loopbackGet(port, "/authorized?oauth_token=rtoken&oauth_verifier=y");
  ASSERT_TRUE(page.has_value());
  EXPECT_NE(page->find(platform::KLoopbackClosingPageText), std::string::npos) << *page;
  // The content table becomes visible only after both the access token and the user info have been
  // answered, so this wait covers both requests.
  ASSERT_TRUE(runUntil([&] { return panel->getValueIfContentTableIsVisible(); }));
  const auto accessRequests = requestsTo("/oauth/access_token");
  ASSERT_EQ(accessRequests.size(), 1u);
  // The verifier from the browser's return is passed on unchanged in the access-token request
  // body.
  EXPECT_EQ(tumblrSignInFormValue(accessRequests[0].body, "oauth_verifier"), "y");
  EXPECT_EQ(requestsTo("/v2/user/info").size(), 1u);
  EXPECT_EQ(panel->resultKey(), "atoken");
  EXPECT_EQ(panel->resultSecret(), "asecret");
  EXPECT_EQ(TumblrViewTestApi::loginView(*panel), nullptr);
  // The flow went on: the listener is closed and its port refuses the browser.
  EXPECT_EQ(TumblrViewTestApi::listenerPort(*panel), 0);
  // A second return, even with the right token, gets no reply at all, so a late or repeated visit
  // cannot start a second exchange.
  EXPECT_FALSE(testsupport::loopbackGet(port, "/authorized?oauth_token=rtoken&oauth_verifier=z").has_value());
  settle();
  // Row 1 of section 0 shows the first blog of the user-info answer, and both URLs come from that
  // blog, not from "second".
  EXPECT_EQ(blogRowText(), "blog: first");
  EXPECT_EQ(panel->userBlogUrl(), "http://first.example.org/");
  EXPECT_EQ(panel->userMainBlogUrl(), "http://first.example.org/");
  const std::string log = testing::internal::GetCapturedStderr();
  for (const char* secret : {"rtoken", "rsecret", "atoken", "asecret"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
}

// Requests that do not carry this sign-in's verifier leave the box and the listener as they were;
// a verifier given empty still goes on.
struct TumblrSignInCallbackCase {
  // Used for the printed case name and the generated test name.
  const char* name;
  std::string request;  // the raw bytes the browser (or another program) sends
  bool answered;        // the listener answers at all
  // Substring the reply must contain; "" matches any reply, including the empty one when the
  // listener does not answer.
  const char* answerHas;
  // Whether standard error gets the panel's line for a return that cannot go on.
  bool logsNoVerifier;
  const char* verifierSent;  // null: no access-token request
};

// Lets gtest print a case by its name instead of dumping its fields, one of which can be 9000
// bytes long.
void PrintTo(const TumblrSignInCallbackCase& given, std::ostream* out) { *out << given.name; }

class TumblrViewCallbackTest : public TumblrViewPanelTest,
                               public testing::WithParamInterface<TumblrSignInCallbackCase> {};

// Builds a minimal HTTP/1.1 GET for the given target; the Host value is arbitrary.
std::string tumblrSignInGet(const std::string& target) { return "GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n"; }

// Each case sends its raw bytes to the listener once the sign-in address has been asked for.
// Capture starts only then, so the log check sees only how the callback was handled.
TEST_P(TumblrViewCallbackTest, OnlyThisSignInsTokenWithAVerifierGoesOn) {
  const TumblrSignInCallbackCase& given = GetParam();
  startPortal();
  openPanel();
  ASSERT_FALSE(signInAddress().empty());
  const uint16_t port = TumblrViewTestApi::listenerPort(*panel);
  testing::internal::CaptureStderr();
  const auto page = testsupport::loopbackExchange(port, given.request);
  // A case that goes on is awaited by its access-token request; any other case runs the loop
  // instead, so a wrongly forwarded request would already have shown up.
  if (given.verifierSent) {
    ASSERT_TRUE(runUntil([&] { return !requestsTo("/oauth/access_token").empty(); }));
  } else {
    // What the listener passed on has been decided once a later, good visit is heard.
    settle();
  }
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(!page->empty(), given.answered) << *page;
  EXPECT_NE(page->find(given.answerHas), std::string::npos) << *page;
  EXPECT_EQ(log.find("webview shouldStartLoadWithRequest fail") != std::string::npos, given.logsNoVerifier) << log;
  if (given.verifierSent) {
    // In the EmptyVerifier case the empty string itself is sent as the verifier.
    EXPECT_EQ(tumblrSignInFormValue(requestsTo("/oauth/access_token")[0].body, "oauth_verifier"), given.verifierSent);
    return;
  }
  // A rejected request leaves the login box in place and the listener open, and a proper return
  // afterwards still reaches the access-token request.
  EXPECT_TRUE(requestsTo("/oauth/access_token").empty());
  ASSERT_NE(TumblrViewTestApi::loginView(*panel), nullptr);
  // The listener still takes the browser, and the real return goes on.
  ASSERT_TRUE(testsupport::loopbackGet(port, "/authorized?oauth_token=rtoken&oauth_verifier=y").has_value());
  EXPECT_TRUE(runUntil([&] { return !requestsTo("/oauth/access_token").empty(); }));
}

// A wrong or missing token, or a verifier without a value, gets the closing page and the log line;
// another path gets a 404 without the line; a request with a 9000-byte header gets no reply; an
// empty verifier goes on.
INSTANTIATE_TEST_SUITE_P(
    Callbacks, TumblrViewCallbackTest,
    testing::Values(
        TumblrSignInCallbackCase{"NoVerifierPart", tumblrSignInGet("/authorized?oauth_token=rtoken"), true,
                                 platform::KLoopbackClosingPageText, true, nullptr},
        TumblrSignInCallbackCase{"VerifierWithoutEquals",
                                 tumblrSignInGet("/authorized?oauth_token=rtoken&oauth_verifier"), true,
                                 platform::KLoopbackClosingPageText, true, nullptr},
        TumblrSignInCallbackCase{"AnotherSignInsToken",
                                 tumblrSignInGet("/authorized?oauth_token=stolen&oauth_verifier=y"), true,
                                 platform::KLoopbackClosingPageText, true, nullptr},
        TumblrSignInCallbackCase{"NoToken", tumblrSignInGet("/authorized?oauth_verifier=y"), true,
                                 platform::KLoopbackClosingPageText, true, nullptr},
        TumblrSignInCallbackCase{"AnotherPath", tumblrSignInGet("/elsewhere?oauth_token=rtoken&oauth_verifier=y"),
                                 true, "404", false, nullptr},
        TumblrSignInCallbackCase{"OversizedRequest",
                                 "GET /authorized?oauth_token=rtoken&oauth_verifier=y HTTP/1.1\r\nX-Pad: " +
                                     std::string(9000, 'a') + "\r\n\r\n",
                                 false, "", false, nullptr},
        TumblrSignInCallbackCase{"EmptyVerifier", tumblrSignInGet("/authorized?oauth_token=rtoken&oauth_verifier="),
                                 true, platform::KLoopbackClosingPageText, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The host must hear of the close during the click itself, with no loop run, and takes the panel
// out of the view tree; the panel is hidden and its port refuses the browser.
TEST_F(TumblrViewSignInTest, TheCloseButtonTellsTheHostAtOnceAndClosesTheListener) {
  startPortal();
  openPanel();
  ASSERT_FALSE(signInAddress().empty());
  settle();
  const uint16_t port = TumblrViewTestApi::listenerPort(*panel);
  ui::View* box = TumblrViewTestApi::loginView(*panel);
  ASSERT_NE(box, nullptr);
  // The close button is taken as the last subview of the login box, so adding a subview after it
  // would click something else.
  ui::View* close = box->subviews().back().get();
  click(*close);
  EXPECT_EQ(host.log, std::vector<std::string>{"closeSocialView"});
  EXPECT_EQ(host.closed.get(), panel);
  EXPECT_TRUE(panel->isHidden());
  EXPECT_FALSE(testsupport::loopbackGet(port, "/authorized?oauth_token=rtoken&oauth_verifier=y").has_value());
}

// With closesPanel false the host leaves the panel in the tree, and the panel must release itself,
// seen as its lifetime pointer expiring.
TEST_F(TumblrViewSignInTest, WithAHostThatDoesNotCloseItThePanelEndsItself) {
  host.closesPanel = false;
  startPortal();
  openPanel();
  ASSERT_FALSE(signInAddress().empty());
  settle();
  click(*TumblrViewTestApi::loginView(*panel)->subviews().back());
  EXPECT_EQ(host.log, std::vector<std::string>{"closeSocialView"});
  EXPECT_TRUE(runUntil([&] { return panelGone(); }));
}

// closePanel removes the login box and stops the listener at once; after the animations settle the
// panel is released and no access token has been asked for.
TEST_F(TumblrViewSignInTest, ClosingThePanelDuringTheSignInEndsItAndTheListener) {
  startPortal();
  openPanel();
  ASSERT_FALSE(signInAddress().empty());
  const uint16_t port = TumblrViewTestApi::listenerPort(*panel);
  panel->closePanel();
  EXPECT_EQ(TumblrViewTestApi::loginView(*panel), nullptr);
  EXPECT_FALSE(testsupport::loopbackGet(port, "/authorized?oauth_token=rtoken&oauth_verifier=y").has_value());
  settle();
  EXPECT_TRUE(panelGone());
  EXPECT_TRUE(requestsTo("/oauth/access_token").empty());
}

// For this scope the profile reports a phone of 375 by 667 points at scale 2. The sheet is 310 by
// 200 and centred with the offset truncated: on a 375-point panel, (375 - 310) / 2 = 32.5 gives
// 32.
TEST_F(TumblrViewSignInTest, OnAPhoneTheBoxCoversThePanelAndTheSheetIsNarrower) {
  SysInfoTestApi::ScopedProfile phone(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 375, 667, 2));
  startPortal();
  openPanel();
  ASSERT_FALSE(signInAddress().empty());
  settle();
  const ui::Rect box = TumblrViewTestApi::loginView(*panel)->frame();
  EXPECT_EQ(box.size.width, panel->bounds().size.width);
  EXPECT_EQ(box.size.height, panel->bounds().size.height);
  const ui::Rect sheet = TumblrViewTestApi::postView(*panel)->frame();
  EXPECT_EQ(sheet.origin.x, std::trunc((panel->bounds().size.width - 310) / 2));
  EXPECT_EQ(sheet.origin.y, 50);
  EXPECT_EQ(sheet.size.width, 310);
  EXPECT_EQ(sheet.size.height, 200);
}

// A failed token request ends in the error alert, whose "OK" removes the panel.
struct TumblrSignInFailureCase {
  const char* name;
  const char* path;
  testsupport::LocalHttpsAnswer answer;
  // The exact message the alert must show.
  const char* message;
};

void PrintTo(const TumblrSignInFailureCase& given, std::ostream* out) { *out << given.name; }

class TumblrViewFailureTest : public TumblrViewPanelTest,
                              public testing::WithParamInterface<TumblrSignInFailureCase> {};

// The answer is set before the panel opens, so even the first request gets it; for an access-token
// failure the test must first play the browser's return.
TEST_P(TumblrViewFailureTest, ShowsTheErrorAlertAndOkRemovesThePanel) {
  answer(GetParam().path, GetParam().answer);
  startPortal();
  openPanel();
  if (std::string(GetParam().path) == "/oauth/access_token") {
    ASSERT_FALSE(signInAddress().empty());
    ASSERT_TRUE(testsupport::loopbackGet(TumblrViewTestApi::listenerPort(*panel),
                                         "/authorized?oauth_token=rtoken&oauth_verifier=y"));
  }
  // Only the wait for the alert is captured, and the log must hold none of the four token values.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(runUntil([&] { return alert() != nullptr; }));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(alert()->title(), "Error");
  EXPECT_EQ(alert()->message(), GetParam().message);
  for (const char* secret : {"rtoken", "rsecret", "atoken", "asecret"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
  // Action 0 is the alert's only button tested here; pressing it must lead to the panel being
  // released.
  alert()->pressAction(0);
  EXPECT_TRUE(runUntil([&] { return panelGone(); }));
}

// A refusal shows as "HTTP <status>: <body>", with the token, token secret and verifier values
// masked as "***", as the last case shows.
INSTANTIATE_TEST_SUITE_P(
    Failures, TumblrViewFailureTest,
    testing::Values(TumblrSignInFailureCase{"RequestTokenTransport", "/oauth/request_token", {200, "", "text/plain", true},
                                            "An error occurred while uploading your photo. Please try again later."},
                    TumblrSignInFailureCase{"RequestTokenRefused", "/oauth/request_token", {401, "Not Authorized"},
                                            "HTTP 401: Not Authorized"},
                    TumblrSignInFailureCase{"AccessTokenRefused", "/oauth/access_token", {401, "Not Authorized"},
                                            "HTTP 401: Not Authorized"},
                    // A refusal that echoes the request's tokens shows them masked.
                    TumblrSignInFailureCase{"AccessTokenRefusedEchoingTheTokens", "/oauth/access_token",
                                            {401, "oauth_token=rtoken&oauth_token_secret=rsecret&oauth_verifier=y"},
                                            "HTTP 401: oauth_token=***&oauth_token_secret=***&oauth_verifier=***"}),
    [](const auto& info) { return std::string(info.param.name); });

// The bus has no service answering portal calls, so opening the sign-in page fails: the failure is
// logged with "error = ", the box stays up and no alert is shown.
TEST_F(TumblrViewSignInTest, WithoutAPortalTheFailureIsLoggedAndTheBoxStays) {
  startPortal(/*withStandIn=*/false);
  testing::internal::CaptureStderr();
  openPanel();
  ASSERT_TRUE(runUntil([&] { return TumblrViewTestApi::loginView(*panel) != nullptr; }));
  settle();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("error = "), std::string::npos) << log;
  EXPECT_NE(TumblrViewTestApi::loginView(*panel), nullptr);
  EXPECT_EQ(alert(), nullptr);
}

// Removing the consumer secret alone is enough: the alert is already there when openPanel returns,
// with no loop run, no request reaches the server and no listener opens.
TEST_F(TumblrViewSignInTest, WithoutTheConsumerKeyNothingIsSent) {
  platform::UserDefaults::standardUserDefaults().removeObject(KTumblrConsumerSecretKey);
  startPortal();
  openPanel();
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->title(), "Error");
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(TumblrViewTestApi::listenerPort(*panel), 0);
}

}  // namespace
