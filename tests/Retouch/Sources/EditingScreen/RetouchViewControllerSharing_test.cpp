// The editing screen's sharing against a stand-in desktop portal: mail, the clipboard, Tumblr, the Facebook and Twitter folders, and the shares that cannot happen.
#include <cairo.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "EditingScreenTest.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/EditingScreen/ShareOutbox.h"
#include "Retouch/Sources/Export/SocialFolderShare.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/SocialNetworks/FlickrStarter.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/Clipboard.h"
#include "platform/DesktopPortal.h"
#include "platform/PlatformImage.h"
#include "platform/TestMarkers.h"
#include "platform/ui/AlertController.h"
#include "tests/support/ExifReadBack.h"
#include "tests/support/PortalTestBus.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

namespace editing_screen_test {
namespace {

namespace fs = std::filesystem;

// 500 x 375 with a camera's EXIF block.
constexpr char KSharingCameraPhoto[] = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/sample1.jpg";

// The save-and-share screen's choices, the same on both kinds of device.
class RetouchViewControllerSharingRootMenu : public DefaultRootMenu {
 public:
  // As in the saving tests, the phone's and tablet's answers read the same three fields at call
  // time.
  std::string getExportViewIPhoneFormat() override { return format; }
  std::string getExportViewIPadFormat() override { return format; }
  float getExportViewIPhoneCoef() override { return coefficient; }
  float getExportViewIPadCoef() override { return coefficient; }
  int getExportViewIPhoneHPGQuality() override { return quality; }
  int getExportViewIPadHPGQuality() override { return quality; }
  // The base still records the hide first; the hook then runs at the point where the prepared
  // photo is about to be handed over.
  void hideProgressView() override {
    DefaultRootMenu::hideProgressView();
    if (onHideProgress) onHideProgress();
  }

  // Hears the wait cursor go, as the hand-over begins.
  std::function<void()> onHideProgress;
  std::string format = "JPG";
  float coefficient = 1;
  int quality = 80;
};

// Records what goes on the clipboard and takes it unless told to refuse.
class RetouchViewControllerSharingClipboard : public platform::Clipboard {
 public:
  // What one setEncodedImage call gave: the encoded bytes and the MIME type they came under.
  struct Entry {
    std::vector<uint8_t> bytes;
    std::string type;
  };
  // Only setEncodedImage records anything; a decoded image is neither offered nor taken.
  std::shared_ptr<platform::PlatformImage> image() const override { return nullptr; }
  bool setImage(std::shared_ptr<platform::PlatformImage>) override { return false; }
  // Under the lock, so entries() reads a consistent list; a refusal records nothing and answers
  // false.
  bool setEncodedImage(const std::vector<uint8_t>& bytes, const std::string& mimeType) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (refuse) return false;
    m_entries.push_back({bytes, mimeType});
    return true;
  }
  std::vector<Entry> entries() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
  }
  // Set by a test to make every later setEncodedImage fail.
  bool refuse = false;

 private:
  mutable std::mutex m_mutex;
  std::vector<Entry> m_entries;
};

class RetouchViewControllerSharingTest : public EditingScreenTest {
 protected:
  // The check runs before anything is set up, so a machine without dbus-daemon skips every test of
  // this fixture.
  void SetUp() override {
    if (!testsupport::PortalTestBus::daemonInstalled())
      GTEST_SKIP() << "dbus-daemon is not installed: sharing needs a session bus of the test's own";
    EditingScreenTest::SetUp();
    RootMenu::setRootMenu(&menu);
    platform::Clipboard::install(&clipboard);
    platform::setTestMarkerObserver([this](const std::string& marker) {
      std::lock_guard<std::mutex> lock(m_markerMutex);
      // Only markers starting with "share" are kept, so "shared 6" and "share refused 6" count and
      // the screen's other markers do not.
      if (marker.rfind("share", 0) == 0) m_markers.push_back(marker);
    });
    // The bus gets its own folder, and the screen starts only once the bus is up.
    bus = std::make_unique<testsupport::PortalTestBus>(busFolder.path());
    ASSERT_TRUE(bus->started()) << "dbus-daemon did not start";
    startScreen();
  }
  void TearDown() override {
    // The portal is uninstalled before it is destroyed, and destroyed before the bus it talks to.
    EditingScreenTest::TearDown();
    platform::DesktopPortal::install(nullptr);
    portal.reset();
    bus.reset();
    platform::Clipboard::install(nullptr);
    platform::setTestMarkerObserver(nullptr);
  }

  // The program's portal client on the test's bus, with the stand-in answering response there
  // unless response is empty (a desktop without a portal).
  void installPortal(const std::string& response) {
    if (!response.empty()) {
      ASSERT_TRUE(bus->startStandIn(response));
    }
    portal = std::make_unique<platform::DesktopPortal>(10);
    platform::DesktopPortal::install(portal.get());
  }

  // Leaves the photo open with a change that needSave reports, so a test can tell whether a share
  // counted as saving it.
  void open(const std::string& path) {
    ASSERT_TRUE(screen->openImageFromURL(path));
    ASSERT_TRUE(pumpUntil([this] { return screen->imageProvider() != nullptr; }));
    ASSERT_TRUE(pumpUntilIdle());
    screen->retouchView()->performInScope([] { getPhotoEditor()->applyChanges("a change", 0, 0); });
    ASSERT_TRUE(pumpUntilIdle());
    ASSERT_TRUE(needsSave());
  }
  void openSmallPhoto() {
    const std::string path = temporaryFile("sharing.jpg");
    writeJpeg(path, 80, 60);
    open(path);
  }

  // Starts a share and waits for its outcome's marker, every job and queued call done.
  std::string share(const std::function<void()>& start) {
    // Both counts are taken before the share starts; the result is the newest "share" marker once
    // a new one has come and no job runs, or an empty string when none came.
    m_menuCallsBefore = menu.calls().size();
    const size_t before = markers().size();
    start();
    EXPECT_TRUE(pumpUntil([&] { return markers().size() > before && screen->runningJobs() == 0; }));
    EXPECT_TRUE(pumpUntilIdle());
    const std::vector<std::string> all = markers();
    return all.size() > before ? all.back() : std::string();
  }

  std::vector<std::string> markers() const {
    std::lock_guard<std::mutex> lock(m_markerMutex);
    return m_markers;
  }

  // No scope fails the expectation and answers false.
  bool needsSave() {
    OpenGLRetouchView::Scope scope = screen->retouchView()->tryScope();
    EXPECT_TRUE(scope);
    return scope && getPhotoEditor()->needSave();
  }

  ui::AlertController* alert() const { return dynamic_cast<ui::AlertController*>(screen->presentedViewController()); }

  // The share's end on the screen: its wait cursor shown (parentType) and gone, rotation allowed,
  // the timer drawing again.
  void expectShareEnded(int parentType) {
    // Only progress calls made since the current share began are looked at: the first must show
    // the preparing title ending in parentType, the last must hide it.
    std::vector<std::string> progress;
    const std::vector<std::string> calls = menu.calls();
    for (size_t index = m_menuCallsBefore; index < calls.size(); ++index)
      if (calls[index].rfind("showProgressViewWithTitle", 0) == 0 || calls[index] == "hideProgressView")
        progress.push_back(calls[index]);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), "showProgressViewWithTitle:Preparing the photo...,0,2," + std::to_string(parentType));
    EXPECT_EQ(progress.back(), "hideProgressView");
    EXPECT_TRUE(screen->canRotate());
    EXPECT_TRUE(screen->retouchView()->isAnimating()) << "the editing screen draws again";
  }

  void expectAlert(const std::string& title, const std::string& message) {
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title(), title);
    EXPECT_EQ(alert()->message(), message);
  }

  // The files the outbox holds, each in its folder.
  static std::vector<fs::path> outboxFiles() {
    // With the error_code overload a missing outbox folder gives an empty list instead of an
    // exception.
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(share_outbox::outboxFolder(), ignored))
      if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
  }

  static void writePng(const std::string& path, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* context = cairo_create(surface);
    cairo_set_source_rgb(context, 0.3, 0.6, 0.2);
    cairo_paint(context);
    cairo_destroy(context);
    ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
  }

  // Declared before bus, so the bus is destroyed before its folder is.
  testsupport::TemporaryFolder busFolder;
  testsupport::TemporaryFolder pictures;
  testsupport::ScopedEnvironment picturesFolder{"XDG_PICTURES_DIR", pictures.path().c_str()};
  RetouchViewControllerSharingRootMenu menu;
  RetouchViewControllerSharingClipboard clipboard;
  std::unique_ptr<testsupport::PortalTestBus> bus;
  std::unique_ptr<platform::DesktopPortal> portal;

 private:
  mutable std::mutex m_markerMutex;
  std::vector<std::string> m_markers;
  size_t m_menuCallsBefore = 0;
};

// The camera photo keeps its 500 x 375 and its EXIF make. The 2100 x 300 PNG gets a long side of
// 2000 and a height of 285 (300 x 2000 / 2100 is about 285.7).
TEST_F(RetouchViewControllerSharingTest, MailAttachesAJpegNamedAfterThePhotoAtMost2000PixelsLongWithItsExif) {
  struct Case {
    std::string photo;
    std::string attachmentName;
    ImageSize size;
    bool exif;
  };
  const std::string wide = temporaryFile("wide.png");
  writePng(wide, 2100, 300);
  // Names of 255 bytes, the file system's limit: the attachment and its temporary file still fit,
  // the stem cut before a character when ".jpg" would cross the limit.
  std::string umlauts;
  // 125 two-byte characters make 250 bytes: with "x.png" the name is 255 bytes, and "x.jpg" is
  // still 255.
  for (int i = 0; i < 125; ++i) umlauts += "\xc3\xa4";
  const std::string longName = temporaryFile(umlauts + "x.png");
  writePng(longName, 40, 30);
  // 127 two-byte characters and "x" make 255 bytes. Adding ".jpg" leaves 251 bytes for the stem;
  // 125 characters are 250 bytes and a 126th would need 252, so the attachment is the 125
  // characters plus ".jpg".
  const std::string longWithoutExtension = temporaryFile(umlauts + "\xc3\xa4\xc3\xa4x");
  writePng(longWithoutExtension, 40, 30);
  // PNG is chosen: mail takes only JPEG.
  menu.format = "PNG";
  installPortal("0");
  for (const Case& c : {Case{KSharingCameraPhoto, "sample1.jpg", {500, 375}, true},
                        Case{wide, "wide.jpg", {2000, 285}, false}, Case{longName, umlauts + "x.jpg", {40, 30}, false},
                        Case{longWithoutExtension, umlauts + ".jpg", {40, 30}, false}}) {
    SCOPED_TRACE(c.photo);
    open(c.photo);
    const std::vector<fs::path> outboxBefore = outboxFiles();
    const size_t callsBefore = bus->logLines().size();

    EXPECT_EQ(share([this] { screen->sendEmail(); }), "shared 1");

    const std::vector<std::string> calls = bus->logLines();
    ASSERT_EQ(calls.size(), callsBefore + 1);
    const std::string& call = calls.back();
    EXPECT_EQ(call.rfind("ComposeEmail ", 0), 0u) << call;
    EXPECT_NE(call.find("'subject': <''>"), std::string::npos) << call;
    EXPECT_NE(call.find("'body': <'#mendora'>"), std::string::npos) << call;
    // The attachment is read through the descriptor the bus recorded for this call.
    const std::vector<unsigned char> attachment = bus->descriptorBytes(static_cast<int>(calls.size()));
    EXPECT_EQ(ImageProvider::getImageSize(attachment), c.size);
    if (c.exif) {
      const std::vector<uint8_t> source = testsupport::readFileBytes(c.photo);
      EXPECT_EQ(testsupport::ExifReadBack(attachment).text(EXIF_IFD_0, EXIF_TAG_MAKE),
                testsupport::ExifReadBack(source).text(EXIF_IFD_0, EXIF_TAG_MAKE));
    }
    // The mail program reads the file later: it stays in the outbox under the photo's name.
    const std::vector<fs::path> outboxAfter = outboxFiles();
    ASSERT_EQ(outboxAfter.size(), outboxBefore.size() + 1);
    bool named = false;
    for (const fs::path& file : outboxAfter)
      if (file.filename() == c.attachmentName && testsupport::readFileBytes(file) == attachment) named = true;
    EXPECT_TRUE(named) << c.attachmentName;

    // Once the share ends the prepared bytes are gone, and no alert is shown.
    EXPECT_FALSE(needsSave()) << "a photo the mail program took counts as saved";
    EXPECT_FALSE(screen->hasExportImageData());
    EXPECT_EQ(alert(), nullptr);
    expectShareEnded(0);
  }
}

TEST_F(RetouchViewControllerSharingTest, WithoutAPortalMailSaysSoAndKeepsNoPhoto) {
  installPortal("");
  openSmallPhoto();
  // Export data is set beforehand to show that a refusal also drops data that was already
  // prepared.
  screen->setExportImageData({1, 2, 3});

  EXPECT_EQ(share([this] { screen->sendEmail(); }), "share refused 1");
  expectAlert("Mailing Error", "You can’t send mail. Please check if you have an email account set up.");
  EXPECT_FALSE(screen->hasExportImageData());
  EXPECT_TRUE(screen->retouchView()->isAnimating());
  EXPECT_EQ(menu.calls().back().rfind("showProgressViewWithTitle", 0), std::string::npos) << "no job started";
}

// However the message ends without being sent, the editing screen comes back: its picture, its
// timer, its wait cursor gone; the change stays unsaved. A portal that fails the request (a desktop
// without a mail program) is told to the person, and its attachment leaves the outbox.
TEST_F(RetouchViewControllerSharingTest, MailThatIsNotSentGivesTheEditingScreenBack) {
  // An empty response, "leave" and "2" all give the alert; only "leave" and "2" log the error; "1"
  // gives no alert and leaves its attachment in the outbox.
  struct Case {
    std::string response;  // empty: the portal is gone by the time the message is to be written
    std::string alertMessage;
    std::string log;
  };
  const std::string cannotSendNow = "You can’t send mail. Please, check if you have an email account set up.";
  const std::vector<Case> cases = {
      {"", cannotSendNow, ""},
      {"leave", cannotSendNow, "Sending mail finished with error: "},
      {"2", cannotSendNow, "Sending mail finished with error: "},
      {"1", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("response " + c.response);
    TearDown();
    SetUp();
    installPortal(c.response);
    openSmallPhoto();
    // Tool calls made while opening are dropped.
    mendora_test::RecordingTool::clearCalls();
    const size_t outboxBefore = outboxFiles().size();

    testing::internal::CaptureStderr();
    // The path after sendEmail found mail possible.
    EXPECT_EQ(share([this] { screen->postToSocialNetwork(1); }), "share refused 1");
    const std::string log = testing::internal::GetCapturedStderr();
    if (!c.log.empty()) {
      EXPECT_NE(log.find(c.log), std::string::npos) << log;
    }
    if (c.alertMessage.empty()) {
      EXPECT_EQ(alert(), nullptr);
    } else {
      expectAlert("Mailing Error", c.alertMessage);
    }
    // A message the person gave up may still be open in the mail program, which then reads its file.
    const bool failed = !c.log.empty();
    // The outbox grows by one only for "1": a failed request and a missing portal leave nothing
    // behind.
    EXPECT_EQ(outboxFiles().size(), outboxBefore + (failed || c.response.empty() ? 0 : 1));
    EXPECT_TRUE(needsSave());
    EXPECT_FALSE(screen->hasExportImageData());
    expectShareEnded(0);
  }
}

TEST_F(RetouchViewControllerSharingTest, TheClipboardGetsTheChosenFormatsBytesAtTheExportSize) {
  struct Case {
    std::string format;
    const char* type;
  };
  openSmallPhoto();
  // At coefficient 0.5 the 80 x 60 photo goes onto the clipboard as 40 x 30 in each of the three
  // formats.
  menu.coefficient = 0.5f;
  for (const Case& c : {Case{"JPG", "image/jpeg"}, Case{"PNG", "image/png"}, Case{"TIFF", "image/tiff"}}) {
    SCOPED_TRACE(c.format);
    menu.format = c.format;
    EXPECT_EQ(share([this] { screen->postToSocialNetwork(6); }), "shared 6");
    ASSERT_FALSE(clipboard.entries().empty());
    const RetouchViewControllerSharingClipboard::Entry entry = clipboard.entries().back();
    EXPECT_EQ(entry.type, c.type);
    EXPECT_EQ(ImageProvider::getImageSize(entry.bytes), (ImageSize{40, 30}));
    EXPECT_FALSE(screen->hasExportImageData());
    expectShareEnded(0);
  }

  // A refusing clipboard gives "share refused 6", the log line and the generic error alert.
  clipboard.refuse = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(share([this] { screen->postToSocialNetwork(6); }), "share refused 6");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("The clipboard did not take the photo"), std::string::npos);
  expectAlert("Error", "Error");
}

// A phone's save-and-share screen is pushed and stays; what it presented goes at once.
TEST_F(RetouchViewControllerSharingTest, OnAPhoneTheWaitCursorCoversTheEditingScreenAndThePresentedDialogGoes) {
  // The phone's profile makes the cursor's last number 1 instead of 0, and a view controller
  // presented beforehand is gone once the share ends.
  SysInfoTestApi::ScopedProfile phone(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 480, 1));
  openSmallPhoto();
  host.navigation.presentViewController(std::make_unique<ui::ViewController>(), false);
  ASSERT_NE(host.navigation.presentedViewController(), nullptr);

  EXPECT_EQ(share([this] { screen->postToSocialNetwork(6); }), "shared 6");
  EXPECT_EQ(host.navigation.presentedViewController(), nullptr);
  expectShareEnded(1);
}

// Both responses put the photo on the clipboard and open the same link, with the caption's spaces
// encoded as %20; "2" is refused and logs that the photo stays on the clipboard.
TEST_F(RetouchViewControllerSharingTest, TumblrFindsThePhotoOnTheClipboardAndItsLinkWithTheCaptionEscaped) {
  struct Case {
    std::string response;
    std::string marker;
  };
  openSmallPhoto();
  for (const Case& c : {Case{"0", "shared 8"}, Case{"2", "share refused 8"}}) {
    SCOPED_TRACE(c.response);
    // The portal is dropped before the bus it uses, and each response gets a new bus in its own
    // folder, so logLines holds this case's single call only.
    platform::DesktopPortal::install(nullptr);
    portal.reset();
    fs::create_directories(busFolder.path() / c.response);
    bus.reset();
    bus = std::make_unique<testsupport::PortalTestBus>(busFolder.path() / c.response);
    installPortal(c.response);
    const size_t before = clipboard.entries().size();

    testing::internal::CaptureStderr();
    EXPECT_EQ(share([this] { screen->postToSocialNetwork(8); }), c.marker);
    const std::string log = testing::internal::GetCapturedStderr();

    ASSERT_EQ(clipboard.entries().size(), before + 1) << "the photo stays on the clipboard either way";
    EXPECT_EQ(clipboard.entries().back().type, "image/jpeg");
    const std::vector<std::string> calls = bus->logLines();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find("OpenURI ("), std::string::npos) << calls[0];
    EXPECT_NE(calls[0].find("'tumblr://x-callback-url/photo?caption=Type%20your%20text%20here&tags=Mendora'"),
              std::string::npos)
        << calls[0];
    if (c.response != "0") {
      EXPECT_NE(log.find("the photo stays on the clipboard"), std::string::npos) << log;
    }
    EXPECT_EQ(alert(), nullptr);
  }
}

TEST_F(RetouchViewControllerSharingTest, FacebookAndTwitterGetThePhotoAndItsTextInTheirFolderAndTheAlertSaysWhere) {
  struct Case {
    int option;
    std::string network;
    const char* extension;  // PNG is chosen: Facebook takes it, Twitter falls back to JPEG
  };
  installPortal("0");
  openSmallPhoto();
  menu.format = "PNG";
  // Counts the presses of "Show Folder" across both networks.
  int descriptors = 0;
  for (const Case& c : {Case{2, "Facebook", ".png"}, Case{3, "Twitter", ".jpg"}}) {
    SCOPED_TRACE(c.network);
    const fs::path folder = fs::path(pictures.path()) / "Mendora" / "Shared" / c.network;
    for (const char* number : {"1", "2"}) {
      EXPECT_EQ(share([this, &c] { screen->postToSocialNetwork(c.option); }), "shared " + std::to_string(c.option));
      // Files are numbered per network folder from 1: the second share writes Mendora-2 beside
      // Mendora-1, at 80 x 60 since coefficient 1 leaves the photo under the 2000 limit.
      const fs::path photo = folder / (std::string("Mendora-") + number + c.extension);
      EXPECT_EQ(ImageProvider::getImageSize(photo.string()), (ImageSize{80, 60}));
      EXPECT_EQ(testsupport::readFileText(folder / (std::string("Mendora-") + number + ".txt")), "#mendora");

      ASSERT_NE(alert(), nullptr);
      EXPECT_EQ(alert()->title(), c.network);
      EXPECT_EQ(alert()->message(), "The photo and its text are in the folder " + folder.string() + ".");
      ASSERT_EQ(alert()->actions().size(), 2u);
      EXPECT_EQ(alert()->actions()[1].title, "Show Folder");
      // Pressing the second action, "Show Folder", sends OpenDirectory and closes the alert; the
      // wait below holds until that request's descriptor arrives.
      alert()->pressAction(1);
      ++descriptors;
      ASSERT_TRUE(pumpUntil([&] { return alert() == nullptr && !bus->descriptorBytes(descriptors).empty(); }));
      EXPECT_EQ(bus->logLines().back().rfind("OpenDirectory ", 0), 0u) << bus->logLines().back();
      EXPECT_EQ(bus->descriptorBytes(descriptors), testsupport::readFileBytes(photo.string()));
      expectShareEnded(0);
    }
  }
}

// No button sends Flickr: an upload service registers its start, and until one does the photo is dropped.
TEST_F(RetouchViewControllerSharingTest, FlickrGetsThePhotoThroughTheRegisteredStartOnly) {
  // Before any start is registered, option 4 is refused, logged, and leaves no prepared data.
  openSmallPhoto();
  testing::internal::CaptureStderr();
  EXPECT_EQ(share([this] { screen->postToSocialNetwork(4); }), "share refused 4");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("No Flickr upload"), std::string::npos);
  EXPECT_FALSE(screen->hasExportImageData());

  SocialDelegate* startedHost = nullptr;
  std::shared_ptr<platform::PlatformImage> startedImage;
  // The registered start receives the screen as its host and the full 80 x 60 photo.
  FlickrStarter::registerStart([&](SocialDelegate& host, std::shared_ptr<platform::PlatformImage> image) {
    startedHost = &host;
    startedImage = std::move(image);
  });
  EXPECT_EQ(share([this] { screen->postToSocialNetwork(4); }), "shared 4");
  // Cleared right after the share, so the registration does not outlast this test.
  FlickrStarter::registerStart({});
  EXPECT_EQ(startedHost, static_cast<SocialDelegate*>(screen));
  ASSERT_NE(startedImage, nullptr);
  EXPECT_EQ(startedImage->pixelWidth(), 80);
  EXPECT_EQ(startedImage->pixelHeight(), 60);
  EXPECT_FALSE(screen->hasExportImageData());
  expectShareEnded(0);

  // The upload's wait, as the host shows it: with the back-end's cancel offered on it.
  screen->DisplayWaitingCursorForSocialWithTitle("Uploading the photo...", [] {});
  // The title's progress call comes second to last, and offering the cancel is the very last menu
  // call.
  const std::vector<std::string> calls = menu.calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2].rfind("showProgressViewWithTitle:Uploading the photo...", 0), 0u)
      << calls[calls.size() - 2];
  EXPECT_EQ(calls.back(), "offerProgressCancel");
  screen->RemoveWaitingCursorForSocial();
}

// A render that gives no bytes reaches no destination: without a photo open, or at a size of no
// pixels.
TEST_F(RetouchViewControllerSharingTest, APhotoThatCannotBeRenderedIsNotHandedOver) {
  // The first pass has no photo open; the second opens one after waiting for the first pass's
  // alert to go.
  for (const bool photoOpen : {false, true}) {
    SCOPED_TRACE(photoOpen ? "a size of no pixels" : "no photo open");
    if (photoOpen) {
      ASSERT_TRUE(pumpUntil([this] { return alert() == nullptr; }));
      openSmallPhoto();
      // 0.001 times 80 x 60 is well under one pixel on each side, so the render gives no bytes.
      menu.coefficient = 0.001f;
    }

    EXPECT_EQ(share([this] { screen->postToSocialNetwork(6); }), "share refused 6");
    EXPECT_TRUE(clipboard.entries().empty());
    expectAlert("Error", "Error");
    EXPECT_FALSE(screen->hasExportImageData());
    expectShareEnded(0);
    alert()->pressAction(0);
  }
}

// A memory warning drops the prepared photo while it waits for the main thread.
TEST_F(RetouchViewControllerSharingTest, APhotoDroppedByAMemoryWarningIsNotHandedOver) {
  installPortal("0");
  openSmallPhoto();
  // The hook fires as the progress view hides, before the hand-over, and drops the prepared data
  // with a memory warning.
  menu.onHideProgress = [this] {
    if (screen->hasExportImageData()) screen->didReceiveMemoryWarning();
  };
  // The Facebook folder, the clipboard and Tumblr each end refused: nothing on the clipboard, no
  // call on the bus, no alert.
  for (int option : {2, 6, 8}) {
    SCOPED_TRACE(option);
    testing::internal::CaptureStderr();
    EXPECT_EQ(share([this, option] { screen->postToSocialNetwork(option); }), "share refused " + std::to_string(option));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Nothing to share."), std::string::npos);
    EXPECT_TRUE(clipboard.entries().empty());
    EXPECT_TRUE(bus->logLines().empty());
    EXPECT_EQ(alert(), nullptr);
  }
  menu.onHideProgress = nullptr;
  UndoDataManager::setCacheEnabled(true);
  // Not even the folder for shared photos is made when nothing is handed over.
  EXPECT_FALSE(fs::exists(fs::path(pictures.path()) / "Mendora" / "Shared"));
}

}  // namespace
}  // namespace editing_screen_test
