// The Tumblr panel in a window under SDL's offscreen driver, with the stand-in portal on a bus of the
// test's own and a local HTTPS server answering as the service; the test plays the browser.
#pragma once

#include "iOSUtils/SocialNetworks/SocialDelegate.h"
#include "iOSUtils/SocialNetworks/SocialNetworkSettings.h"
#include "iOSUtils/SocialNetworks/TumblrView.h"
#include "platform/DesktopPortal.h"
#include "platform/PlatformImage.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/LoopbackBrowser.h"
#include "tests/support/OAuthSignatureCheck.h"
#include "tests/support/PortalTestBus.h"
#include "tests/support/SdlKeyboardEvent.h"
#include "tests/support/SdlMouseEvent.h"
#include "tests/support/TemporaryFolder.h"

#include "ApplicationFixture.h"
#include "TumblrViewTestApi.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The host screen: records what the panel asks of it; closing the panel takes it out of the view
// tree into the host's hands, as a screen that releases it later does.
class TumblrViewRecordingHost : public SocialDelegate {
 public:
  void DisplayWaitingCursorForSocialWithTitle(const std::string& title, std::function<void()> onCancel) override {
    log.push_back("wait " + title);
    cancel = std::move(onCancel);
  }
  void RemoveWaitingCursorForSocial() override {
    log.push_back("wait removed");
    cancel = {};
  }
  bool closeSocialView() override {
    log.push_back("closeSocialView");
    if (closesPanel && panel) closed = panel->removeFromSuperview();
    return closesPanel;
  }

  std::vector<std::string> log;
  // The wait's cancel, while a wait shows.
  std::function<void()> cancel;
  bool closesPanel = true;
  ui::View* panel = nullptr;
  std::unique_ptr<ui::View> closed;
};

inline constexpr char KTumblrViewConsumerKey[] = "ckeyTumblrPanel";
inline constexpr char KTumblrViewConsumerSecret[] = "csecretTumblrPanel";
inline constexpr char KTumblrViewUserInfo[] =
    R"({"meta":{"status":200},"response":{"user":{"name":"pat","blogs":[)"
    R"({"name":"first","url":"http://first.example.org/"},{"name":"second","url":"https://second.example.org/"}]}}})";

class TumblrViewPanelTest : public uitest::ApplicationTest {
 protected:
  void SetUp() override {
    uitest::ApplicationTest::SetUp();
    if (!testsupport::PortalTestBus::daemonInstalled())
      GTEST_SKIP() << "dbus-daemon is not installed: the panel's tests need a session bus of their own";
    bus = std::make_unique<testsupport::PortalTestBus>(folder.path());
    ASSERT_TRUE(bus->started()) << "dbus-daemon did not start";
    ASSERT_TRUE(certificate.writeCertificate(folder.file("trusted.pem")));
    const std::string url = server.url("");
    const std::string host = url.substr(url.find("://") + 3);
    setSetting("HttpTrustedCertificatesFile", folder.file("trusted.pem"));
    setSetting(KTumblrAPIHostKey, host);
    setSetting(KTumblrWebHostKey, host);
    setSetting(KTumblrConsumerKeyKey, KTumblrViewConsumerKey);
    setSetting(KTumblrConsumerSecretKey, KTumblrViewConsumerSecret);
    answer("/v2/user/info", {200, KTumblrViewUserInfo, "application/json"});
    server.answerWith([this](const testsupport::LocalHttpsRequest& request) { return answerAsTheService(request); });
    window = &openWindow({1024, 768});
    window->setRootViewController(std::make_unique<ui::ViewController>());
    application->launch(std::nullopt);
  }

  void TearDown() override {
    platform::DesktopPortal::install(nullptr);
    portal.reset();
    bus.reset();
    for (const char* key : {"HttpTrustedCertificatesFile", KTumblrAPIHostKey, KTumblrWebHostKey, KTumblrConsumerKeyKey,
                            KTumblrConsumerSecretKey})
      platform::UserDefaults::standardUserDefaults().removeObject(key);
  }

  static void setSetting(const char* key, const std::string& value) {
    platform::UserDefaults::standardUserDefaults().setObject(key, platform::PropertyList::string(value));
  }

  // The desktop's portal: the stand-in, or (withStandIn false) a bus where none answers.
  void startPortal(bool withStandIn = true) {
    if (withStandIn) {
      ASSERT_TRUE(bus->startStandIn("0"));
    }
    portal = std::make_unique<platform::DesktopPortal>();
    platform::DesktopPortal::install(portal.get());
  }

  // How the service answers a path from now on, in place of its own answer.
  void answer(const std::string& path, testsupport::LocalHttpsAnswer given) {
    std::lock_guard lock(answersMutex);
    answers[path] = std::move(given);
  }

  // The service checks each request's signature with the secrets it holds, then answers as told.
  testsupport::LocalHttpsAnswer answerAsTheService(const testsupport::LocalHttpsRequest& request) {
    std::string tokenSecret;
    std::string body;
    if (request.path == "/oauth/request_token") {
      body = "oauth_token=rtoken&oauth_token_secret=rsecret&oauth_callback_confirmed=true";
    } else if (request.path == "/oauth/access_token") {
      tokenSecret = "rsecret";
      body = "oauth_token=atoken&oauth_token_secret=asecret";
    } else {
      tokenSecret = "asecret";
    }
    if (!testsupport::oauthSignatureProblem(request, server.url(request.path), KTumblrViewConsumerSecret, tokenSecret)
             .empty())
      return {401, "Not Authorized"};
    std::lock_guard lock(answersMutex);
    if (const auto given = answers.find(request.path); given != answers.end()) return given->second;
    if (request.path.starts_with("/v2/blog/")) return {201, R"({"meta":{"status":201,"msg":"Created"}})", "application/json"};
    return {200, body};
  }

  std::vector<testsupport::LocalHttpsRequest> requestsTo(const std::string& path) const {
    std::vector<testsupport::LocalHttpsRequest> found;
    for (auto& request : server.requests())
      if (request.path == path) found.push_back(request);
    return found;
  }

  // A panel over the whole window with a small photo, signing in.
  TumblrView& openPanel() {
    const std::vector<uint8_t> pixels(64 * 48 * 3, 0x80);
    auto photo = ui::Image::imageWithPicture(platform::PlatformImage::fromPixels(pixels.data(), 64, 48, 3), 1);
    ui::View& root = window->rootViewController()->view();
    panel = static_cast<TumblrView*>(root.addSubview(std::make_unique<TumblrView>(root.bounds(), true)));
    panelAlive = panel->lifetime();
    panel->setDelegate(&host);
    host.panel = panel;
    panel->connectToTumblrWithImage(photo);
    return *panel;
  }

  bool runUntil(const std::function<bool()>& done) { return testsupport::runMainLoopUntil(application->runLoop(), done); }
  // Lets animations run to their end.
  void settle() {
    for (int i = 0; i < 20; ++i) {
      clock.advance(0.1);
      application->runLoop().runPending();
    }
  }

  // The address the portal was asked to open, once it has been asked.
  std::string signInAddress() {
    const std::string prefix = "OpenURI ('', '";
    std::string address;
    runUntil([&] {
      for (const std::string& line : bus->logLines()) {
        if (line.rfind(prefix, 0) == 0) address = line.substr(prefix.size(), line.find('\'', prefix.size()) - prefix.size());
      }
      return !address.empty();
    });
    return address;
  }

  // Signs in as a person does: the browser comes back with this sign-in's token and a verifier.
  void signIn() {
    ASSERT_EQ(signInAddress(), server.url("/oauth/authorize?oauth_token=rtoken"));
    const auto page = testsupport::loopbackGet(TumblrViewTestApi::listenerPort(*panel),
                                               "/authorized?oauth_token=rtoken&oauth_verifier=y");
    ASSERT_TRUE(page.has_value());
    ASSERT_NE(page->find(platform::KLoopbackClosingPageText), std::string::npos) << *page;
    ASSERT_TRUE(runUntil([&] { return panel->getValueIfContentTableIsVisible(); }));
    settle();
  }

  void click(ui::View& view) {
    const ui::Point at = view.convertPoint({view.bounds().size.width / 2, view.bounds().size.height / 2}, nullptr);
    for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event = testsupport::sdlMouseEvent(type, SDL_BUTTON_LEFT, int(at.x), int(at.y));
      SDL_PushEvent(&event);
    }
    application->runLoop().runPending();
  }
  void type(const std::string& text) {
    SDL_Event event = testsupport::sdlTextInputEvent(text);
    SDL_PushEvent(&event);
    application->runLoop().runPending();
  }

  ui::AlertController* alert() const {
    return dynamic_cast<ui::AlertController*>(window->rootViewController()->presentedViewController());
  }
  std::string blogRowText() {
    ui::TableViewCell* row = TumblrViewTestApi::contentTableView(*panel)->cellForRow({0, 1});
    return row ? row->textLabel().text() : "no row";
  }
  bool panelGone() const { return panelAlive.expired(); }

  std::shared_ptr<const platform::PlatformImage> screenshot() {
    settle();
    window->render();
    return window->readPixels();
  }

  testsupport::TemporaryFolder folder;
  testsupport::LocalHttpsCertificate certificate = testsupport::LocalHttpsCertificate::make();
  std::mutex answersMutex;
  std::map<std::string, testsupport::LocalHttpsAnswer> answers;  // guarded by answersMutex
  // After what its answers read: it stops before they go.
  testsupport::LocalHttpsServer server{certificate};
  std::unique_ptr<testsupport::PortalTestBus> bus;
  std::unique_ptr<platform::DesktopPortal> portal;
  ui::Window* window = nullptr;
  TumblrViewRecordingHost host;
  TumblrView* panel = nullptr;
  std::weak_ptr<const void> panelAlive;
};
