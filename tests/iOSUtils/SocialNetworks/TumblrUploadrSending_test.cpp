// The uploader against a local HTTPS server that checks the post and its signature as the service
// would: which answers reach the delegate as success and which as failure, the user-name lookup,
// and the requests that must never be sent.
#include "iOSUtils/SocialNetworks/TumblrUploadr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LocalHttpsServer.h"
#include "tests/support/OAuthSignatureCheck.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

using testsupport::LocalHttpsAnswer;
using testsupport::LocalHttpsRequest;

// The consumer secret and token secret are also the keys answerAsTheService checks every signature
// with, so these four values must stay in step with it.
constexpr char KTumblrSendingConsumerKey[] = "ckey0123456789";
constexpr char KTumblrSendingConsumerSecret[] = "csecret0123456789";
constexpr char KTumblrSendingToken[] = "token0123";
constexpr char KTumblrSendingTokenSecret[] = "tsecret0123";

using TumblrSendingFields = std::vector<std::pair<std::string, std::string>>;

// A body that cannot be parsed becomes one "malformed" pair holding the raw text, so a failed
// comparison prints what was sent.
TumblrSendingFields tumblrSendingFormFields(const std::string& body) {
  return platform::oauthParseForm(body).value_or(TumblrSendingFields{{"malformed", body}});
}

}  // namespace

class TumblrUploadrRecordingDelegate : public TumblrUploadrDelegate {
 public:
  void tumblrUploadr(TumblrUploadr&, const TumblrUploadrError& error) override { failures.push_back(error); }
  void tumblrUploadrDidSucceed(TumblrUploadr&, const std::optional<std::string>& response) override {
    successes.push_back(response);
  }
  // Counts both kinds of outcome; sendAndWait expects exactly one per send.
  size_t outcomes() const { return failures.size() + successes.size(); }

  std::vector<TumblrUploadrError> failures;
  std::vector<std::optional<std::string>> successes;
};

class TumblrUploadrSendingTest : public ::testing::Test {
 protected:
  // The server's own certificate is written as the only trusted one. The API host is the server's
  // URL with its scheme cut off, so every request the uploader makes reaches this server.
  TumblrUploadrSendingTest() {
    certificate.writeCertificate(folder.file("trusted.pem"));
    const std::string url = server.url("");
    setSetting("HttpTrustedCertificatesFile", folder.file("trusted.pem"));
    setSetting(KTumblrAPIHostKey, url.substr(url.find("://") + 3));
    setSetting(KTumblrConsumerKeyKey, KTumblrSendingConsumerKey);
    setSetting(KTumblrConsumerSecretKey, KTumblrSendingConsumerSecret);
  }
  ~TumblrUploadrSendingTest() override {
    // The settings live in the process-wide user defaults, so each one set here is removed again
    // to keep it from reaching later tests.
    for (const char* key : {"HttpTrustedCertificatesFile", KTumblrAPIHostKey, KTumblrConsumerKeyKey, KTumblrConsumerSecretKey})
      platform::UserDefaults::standardUserDefaults().removeObject(key);
  }

  static void setSetting(const char* key, const std::string& value) {
    platform::UserDefaults::standardUserDefaults().setObject(key, platform::PropertyList::string(value));
  }

  // The service's check of a post: its method, path and signature; 201 when all hold, else 401
  // with the service's message.
  LocalHttpsAnswer answerAsTheService(const LocalHttpsRequest& request) {
    // An empty problem means the signature verifies for the URL the server gives for the request's
    // path.
    const std::string signatureProblem = testsupport::oauthSignatureProblem(
        request, server.url(request.path), KTumblrSendingConsumerSecret, KTumblrSendingTokenSecret);
    if (request.method != "POST" || request.path != "/v2/blog/blog.example.org/post" || !signatureProblem.empty())
      return {401, R"({"meta":{"status":401,"msg":"Not Authorized"},"response":[]})", "application/json"};
    return {201, R"({"meta":{"status":201,"msg":"Created"},"response":{"id":1}})", "application/json"};
  }

  std::unique_ptr<TumblrUploadr> post(std::vector<uint8_t> photo) {
    // One photo to blog.example.org, with the fixture's delegate and the caption "a b".
    return TumblrUploadr::initWithNSDataForPhotos({std::move(photo)}, "blog.example.org", &delegate, "a b");
  }

  void sendAndWait(TumblrUploadr& uploader) {
    uploader.signAndSendWithTokenKey(KTumblrSendingToken, KTumblrSendingTokenSecret);
    ASSERT_TRUE(testsupport::runMainLoopUntil(main.loop, [this] { return delegate.outcomes() > 0; }));
    // One more run after the first outcome gives a second, queued outcome the chance to show,
    // which the count of 1 below would then catch.
    main.loop.runPending();
    EXPECT_EQ(delegate.outcomes(), 1u);
  }

  testsupport::TemporaryFolder folder;
  testsupport::VirtualMainRunLoop main;
  testsupport::LocalHttpsCertificate certificate = testsupport::LocalHttpsCertificate::make();
  testsupport::LocalHttpsServer server{certificate};
  TumblrUploadrRecordingDelegate delegate;
  // Every byte value, the space and the tilde among them.
  std::vector<uint8_t> photo = [] {
    std::vector<uint8_t> bytes(512);
    // Since 7 is odd, multiplying by 7 permutes the values mod 256, so each byte value appears
    // exactly twice in the 512 bytes.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    return bytes;
  }();
};

TEST_F(TumblrUploadrSendingTest, SignedPostIsAcceptedByTheServiceAndCarriesThePhotoAndCaption) {
  server.answerWith([this](const LocalHttpsRequest& request) { return answerAsTheService(request); });
  auto uploader = post(photo);
  sendAndWait(*uploader);
  ASSERT_EQ(delegate.successes.size(), 1u) << (delegate.failures.empty() ? "" : delegate.failures[0].message);
  EXPECT_EQ(delegate.successes[0], R"({"meta":{"status":201,"msg":"Created"},"response":{"id":1}})");
  // Once the answer has been delivered, the uploader no longer holds a request.
  EXPECT_FALSE(uploader->request().has_value());

  const std::vector<LocalHttpsRequest> received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].header("Content-type"), "application/x-www-form-urlencoded");
  // The fields come in this order, the photo's raw bytes first, with the fixed tag "mendora" last.
  const TumblrSendingFields expected = {{"data[0]", std::string(photo.begin(), photo.end())},
                                        {"type", "photo"},
                                        {"caption", "a b"},
                                        {"tags", "mendora"}};
  EXPECT_EQ(tumblrSendingFormFields(received[0].body), expected);
}

TEST_F(TumblrUploadrSendingTest, EveryOutcomeButA2xxAnswerReachesTheDelegateAsAFailure) {
  struct Case {
    const char* what;
    LocalHttpsAnswer answer;
    // Status 0 stands for outcomes with no usable HTTP status, such as a dropped connection or an
    // answer that is too large.
    long status;
    std::string message;  // empty: any
  };
  const std::vector<Case> cases = {
      {"a rejected signature", {401, R"({"meta":{"status":401,"msg":"Not Authorized"}})", "application/json"}, 401,
       "Not Authorized"},
      {"an answer without the service's message", {500, "<html>oops</html>", "text/html"}, 500, ""},
      {"a dropped connection", {200, "", "text/plain", true}, 0, ""},
      {"an answer over the bound", {201, std::string(2 * 1024 * 1024, 'x')}, 0, ""},
  };
  for (const Case& c : cases) {
    // A fresh delegate for each case, so each case's single outcome is counted alone.
    delegate = {};
    server.answerWith(c.answer);
    auto uploader = post(photo);
    sendAndWait(*uploader);
    ASSERT_EQ(delegate.failures.size(), 1u) << c.what;
    EXPECT_EQ(delegate.failures[0].status, c.status) << c.what;
    if (!c.message.empty()) {
      EXPECT_EQ(delegate.failures[0].message, c.message) << c.what;
    }
    // Even the cases that accept any message need some text in it.
    EXPECT_FALSE(delegate.failures[0].message.empty()) << c.what;
  }
}

TEST_F(TumblrUploadrSendingTest, ServerWhoseCertificateIsNotTrustedIsAFailure) {
  // The trusted file is overwritten with an unrelated certificate, so the handshake fails and no
  // request ever reaches the server.
  testsupport::LocalHttpsCertificate::make().writeCertificate(folder.file("trusted.pem"));
  auto uploader = post(photo);
  sendAndWait(*uploader);
  ASSERT_EQ(delegate.failures.size(), 1u);
  EXPECT_EQ(delegate.failures[0].status, 0);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(TumblrUploadrSendingTest, AnswerThatIsNotUtf8IsASuccessWithoutText) {
  // These two bytes are not valid UTF-8, so the success carries no text.
  server.answerWith(LocalHttpsAnswer{201, "\xFF\xFE"});
  auto uploader = post(photo);
  sendAndWait(*uploader);
  ASSERT_EQ(delegate.successes.size(), 1u);
  EXPECT_EQ(delegate.successes[0], std::nullopt);
}

TEST_F(TumblrUploadrSendingTest, WithoutTheConsumerKeysNothingIsSent) {
  // Each key is emptied in turn while the other is restored to its value.
  for (const char* key : {KTumblrConsumerKeyKey, KTumblrConsumerSecretKey}) {
    delegate = {};
    setSetting(KTumblrConsumerKeyKey, KTumblrSendingConsumerKey);
    setSetting(KTumblrConsumerSecretKey, KTumblrSendingConsumerSecret);
    setSetting(key, "");
    auto uploader = post(photo);
    uploader->signAndSendWithTokenKey(KTumblrSendingToken, KTumblrSendingTokenSecret);
    // The failure is already there when the call returns, before any loop run.
    ASSERT_EQ(delegate.failures.size(), 1u) << key;
    EXPECT_EQ(delegate.failures[0].status, 0) << key;
  }
  // A run of the loop gives any send that was queued the chance to go out; the server must still
  // have seen nothing.
  main.loop.runPending();
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(TumblrUploadrSendingTest, DelegateMayDestroyTheUploaderAndADestroyedUploaderTellsNothing) {
  // Released in its own callback, as the sharing panel does.
  struct Releasing : TumblrUploadrDelegate {
    std::unique_ptr<TumblrUploadr> held;
    int calls = 0;
    // The comma operator counts the call first, then destroys the uploader from inside its own
    // callback.
    void tumblrUploadr(TumblrUploadr&, const TumblrUploadrError&) override { ++calls, held.reset(); }
    void tumblrUploadrDidSucceed(TumblrUploadr&, const std::optional<std::string>&) override { ++calls, held.reset(); }
  } releasing;
  releasing.held = TumblrUploadr::initWithNSDataForPhotos({photo}, "blog.example.org", &releasing);
  releasing.held->signAndSendWithTokenKey(KTumblrSendingToken, KTumblrSendingTokenSecret);
  ASSERT_TRUE(testsupport::runMainLoopUntil(main.loop, [&releasing] { return releasing.calls > 0; }));
  EXPECT_FALSE(releasing.held);

  // The service answers only once the uploader is gone. The server's thread may still be finishing
  // its answer when the test ends: the flags it reads live as long as it holds them.
  const auto destroyed = std::make_shared<std::atomic<bool>>(false), asked = std::make_shared<std::atomic<bool>>(false);
  // The handler holds its own copies of the shared flags. It marks that it was asked, then holds
  // its answer for up to about two seconds until the uploader is gone.
  server.answerWith([destroyed, asked](const LocalHttpsRequest&) {
    *asked = true;
    for (int i = 0; i < 2000 && !*destroyed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return LocalHttpsAnswer{201, "{}"};
  });
  auto uploader = post(photo);
  uploader->signAndSendWithTokenKey(KTumblrSendingToken, KTumblrSendingTokenSecret);
  ASSERT_TRUE(testsupport::runMainLoopUntil(main.loop, [asked] { return asked->load(); }));
  // The uploader is destroyed while its request is still waiting; only after that does the server
  // answer.
  uploader.reset();
  *destroyed = true;
  // About 100 ms of loop runs give a late completion the chance to arrive; none may reach the
  // delegate.
  for (int i = 0; i < 50; ++i) {
    main.loop.runPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(delegate.outcomes(), 0u);
}

TEST_F(TumblrUploadrSendingTest, UserNameLookupReadsTheNameOnlyFromTheExpectedJson) {
  // Only a string at response.user.name gives a name; a missing name, a non-string name,
  // non-object levels or text that is not JSON all give no name.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {R"({"response":{"user":{"name":"alice","blogs":[]}}})", "alice"},
      {"not json", std::nullopt},
      {R"({"response":{"user":{}}})", std::nullopt},
      {R"({"response":{"user":{"name":5}}})", std::nullopt},
      {R"({"response":["user"]})", std::nullopt},
      {R"([1,2])", std::nullopt},
  };
  for (const auto& [body, name] : cases) {
    server.answerWith(LocalHttpsAnswer{200, body, "application/json"});
    // "before" is a marker: the loop waits until the lookup replaces it, with the name or with
    // nothing.
    auto uploader = TumblrUploadr::initWithNSBlogName("before", &delegate, std::nullopt);
    uploader->getTumblrBlogName();
    ASSERT_TRUE(testsupport::runMainLoopUntil(main.loop, [&uploader] { return uploader->blogName() != "before"; }))
        << body;
    EXPECT_EQ(uploader->blogName(), name) << body;
  }
  const std::vector<LocalHttpsRequest> received = server.requests();
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received[0].method, "GET");
  EXPECT_EQ(received[0].path, "/v2/user/info");
  // The lookup is not signed.
  EXPECT_EQ(received[0].header("Authorization"), "");
  // The lookup sets the blog name only and never reports through the delegate.
  EXPECT_EQ(delegate.outcomes(), 0u);
}
