// sendalix-host run as a person runs it, in child processes under SDL's offscreen driver: the object brushed away and Done, the user's files and modes kept, Cancel, the camera sample, usage errors and unreadable records.
#include <gtest/gtest.h>
#include <libexif/exif-data.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <tuple>

#include "iOSUtils/ImageProvider/EmbeddedProfile.h"
#include "platform/ContentEditingAdjustmentRecord.h"
#include "platform/PropertyListXml.h"
#include "platform/PlatformImage.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/DescribedPhoto.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/EndedProcess.h"
#include "tests/support/FileModes.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/MemoryBoundedProgram.h"
#include "tests/support/ObjectPhoto.h"
#include "tests/support/ExifReadBack.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"
#include "tests/support/XvfbDisplay.h"

namespace sendalix_host_end_to_end_test {
namespace {

namespace fs = std::filesystem;
using testsupport::DrivenProcess;
using testsupport::ObjectPhoto;

constexpr char KSendalixHostNikonSample[] = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/sample1.jpg";
// The removal tool's Go.
const std::string KSendalixHostGo = "click-tag 13";
constexpr std::chrono::seconds KSendalixHostClickWait{30};
// How far from the object the brush and the removal's blending may change the photo: the strokes'
// margin, the brush's radius in photo pixels and the feather.
constexpr int KSendalixHostChangedBand = 500;
// What a host needs to start and refuse its command line, with room to spare: the address space of
// its libraries and a little memory; and far longer than that takes on an idle machine.
constexpr uint64_t KSendalixHostAddressSpace = uint64_t{512} << 20;
constexpr std::chrono::seconds KSendalixHostStartAndRefusal{10};
// Two JPEG encodings of the same pixels.
constexpr int KSendalixHostJpegTolerance = 16;

class SendalixHostEndToEnd : public testing::Test {
 protected:
  std::unique_ptr<DrivenProcess> startHost(const std::string& photo) {
    auto environment = testsupport::offscreenProgramEnvironment(folder.path());
    // The reference picture was drawn with the tests' own fonts.
    environment.emplace_back("FONTCONFIG_FILE", MENDORA_TEST_FONTS_CONF);
    auto child = std::make_unique<DrivenProcess>(SENDALIX_HOST_PROGRAM, std::vector<std::string>{photo, output, adjustment},
                                                 environment);
    EXPECT_TRUE(child->started());
    return child;
  }
  bool click(DrivenProcess& child, const std::string& command) {
    return child.perform(command, KSendalixHostClickWait) && child.perform("wait-idle");
  }

  testsupport::TemporaryFolder folder;
  const std::string output = folder.file("edited.jpg");
  const std::string adjustment = folder.file("edited.plist");
};

void expectSendalixHostAdjustment(const std::string& path) {
  const auto record = platform::readAdjustmentRecordFile(path);
  ASSERT_TRUE(record) << path;
  EXPECT_EQ(record->formatIdentifier, platform::AdjustmentData::KFormatIdentifier);
  EXPECT_EQ(record->formatVersion, "4");
  EXPECT_EQ(record->data, std::vector<uint8_t>(8, 0));
}

TEST_F(SendalixHostEndToEnd, TheObjectBrushedAwayAndDoneWritesTheEditedPhotoAndItsRecord) {
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo));
  std::unique_ptr<DrivenProcess> child = startHost(photo);
  ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle") && child->perform("wait-still"))
      << child->transcript();
  const auto window = testsupport::screenshot(*child, testsupport::screenshotPath(folder.path(), "sendalix_host_opened.png"));
  ASSERT_TRUE(window) << child->transcript();
  EXPECT_TRUE(uitest::matchesGoldenImage(*window, "sendalix_host_opened", 12));

  ASSERT_TRUE(click(*child, "click-text Object Removal")) << child->transcript();
  ASSERT_TRUE(child->perform("wait-still") && testsupport::dragOverObject(*child)) << child->transcript();
  ASSERT_TRUE(testsupport::screenshot(*child, testsupport::screenshotPath(folder.path(), "sendalix_host_marked.png")));
  ASSERT_TRUE(child->perform(KSendalixHostGo, KSendalixHostClickWait)) << child->transcript();
  ASSERT_TRUE(child->waitForMarker("removal done")) << child->transcript();
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(*child, testsupport::AtObjectCentre::Removal,
                                                 testsupport::screenshotPath(folder.path(), "sendalix_host_removed.png")));
  ASSERT_TRUE(child->perform("click-text Done", KSendalixHostClickWait)) << child->transcript();
  ASSERT_TRUE(child->waitForMarker("edit finished")) << child->transcript();
  EXPECT_EQ(child->waitForExit(), 0) << child->transcript();

  const auto before = platform::PlatformImage::fromFile(photo);
  const auto after = platform::PlatformImage::fromFile(output);
  ASSERT_TRUE(before && after);
  ASSERT_EQ(after->pixelWidth(), ObjectPhoto::KWidth);
  ASSERT_EQ(after->pixelHeight(), ObjectPhoto::KHeight);
  const auto centre = after->pixel(ObjectPhoto::KObjectCentreX, ObjectPhoto::KObjectCentreY);
  EXPECT_TRUE(testsupport::showsSurroundings({centre[0], centre[1], centre[2]}))
      << "the object is gone: " << int(centre[0]) << ", " << int(centre[1]) << ", " << int(centre[2]);
  // No stretch of a stroke went unmarked: nothing of the object's grey is left.
  int objectPixelsLeft = 0;
  for (int y = ObjectPhoto::KObjectTop; y < ObjectPhoto::KObjectTop + ObjectPhoto::KObjectSide; y += 4)
    for (int x = ObjectPhoto::KObjectLeft; x < ObjectPhoto::KObjectLeft + ObjectPhoto::KObjectSide; x += 4) {
      const auto pixel = after->pixel(x, y);
      if (testsupport::showsObject({pixel[0], pixel[1], pixel[2]})) ++objectPixelsLeft;
    }
  EXPECT_EQ(objectPixelsLeft, 0);
  // Away from the object the photo is as it was, within what a second encoding changes.
  int worst = 0, worstX = 0, worstY = 0;
  for (int y = 0; y < ObjectPhoto::KHeight; y += 7) {
    for (int x = 0; x < ObjectPhoto::KWidth; x += 7) {
      const bool nearObject = x > ObjectPhoto::KObjectLeft - KSendalixHostChangedBand &&
                              x < ObjectPhoto::KObjectLeft + ObjectPhoto::KObjectSide + KSendalixHostChangedBand &&
                              y > ObjectPhoto::KObjectTop - KSendalixHostChangedBand &&
                              y < ObjectPhoto::KObjectTop + ObjectPhoto::KObjectSide + KSendalixHostChangedBand;
      if (nearObject) continue;
      const auto a = before->pixel(x, y), b = after->pixel(x, y);
      for (int c = 0; c < 3; ++c) {
        const int difference = std::abs(int(a[c]) - int(b[c]));
        if (difference > worst) std::tie(worst, worstX, worstY) = std::tuple(difference, x, y);
      }
    }
  }
  EXPECT_LE(worst, KSendalixHostJpegTolerance) << "at " << worstX << ", " << worstY;

  const std::vector<unsigned char> jpeg = testsupport::readFileBytes(output);
  testsupport::ExifReadBack exif(std::vector<uint8_t>(jpeg.begin(), jpeg.end()));
  ASSERT_TRUE(exif.read());
  EXPECT_EQ(exif.number(EXIF_IFD_0, EXIF_TAG_ORIENTATION), 1);
  EXPECT_EQ(exif.text(EXIF_IFD_0, EXIF_TAG_SOFTWARE), "Mendora");
  EXPECT_EQ(exif.number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), ObjectPhoto::KWidth);
  EXPECT_EQ(exif.number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), ObjectPhoto::KHeight);
  expectSendalixHostAdjustment(adjustment);
  EXPECT_FALSE(fs::exists(folder.file("XDG_STATE_HOME/mendora"))) << "the plug-in keeps its sessions apart";
  EXPECT_TRUE(fs::exists(folder.file("XDG_STATE_HOME/sendalix/tmp")));
}

TEST_F(SendalixHostEndToEnd, TheCameraSamplesCameraAndGpsEntriesSurviveTheEdit) {
  if (!fs::exists(KSendalixHostNikonSample))
    GTEST_SKIP() << "install the Debian package golang-github-rwcarlsen-goexif-dev for " << KSendalixHostNikonSample;
  std::unique_ptr<DrivenProcess> child = startHost(KSendalixHostNikonSample);
  ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
  ASSERT_TRUE(child->perform("click-text Done", KSendalixHostClickWait)) << child->transcript();
  EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
  const std::vector<unsigned char> jpeg = testsupport::readFileBytes(output);
  testsupport::ExifReadBack exif(std::vector<uint8_t>(jpeg.begin(), jpeg.end()));
  ASSERT_TRUE(exif.read());
  EXPECT_EQ(exif.text(EXIF_IFD_0, EXIF_TAG_MAKE), "NIKON CORPORATION");
  EXPECT_EQ(exif.text(EXIF_IFD_0, EXIF_TAG_MODEL), "NIKON D2H");
  EXPECT_EQ(exif.text(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE_REF)), "E");
  EXPECT_NE(exif.entry(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE)), nullptr);
  EXPECT_EQ(exif.number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), 500);
  expectSendalixHostAdjustment(adjustment);
}

// The rendered photo of a host killed during Done goes at the next host's start; that of a host
// that still runs stays.
TEST_F(SendalixHostEndToEnd, CancelWritesNothingAndExitsWithOneAndEndedHostsRenderedPhotosGo) {
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, 640, 480));
  // An earlier edit's record: the host asks the plug-in about it, and it stays as it was.
  ASSERT_TRUE(platform::writePropertyListFile(adjustment, platform::adjustmentRecord({"earlier", "1", {1, 2}})));
  const fs::path temporary = folder.file("XDG_STATE_HOME/sendalix/tmp");
  fs::create_directories(temporary);
  const fs::path endedHost = temporary / ("host-" + std::to_string(testsupport::endedProcess()) + "-rendered.jpg");
  const fs::path runningHost = temporary / ("host-" + std::to_string(::getpid()) + "-rendered.jpg");
  for (const fs::path& left : {endedHost, runningHost}) ASSERT_TRUE(testsupport::writeSmoothJpeg(left.string(), 8, 8));
  std::unique_ptr<DrivenProcess> child = startHost(photo);
  ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
  EXPECT_FALSE(fs::exists(endedHost));
  EXPECT_TRUE(fs::exists(runningHost));
  ASSERT_TRUE(child->perform("click-text Cancel", KSendalixHostClickWait)) << child->transcript();
  ASSERT_TRUE(child->waitForMarker("edit cancelled")) << child->transcript();
  EXPECT_EQ(child->waitForExit(), 1) << child->transcript();
  EXPECT_FALSE(fs::exists(output));
  EXPECT_EQ(platform::readAdjustmentRecordFile(adjustment)->formatIdentifier, "earlier");
  for (const std::string& name : folder.entries()) EXPECT_EQ(name.find(".rendered"), std::string::npos) << name;
}

// A person's private photo edited again, with files of their own named like the host's old
// temporaries beside it: Done replaces the photo and its record, keeps their modes and the PNG's
// colour profile, and leaves the person's files alone.
TEST_F(SendalixHostEndToEnd, DoneKeepsTheUsersFilesTheOutputsModeAndThePhotosProfile) {
  const std::string photo = folder.file("photo.png");
  const std::vector<uint8_t> profile = testsupport::describedPhotoIccProfile();
  ASSERT_TRUE(testsupport::writeProfiledPng(photo, 640, 480, profile));
  testsupport::writeFileBytes(output, {'o', 'l', 'd'});
  ASSERT_EQ(::chmod(output.c_str(), 0600), 0);
  const std::string photoBeside = output + ".rendered", recordBeside = adjustment + ".rendered";
  testsupport::writeFileBytes(photoBeside, {'m', 'i', 'n', 'e'});
  testsupport::writeFileBytes(recordBeside, {'m', 'i', 'n', 'e'});
  std::unique_ptr<DrivenProcess> child = startHost(photo);
  ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
  ASSERT_TRUE(child->perform("click-text Done", KSendalixHostClickWait)) << child->transcript();
  ASSERT_TRUE(child->waitForMarker("edit finished")) << child->transcript();
  EXPECT_EQ(child->waitForExit(), 0) << child->transcript();

  const std::vector<unsigned char> jpeg = testsupport::readFileBytes(output);
  const auto header = platform::PlatformImage::readHeader(jpeg.data(), jpeg.size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->pixelWidth, 640);
  EXPECT_EQ(embedded_profile::iccProfile(jpeg.data(), jpeg.size()), profile);
  EXPECT_EQ(testsupport::fileMode(output), 0600u);
  expectSendalixHostAdjustment(adjustment);
  EXPECT_EQ(testsupport::readFileText(photoBeside), "mine");
  EXPECT_EQ(testsupport::readFileText(recordBeside), "mine");
  for (const std::string& name : folder.entries()) EXPECT_EQ(name.find(".writing"), std::string::npos) << name;
}

// An ADJUSTMENT that would never end or never come ends the host before its window, as a bad
// input does. The host runs with bounded memory and a short wait for its end, so that one reading
// either without end fails the case within seconds.
TEST_F(SendalixHostEndToEnd, AnAdjustmentThatIsNoRecordFileEndsTheHostAtOnceWithTwo) {
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, 64, 48));
  const std::string zero = folder.file("zero.plist"), fifo = folder.file("fifo.plist");
  std::filesystem::create_symlink("/dev/zero", zero);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& record : {zero, fifo}) {
    SCOPED_TRACE(record);
    const testsupport::ProgramStart start = testsupport::memoryBoundedStart(
        {SENDALIX_HOST_PROGRAM, {photo, output, record}, testsupport::offscreenProgramEnvironment(folder.path())},
        KSendalixHostAddressSpace);
    DrivenProcess child(start.program, start.arguments, start.environment);
    ASSERT_TRUE(child.started());
    // A host that hangs is killed at the end of the wait.
    EXPECT_EQ(child.waitForExit(KSendalixHostStartAndRefusal), 2) << child.transcript();
  }
  EXPECT_FALSE(fs::exists(output));
}

TEST_F(SendalixHostEndToEnd, AUsageErrorOrAnInputThatIsNoPhotoExitsWithTwo) {
  const std::string notes = folder.file("notes.txt");
  testsupport::writeFileBytes(notes, {'h', 'i'});
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{notes, output}, std::vector<std::string>{notes, output, adjustment}}) {
    DrivenProcess child(SENDALIX_HOST_PROGRAM, arguments, testsupport::offscreenProgramEnvironment(folder.path()));
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.waitForExit(), 2) << arguments.size() << " arguments";
  }
  EXPECT_FALSE(fs::exists(output));
}

// The X server gone while the window shows the photo ends the host at once with one, writing
// nothing, and not in a crash.
TEST_F(SendalixHostEndToEnd, TheDisplayGoneEndsTheHostWithOne) {
  if (!testsupport::XvfbDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
  testsupport::XvfbDisplay display;
  ASSERT_TRUE(display.start()) << "Xvfb did not start on a free display number";
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, 640, 480));
  auto environment = testsupport::offscreenProgramEnvironment(folder.path());
  std::erase_if(environment, [](const auto& variable) { return variable.first == "SDL_VIDEODRIVER"; });
  // Freed memory filled, so that a use of it after the free fails every time rather than now and then.
  environment.insert(environment.end(), {{"SDL_VIDEODRIVER", "x11"},
                                         {"DISPLAY", display.display()},
                                         {"WAYLAND_DISPLAY", ""},
                                         {"GLIBC_TUNABLES", "glibc.malloc.perturb=165"}});
  DrivenProcess child(SENDALIX_HOST_PROGRAM, {photo, output, adjustment}, environment);
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.waitForMarker("loaded") && child.perform("wait-idle")) << child.transcript();
  display.stop();
  EXPECT_EQ(child.waitForExit(), 1) << child.transcript();
  EXPECT_FALSE(fs::exists(output));
}

// Runs the xdotool window command (windowfocus, windowunmap, windowmap) on the child's window, as
// a person's click on it or a desktop's hiding and showing does; false when xdotool did not find
// the window in time.
bool onWindowOf(const DrivenProcess& child, const std::string& display, const std::string& windowCommand) {
  const long limit = std::lround(static_cast<double>(KSendalixHostClickWait.count()) * testsupport::loadPerCore());
  const std::string command = "DISPLAY=" + display + " timeout " + std::to_string(limit) + " xdotool search --sync --all --pid " +
                              std::to_string(child.pid()) + " --name . " + windowCommand + " --sync >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool xdotoolInstalled() { return std::system("command -v xdotool >/dev/null") == 0; }

// Two windows on one X display: the first, once another window has taken the focus, is still
// seen, so its marks and its removal's result show in it without the focus coming back.
TEST_F(SendalixHostEndToEnd, AWindowThatLostTheFocusShowsItsRemovalsResult) {
  if (!testsupport::XvfbDisplay::installed() || !xdotoolInstalled()) GTEST_SKIP() << "Xvfb and xdotool are needed";
  testsupport::XvfbDisplay display;
  ASSERT_TRUE(display.start()) << "Xvfb did not start on a free display number";
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo));
  const auto environment = testsupport::xDisplayProgramEnvironment(folder.path(), display.display(), "tablet 640x480@1");
  DrivenProcess first(SENDALIX_HOST_PROGRAM, {photo, output, adjustment}, environment);
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(first.waitForMarker("loaded") && first.perform("wait-idle")) << first.transcript();
  ASSERT_TRUE(onWindowOf(first, display.display(), "windowfocus"));
  DrivenProcess second(SENDALIX_HOST_PROGRAM, {photo, folder.file("second.jpg"), folder.file("second.plist")}, environment);
  ASSERT_TRUE(second.started());
  ASSERT_TRUE(second.waitForMarker("loaded") && second.perform("wait-idle")) << second.transcript();
  ASSERT_TRUE(onWindowOf(second, display.display(), "windowfocus"));

  ASSERT_TRUE(click(first, "click-text Object Removal") && first.perform("wait-still")) << first.transcript();
  ASSERT_TRUE(testsupport::dragOverObject(first)) << first.transcript();
  ASSERT_TRUE(first.perform(KSendalixHostGo, KSendalixHostClickWait)) << first.transcript();
  ASSERT_TRUE(first.waitForMarker("removal done")) << first.transcript();
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(first, testsupport::AtObjectCentre::Removal,
                                                 testsupport::screenshotPath(folder.path(), "sendalix_host_unfocused_removed.png")));
}

// A hidden window draws nothing, and its scripted marks and removal go on without a frame drawn
// into a framebuffer that cannot take it; shown again it shows the removal's result at once.
TEST_F(SendalixHostEndToEnd, AHiddenWindowShowsTheRemovalMadeMeanwhileOnceShownAgain) {
  if (!testsupport::XvfbDisplay::installed() || !xdotoolInstalled()) GTEST_SKIP() << "Xvfb and xdotool are needed";
  testsupport::XvfbDisplay display;
  ASSERT_TRUE(display.start()) << "Xvfb did not start on a free display number";
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo));
  DrivenProcess child(SENDALIX_HOST_PROGRAM, {photo, output, adjustment},
                      testsupport::xDisplayProgramEnvironment(folder.path(), display.display(), "tablet 640x480@1"));
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.waitForMarker("loaded") && child.perform("wait-idle")) << child.transcript();
  ASSERT_TRUE(click(child, "click-text Object Removal") && child.perform("wait-still")) << child.transcript();
  ASSERT_TRUE(onWindowOf(child, display.display(), "windowunmap"));
  ASSERT_TRUE(testsupport::dragOverObject(child)) << child.transcript();
  ASSERT_TRUE(child.perform("process-image") && child.waitForMarker("removal done")) << child.transcript();
  ASSERT_TRUE(child.perform("wait-idle")) << child.transcript();
  ASSERT_TRUE(onWindowOf(child, display.display(), "windowmap"));
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(child, testsupport::AtObjectCentre::Removal,
                                                 testsupport::screenshotPath(folder.path(), "sendalix_host_shown_again.png")));
  ASSERT_TRUE(child.perform("click-text Done", KSendalixHostClickWait)) << child.transcript();
  EXPECT_EQ(child.waitForExit(), 0) << child.transcript();
}

}  // namespace
}  // namespace sendalix_host_end_to_end_test
