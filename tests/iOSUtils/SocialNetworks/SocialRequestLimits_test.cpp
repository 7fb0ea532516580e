// Every sharing back-end against a hostile local server: an answer dripped two bytes a second, a
// server that falls silent, and a refusal whose body holds a secret. Each request ends within its
// limits with the back-end's own failure alert, and no secret reaches the log.
#include "iOSUtils/SocialNetworks/SocialRequestLimits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "iOSUtils/SocialNetworks/FlickrApiSettings.h"
#include "iOSUtils/SocialNetworks/FlickrService.h"
#include "iOSUtils/SocialNetworks/NSData_AES.h"
#include "iOSUtils/SocialNetworks/SocialDelegate.h"
#include "iOSUtils/SocialNetworks/SocialNetworkSettings.h"
#include "iOSUtils/SocialNetworks/TumblrUploadr.h"
#include "iOSUtils/SocialNetworks/TumblrView.h"
#include "iOSUtils/SocialNetworks/TwitPicService.h"
#include "platform/Presets.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/TemporaryFolder.h"

#include "SocialRequestLimitsTestApi.h"

namespace {

using testsupport::LocalHttpsAnswer;

TEST(SocialRequestLimits, AnUploadIsGivenTenSecondsMoreForEachStartedMegabyte) {
  const SocialRequestLimits limits;
  const std::vector<std::pair<std::size_t, long>> cases = {
      {0, 60}, {1, 70}, {1000 * 1000, 70}, {1000 * 1000 + 1, 80}, {12 * 1000 * 1000, 180}};
  for (const auto& [bytes, seconds] : cases) EXPECT_EQ(limits.overallSecondsFor(bytes), seconds) << bytes;

  platform::HttpRequest upload;
  upload.body = "ignored beside the form";
  upload.form = {{"a", std::string(600 * 1000, 'x'), "", ""}, {"b", std::string(600 * 1000, 'y'), "f", "t"}};
  EXPECT_EQ(socialRequestBodyBytes(upload), 1200u * 1000u);
  const platform::HttpClientOptions options = socialRequestOptions(socialRequestBodyBytes(upload));
  EXPECT_EQ(options.totalTimeoutSeconds, 80);
  EXPECT_EQ(options.lowSpeedSeconds, 30);
  EXPECT_EQ(options.lowSpeedBytesPerSecond, 1);
}

// The host screen: shows the waits, and keeps the Tumblr panel's view in the window.
class SocialLimitsHost : public SocialDelegate {
 public:
  void DisplayWaitingCursorForSocialWithTitle(const std::string&, std::function<void()>) override {}
  void RemoveWaitingCursorForSocial() override {}
};

// How the hostile server answers: the service's own success, paced (a piece of pieceBytes after
// each pause), or a refusal; and the limits the back-ends run with meanwhile.
struct SocialHostileServer {
  const char* what;
  std::chrono::milliseconds pause;
  std::size_t pieceBytes;
  bool refuses;
  SocialRequestLimits limits;
};

// What the services answer when all goes well: a request that ended with it would not fail.
std::string socialSuccessBody(const std::string& path) {
  if (path == "/services/rest/") return "<rsp stat=\"ok\"><frob>12-34</frob></rsp>";
  if (path == "/oauth/request_token") return "oauth_token=t&oauth_token_secret=s&oauth_callback_confirmed=true";
  if (path == "/v2/user/info") return R"({"response":{"user":{"name":"pat"}}})";
  return "<rsp status=\"ok\"/>";
}

// One back-end's request, started from what a person does, and the alert it ends with: its title
// and, where the back-end always says the same, the start of its message.
struct SocialBackEnd {
  const char* name;
  const char* alertTitle;
  const char* messageStart;
};

constexpr char KSocialLimitsSecret[] = "0auth-s3cret-value";

class SocialRequestLimitsTest : public ::testing::Test {
 protected:
  SocialRequestLimitsTest() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("MENDORA_DEVICE_PROFILE", "tablet 1024x768@1", 1);
    application = ui::Application::create(applicationDelegate, clock);
    certificate.writeCertificate(folder.file("trusted.pem"));
    setSetting("HttpTrustedCertificatesFile", folder.file("trusted.pem"));
    setSetting(KFlickrAPIKeyKey, "k3y");
    setSetting(KFlickrSharedSecretKey, "sekrit");
    setSetting(KTumblrConsumerKeyKey, "ckey");
    setSetting(KTumblrConsumerSecretKey, "csecret");
    setSetting(KTwitPicUserNamePassPhraseKey, "user-name-pass-phrase-25c");
    setSetting(KTwitPicPasswordPassPhraseKey, "password-pass-phrase-26ch");
    platform::PropertyList credentials = platform::PropertyList::dictionary();
    credentials.set(TwitPicService::KUserNameKey, letterPairs("photographer", "user-name-pass-phrase-25c"));
    credentials.set(TwitPicService::KPasswordKey, letterPairs("pass", "password-pass-phrase-26ch"));
    g_presets.set(TwitPicService::KCredentialsKey, credentials);
  }
  ~SocialRequestLimitsTest() override {
    for (const char* key : {"HttpTrustedCertificatesFile", KFlickrAPIHostKey, KFlickrAPIKeyKey, KFlickrSharedSecretKey,
                            KTumblrAPIHostKey, KTumblrWebHostKey, KTumblrConsumerKeyKey, KTumblrConsumerSecretKey,
                            KTwitPicHostKey, KTwitPicUserNamePassPhraseKey, KTwitPicPasswordPassPhraseKey})
      platform::UserDefaults::standardUserDefaults().removeObject(key);
    g_presets.replace(platform::PropertyList::dictionary());
  }

  void SetUp() override {
    ASSERT_TRUE(application);
    ui::Window* window = application->setWindow(ui::Window::create("test", {1024, 768}));
    ASSERT_TRUE(window);
    presenter = window->setRootViewController(std::make_unique<ui::ViewController>());
  }

  static void setSetting(const char* key, const std::string& value) {
    platform::UserDefaults::standardUserDefaults().setObject(key, platform::PropertyList::string(value));
  }
  static platform::PropertyList letterPairs(const std::string& plain, const std::string& passPhrase) {
    std::string text;
    for (uint8_t byte : AESEncryptWithPassphrase({plain.begin(), plain.end()}, passPhrase)) {
      text.push_back(static_cast<char>('A' + (byte >> 4)));
      text.push_back(static_cast<char>('A' + (byte & 0x0F)));
    }
    return platform::PropertyList::string(text);
  }
  static std::shared_ptr<platform::PlatformImage> photo() {
    const std::vector<uint8_t> grey(16 * 12 * 3, 128);
    return platform::PlatformImage::fromPixels(grey.data(), 16, 12, 3);
  }

  // Points every back-end at the server.
  static void serveFrom(const testsupport::LocalHttpsServer& server) {
    const std::string url = server.url("");
    const std::string host = url.substr(url.find("://") + 3);
    for (const char* key : {KFlickrAPIHostKey, KTumblrAPIHostKey, KTumblrWebHostKey, KTwitPicHostKey})
      setSetting(key, host);
  }

  // Starts the back-end's request as the person's action does; what it returns keeps the request
  // going until the case ends.
  std::shared_ptr<void> start(const std::string& backEnd) {
    if (backEnd == "TwitPic upload") {
      TwitPicService::CreateWithDelegate(&host, photo());  // ends itself
      return nullptr;
    }
    if (backEnd == "Flickr call") {
      FlickrService::CreateWithDelegate(&host, photo());  // ends itself
      return nullptr;
    }
    if (backEnd == "Tumblr sign-in") {
      ui::View& root = presenter->view();
      auto* panel = static_cast<TumblrView*>(root.addSubview(std::make_unique<TumblrView>(root.bounds(), true)));
      panel->setDelegate(&host);
      panel->connectToTumblrWithImage(ui::Image::imageWithPicture(photo(), 1));
      // Taken out of the window at the case's end, if it is still there.
      return std::shared_ptr<void>(nullptr, [panel, alive = panel->lifetime()](void*) {
        if (!alive.expired()) panel->removeFromSuperview();
      });
    }
    auto uploader = std::shared_ptr<TumblrUploadr>(TumblrUploadr::initWithNSBlogName("pat", nullptr, std::nullopt));
    uploader->getTumblrBlogName();
    return uploader;
  }

  // The alert on top of the window; null while none is.
  ui::AlertController* alert() const { return dynamic_cast<ui::AlertController*>(presenter->presentedViewController()); }

  platform::VirtualClock clock;
  ui::ApplicationDelegate applicationDelegate;
  std::unique_ptr<ui::Application> application;
  ui::ViewController* presenter = nullptr;
  testsupport::TemporaryFolder folder;
  testsupport::LocalHttpsCertificate certificate = testsupport::LocalHttpsCertificate::make();
  SocialLimitsHost host;
};

TEST_F(SocialRequestLimitsTest, EveryBackEndEndsWithinItsLimitsWithItsFailureAlertAndLogsNoSecret) {
  constexpr char KGenericFailure[] = "An error occurred while uploading your photo. Please try again later.";
  const std::vector<SocialBackEnd> backEnds = {
      {"TwitPic upload", "", "Upload failed:"},
      {"Flickr call", "Flickr Upload", KGenericFailure},
      {"Tumblr sign-in", "Error", nullptr},
      {"Tumblr blog name", "Error", nullptr},
  };
  // The success dripped two bytes a second (half a minute for these bodies) or after a minute of
  // silence: the limit that ends it is lowered to a second, the other one left far away.
  const std::string refusal = std::string("oauth_token=t0ken&oauth_token_secret=") + KSocialLimitsSecret;
  const std::vector<SocialHostileServer> servers = {
      {"an answer dripped at two bytes a second", std::chrono::milliseconds(500), 1, false, {30, 1, 0}},
      {"a server that falls silent", std::chrono::seconds(60), 1000, false, {1, 60, 0}},
      {"a refusal whose body holds a secret", {}, 1, true, {}},
  };
  for (const SocialHostileServer& hostile : servers) {
    for (const SocialBackEnd& backEnd : backEnds) {
      SCOPED_TRACE(std::string(backEnd.name) + ", " + hostile.what);
      testsupport::LocalHttpsServer server{certificate};
      server.answerWith([&hostile, &refusal](const testsupport::LocalHttpsRequest& request) {
        if (hostile.refuses) return LocalHttpsAnswer{401, refusal};
        LocalHttpsAnswer paced{200, socialSuccessBody(request.path)};
        paced.pause = hostile.pause;
        paced.pieceBytes = hostile.pieceBytes;
        return paced;
      });
      serveFrom(server);
      const SocialRequestLimitsTestApi limits(hostile.limits);
      testing::internal::CaptureStderr();
      const std::shared_ptr<void> running = start(backEnd.name);
      const bool alerted = testsupport::runMainLoopUntil(application->runLoop(), [this] { return alert() != nullptr; });
      const std::string log = testing::internal::GetCapturedStderr();
      EXPECT_TRUE(alerted);
      if (!alerted) continue;
      EXPECT_EQ(alert()->title(), backEnd.alertTitle);
      if (backEnd.messageStart) {
        EXPECT_TRUE(alert()->message().starts_with(backEnd.messageStart)) << alert()->message();
      }
      EXPECT_EQ(log.find(KSocialLimitsSecret), std::string::npos) << log;
      if (hostile.refuses) {
        EXPECT_NE(log.find("HTTP 401"), std::string::npos) << log;
      }
      presenter->dismissViewController(false);
    }
  }
}

}  // namespace
