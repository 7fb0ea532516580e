// The Tumblr panel after the sign-in: the blogs read, the composing sheet and its chooser, the
// caption typed, the post and its outcome.
#include "TumblrViewFixture.h"

#include "iOSUtils/SocialNetworks/TumblrJson.h"
#include "iOSUtils/SocialNetworks/TumblrViewBlogs.h"
#include "platform/OAuthEncoding.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

namespace {

using TumblrViewComposingTest = TumblrViewPanelTest;

std::string tumblrComposingFormValue(const std::string& body, const std::string& name) {
  for (const auto& [key, value] : platform::oauthParseForm(body).value_or(platform::OAuthParameters{}))
    if (key == name) return value;
  return "<none>";
}

ui::Button& tumblrComposingPostButton(TumblrView& panel) {
  // The Post button is the right button of the panel's navigation bar.
  return *TumblrViewTestApi::navigation(panel).navigationBar().rightButton();
}

TEST_F(TumblrViewComposingTest, ACaptionTypedAndTheSecondBlogChosenArePostedThere) {
  startPortal();
  openPanel();
  signIn();
  // After sign-in the first blog is chosen.
  EXPECT_EQ(blogRowText(), "blog: first");
  EXPECT_TRUE(uitest::matchesGoldenImage(*screenshot(), "tumblr_composing_sheet"));

  // Clicking the blog row, row 1 of the content table, pushes the chooser.
  click(*TumblrViewTestApi::contentTableView(*panel)->cellForRow({0, 1}));
  settle();
  // The dynamic_cast gives null when the top controller is not the chooser.
  auto* chooser = dynamic_cast<TumblrContentViewController*>(TumblrViewTestApi::navigation(*panel).topViewController());
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(uitest::matchesGoldenImage(*screenshot(), "tumblr_blog_chooser"));
  click(*chooser->blogsTableView()->cellForRow({0, 1}));
  settle();
  // Choosing a blog pops back to the stack's root, the composing sheet.
  EXPECT_EQ(TumblrViewTestApi::navigation(*panel).topViewController(),
            TumblrViewTestApi::navigation(*panel).viewControllers().front());
  EXPECT_EQ(blogRowText(), "blog: second");

  // The caption editor took the keyboard when its row was made; the placeholder hides once typed.
  ASSERT_TRUE(panel->messageTxtView()->isFirstResponder());
  type("Evening ");
  // Non-ASCII text must reach the post unchanged.
  type("свет");
  EXPECT_EQ(panel->messageTxtView()->text(), "Evening свет");
  EXPECT_TRUE(TumblrViewTestApi::placeholder(*panel)->isHidden());

  click(tumblrComposingPostButton(*panel));
  ASSERT_TRUE(runUntil([&] { return alert() != nullptr; }));
  const auto posts = server.requests();
  // The post goes to the second blog's host.
  ASSERT_EQ(posts.back().path, "/v2/blog/second.example.org/post");
  EXPECT_EQ(tumblrComposingFormValue(posts.back().body, "caption"), "Evening свет");
  EXPECT_EQ(alert()->title(), "Tumblr Upload");
  EXPECT_EQ(alert()->message(), "Your photo has been successfully uploaded.");
  // The waiting indicator is shown and removed before the alert appears.
  EXPECT_EQ(host.log, (std::vector<std::string>{"wait Uploading the photo...", "wait removed"}));
  // The alert's only action dismisses it, and the panel then goes away.
  alert()->pressAction(0);
  EXPECT_TRUE(runUntil([&] { return panelGone(); }));
}

// A refused post shows the service's message, or without one the status and the server's text, as
// a short reason in which nothing of the person's tokens or the request's signature shows.
struct TumblrRefusedPostCase {
  const char* name;
  testsupport::LocalHttpsAnswer answer;
  std::string message;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const TumblrRefusedPostCase& given, std::ostream* out) { *out << given.name; }

class TumblrViewRefusedPostTest : public TumblrViewPanelTest,
                                  public testing::WithParamInterface<TumblrRefusedPostCase> {};

TEST_P(TumblrViewRefusedPostTest, ShowsTheServicesShortReasonAndOkRemovesThePanel) {
  answer("/v2/blog/first.example.org/post", GetParam().answer);
  startPortal();
  openPanel();
  signIn();
  // Stderr is captured around the post, so the log can be checked for the tokens, the signature
  // and the consumer key.
  testing::internal::CaptureStderr();
  click(tumblrComposingPostButton(*panel));
  ASSERT_TRUE(runUntil([&] { return alert() != nullptr; }));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(alert()->title(), "Error");
  EXPECT_EQ(alert()->message(), GetParam().message);
  for (const char* secret : {"atoken", "asecret", "c2ln", KTumblrViewConsumerKey})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
  alert()->pressAction(0);
  EXPECT_TRUE(runUntil([&] { return panelGone(); }));
}

// An oauth value echoed by the service is masked as "***". Text that is not JSON is prefixed with
// "HTTP <status>: ", and a 3000-character message is cut to 157 characters plus "…".
INSTANTIATE_TEST_SUITE_P(
    Refusals, TumblrViewRefusedPostTest,
    testing::Values(
        TumblrRefusedPostCase{"ServicesMessage",
                              {401, R"({"meta":{"status":401,"msg":"Not Authorized"},"response":[]})", "application/json"},
                              "Not Authorized"},
        TumblrRefusedPostCase{
            "MessageEchoingTheSignedHeader",
            {401, R"({"meta":{"msg":"Bad oauth_token=\"atoken\", oauth_signature=\"c2ln\""}})", "application/json"},
            R"(Bad oauth_token="***", oauth_signature="***")"},
        TumblrRefusedPostCase{"PlainTextEchoingTheTokens",
                              {401, "oauth_token=atoken&oauth_token_secret=asecret&oauth_consumer_key=ckeyTumblrPanel"},
                              "HTTP 401: oauth_token=***&oauth_token_secret=***&oauth_consumer_key=***"},
        TumblrRefusedPostCase{"LongMessage",
                              {500, R"({"meta":{"msg":")" + std::string(3000, 'z') + R"("}})", "application/json"},
                              std::string(157, 'z') + "…"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TumblrViewComposingTest, CancellingThePostsWaitEndsItWithTheFailureAlert) {
  testsupport::LocalHttpsAnswer slow{201, std::string(40, ' '), "application/json"};
  // The 500 ms pause keeps the request open long enough to be cancelled.
  slow.pause = std::chrono::milliseconds(500);
  answer("/v2/blog/first.example.org/post", slow);
  startPortal();
  openPanel();
  signIn();
  click(tumblrComposingPostButton(*panel));
  ASSERT_TRUE(runUntil([&] { return !requestsTo("/v2/blog/first.example.org/post").empty(); }));
  // The host is given a cancel action while the wait is shown.
  ASSERT_TRUE(host.cancel);
  host.cancel();
  // The failure alert is there as soon as cancel returns, before any loop run.
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->title(), "Error");
  EXPECT_EQ(alert()->message(), "The upload was cancelled.");
  EXPECT_EQ(host.log, (std::vector<std::string>{"wait Uploading the photo...", "wait removed"}));
  // The request ended with the uploader: the server saw the connection closed mid-answer.
  EXPECT_TRUE(runUntil([&] { return server.answersCutShort() > 0; }));
  alert()->pressAction(0);
  EXPECT_TRUE(runUntil([&] { return panelGone(); }));
}

TEST_F(TumblrViewComposingTest, PostStaysDisabledUntilTheBlogsArrive) {
  // A blog without a url member makes the whole blog list unreadable, which the log reports as
  // jsonError.
  answer("/v2/user/info", {200, R"({"response":{"user":{"blogs":[{"name":"first"}]}}})", "application/json"});
  startPortal();
  testing::internal::CaptureStderr();
  openPanel();
  ASSERT_FALSE(signInAddress().empty());
  // Stands for the browser coming back to the panel's loopback listener with the token and the
  // verifier.
  ASSERT_TRUE(testsupport::loopbackGet(TumblrViewTestApi::listenerPort(*panel),
                                       "/authorized?oauth_token=rtoken&oauth_verifier=y"));
  ASSERT_TRUE(runUntil([&] { return !requestsTo("/v2/user/info").empty(); }));
  settle();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("jsonError"), std::string::npos) << log;
  // Reading blogs: the sheet without a table, and Post does nothing.
  EXPECT_FALSE(panel->getValueIfContentTableIsVisible());
  EXPECT_FALSE(tumblrComposingPostButton(*panel).isEnabled());
  click(tumblrComposingPostButton(*panel));
  settle();
  EXPECT_TRUE(host.log.empty());
  // Besides the user-info reads the server saw only two requests, and no post.
  EXPECT_EQ(requestsTo("/v2/user/info").size() + 2, server.requests().size());
}

TEST_F(TumblrViewComposingTest, ABlogUrlWithoutAHostLeavesThePostUnsent) {
  // The url "blog" has no host, so the post has nowhere to go, although the button is enabled.
  answer("/v2/user/info", {200, R"({"response":{"user":{"blogs":[{"name":"odd","url":"blog"}]}}})", "application/json"});
  startPortal();
  openPanel();
  signIn();
  EXPECT_TRUE(tumblrComposingPostButton(*panel).isEnabled());
  const size_t sent = server.requests().size();
  testing::internal::CaptureStderr();
  click(tumblrComposingPostButton(*panel));
  settle();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("The post is not sent"), std::string::npos) << log;
  EXPECT_EQ(server.requests().size(), sent);
  EXPECT_TRUE(host.log.empty());
}

TEST_F(TumblrViewComposingTest, CancelFadesThePanelOutAndRemovesIt) {
  startPortal();
  openPanel();
  signIn();
  click(*TumblrViewTestApi::navigation(*panel).navigationBar().leftButton());
  settle();
  EXPECT_TRUE(panelGone());
  // Closing the panel leaves no text view holding the keyboard.
  EXPECT_EQ(ui::TextView::firstResponder(), nullptr);
}

TEST(TumblrViewBlogsTest, TheUserInformationIsReadOnlyWhenEveryMemberHasItsType) {
  struct Case {
    const char* body;
    bool read;
  };
  // Blogs are read only when response.user.blogs is a non-empty array of objects, each with a
  // string name and a string url; extra members of any shape are ignored.
  const Case cases[] = {
      {KTumblrViewUserInfo, true},
      {"not json", false},
      {R"({"response":{"user":{}}})", false},
      {R"({"response":{"user":{"blogs":{}}}})", false},
      {R"({"response":{"user":{"blogs":[]}}})", false},
      {R"({"response":[]})", false},
      {R"({"response":{"user":{"blogs":[{"name":"a","url":"http://a/"},{"name":"b"}]}}})", false},
      {R"({"response":{"user":{"blogs":[{"name":7,"url":"http://a/"}]}}})", false},
      {R"({"response":{"user":{"blogs":[{"name":"a","url":null}]}}})", false},
      {R"({"response":{"user":{"blogs":["a"]}}})", false},
      {R"({"response":{"user":{"blogs":[{"name":"a","url":"http://a/","more":[[[[]]]]}]}}})", true},
  };
  for (const Case& c : cases) {
    const auto blogs = tumblrBlogListFromUserInfo(c.body);
    EXPECT_EQ(blogs.has_value(), c.read) << c.body;
  }
  const auto blogs = tumblrBlogListFromUserInfo(KTumblrViewUserInfo);
  ASSERT_TRUE(blogs);
  EXPECT_EQ(blogs->names, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(blogs->urls, (std::vector<std::string>{"http://first.example.org/", "https://second.example.org/"}));
}

// An answer nested deeper than any of the service's is refused whole, with the reason logged,
// before a document is built of it.
TEST(TumblrViewBlogsTest, AnAnswerNestedDeeperThanSixtyFourLevelsIsRefused) {
  // Builds the user information with the blog's extra member nested the given number of levels
  // deep.
  const auto withExtra = [](int levels) {
    return R"({"response":{"user":{"blogs":[{"name":"a","url":"http://a/","more":)" + std::string(levels, '[') +
           std::string(levels, ']') + "}]}}}";
  };
  // The blog sits five levels deep: its member may nest up to the limit.
  EXPECT_TRUE(tumblrBlogListFromUserInfo(withExtra(KTumblrMaxJsonNesting - 5)));
  testing::internal::CaptureStderr();
  // One level more than the last case passes the limit.
  EXPECT_FALSE(tumblrBlogListFromUserInfo(withExtra(KTumblrMaxJsonNesting - 4)));
  // A megabyte of "[" is refused by the depth check without being parsed.
  EXPECT_FALSE(tumblrBlogListFromUserInfo(std::string(1024 * 1024, '[')));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("nests deeper than 64 levels"), std::string::npos) << log;
}

TEST(TumblrViewBlogsTest, APostGoesToTheHostOfTheBlogsUrl) {
  // The host is lowercased, and the port, path and query are dropped; a URL with no host gives no
  // host.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"http://pat.example.org/", "pat.example.org"},
      {"https://pat.example.org/", "pat.example.org"},
      {"http://pat.example.org", "pat.example.org"},
      {"http://Pat.Example.org:8080/blog?x=1", "pat.example.org"},
      {"http://", std::nullopt},
      {"blog", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [url, host] : cases) EXPECT_EQ(tumblrBlogHost(url), host) << url;
}

TEST(TumblrViewRequestTest, TheWriteRequestIsTheFieldsInKeyOrderThenTheData) {
  // The length is given, so the embedded NUL and the bytes after it stay in the data.
  const std::string data("\xff\xd8\0jpeg\xff\xd9", 8);
  const platform::HttpRequest request =
      TumblrView::createTumblrRequest({{"type", "photo"}, {"caption", "a b"}, {"email", "pat@example.org"}}, data);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, "https://www.tumblr.com/api/write");
  EXPECT_EQ(tumblrHeaderField(request, "Content-Type"), "multipart/form-data; boundary=0xKhTmLbOuNdArY");
  EXPECT_EQ(request.body, std::string("--0xKhTmLbOuNdArY\r\n"
                                      "Content-Disposition: form-data; name=\"caption\"\r\n\r\na b\r\n--0xKhTmLbOuNdArY\r\n"
                                      "Content-Disposition: form-data; name=\"email\"\r\n\r\npat@example.org\r\n"
                                      "--0xKhTmLbOuNdArY\r\n"
                                      "Content-Disposition: form-data; name=\"type\"\r\n\r\nphoto\r\n--0xKhTmLbOuNdArY\r\n"
                                      "Content-Disposition: form-data; name=\"data\"\r\n"
                                      "Content-Type: application/octet-stream\r\n\r\n") +
                              data + "\r\n--0xKhTmLbOuNdArY--\r\n");
}

}  // namespace

TEST_F(TumblrViewPanelTest, TheCentreIsThePanelsOwnWhereverItIsPlaced) {
  TumblrView& shown = openPanel();
  // Opened in the 1024×768 window, the panel is centred at half of each size.
  EXPECT_EQ(shown.getCenter(), (ui::Point{512, 384}));
  shown.setFrame({100, 50, 300, 200});
  // For frame {100, 50, 300, 200} the centre is 100 + 300/2, 50 + 200/2, which is (250, 150).
  EXPECT_EQ(shown.getCenter(), (ui::Point{250, 150}));
}

// A picture shown turned half round comes back upright at exactly the size asked for (its aspect
// not kept), at the screen's scale, on a transparent ground where the picture leaves gaps.
TEST_F(TumblrViewPanelTest, AResizedImageIsUprightAtExactlyTheSizeAtTheScreensScale) {
  // Stored: a red pixel left of a half-transparent blue one; shown turned, blue is on the left.
  const uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
  // Two pixels in one row, four bytes each, red then half-transparent blue.
  const auto picture = platform::PlatformImage::fromPixels(pixels, 2, 1, 4);
  // Down shows the picture turned half round, so left and right swap.
  const auto turned = ui::Image::imageWithPicture(picture, 1, platform::ImageOrientation::Down);
  const ui::ImagePtr resized = TumblrView::resizeImage(turned, {40, 10});
  ASSERT_TRUE(resized);
  const double scale = ui::Screen::mainScreen().scale();
  EXPECT_EQ(resized->size(), (ui::Size{40, 10}));
  EXPECT_EQ(resized->scale(), scale);
  EXPECT_EQ(resized->imageOrientation(), platform::ImageOrientation::Up);
  // The pixel size is the point size times the screen's scale.
  ASSERT_EQ(resized->pixelWidth(), static_cast<int>(40 * scale));
  ASSERT_EQ(resized->pixelHeight(), static_cast<int>(10 * scale));
  // The middles of the two halves.
  const int middle = resized->pixelHeight() / 2;
  const auto left = resized->picture()->pixel(resized->pixelWidth() / 4, middle);
  const auto right = resized->picture()->pixel(resized->pixelWidth() * 3 / 4, middle);
  // The left quarter holds the blue pixel with its alpha near 128, and the right quarter the
  // opaque red one.
  EXPECT_GT(left[2], 100);
  EXPECT_LT(left[0], 20);
  EXPECT_NEAR(left[3], 128, 8);
  EXPECT_GT(right[0], 240);
  EXPECT_GT(right[3], 200);
  // A null image or a zero width gives no image.
  EXPECT_EQ(TumblrView::resizeImage(nullptr, {40, 10}), nullptr);
  EXPECT_EQ(TumblrView::resizeImage(turned, {0, 10}), nullptr);
}
