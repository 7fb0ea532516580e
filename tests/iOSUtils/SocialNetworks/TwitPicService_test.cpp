// The photo service: its letter-pair text and the cleaning of deciphered credentials, and the
// upload against a local HTTPS server with the program's window showing the result alerts.
#include "iOSUtils/SocialNetworks/TwitPicService.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "iOSUtils/SocialNetworks/NSData_AES.h"
#include "iOSUtils/SocialNetworks/SocialDelegate.h"
#include "platform/Presets.h"
#include "platform/SecretMasking.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/TemporaryFolder.h"

using testsupport::LocalHttpsAnswer;
using testsupport::LocalHttpsFormPart;

// Each pair of letters from "A" to "P" gives one byte, the first letter being the high half: "DM"
// is 3 and 12, so 0x3C. A trailing odd letter is dropped ("DMA"), and texts with fewer than two
// letters give no bytes.
TEST(TwitPicService, LetterPairTextGivesOneBytePerTwoLetters) {
  const std::vector<std::pair<std::string, std::optional<std::vector<uint8_t>>>> cases = {
      {"DM", std::vector<uint8_t>{0x3C}},
      {"DMA", std::vector<uint8_t>{0x3C}},
      {"", std::nullopt},
      {"A", std::nullopt},
      {"AAPPHB", std::vector<uint8_t>{0x00, 0xFF, 0x71}},
      // A letter past "P" is no half byte: the text was not written by the encoder.
      {"DQ", std::nullopt},
      {"dm", std::nullopt},
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(TwitPicService::fromAHexEncoded(text), bytes) << text;
}

// The cases fix the cleaning: trailing blanks go while leading ones stay, a NUL byte ends the text
// ("na\0me" gives "na"), and bytes that are not UTF-8 give no text at all.
TEST(TwitPicService, DecipheredCredentialIsCleanedIntoText) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"name\n      ", "name"},
      {"name            ", "name"},
      {"\tname   ", "\tname"},
      {"\n\tname\tmore", "\n\tname"},
      {"two words  ", "two words"},
      {"name \n", "name"},
      {std::string("na\0me", 5), "na"},
      {"", ""},
      {"                ", ""},
      {"p\xC3\xA4ss  ", "p\xC3\xA4ss"},
      {"\xFF\xFE  ", std::nullopt},
  };
  for (const auto& [deciphered, text] : cases) {
    EXPECT_EQ(TwitPicService::textFromDecipheredCredential({deciphered.begin(), deciphered.end()}), text) << deciphered;
  }
}

namespace {

// These pass phrases both encipher the test credentials and sit in the settings, so the service
// can decipher what the presets hold.
constexpr char KTwitPicTestUserPhrase[] = "user-name-pass-phrase-25c";
constexpr char KTwitPicTestPasswordPhrase[] = "pässwörd-pass-phrase-26ch";

// Writes bytes in the form fromAHexEncoded reads: the high half byte first, each as a letter
// counted from 'A', so 0x3C becomes "DM".
std::string twitPicTestLetterPairs(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (uint8_t byte : bytes) {
    text.push_back(static_cast<char>('A' + (byte >> 4)));
    text.push_back(static_cast<char>('A' + (byte & 0x0F)));
  }
  return text;
}

// Produces the text stored in the presets: the plain text enciphered with the pass phrase, then
// written as letter pairs.
std::string twitPicTestEnciphered(const std::string& plain, const std::string& passPhrase) {
  return twitPicTestLetterPairs(AESEncryptWithPassphrase({plain.begin(), plain.end()}, passPhrase));
}

}  // namespace

// Records what the service asks of its host.
class TwitPicRecordingHost : public SocialDelegate {
 public:
  // Keeps the cancel callback so a test can end the upload while its wait shows.
  void DisplayWaitingCursorForSocialWithTitle(const std::string& title, std::function<void()> onCancel) override {
    calls.push_back("display " + title);
    cancel = std::move(onCancel);
  }
  // Dropping the callback here means a cancel can only be reached while a wait is up.
  void RemoveWaitingCursorForSocial() override {
    calls.push_back("remove");
    cancel = {};
  }
  std::vector<std::string> calls;
  // The wait's cancel, while a wait shows.
  std::function<void()> cancel;
};

class TwitPicServiceTest : public ::testing::Test {
 protected:
  // The video driver and device profile must be in the environment before the application is
  // created. The local server's certificate is written out and named as trusted so the service's
  // HTTPS request accepts that server.
  TwitPicServiceTest() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("MENDORA_DEVICE_PROFILE", "tablet 1024x768@2", 1);
    application = ui::Application::create(applicationDelegate, clock);
    certificate.writeCertificate(folder.file("trusted.pem"));
    const std::string url = server.url("");
    setSetting("HttpTrustedCertificatesFile", folder.file("trusted.pem"));
    // The host setting takes the server URL with its scheme and "://" cut off.
    setSetting(KTwitPicHostKey, url.substr(url.find("://") + 3));
    storeCredentials();
  }

  // The credentials in the presets and the pass phrases that unlock them in the settings.
  static void storeCredentials() {
    setSetting(KTwitPicUserNamePassPhraseKey, KTwitPicTestUserPhrase);
    setSetting(KTwitPicPasswordPassPhraseKey, KTwitPicTestPasswordPhrase);
    platform::PropertyList credentials = platform::PropertyList::dictionary();
    credentials.set(TwitPicService::KUserNameKey,
                    platform::PropertyList::string(twitPicTestEnciphered("photographer\n", KTwitPicTestUserPhrase)));
    credentials.set(TwitPicService::KPasswordKey,
                    platform::PropertyList::string(twitPicTestEnciphered("s3cret pass", KTwitPicTestPasswordPhrase)));
    g_presets.set(TwitPicService::KCredentialsKey, credentials);
    g_presets.set(TwitPicService::KMessageKey, platform::PropertyList::string("Retouched with Mendora"));
  }
  // Removes every setting and the presets this fixture wrote, so no test sees another's
  // credentials.
  ~TwitPicServiceTest() override {
    for (const char* key : {"HttpTrustedCertificatesFile", KTwitPicHostKey, KTwitPicUserNamePassPhraseKey,
                            KTwitPicPasswordPassPhraseKey})
      platform::UserDefaults::standardUserDefaults().removeObject(key);
    g_presets.replace(platform::PropertyList::dictionary());
  }

  void SetUp() override {
    ASSERT_TRUE(application);
    // Alerts are presented over this root controller, which alertMessage reads.
    ui::Window* window = application->setWindow(ui::Window::create("test", {400, 300}));
    ASSERT_TRUE(window);
    presenter = window->setRootViewController(std::make_unique<ui::ViewController>());
  }

  static void setSetting(const char* key, const std::string& value) {
    platform::UserDefaults::standardUserDefaults().setObject(key, platform::PropertyList::string(value));
  }

  // Starts the service and runs the main loop until it has taken the wait indicator away.
  TwitPicService* upload() {
    // An 8 by 6 single-channel image, 48 bytes all set to 128.
    const std::vector<uint8_t> grey(8 * 6, 128);
    TwitPicService* service =
        TwitPicService::CreateWithDelegate(&host, platform::PlatformImage::fromPixels(grey.data(), 8, 6, 1));
    // The service works through the main loop; the upload counts as finished once the last host
    // call recorded is "remove". The service is returned even when it is null, which happens when
    // nothing can be sent.
    EXPECT_TRUE(testsupport::runMainLoopUntil(application->runLoop(), [this] {
      return !host.calls.empty() && host.calls.back() == "remove";
    }));
    return service;
  }

  // The message of the alert shown over the window; empty when none is.
  std::string alertMessage() const {
    // Anything presented that is not an alert counts as no alert and gives an empty message.
    auto* alert = dynamic_cast<ui::AlertController*>(presenter->presentedViewController());
    return alert ? alert->message() : "";
  }

  // The clock and delegate are declared before the application that is built from them, and the
  // certificate before the server that takes it, since members are constructed in declaration
  // order.
  platform::VirtualClock clock;
  ui::ApplicationDelegate applicationDelegate;
  std::unique_ptr<ui::Application> application;
  ui::ViewController* presenter = nullptr;
  testsupport::TemporaryFolder folder;
  testsupport::LocalHttpsCertificate certificate = testsupport::LocalHttpsCertificate::make();
  testsupport::LocalHttpsServer server{certificate};
  TwitPicRecordingHost host;
};

TEST_F(TwitPicServiceTest, UploadPostsTheFourPartsInOrderAndShowsSuccess) {
  EXPECT_NE(upload(), nullptr);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"display Uploading the photo...", "remove"}));
  EXPECT_EQ(alertMessage(), "Your photo has been successfully uploaded.");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/api/uploadAndPost");
  const std::vector<LocalHttpsFormPart> parts = testsupport::localHttpsFormParts(requests[0]);
  // The three text parts come first, in this order and without file names, and the photo comes
  // last.
  ASSERT_EQ(parts.size(), 4u);
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"username", "photographer"}, {"password", "s3cret pass"}, {"message", "Retouched with Mendora"}};
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(parts[i].name, texts[i].first);
    EXPECT_EQ(parts[i].data, texts[i].second);
    EXPECT_EQ(parts[i].fileName, "");
  }
  EXPECT_EQ(parts[3].name, "media");
  EXPECT_EQ(parts[3].fileName, "file");
  EXPECT_EQ(parts[3].contentType, "application/octet-stream");
  // Reading the image header back shows the media part carries the 8 by 6 photo.
  const auto header = platform::PlatformImage::readHeader(parts[3].data.data(), parts[3].data.size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->pixelWidth, 8);
  EXPECT_EQ(header->pixelHeight, 6);
}

TEST_F(TwitPicServiceTest, RefusedOrBrokenUploadShowsTheFailureWithASecretFreeShortReason) {
  // The 2000 dots push the reason past the short-reason limit, and the secrets inside it must be
  // masked.
  const std::string longReason = "Refused: password=s3cret&oauth_token=at0k; " + std::string(2000, '.');
  // The last case's fourth answer field, set to true, gives a failure without an HTTP status in
  // its message.
  const std::vector<std::pair<LocalHttpsAnswer, std::string>> cases = {
      {{403, "Invalid username or password"}, "Upload failed: HTTP 403: Invalid username or password"},
      {{401, "oauth_token=at0k&oauth_token_secret=as3c"},
       "Upload failed: HTTP 401: oauth_token=***&oauth_token_secret=***"},
      {{500, longReason}, "Upload failed: HTTP 500: Refused: password=***&oauth_token=***; ..."},
      {{200, "", "text/plain", true}, "Upload failed: "},
  };
  for (const auto& [answer, message] : cases) {
    host.calls.clear();
    server.answerWith(answer);
    testing::internal::CaptureStderr();
    upload();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"display Uploading the photo...", "remove"}));
    EXPECT_TRUE(alertMessage().starts_with(message)) << alertMessage();
    // The longest message allowed is the HTTP 500 prefix plus KShortReasonBytes of reason.
    EXPECT_LE(alertMessage().size(), std::string("Upload failed: HTTP 500: ").size() + platform::KShortReasonBytes);
    // Secrets must be missing both from the alert and from anything written to stderr.
    for (const char* secret : {"s3cret", "at0k", "as3c"}) {
      EXPECT_EQ(alertMessage().find(secret), std::string::npos) << alertMessage();
      EXPECT_EQ(log.find(secret), std::string::npos) << log;
    }
    // Dismissing the alert lets the next case read its own alert.
    presenter->dismissViewController(false);
  }
}

TEST_F(TwitPicServiceTest, CancellingTheWaitEndsTheUploadWithTheFailureAlert) {
  // The pause keeps the request open long enough for the cancel to arrive mid-answer.
  LocalHttpsAnswer slow{200, std::string(40, ' ')};
  slow.pause = std::chrono::milliseconds(500);
  server.answerWith(slow);
  const std::vector<uint8_t> grey(8 * 6, 128);
  TwitPicService::CreateWithDelegate(&host, platform::PlatformImage::fromPixels(grey.data(), 8, 6, 1));
  // A request seen by the server means the upload is in flight and the wait is showing.
  ASSERT_TRUE(testsupport::runMainLoopUntil(application->runLoop(), [this] { return !server.requests().empty(); }));
  ASSERT_TRUE(host.cancel);
  host.cancel();
  // Cancelling removes the wait and shows the alert at once, since these checks run without
  // turning the main loop again.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"display Uploading the photo...", "remove"}));
  EXPECT_EQ(alertMessage(), "Upload failed: the upload was cancelled");
  // The request ended with the service: the server saw the connection closed mid-answer.
  EXPECT_TRUE(testsupport::runMainLoopUntil(application->runLoop(), [this] { return server.answersCutShort() > 0; }));
}

// Each case first stores complete credentials, then takes one piece away. The service then returns
// null and shows a failure, and no case reaches the server.
TEST_F(TwitPicServiceTest, WithoutCredentialsOrPassPhrasesNothingIsSent) {
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"no credentials in the presets", [] { g_presets.set(TwitPicService::KCredentialsKey, {}); }},
      {"no pass phrase for the user name", [] { setSetting(KTwitPicUserNamePassPhraseKey, ""); }},
      {"no pass phrase for the password", [] { setSetting(KTwitPicPasswordPassPhraseKey, ""); }},
  };
  for (const auto& [what, change] : cases) {
    host.calls.clear();
    storeCredentials();
    change();
    EXPECT_EQ(upload(), nullptr) << what;
    EXPECT_TRUE(alertMessage().starts_with("Upload failed:")) << what;
    presenter->dismissViewController(false);
  }
  EXPECT_TRUE(server.requests().empty());
}
