// The photo service end to end under SDL's offscreen driver: the stand-in portal opens the sign-in
// page, the local HTTPS server plays the service, and the test plays the browser that comes back
// to the loopback listener.
#include "iOSUtils/SocialNetworks/FlickrService.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "iOSUtils/SocialNetworks/FlickrSignInBox.h"
#include "iOSUtils/SocialNetworks/SocialDelegate.h"
#include "platform/DesktopPortal.h"
#include "platform/OAuthEncoding.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/PortalTestBus.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using testsupport::LocalHttpsAnswer;
using testsupport::LocalHttpsRequest;

// The frob the fake service hands out, and the one the browser must bring back for the flow to go
// on; it is also checked absent from the log.
constexpr char KFlickrServiceTestFrob[] = "72157-frob";
// The token the fake service issues for the frob; it must reach the upload's fields and must not
// reach the log.
constexpr char KFlickrServiceTestToken[] = "45-token";
constexpr char KFlickrServiceTestSecret[] = "sekrit";
// A refusal whose message quotes the call's token, key and signature under their names.
constexpr char KFlickrServiceTestEchoingRefusal[] =
    "<rsp stat=\"fail\"><err code=\"99\" msg=\"Insufficient permissions for auth_token=45-token, api_key=k3y, "
    "api_sig=f00dcafe\" /></rsp>";
// How the service refuses an upload: not at all, quoting the call's secrets under their names, or
// quoting the values the upload sent (and the shared secret) bare.
enum class FlickrServiceTestRefusal { None, EchoingNames, EchoingValues };

// Records what the service asks of its host, which shows it its view.
class FlickrServiceRecordingHost : public SocialDelegate {
 public:
  // Keeps the cancel handler so a test can cancel the wait as a user would.
  void DisplayWaitingCursorForSocialWithTitle(const std::string& title, std::function<void()> onCancel) override {
    calls.push_back("display " + title);
    cancel = std::move(onCancel);
  }
  void DisplayWaitingCursorWithTitle(const std::string& title) override { calls.push_back("loading " + title); }
  void RemoveWaitingCursorForSocial() override {
    calls.push_back("remove");
    // Cleared when the wait goes, so a test sees no cancel once nothing is showing.
    cancel = {};
  }
  // The view the service shows its sign-in box and alerts over.
  ui::View* socialView() override { return view; }

  std::vector<std::string> calls;
  // The wait's cancel, while a wait shows.
  std::function<void()> cancel;
  ui::View* view = nullptr;
};

// What a GET to the listener got back: none when the port refused the connection.
std::optional<std::string> flickrServiceTestBrowserGet(uint16_t port, const std::string& target) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A refused connection gives no value, which is how the tests tell that the listener has
  // stopped.
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(socket);
    return std::nullopt;
  }
  // A minimal HTTP/1.1 GET, enough for the listener to read the return path and its frob.
  const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  std::string answer;
  // MSG_NOSIGNAL keeps a peer that has already closed from raising SIGPIPE and ending the test
  // process.
  if (::send(socket, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    pollfd watched{socket, POLLIN, 0};
    char buffer[4096];
    ssize_t count = 0;
    // Reads until the listener closes the connection, recv fails, or ten seconds pass with nothing
    // to read.
    while (::poll(&watched, 1, 10000) > 0 && (count = ::recv(socket, buffer, sizeof(buffer), 0)) > 0) {
      answer.append(buffer, static_cast<std::size_t>(count));
    }
  }
  ::close(socket);
  // Still a value when sending failed or nothing came back: an empty string, unlike a refused
  // connection.
  return answer;
}

// A port no one listens on now, for the return address.
uint16_t flickrServiceTestFreePort() {
  // Opens a listener without a given port and keeps only its port; the listener closes when probe
  // is destroyed at return, so the port is free now but not held.
  auto probe = platform::LoopbackListener::open("/", [](const std::string&) {});
  return probe ? probe->port() : 0;
}

class FlickrServiceTest : public ::testing::Test {
 protected:
  FlickrServiceTest() {
    // Set before Application::create below, so the offscreen driver is the one the application
    // starts with.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The process fixes its device when the first test opens a window: the same one as every other
    // fixture of these tests, so that no picture depends on which test ran first.
    setenv("MENDORA_DEVICE_PROFILE", "tablet 1024x768@2", 1);
    application = ui::Application::create(applicationDelegate, clock);
    certificate.writeCertificate(folder.file("trusted.pem"));
    const std::string url = server.url("");
    const std::string host = url.substr(url.find("://") + 3);
    // Found before the settings are written, since the return port setting needs its value.
    returnPort = flickrServiceTestFreePort();
    // These settings live in the process-wide standard defaults, which the service reads; the
    // destructor removes each of them again.
    setSetting("HttpTrustedCertificatesFile", folder.file("trusted.pem"));
    setSetting(KFlickrLoginHostKey, "login.example");
    setSetting(KFlickrAPIHostKey, host);
    setSetting(KFlickrUploadHostKey, host);
    setSetting(KFlickrReturnPortKey, std::to_string(returnPort));
    setSetting(KFlickrAPIKeyKey, "k3y");
    setSetting(KFlickrSharedSecretKey, KFlickrServiceTestSecret);
    // Every request to the server is answered by answer(), so each test shapes the service's
    // behaviour through the fields it reads.
    server.answerWith([this](const LocalHttpsRequest& request) { return answer(request); });
  }
  ~FlickrServiceTest() override {
    // The installed portal is cleared before the portal member is destroyed after this body, so
    // nothing keeps its address.
    platform::DesktopPortal::install(nullptr);
    // Removes the same keys the constructor set, so a later test starts from the default settings.
    for (const char* key : {"HttpTrustedCertificatesFile", KFlickrLoginHostKey, KFlickrAPIHostKey, KFlickrUploadHostKey,
                            KFlickrReturnPortKey, KFlickrAPIKeyKey, KFlickrSharedSecretKey}) {
      platform::UserDefaults::standardUserDefaults().removeObject(key);
    }
  }

  void SetUp() override {
    // The portal tests need a message bus daemon; without one every test of this fixture is
    // skipped rather than failing.
    if (!testsupport::PortalTestBus::daemonInstalled()) GTEST_SKIP() << "dbus-daemon is not installed";
    ASSERT_TRUE(application);
    ASSERT_TRUE(bus.started());
    // The window matches the tablet profile's 1024 by 768 size.
    ui::Window* window = application->setWindow(ui::Window::create("test", {1024, 768}));
    ASSERT_TRUE(window);
    // Alerts are found as what this controller presents, so it must be the root of the window.
    presenter = window->setRootViewController(std::make_unique<ui::ViewController>());
    // A light ground, as a photo on the editing screen, shows the dimming layer.
    presenter->view().setBackgroundColor(ui::Color::rgb(196, 178, 150));
    // The service draws its sign-in box and waits over this view.
    host.view = &presenter->view();
  }

  static void setSetting(const char* key, const std::string& value) {
    platform::UserDefaults::standardUserDefaults().setObject(key, platform::PropertyList::string(value));
  }

  // Both keys set, but for the one named (null: none).
  static void keepKeysBut(const char* cleared) {
    setSetting(KFlickrAPIKeyKey, "k3y");
    setSetting(KFlickrSharedSecretKey, KFlickrServiceTestSecret);
    // The cleared key is removed rather than set to an empty string.
    if (cleared) platform::UserDefaults::standardUserDefaults().removeObject(cleared);
  }

  // The program's portal client on the test's bus; without a response no stand-in answers there.
  void installPortal(const std::string& response) {
    // With no response no portal answers on the bus, and opening the page must fail.
    if (!response.empty()) {
      ASSERT_TRUE(bus.startStandIn(response));
    }
    portal = std::make_unique<platform::DesktopPortal>(10);
    // Installed for the whole process; the service opens the sign-in page through whichever portal
    // is installed.
    platform::DesktopPortal::install(portal.get());
  }

  // The service's side of the exchange: a frob, a token (or invalidFrobAnswers failures with code
  // 108 first) and an upload's photo id.
  LocalHttpsAnswer answer(const LocalHttpsRequest& request) {
    // Uploads are told apart by their path; every other request by its method argument.
    if (request.path == "/services/upload/") {
      // A slow upload is answered with success before any refusal or invalid-frob setting is
      // considered.
      if (slowUpload) {
        LocalHttpsAnswer slow = xml("<photoid>1234</photoid>");
        slow.pause = std::chrono::milliseconds(500);
        return slow;
      }
      if (uploadRefusal == FlickrServiceTestRefusal::EchoingNames)
        return {200, KFlickrServiceTestEchoingRefusal, "text/xml"};
      if (uploadRefusal == FlickrServiceTestRefusal::EchoingValues) return refusalEchoingTheValuesOf(request);
      // Counts down, so only the first given number of uploads fail with code 108.
      if (invalidUploadAnswers > 0) {
        --invalidUploadAnswers;
        return {200, "<rsp stat=\"fail\"><err code=\"108\" msg=\"Invalid frob\" /></rsp>", "text/xml"};
      }
      return xml("<photoid>1234</photoid>");
    }
    std::string method;
    for (const auto& [name, value] : request.queryArguments) {
      if (name == "method") method = value;
    }
    // The frob call is always answered; only the other calls, the token calls, use up
    // invalidFrobAnswers.
    if (method == "flickr.auth.getFrob") return xml(frobAnswer);
    if (invalidFrobAnswers > 0) {
      --invalidFrobAnswers;
      return {200, "<rsp stat=\"fail\"><err code=\"108\" msg=\"Invalid frob\" /></rsp>", "text/xml"};
    }
    // Any method other than getFrob gets the token answer.
    return xml(tokenAnswer);
  }
  // A refusal whose message quotes the upload's signature, key and token bare, and the shared
  // secret they were signed with.
  static LocalHttpsAnswer refusalEchoingTheValuesOf(const LocalHttpsRequest& upload) {
    FlickrApiArguments sent;
    // The form parts the upload sent, so the refusal can quote the very values signed.
    for (const auto& part : testsupport::localHttpsFormParts(upload)) sent[part.name] = part.data;
    return {200,
            "<rsp stat=\"fail\"><err code=\"99\" msg=\"Insufficient permissions: " + sent["api_sig"] +
                " signs for " + sent["api_key"] + " and " + sent["auth_token"] + " with " +
                KFlickrServiceTestSecret + "\" /></rsp>",
            "text/xml"};
  }
  // Wraps the content in an XML declaration and an ok root, as a successful answer from the
  // service.
  static LocalHttpsAnswer xml(const std::string& content) {
    return {200, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\">" + content + "</rsp>", "text/xml"};
  }

  bool runUntil(const std::function<bool()>& done) {
    return testsupport::runMainLoopUntil(application->runLoop(), done);
  }
  bool runUntilAlert() {
    return runUntil([this] { return alert() != nullptr; });
  }

  // Starts the service and runs the main loop until the portal has opened the sign-in page.
  void signIn() {
    FlickrService::CreateWithDelegate(&host, photo());
    // Done once the portal has logged the open request and the host has taken away the loading
    // wait.
    ASSERT_TRUE(runUntil([this] { return !bus.logLines().empty() && hostCallsInclude("remove"); }));
  }
  // An eight by six grey picture with one channel; the upload test checks the sent image is eight
  // pixels wide.
  static std::shared_ptr<platform::PlatformImage> photo() {
    const std::vector<uint8_t> grey(8 * 6, 128);
    return platform::PlatformImage::fromPixels(grey.data(), 8, 6, 1);
  }

  // The address the portal was asked to open.
  std::string openedAddress() const {
    const std::vector<std::string> lines = bus.logLines();
    // Only the first logged call counts, and only if it is OpenURI.
    if (lines.empty() || lines[0].rfind("OpenURI (", 0) != 0) return {};
    const std::size_t start = lines[0].find("'https://");
    return start == std::string::npos ? std::string()
                                      : lines[0].substr(start + 1, lines[0].find('\'', start + 1) - start - 1);
  }
  std::optional<std::string> browserReturns(const std::string& frob) {
    // The return path the service listens on, with the frob as its query.
    return flickrServiceTestBrowserGet(returnPort, std::string(FlickrService::KReturnPath) + "?frob=" + frob);
  }
  std::vector<std::string> methodsCalled() const {
    std::vector<std::string> methods;
    for (const LocalHttpsRequest& request : server.requests()) {
      // A request without a method argument, such as an upload, is listed by its path.
      std::string method = request.path;
      for (const auto& [name, value] : request.queryArguments) {
        if (name == "method") method = value;
      }
      methods.push_back(method);
    }
    return methods;
  }
  bool hostCallsInclude(const std::string& call) const {
    return std::find(host.calls.begin(), host.calls.end(), call) != host.calls.end();
  }

  ui::AlertController* alert() const {
    // Null when nothing is presented or the presented controller is not an alert.
    return dynamic_cast<ui::AlertController*>(presenter->presentedViewController());
  }
  // The sign-in box over the window, found by its line; null when it is gone.
  ui::Label* pageLine() const { return findLine(application->window()->rootView()); }
  // Depth-first search for the label with the continue-in-browser text, which only the sign-in box
  // shows.
  static ui::Label* findLine(ui::View& view) {
    if (auto* label = dynamic_cast<ui::Label*>(&view);
        label && label->text() == FlickrSignInBox::KContinueInBrowserText)
      return label;
    for (const auto& subview : view.subviews()) {
      if (ui::Label* found = findLine(*subview)) return found;
    }
    return nullptr;
  }

  platform::VirtualClock clock;
  ui::ApplicationDelegate applicationDelegate;
  std::unique_ptr<ui::Application> application;
  // Set while members are initialized, before the constructor body runs, so the tablet profile is
  // in force when the application is created.
  SysInfoTestApi::ScopedProfile tablet{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2)};
  ui::ViewController* presenter = nullptr;
  testsupport::TemporaryFolder folder;
  testsupport::TemporaryFolder busFolder;
  // Declared after busFolder, which must exist before the bus is started in it.
  testsupport::PortalTestBus bus{busFolder.path()};
  std::unique_ptr<platform::DesktopPortal> portal;
  testsupport::LocalHttpsCertificate certificate = testsupport::LocalHttpsCertificate::make();
  testsupport::LocalHttpsServer server{certificate};
  uint16_t returnPort = 0;
  // Default answers of the fake service; the failure tests replace them to drop the frob or the
  // token.
  std::string frobAnswer = std::string("<frob>") + KFlickrServiceTestFrob + "</frob>";
  std::string tokenAnswer = std::string("<auth><token>") + KFlickrServiceTestToken +
                            "</token><perms>write</perms><user nsid=\"1@N01\" username=\"bees\" /></auth>";
  // How many token calls, and then how many uploads, are refused with code 108 before they
  // succeed.
  std::atomic<int> invalidFrobAnswers = 0;
  std::atomic<int> invalidUploadAnswers = 0;
  std::atomic<FlickrServiceTestRefusal> uploadRefusal = FlickrServiceTestRefusal::None;
  // The upload's answer comes a byte every half second.
  std::atomic<bool> slowUpload = false;
  FlickrServiceRecordingHost host;
};

TEST_F(FlickrServiceTest, SignInInTheBrowserThenTokenAndUploadEndWithTheSuccessAlert) {
  // With this response the portal opens the page, unlike the responses the portal-failure test
  // checks.
  installPortal("0");
  // The frob and the token authenticate the flow: neither reaches the log.
  testing::internal::CaptureStderr();
  signIn();
  // Before the browser returns, only the frob has been asked for.
  EXPECT_EQ(methodsCalled(), std::vector<std::string>{"flickr.auth.getFrob"});

  // The sign-in page, signed, for this frob with write permission.
  const std::string address = openedAddress();
  const std::string prefix = "https://login.example/services/auth/?";
  ASSERT_EQ(address.rfind(prefix, 0), 0u) << address;
  const auto arguments = platform::oauthParseForm(address.substr(prefix.size()));
  ASSERT_TRUE(arguments);
  FlickrApiArguments login(arguments->begin(), arguments->end());
  const std::string signature = login["api_sig"];
  login.erase("api_sig");
  EXPECT_EQ(signature, flickrApiSignature(KFlickrServiceTestSecret, login));
  EXPECT_EQ(login, (FlickrApiArguments{{"api_key", "k3y"}, {"frob", KFlickrServiceTestFrob}, {"perms", "write"}}));
  // "Loading" came while the portal was asked and went once it answered.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"loading Loading", "remove"}));
  ASSERT_NE(pageLine(), nullptr);

  // A return without this flow's frob changes nothing.
  for (const std::string stray : {"other-frob", ""}) {
    const auto page = browserReturns(stray);
    ASSERT_TRUE(page);
    EXPECT_NE(page->find(platform::KLoopbackClosingPageText), std::string::npos);
  }
  // Runs anything the stray returns may have posted, so a token call they caused would show.
  application->runLoop().runPending();
  EXPECT_EQ(methodsCalled().size(), 1u);
  EXPECT_NE(pageLine(), nullptr);

  const auto page = browserReturns(KFlickrServiceTestFrob);
  ASSERT_TRUE(page);
  EXPECT_NE(page->find(platform::KLoopbackClosingPageText), std::string::npos);
  // The right frob lets the flow get the token and upload, and ends with the alert.
  ASSERT_TRUE(runUntilAlert());
  EXPECT_EQ(alert()->title(), "Flickr Upload");
  EXPECT_EQ(alert()->message(), "Your photo has been successfully uploaded.");
  // The sign-in box is gone once the flow ends.
  EXPECT_EQ(pageLine(), nullptr);
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"loading Loading", "remove", "display Uploading the photo...", "remove"}));

  const std::vector<LocalHttpsRequest> requests = server.requests();
  ASSERT_EQ(methodsCalled(),
            (std::vector<std::string>{"flickr.auth.getFrob", "flickr.auth.getToken", "/services/upload/"}));
  // The second request is the token call, which must carry the frob the browser brought back.
  FlickrApiArguments tokenCall(requests[1].queryArguments.begin(), requests[1].queryArguments.end());
  EXPECT_EQ(tokenCall["frob"], KFlickrServiceTestFrob);
  FlickrApiArguments fields;
  std::optional<testsupport::LocalHttpsFormPart> upload;
  for (const auto& part : testsupport::localHttpsFormParts(requests[2])) {
    if (part.name == "photo") {
      upload = part;
    } else {
      fields[part.name] = part.data;
    }
  }
  ASSERT_TRUE(upload);
  EXPECT_EQ(upload->fileName, "Vellicor.jpg");
  EXPECT_EQ(upload->contentType, "image/jpeg");
  // The uploaded bytes must decode as an image as wide as the photo given.
  const auto header = platform::PlatformImage::readHeader(upload->data.data(), upload->data.size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->pixelWidth, 8);
  const std::string uploadSignature = fields["api_sig"];
  fields.erase("api_sig");
  EXPECT_EQ(uploadSignature, flickrApiSignature(KFlickrServiceTestSecret, fields));
  // The fields the service adds on its own, besides key and token.
  EXPECT_EQ(fields, (FlickrApiArguments{{"api_key", "k3y"},
                                        {"auth_token", KFlickrServiceTestToken},
                                        {"description", "Vellicor is an app to make your photos stand out:"},
                                        {"is_public", "1"},
                                        {"title", "Vellicor image"}}));
  // The flow has ended: nothing listens any more.
  EXPECT_FALSE(browserReturns(KFlickrServiceTestFrob));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find(KFlickrServiceTestFrob), std::string::npos) << log;
  EXPECT_EQ(log.find(KFlickrServiceTestToken), std::string::npos) << log;
}

TEST_F(FlickrServiceTest, CancellingTheUploadsWaitEndsItWithTheFailureAlert) {
  // The upload's answer then comes slowly, leaving time to cancel while it is under way.
  slowUpload = true;
  installPortal("0");
  signIn();
  ASSERT_TRUE(browserReturns(KFlickrServiceTestFrob));
  // Three requests mean the upload has been sent and the wait is showing.
  ASSERT_TRUE(runUntil([this] { return methodsCalled().size() == 3; }));
  ASSERT_TRUE(host.cancel);
  // Cancelling acts at once: the failure alert is shown without running the loop.
  host.cancel();
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->title(), "Flickr Upload");
  EXPECT_EQ(alert()->message(), "An error occurred while uploading your photo. Please try again later.");
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"loading Loading", "remove", "display Uploading the photo...", "remove"}));
  // The upload ended with the service: the server saw the connection closed mid-answer.
  EXPECT_TRUE(runUntil([this] { return server.answersCutShort() > 0; }));
}

struct FlickrServiceTestRefusalCase {
  const char* name;
  FlickrServiceTestRefusal refusal;
  // The key the call sends: a bare value shorter than the least masked length shows.
  const char* apiKey;
  // The log text expected, with every secret masked.
  const char* logged;
  // Values that must not appear anywhere in the log.
  std::vector<std::string> secrets;
};

class FlickrServiceRefusalTest : public FlickrServiceTest,
                                 public testing::WithParamInterface<FlickrServiceTestRefusalCase> {};

TEST_P(FlickrServiceRefusalTest, IsLoggedWithItsCodeAndReasonButNotTheCallsSecrets) {
  const FlickrServiceTestRefusalCase& c = GetParam();
  uploadRefusal = c.refusal;
  // Each case sets its own key; the service signs with whatever the setting holds when the flow
  // runs.
  setSetting(KFlickrAPIKeyKey, c.apiKey);
  installPortal("0");
  testing::internal::CaptureStderr();
  signIn();
  ASSERT_TRUE(browserReturns(KFlickrServiceTestFrob));
  ASSERT_TRUE(runUntilAlert());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(alert()->title(), "Flickr Upload");
  EXPECT_EQ(alert()->message(), "An error occurred while uploading your photo. Please try again later.");
  // The refusal's code and reason still reach the log, in masked form.
  EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  for (const std::string& secret : c.secrets) EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, FlickrServiceRefusalTest,
    testing::Values(
        FlickrServiceTestRefusalCase{"EchoingNames", FlickrServiceTestRefusal::EchoingNames, "k3y",
                                     "99: Insufficient permissions for auth_token=***, api_key=***, api_sig=***",
                                     {KFlickrServiceTestToken, "k3y", "f00dcafe"}},
        // The signature is known only once the upload is signed: the first mask is where it stood.
        FlickrServiceTestRefusalCase{"EchoingValues", FlickrServiceTestRefusal::EchoingValues, "k3y-4711-key",
                                     "99: Insufficient permissions: *** signs for *** and *** with ***",
                                     {KFlickrServiceTestToken, "k3y-4711-key", KFlickrServiceTestSecret}}),
    [](const testing::TestParamInfo<FlickrServiceTestRefusalCase>& info) { return std::string(info.param.name); });

TEST_F(FlickrServiceTest, InvalidFrobIsRetriedThirteenTimesAtOnceThenFails) {
  struct Case {
    int invalidFrobAnswers;
    std::string message;
    std::size_t tokenCalls;
  };
  // Thirteen refusals leave the fourteenth token call to succeed; fourteen refusals use up all
  // fourteen calls and the flow fails.
  const std::vector<Case> cases = {
      {13, "Your photo has been successfully uploaded.", 14},
      {14, "An error occurred while uploading your photo. Please try again later.", 14},
  };
  installPortal("0");
  for (const Case& testCase : cases) {
    invalidFrobAnswers = testCase.invalidFrobAnswers;
    const std::size_t before = server.requests().size();
    const std::size_t linesBefore = bus.logLines().size();
    FlickrService::CreateWithDelegate(&host, photo());
    // Waits until the portal has logged and the frob call has reached the server, so the browser
    // returns to a flow that is listening.
    ASSERT_TRUE(runUntil([&] { return bus.logLines().size() > linesBefore && server.requests().size() > before; }));
    ASSERT_TRUE(browserReturns(KFlickrServiceTestFrob));
    ASSERT_TRUE(runUntilAlert());
    EXPECT_EQ(alert()->message(), testCase.message) << testCase.invalidFrobAnswers;
    std::size_t tokenCalls = 0;
    const std::vector<std::string> methods = methodsCalled();
    // Counts only this case's token calls, since requests accumulate over both cases.
    for (std::size_t index = before; index < methods.size(); ++index)
      tokenCalls += methods[index] == "flickr.auth.getToken";
    EXPECT_EQ(tokenCalls, testCase.tokenCalls) << testCase.invalidFrobAnswers;
    // Dismissed, so the next case's wait for an alert does not find this one.
    presenter->dismissViewController(false);
  }
}

TEST_F(FlickrServiceTest, UploadFailingWithAnInvalidFrobSendsTheWholePhotoAgainAfterANewToken) {
  // Only the first upload is refused with code 108.
  invalidUploadAnswers = 1;
  installPortal("0");
  signIn();
  ASSERT_TRUE(browserReturns(KFlickrServiceTestFrob));
  ASSERT_TRUE(runUntilAlert());
  EXPECT_EQ(alert()->message(), "Your photo has been successfully uploaded.");
  // After the refused upload a new token is asked for and the photo is sent again.
  EXPECT_EQ(methodsCalled(),
            (std::vector<std::string>{"flickr.auth.getFrob", "flickr.auth.getToken", "/services/upload/",
                                      "flickr.auth.getToken", "/services/upload/"}));
  std::vector<std::string> photos;
  for (const LocalHttpsRequest& request : server.requests()) {
    for (const auto& part : testsupport::localHttpsFormParts(request)) {
      if (part.name == "photo") photos.push_back(part.data);
    }
  }
  ASSERT_EQ(photos.size(), 2u);
  EXPECT_FALSE(photos[0].empty());
  // The second upload sends the same bytes as the first.
  EXPECT_EQ(photos[1], photos[0]);
}

TEST_F(FlickrServiceTest, CloseButtonDeniesAccessAndStopsListening) {
  installPortal("0");
  signIn();
  ui::Label* line = pageLine();
  ASSERT_NE(line, nullptr);
  // The close button is taken as the last subview of the box that holds the line.
  auto* close = dynamic_cast<ui::Button*>(line->superview()->subviews().back().get());
  ASSERT_NE(close, nullptr);
  close->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  // The alert comes at once, without running the loop.
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->title(), "Error");
  EXPECT_EQ(alert()->message(), "You cannot upload the picture without authorization.");
  EXPECT_EQ(pageLine(), nullptr);
  EXPECT_EQ(host.calls.back(), "remove");
  // Closing the box also stops the listener.
  EXPECT_FALSE(browserReturns(KFlickrServiceTestFrob));
  // No token call followed the close.
  EXPECT_EQ(methodsCalled(), std::vector<std::string>{"flickr.auth.getFrob"});
}

TEST_F(FlickrServiceTest, PortalThatCannotOpenThePageEndsTheServiceWithItsReason) {
  struct Case {
    const char* response;  // empty: no portal on the bus
    const char* reason;
  };
  for (const Case& testCase :
       {Case{"2", "Your web browser could not be opened."}, Case{"1", "Opening your web browser was cancelled."},
        Case{"", "Your web browser could not be opened."}}) {
    SCOPED_TRACE(testCase.response);
    // A fresh bus per case, so one case's portal response cannot answer another's.
    testsupport::TemporaryFolder caseBusFolder;
    testsupport::PortalTestBus caseBus(caseBusFolder.path());
    ASSERT_TRUE(caseBus.started());
    if (*testCase.response) {
      ASSERT_TRUE(caseBus.startStandIn(testCase.response));
    }
    platform::DesktopPortal casePortal(10);
    platform::DesktopPortal::install(&casePortal);
    host.calls.clear();
    FlickrService::CreateWithDelegate(&host, photo());
    ASSERT_TRUE(runUntilAlert());
    EXPECT_EQ(alert()->title(), "Error");
    EXPECT_EQ(alert()->message(), testCase.reason);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"loading Loading", "remove"}));
    EXPECT_EQ(pageLine(), nullptr);
    EXPECT_FALSE(browserReturns(KFlickrServiceTestFrob));
    // Cleared before casePortal goes out of scope at the end of the iteration.
    platform::DesktopPortal::install(nullptr);
    presenter->dismissViewController(false);
  }
}

TEST_F(FlickrServiceTest, FlowWithoutWhatItNeedsEndsWithTheFailureAlert) {
  struct Case {
    const char* what;
    const char* settingCleared;
    std::string frobAnswer;
    std::string tokenAnswer;
    std::vector<std::string> methods;
  };
  const std::string frob = std::string("<frob>") + KFlickrServiceTestFrob + "</frob>";
  // Without key or secret nothing is sent; a frob answer without a frob stops after the frob call;
  // a token answer without a token stops after the token call.
  const std::vector<Case> cases = {
      {"no key", KFlickrAPIKeyKey, frob, tokenAnswer, {}},
      {"no shared secret", KFlickrSharedSecretKey, frob, tokenAnswer, {}},
      {"a frob answer without a frob", nullptr, "<frobs/>", tokenAnswer, {"flickr.auth.getFrob"}},
      {"a token answer without a token",
       nullptr,
       frob,
       "<auth><perms>write</perms></auth>",
       {"flickr.auth.getFrob", "flickr.auth.getToken"}},
  };
  installPortal("0");
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    // Restores both keys each case, since an earlier case removed one.
    keepKeysBut(testCase.settingCleared);
    frobAnswer = testCase.frobAnswer;
    tokenAnswer = testCase.tokenAnswer;
    const std::size_t before = server.requests().size();
    FlickrService::CreateWithDelegate(&host, photo());
    // Only the token case reaches the sign-in page and needs the browser to come back.
    if (testCase.methods.size() == 2) {
      ASSERT_TRUE(runUntil([&] { return server.requests().size() > before && pageLine() != nullptr; }));
      ASSERT_TRUE(browserReturns(KFlickrServiceTestFrob));
    }
    ASSERT_TRUE(runUntilAlert());
    EXPECT_EQ(alert()->title(), "Flickr Upload");
    EXPECT_EQ(alert()->message(), "An error occurred while uploading your photo. Please try again later.");
    const std::vector<std::string> methods = methodsCalled();
    // Only the calls made in this case are compared.
    EXPECT_EQ(std::vector<std::string>(methods.begin() + static_cast<std::ptrdiff_t>(before), methods.end()),
              testCase.methods);
    EXPECT_EQ(pageLine(), nullptr);
    presenter->dismissViewController(false);
  }
}

TEST_F(FlickrServiceTest, ReturnPortInUseEndsTheFlowAsAFailedPage) {
  // Holds the return port before the flow starts, so the service cannot listen there.
  auto squatter = platform::LoopbackListener::open(
      "/", [](const std::string&) {}, returnPort);
  ASSERT_NE(squatter, nullptr);
  installPortal("0");
  FlickrService::CreateWithDelegate(&host, photo());
  ASSERT_TRUE(runUntilAlert());
  EXPECT_EQ(alert()->title(), "Error");
  // The page is never opened when no one could listen for the return.
  EXPECT_TRUE(bus.logLines().empty()) << "the page opened with no one listening for the return";
  EXPECT_EQ(pageLine(), nullptr);
}

TEST_F(FlickrServiceTest, SignInBoxOnATablet) {
  installPortal("0");
  signIn();
  // Moves the virtual clock past the box's grow animation, so the frame shows it at full size.
  clock.advance(FlickrSignInBox::KGrowDuration + 0.05);
  application->runLoop().runPending();
  ui::Window& window = *application->window();
  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  ASSERT_TRUE(frame);
  // Written out for inspection before the comparison, so a mismatch can be looked at.
  frame->writePNG(uitest::testOutputFolder() + "/flickr_sign_in_tablet.png");
  // Compared with the stored picture taken under the same tablet profile.
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "flickr_sign_in_tablet"));
}

}  // namespace
