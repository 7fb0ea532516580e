// Share option 4 in the program as it starts: the editing screen hands its prepared JPEG to the
// photo service, which signs in through the stand-in portal and uploads it to a local server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "MendoraAppTest.h"
#include "iOSUtils/SocialNetworks/FlickrApiSettings.h"
#include "iOSUtils/SocialNetworks/FlickrService.h"
#include "platform/DesktopPortal.h"
#include "platform/PlatformImage.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/FrontMostScreen.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/PortalTestBus.h"

namespace application_test {
namespace {

using testsupport::LocalHttpsAnswer;
using testsupport::LocalHttpsRequest;

// The browser coming back to the return address with the frob.
bool flickrShareBrowserReturns(uint16_t port, const std::string& frob) {
  // A plain TCP connection to the loopback address on the given port, where the program's return
  // listener waits; close-on-exec keeps the descriptor out of any child process started meanwhile.
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The frob travels as the query argument of a bare HTTP/1.1 GET whose only header is Host.
  const std::string request = "GET /services/auth/?frob=" + frob + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  // send runs only once connect succeeded. MSG_NOSIGNAL turns a peer that has closed into an error
  // return instead of a SIGPIPE that would end the test process. A partial send counts as failure.
  const bool sent =
      ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
      ::send(socket, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
  // The answer's content is never checked: any bytes received before the socket closes count as
  // the listener having replied. recv blocks until then, and no timeout is set here.
  char answer[256];
  const bool answered = sent && ::recv(socket, answer, sizeof(answer), 0) > 0;
  ::close(socket);
  return answered;
}

// Builds on the application fixture with a private message bus running the portal's test service,
// and a local HTTPS server. The program is told to trust that server's certificate, and the photo
// service's API and upload hosts are pointed at it.
class FlickrShareOptionTest : public MendoraAppTest {
 protected:
  void SetUp() override {
    // Skipped rather than failed where the daemon is missing. The check comes before the base
    // SetUp, so no engine is prepared for a skipped case.
    if (!testsupport::PortalTestBus::daemonInstalled()) GTEST_SKIP() << "dbus-daemon is not installed";
    MendoraAppTest::SetUp();
    ASSERT_TRUE(bus.started());
    ASSERT_TRUE(bus.startStandIn("0"));
    certificate.writeCertificate(folder.file("trusted.pem"));
    const std::string url = server.url("");
    const std::string host = url.substr(url.find("://") + 3);
    setSetting("HttpTrustedCertificatesFile", folder.file("trusted.pem"));
    for (const char* key : {KFlickrAPIHostKey, KFlickrUploadHostKey}) setSetting(key, host);
    setSetting(KFlickrAPIKeyKey, "k3y");
    setSetting(KFlickrSharedSecretKey, "sekrit");
    // The upload path is checked first, so an upload is never matched by its query arguments. The
    // frob call gets frob f-1, and every other call, the token exchange among them, gets token
    // t-1.
    server.answerWith([](const LocalHttpsRequest& request) -> LocalHttpsAnswer {
      if (request.path == "/services/upload/") return {200, "<rsp stat=\"ok\"><photoid>1</photoid></rsp>", "text/xml"};
      for (const auto& [name, value] : request.queryArguments) {
        if (name == "method" && value == "flickr.auth.getFrob")
          return {200, "<rsp stat=\"ok\"><frob>f-1</frob></rsp>", "text/xml"};
      }
      return {200, "<rsp stat=\"ok\"><auth><token>t-1</token></auth></rsp>", "text/xml"};
    });
  }
  // The portal is uninstalled before it is destroyed, so nothing is left pointing at a freed
  // client. The settings go only after the base TearDown has quit the application, so the next
  // test's defaults start without them.
  void TearDown() override {
    platform::DesktopPortal::install(nullptr);
    portal.reset();
    MendoraAppTest::TearDown();
    for (const char* key : {"HttpTrustedCertificatesFile", KFlickrAPIHostKey, KFlickrUploadHostKey,
                            KFlickrReturnPortKey, KFlickrAPIKeyKey, KFlickrSharedSecretKey}) {
      platform::UserDefaults::standardUserDefaults().removeObject(key);
    }
  }
  // The message of the alert over the window's top, where the back-ends present theirs.
  std::string shownAlert() const {
    const auto* alert = dynamic_cast<const ui::AlertController*>(ui::frontMostScreenOfWindow());
    return alert ? alert->message() : std::string();
  }
  // The program's portal client on the test's bus and a return port free now; both need the
  // application's run loop.
  void prepareSignIn() {
    portal = std::make_unique<platform::DesktopPortal>(10);
    platform::DesktopPortal::install(portal.get());
    // A listener opened only to learn a port that is free now, which the setting then hands to the
    // program.
    auto probe = platform::LoopbackListener::open("/", [](const std::string&) {});
    ASSERT_NE(probe, nullptr);
    returnPort = probe->port();
    setSetting(KFlickrReturnPortKey, std::to_string(returnPort));
  }
  static void setSetting(const char* key, const std::string& value) {
    platform::UserDefaults::standardUserDefaults().setObject(key, platform::PropertyList::string(value));
  }

  // busFolder is declared before bus, so it is built first and the bus gets its path. Members are
  // destroyed in reverse order, so the bus goes before its folder.
  testsupport::TemporaryFolder busFolder;
  testsupport::PortalTestBus bus{busFolder.path()};
  std::unique_ptr<platform::DesktopPortal> portal;
  // Declared before server, which is constructed from it.
  testsupport::LocalHttpsCertificate certificate = testsupport::LocalHttpsCertificate::make();
  testsupport::LocalHttpsServer server{certificate};
  // Stays 0 until prepareSignIn stores the probed port.
  uint16_t returnPort = 0;
};

TEST_F(FlickrShareOptionTest, OptionFourUploadsTheEditingScreensPreparedJpeg) {
  launchAndStart(writePhoto("open.jpg"));
  // The photo must be open before option 4, because the share takes the editing screen's prepared
  // JPEG.
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened(); }));
  prepareSignIn();
  screen().postToSocialNetwork(4);
  // Any line in the bus log means the program reached the portal, which is how it opens the
  // sign-in page.
  ASSERT_TRUE(pumpUntil([this] { return !bus.logLines().empty(); })) << "the sign-in page was never opened";
  // Plays the browser's return with f-1, the frob the server handed out.
  ASSERT_TRUE(flickrShareBrowserReturns(returnPort, "f-1"));
  ASSERT_TRUE(pumpUntil([this] { return shownAlert() == "Your photo has been successfully uploaded."; }));

  // Searches every recorded request for a form part named photo; if there are several, the last
  // one found wins.
  std::optional<testsupport::LocalHttpsFormPart> photo;
  for (const LocalHttpsRequest& request : server.requests()) {
    for (const auto& part : testsupport::localHttpsFormParts(request)) {
      if (part.name == "photo") photo = part;
    }
  }
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->contentType, "image/jpeg");
  // The uploaded bytes must decode as an image of 64x48, the size writePhoto wrote, so the upload
  // keeps the opened photo's pixel size.
  const auto header = platform::PlatformImage::readHeader(photo->data.data(), photo->data.size());
  ASSERT_TRUE(header) << "not an image";
  EXPECT_EQ(header->pixelWidth, 64);
  EXPECT_EQ(header->pixelHeight, 48);
  EXPECT_EQ(photo->data.substr(0, 2), "\xFF\xD8");
}

}  // namespace
}  // namespace application_test
