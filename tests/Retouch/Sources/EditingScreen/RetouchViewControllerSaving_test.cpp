// The editing screen's saving: a new photo in the library and an edit of the library photo, their order, sizes, formats and failures.
#include <cairo.h>

#include <filesystem>
#include <future>
#include <mutex>

#include "EditingScreenTest.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"
#include "iOSUtils/ImageProvider/TIFFImageProvider.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/PhotoLibrary.h"
#include "platform/PropertyListXml.h"
#include "platform/TestMarkers.h"
#include "platform/ui/AlertController.h"
#include "tests/support/FileModes.h"
#include "tests/support/JpegQuantisation.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

namespace editing_screen_test {
namespace {

namespace fs = std::filesystem;

// The root menu answering the save-and-share screen's choices, the same on both kinds of device.
class RetouchViewControllerSavingRootMenu : public DefaultRootMenu {
 public:
  // Each of the six answers reads one of the three public fields below at call time, so a test can
  // change a field between saves and the next save picks it up, whichever idiom the device profile
  // reports.
  std::string getExportViewIPhoneFormat() override { return format; }
  std::string getExportViewIPadFormat() override { return format; }
  float getExportViewIPhoneCoef() override { return coefficient; }
  float getExportViewIPadCoef() override { return coefficient; }
  int getExportViewIPhoneHPGQuality() override { return quality; }
  int getExportViewIPadHPGQuality() override { return quality; }

  // Defaults: a JPEG at the photo's full size with quality 80, until a test sets otherwise.
  std::string format = "JPG";
  float coefficient = 1;
  int quality = 80;
};

class RetouchViewControllerSavingTest : public EditingScreenTest {
 protected:
  // The menu and the marker observer are installed before startScreen, so whatever the screen
  // reports while starting already reaches this fixture. The observer appends under m_markerMutex,
  // the same lock markers() takes.
  void SetUp() override {
    EditingScreenTest::SetUp();
    RootMenu::setRootMenu(&menu);
    platform::setTestMarkerObserver([this](const std::string& marker) {
      std::lock_guard<std::mutex> lock(m_markerMutex);
      m_markers.push_back(marker);
    });
    startScreen();
  }
  // The observer captures this, so it is removed once the base has torn the screen down and before
  // the fixture itself goes.
  void TearDown() override {
    EditingScreenTest::TearDown();
    platform::setTestMarkerObserver(nullptr);
  }

  // The library's folder, "Mendora" inside the temporary pictures folder that picturesFolder
  // points XDG_PICTURES_DIR at; nothing here creates it, so a test that needs it present makes it
  // first.
  std::string library() const { return pictures.file("Mendora"); }

  // Opens the photo and waits until it is shown, with a change of the user's not yet saved.
  void open(const std::string& path) {
    ASSERT_TRUE(screen->openImageFromURL(path));
    ASSERT_TRUE(pumpUntil([this] { return screen->imageProvider() != nullptr; }));
    ASSERT_TRUE(pumpUntilIdle());
    // applyChanges in the view's scope makes needSave true, and clearCalls then drops the tool
    // calls made while opening and changing, so editorSaveActions later sees only the save's own
    // actions.
    screen->retouchView()->performInScope([] { getPhotoEditor()->applyChanges("a change", 0, 0); });
    ASSERT_TRUE(pumpUntilIdle());
    ASSERT_TRUE(needsSave());
    mendora_test::RecordingTool::clearCalls();
  }

  // Starts a save and waits for its end: the marker, every job and queued call done.
  std::string save(const std::function<void()>& destination) {
    // Both counts are taken before the save starts: the menu's for expectSaveEnded and the
    // markers' for the wait below. The wait ends only when a new marker has arrived and no job
    // runs; the newest marker is returned, or an empty string when none came, e.g. "photo saved"
    // or "photo not saved".
    m_menuCallsBeforeSave = menu.calls().size();
    const size_t before = markers().size();
    destination();
    EXPECT_TRUE(pumpUntil([&] { return markers().size() > before && screen->runningJobs() == 0; }));
    EXPECT_TRUE(pumpUntilIdle());
    const std::vector<std::string> all = markers();
    return all.size() > before ? all.back() : std::string();
  }

  // The copy is taken under the lock and keeps only markers containing "photo", so the screen's
  // other markers neither end save's wait nor become its result.
  std::vector<std::string> markers() const {
    std::lock_guard<std::mutex> lock(m_markerMutex);
    std::vector<std::string> saves;
    for (const std::string& marker : m_markers)
      if (marker.find("photo") != std::string::npos) saves.push_back(marker);
    return saves;
  }

  // When tryScope gives no scope the expectation fails and false is returned, so a failure to
  // reach the editor is never read as "already saved".
  bool needsSave() {
    bool needs = false;
    OpenGLRetouchView::Scope scope = screen->retouchView()->tryScope();
    EXPECT_TRUE(scope);
    if (scope) needs = getPhotoEditor()->needSave();
    return needs;
  }

  // The editor's actions before and after a save that its tools heard since the last call.
  static std::vector<std::string> editorSaveActions() {
    // takeCalls empties the recorder, so each call returns only what happened since the previous
    // one. Both patterns end in a space, so "doAction 1020" matches neither.
    std::vector<std::string> actions;
    for (const std::string& call : mendora_test::RecordingTool::takeCalls())
      if (call.find("doAction 102 ") != std::string::npos || call.find("doAction 103 ") != std::string::npos)
        actions.push_back(call);
    return actions;
  }

  // Null both when nothing is presented and when what is presented is not an alert.
  const ui::AlertController* alert() const {
    return dynamic_cast<const ui::AlertController*>(screen->presentedViewController());
  }

  // The end of the last save: the wait cursor gone, rotation allowed, the timer drawing again.
  void expectSaveEnded() {
    // Only menu calls made since the current save began are looked at; among those the first
    // progress call must show the saving title and the last must hide it, so a cursor shown again
    // after the hide would fail this.
    std::vector<std::string> progress;
    const std::vector<std::string> calls = menu.calls();
    for (size_t index = m_menuCallsBeforeSave; index < calls.size(); ++index)
      if (calls[index].rfind("showProgressViewWithTitle", 0) == 0 || calls[index] == "hideProgressView")
        progress.push_back(calls[index]);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), "showProgressViewWithTitle:Saving the photo...,0,2,1");
    EXPECT_EQ(progress.back(), "hideProgressView");
    EXPECT_TRUE(screen->canRotate());
    EXPECT_TRUE(screen->retouchView()->isAnimating());
  }

  // The title must match exactly, but the message only has to contain the given text.
  void expectFailureAlert(const std::string& message) {
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title(), RetouchViewController::KSaveFailedText);
    EXPECT_NE(alert()->message().find(message), std::string::npos) << alert()->message();
  }

  // The alert of an edit names no path of the library (its hidden folder of originals included).
  void expectFailureAlertWithoutPaths(const std::string& message) {
    expectFailureAlert(message);
    ASSERT_NE(alert(), nullptr);
    // The whole temporary pictures path must be absent, which covers the library folder and every
    // folder inside it, its folder of kept originals included.
    EXPECT_EQ(alert()->message().find(pictures.path().string()), std::string::npos) << alert()->message();
  }

  static void writePng(const std::string& path, int width, int height) {
    // An RGB24 surface painted in one flat colour and written as a PNG, for tests that need a
    // photo of the library that is not a JPEG.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* context = cairo_create(surface);
    cairo_set_source_rgb(context, 0.2, 0.5, 0.7);
    cairo_paint(context);
    cairo_destroy(context);
    ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
  }

  static std::vector<uint8_t> recordData(const std::string& path) {
    // An empty vector when the file cannot be read as a property list, so a missing record
    // compares unequal to any counter's bytes.
    const std::optional<platform::PropertyList> record = platform::readPropertyListFile(path);
    return record ? (*record)["data"].dataValue() : std::vector<uint8_t>();
  }

  // Whether a document of the open photo's session holds the text.
  static bool sessionMentions(const std::string& text) {
    // The cache is flushed first so the session documents on disk are current, then every regular
    // file under the sessions folder is searched, at any depth.
    EXPECT_TRUE(UndoDataManager::flushCache(true));
    const fs::path sessions = UndoDataManager::getSessionsDirectory();
    for (const auto& entry : fs::recursive_directory_iterator(sessions))
      if (entry.is_regular_file() && testsupport::readFileText(entry.path()).find(text) != std::string::npos) return true;
    return false;
  }

  static std::vector<uint8_t> counterBytes(uint64_t counter) {
    // Little-endian, always eight bytes: a counter of 0x0102 gives {2, 1, 0, 0, 0, 0, 0, 0}.
    std::vector<uint8_t> bytes;
    for (int byte = 0; byte < 8; ++byte) bytes.push_back(static_cast<uint8_t>(counter >> (8 * byte)));
    return bytes;
  }

  // Declared before picturesFolder because members are built in declaration order: the folder
  // exists by the time its path is put in the environment.
  testsupport::TemporaryFolder pictures;
  testsupport::ScopedEnvironment picturesFolder{"XDG_PICTURES_DIR", pictures.path().c_str()};
  RetouchViewControllerSavingRootMenu menu;

 private:
  // Mutable so that the const markers() can lock it.
  mutable std::mutex m_markerMutex;
  std::vector<std::string> m_markers;
  // The size of menu.calls() when the last save began; expectSaveEnded reads only the calls from
  // here on.
  size_t m_menuCallsBeforeSave = 0;
};

// A coefficient of 0.5 halves the 80 x 60 photo to 40 x 30, and the editor's actions 102 and 103
// are both heard, in that order.
TEST_F(RetouchViewControllerSavingTest, ANewPhotoIsRenderedBetweenTheEditorsSaveActionsAndCountsAsSaved) {
  const std::string path = temporaryFile("saving.jpg");
  writeJpeg(path, 80, 60);
  open(path);
  menu.format = "JPG";
  menu.coefficient = 0.5f;

  EXPECT_EQ(save([this] { screen->saveToLibrary(); }), "photo saved");
  EXPECT_EQ(editorSaveActions(), (std::vector<std::string>{"menu1 doAction 102 0 0", "menu1 doAction 103 0 0"}));
  const std::string written = platform::PhotoLibrary::sharedLibrary().lastWrittenPath();
  EXPECT_EQ(fs::path(written).parent_path(), library());
  EXPECT_EQ(ImageProvider::getImageSize(written), (ImageSize{40, 30}));
  EXPECT_FALSE(needsSave());
  EXPECT_EQ(alert(), nullptr);
  expectSaveEnded();
  EXPECT_NE(screen->lastExportImageProvider(), nullptr) << "kept until the next save";
}

// Each case sets the device's idiom and the menu's choices, then saves the same open photo again.
// The coefficients 0, -0.5 and 1.5 lie outside (0, 1], are logged, and leave the full 80 x 60;
// 0.75 and 0.25 give 60 x 45 and 20 x 15.
TEST_F(RetouchViewControllerSavingTest, TheFormatQualityAndSizeAreTheChosenOnes) {
  using Idiom = platform::UserInterfaceIdiom;
  struct Case {
    Idiom idiom;
    std::string format;
    float coefficient;
    const char* extension;
    int quality;  // of a JPEG's provider
    ImageSize size;
    bool logged;
  };
  const std::vector<Case> cases = {
      {Idiom::Pad, "JPG", 1, ".jpg", 100, {80, 60}, false},    // a tablet's JPEG is always of quality 100
      {Idiom::Phone, "JPG", 1, ".jpg", 80, {80, 60}, false},   // a phone's follows the choice
      {Idiom::Phone, "JPG", 0.5f, ".jpg", 80, {40, 30}, false},
      {Idiom::Pad, "PNG", 0.75f, ".png", 0, {60, 45}, false},
      {Idiom::Pad, "TIFF", 0.25f, ".tiff", 0, {20, 15}, false},
      {Idiom::Pad, "", 1, ".jpg", 100, {80, 60}, false},       // no screen: a JPEG
      {Idiom::Pad, "JPG", 0, ".jpg", 100, {80, 60}, true},     // an unknown size index
      {Idiom::Pad, "JPG", -0.5f, ".jpg", 100, {80, 60}, true},
      {Idiom::Pad, "JPG", 1.5f, ".jpg", 100, {80, 60}, true},
  };
  const std::string path = temporaryFile("choices.jpg");
  writeJpeg(path, 80, 60);
  open(path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format + " " + std::to_string(c.coefficient));
    // The profile lives until the end of the iteration, so this case's save sees this case's idiom
    // and the next case starts from its own.
    SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(c.idiom, 320, 240, 1));
    menu.format = c.format;
    menu.coefficient = c.coefficient;
    // Stderr is captured around this save only, so a log line of an earlier case cannot satisfy
    // the check below.
    testing::internal::CaptureStderr();
    EXPECT_EQ(save([this] { screen->saveToLibrary(); }), "photo saved");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("outside (0, 1]") != std::string::npos, c.logged) << log;

    const std::string written = platform::PhotoLibrary::sharedLibrary().lastWrittenPath();
    EXPECT_EQ(fs::path(written).extension(), c.extension);
    EXPECT_EQ(ImageProvider::getImageSize(written), c.size);
    const std::shared_ptr<ImageProvider> provider = screen->lastExportImageProvider();
    // The provider kept from the save shows which encoder ran; only a JPEG's is asked for its
    // quality.
    if (c.format == "PNG") {
      EXPECT_NE(dynamic_cast<PNGImageProvider*>(provider.get()), nullptr);
    } else if (c.format == "TIFF") {
      EXPECT_NE(dynamic_cast<TIFFImageProvider*>(provider.get()), nullptr);
    } else {
      const auto* jpeg = dynamic_cast<JPGImageProvider*>(provider.get());
      ASSERT_NE(jpeg, nullptr);
      EXPECT_EQ(jpeg->quality(), c.quality);
    }
  }
}

// A screen that answers no quality (0, as one that is gone does) or one out of range: libjpeg
// would write 0 as its worst quality and refuse nothing, so the best is written instead.
TEST_F(RetouchViewControllerSavingTest, AJpegQualityOutsideOneToAHundredIsNeverWritten) {
  // A phone, because a tablet's JPEG is written at quality 100 whatever the menu answers, so only
  // a phone passes the menu's quality on.
  SysInfoTestApi::ScopedProfile phone(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 240, 1));
  const std::string path = temporaryFile("quality.jpg");
  writeJpeg(path, 80, 60);
  open(path);
  menu.format = "JPG";
  for (const int answered : {0, -5, 101}) {
    SCOPED_TRACE(answered);
    menu.quality = answered;
    testing::internal::CaptureStderr();
    EXPECT_EQ(save([this] { screen->saveToLibrary(); }), "photo saved");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("outside 1-100"), std::string::npos) << log;
    // Quality 100 makes every quantisation step 1 in libjpeg, so all-ones tables show that the
    // best quality was written in place of 0, -5 or 101.
    const auto tables = testsupport::readJpegQuantisationTables(platform::PhotoLibrary::sharedLibrary().lastWrittenPath());
    ASSERT_TRUE(tables.has_value());
    EXPECT_TRUE(testsupport::allQuantisationStepsAreOne(*tables));
  }
}

// The same pair of editor actions is heard as on a save that succeeds, even though nothing reaches
// the library.
TEST_F(RetouchViewControllerSavingTest, AFailedNewPhotoLeavesTheChangesUnsavedAndSaysWhy) {
  // The library's folder cannot be made: a file holds its name.
  testsupport::writeFileBytes(library(), {'x'});
  const std::string path = temporaryFile("unsaved.jpg");
  writeJpeg(path, 80, 60);
  open(path);

  EXPECT_EQ(save([this] { screen->saveToLibrary(); }), "photo not saved");
  expectFailureAlert("Cannot create");
  EXPECT_TRUE(needsSave()) << "a failed save does not count as saved";
  expectSaveEnded();
  EXPECT_EQ(editorSaveActions(), (std::vector<std::string>{"menu1 doAction 102 0 0", "menu1 doAction 103 0 0"}));
}

TEST_F(RetouchViewControllerSavingTest, TwoEditsOfALibraryPhotoKeepItsOriginalAndCountTheirData) {
  // Kept inside an album folder, so its record and original are expected in that album's
  // .originals folder.
  const std::string asset = library() + "/Album/IMG_0007.jpg";
  fs::create_directories(fs::path(asset).parent_path());
  writeJpeg(asset, 80, 60, 10, 10, 20);
  const std::vector<unsigned char> original = testsupport::readFileBytes(asset);
  open(asset);
  menu.coefficient = 1;
  // Each saveWithHistory takes the next counter value and writes it as the record's data: the
  // first edit writes counter, the second counter + 1, and the counter ends at counter + 2.
  const uint64_t counter = RetouchViewController::historySaveCounter();

  EXPECT_EQ(save([this] { screen->saveWithHistory(); }), "photo saved");
  EXPECT_FALSE(needsSave());
  expectSaveEnded();
  EXPECT_EQ(screen->lastExportImageProvider(), nullptr) << "an edit's provider goes when it ends";
  const std::string record = library() + "/Album/.originals/IMG_0007.jpg.adjustment";
  EXPECT_EQ(recordData(record), counterBytes(counter));
  const std::vector<unsigned char> firstEdit = testsupport::readFileBytes(asset);
  EXPECT_NE(firstEdit, original);
  EXPECT_EQ(ImageProvider::getImageSize(asset), (ImageSize{80, 60}));

  screen->retouchView()->performInScope([] { getPhotoEditor()->applyChanges("another change", 0, 0); });
  EXPECT_EQ(save([this] { screen->saveWithHistory(); }), "photo saved");
  // After two edits the kept original still holds the bytes from before the first, so the second
  // edit did not overwrite it with the first edit's result.
  EXPECT_EQ(testsupport::readFileBytes(library() + "/Album/.originals/IMG_0007.jpg"), original);
  EXPECT_EQ(recordData(record), counterBytes(counter + 1));
  const std::optional<platform::PropertyList> written = platform::readPropertyListFile(record);
  ASSERT_TRUE(written);
  EXPECT_EQ((*written)["formatVersion"].stringValue(), "4");
  EXPECT_EQ((*written)["formatIdentifier"].stringValue(), platform::AdjustmentData::KFormatIdentifier);
  EXPECT_EQ(RetouchViewController::historySaveCounter(), counter + 2);
  EXPECT_EQ(alert(), nullptr);
}

TEST_F(RetouchViewControllerSavingTest, APngOfTheLibraryIsEditedAsAJpegBesideIt) {
  // Written straight into the library folder, so the expected .originals folder is the library's
  // own.
  const std::string asset = library() + "/IMG_0002.png";
  fs::create_directories(library());
  writePng(asset, 80, 60);
  open(asset);

  EXPECT_EQ(save([this] { screen->saveWithHistory(); }), "photo saved");
  const std::string edit = library() + "/IMG_0002.jpg";
  EXPECT_EQ(ImageProvider::getImageSize(edit), (ImageSize{80, 60}));
  EXPECT_FALSE(fs::exists(asset));
  EXPECT_TRUE(fs::exists(library() + "/.originals/IMG_0002.png"));
  // The open provider now names the JPEG, by its canonical path, as its asset.
  EXPECT_EQ(screen->imageProvider()->photosAssetLocalID(), fs::canonical(edit).string());
  EXPECT_TRUE(sessionMentions(fs::canonical(edit).string())) << "a later run edits the JPEG too";

  // The next edit goes to the JPEG and keeps the same original.
  EXPECT_EQ(save([this] { screen->saveWithHistory(); }), "photo saved");
  // Neither a renamed second JPEG nor a kept copy of the first edit exists, so the second edit
  // overwrote IMG_0002.jpg and left the PNG as the only original.
  EXPECT_FALSE(fs::exists(library() + "/IMG_0002-1.jpg"));
  EXPECT_FALSE(fs::exists(library() + "/.originals/IMG_0002.jpg"));
}

// A photo only its owner may read stays so after its edit, and so does the original kept of it.
TEST_F(RetouchViewControllerSavingTest, APrivatePhotoAndItsKeptOriginalStayPrivate) {
  // Under umask 022 a newly made file would get 0644, so the 0600 checks below show the modes were
  // carried over rather than left to the umask.
  const testsupport::ScopedUmask umask(022);
  const std::string asset = library() + "/Album/IMG_0011.jpg";
  fs::create_directories(fs::path(asset).parent_path());
  writeJpeg(asset, 80, 60);
  // replace sets the mode to exactly 0600, with no group or other bits.
  fs::permissions(asset, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  open(asset);

  EXPECT_EQ(save([this] { screen->saveWithHistory(); }), "photo saved");
  EXPECT_EQ(testsupport::fileMode(asset), 0600u);
  EXPECT_EQ(testsupport::fileMode(library() + "/Album/.originals/IMG_0011.jpg"), 0600u);
  EXPECT_EQ(alert(), nullptr);
}

// Each case ends the edit with the alert, the wait cursor gone and the timer drawing, the change
// still unsaved and no file of the library or of the photo changed.
TEST_F(RetouchViewControllerSavingTest, AnEditThatCannotBeSavedChangesNoFileAndSaysWhy) {
  // Two cases: a photo outside the library, which has no place for history, and a library photo
  // whose album cannot hold originals because a file blocks the folder's name.
  const std::string outside = temporaryFile("outside.jpg");
  writeJpeg(outside, 80, 60);
  const std::string asset = library() + "/Album/IMG_0009.jpg";
  fs::create_directories(fs::path(asset).parent_path());
  writeJpeg(asset, 80, 60);
  // The album's originals cannot be kept: a file holds the folder's name.
  testsupport::writeFileBytes(library() + "/Album/.originals", {'x'});
  struct Case {
    std::string photo;
    std::string message;
  };
  for (const Case& c : {Case{outside, "Can`t save with history."}, Case{asset, "originals"}}) {
    SCOPED_TRACE(c.photo);
    open(c.photo);
    const std::vector<unsigned char> before = testsupport::readFileBytes(c.photo);
    std::vector<std::string> libraryBefore;
    for (const auto& entry : fs::recursive_directory_iterator(library())) libraryBefore.push_back(entry.path());

    EXPECT_EQ(save([this] { screen->saveWithHistory(); }), "photo not saved");
    expectFailureAlertWithoutPaths(c.message);
    EXPECT_TRUE(needsSave());
    expectSaveEnded();
    EXPECT_EQ(testsupport::readFileBytes(c.photo), before);
    std::vector<std::string> libraryAfter;
    for (const auto& entry : fs::recursive_directory_iterator(library())) libraryAfter.push_back(entry.path());
    EXPECT_EQ(libraryAfter, libraryBefore);
    EXPECT_EQ(testsupport::readFileBytes(library() + "/Album/.originals"), (std::vector<unsigned char>{'x'}));
    // The alert is dismissed through its first action, and the wait for it to go lets the next
    // case start with nothing presented.
    const_cast<ui::AlertController*>(alert())->pressAction(0);
    ASSERT_TRUE(pumpUntil([this] { return alert() == nullptr; }));
  }
}

// Entry points the program has no caller for yet, as a future caller would use them.
TEST_F(RetouchViewControllerSavingTest, TheUnsentEntryPointsSaveAndReadThePhoto) {
  // saveWithHistoryFailed ignores the PNG choice: it writes a JPEG of quality 95, but at the
  // chosen coefficient, so 80 x 60 becomes 40 x 30.
  const std::string path = temporaryFile("unsent.jpg");
  writeJpeg(path, 80, 60);
  open(path);

  menu.format = "PNG";
  menu.coefficient = 0.5f;
  const size_t before = markers().size();
  screen->saveWithHistoryFailed();
  ASSERT_TRUE(pumpUntil([&] { return markers().size() > before && screen->runningJobs() == 0; }));
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(markers().back(), "photo saved");
  const auto* jpeg = dynamic_cast<JPGImageProvider*>(screen->lastExportImageProvider().get());
  ASSERT_NE(jpeg, nullptr) << "always a JPEG";
  EXPECT_EQ(jpeg->quality(), 95);
  EXPECT_EQ(ImageProvider::getImageSize(platform::PhotoLibrary::sharedLibrary().lastWrittenPath()), (ImageSize{40, 30}));

  // The other two run on a background thread, as a save job would.
  const auto onWorker = [this](auto work) {
    // The work runs on its own thread while the main loop keeps being pumped until the future is
    // ready, so work that waits on the main thread can still finish; the work's result is
    // returned.
    auto done = std::async(std::launch::async, work);
    EXPECT_TRUE(pumpUntil([&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return done.get();
  };
  auto png = std::make_shared<PNGImageProvider>();
  // With the screen as its saving delegate, the provider's save ends with the screen's marker,
  // checked below.
  png->setSavingDelegate(screen);
  // Written at exactly the size given, 20 x 15, not at the menu's coefficient.
  onWorker([&] { screen->saveImageUsingImageProvider(png, {20, 15}); });
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(markers().back(), "photo saved");
  const std::string written = platform::PhotoLibrary::sharedLibrary().lastWrittenPath();
  EXPECT_EQ(fs::path(written).extension(), ".png");
  EXPECT_EQ(ImageProvider::getImageSize(written), (ImageSize{20, 15}));

  // 40 is the long side: the 80 x 60 photo comes back as 40 x 30.
  const std::shared_ptr<platform::PlatformImage> small = onWorker([&] { return screen->createSmallImageFromTextures(40); });
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->width(), 40);
  EXPECT_EQ(small->height(), 30);
}

}  // namespace
}  // namespace editing_screen_test
