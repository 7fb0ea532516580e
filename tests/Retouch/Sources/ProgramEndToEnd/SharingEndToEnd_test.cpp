// Sharing from the real program, driven as a person does: Export, then Email or Tumblr with a stand-in
// desktop portal on a session bus of the test's own, or Clipboard on an X display of the test's own,
// and the photo or link as the receiving side gets it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/PlatformImage.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/ExifReadBack.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/PortalTestBus.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/XvfbDisplay.h"

namespace sharing_end_to_end_test {
namespace {

using testsupport::DrivenProcess;
namespace fs = std::filesystem;

// 500 x 375 with a camera's EXIF block.
constexpr char KSharingNikonSample[] = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/sample1.jpg";
constexpr std::chrono::seconds KSharingClickWait{30};

class SharingEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(KSharingNikonSample))
      GTEST_SKIP() << "The camera sample " << KSharingNikonSample
                   << " is missing: install the Debian package golang-github-rwcarlsen-goexif-dev";
  }

  // mendora on the photo with this test's user folders, the variables added; the photo opened and
  // the tablet's save-and-share screen shown.
  std::unique_ptr<DrivenProcess> startAtExport(const std::vector<std::pair<std::string, std::string>>& added) {
    auto environment = testsupport::offscreenProgramEnvironment(folder.path());
    environment.emplace_back("XDG_PICTURES_DIR", (folder.path() / "Pictures").string());
    environment.insert(environment.end(), added.begin(), added.end());
    auto child = std::make_unique<DrivenProcess>(MENDORA_PROGRAM, std::vector<std::string>{KSharingNikonSample},
                                                 environment);
    EXPECT_TRUE(child->started());
    EXPECT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle") && click(*child, "click-tag 4003") &&
                child->perform("wait-still"))
        << child->transcript();
    return child;
  }

  static bool click(DrivenProcess& child, const std::string& command) {
    return child.perform(command, KSharingClickWait) && child.perform("wait-idle");
  }

  static void quit(DrivenProcess& child) {
    ASSERT_TRUE(child.send("quit"));
    EXPECT_EQ(child.waitForExit(), 0) << child.transcript();
  }

  testsupport::TemporaryFolder folder;
};

// Offscreen the mail program's window belongs to no window; on an X display it belongs to the
// program's.
TEST_F(SharingEndToEnd, EmailHandsTheMailProgramTheJpegWithItsCameraBlock) {
  if (!testsupport::PortalTestBus::daemonInstalled()) GTEST_SKIP() << "dbus-daemon is not installed";
  for (const bool onX11 : {false, true}) {
    SCOPED_TRACE(onX11 ? "on an X display" : "offscreen");
    if (onX11 && !testsupport::XvfbDisplay::installed()) continue;
    testsupport::XvfbDisplay display;
    std::vector<std::pair<std::string, std::string>> environment{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    if (onX11) {
      ASSERT_TRUE(display.start()) << "Xvfb did not start on a free display number";
      environment = {{"DISPLAY", display.display()}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "x11"}};
    }
    const fs::path busFolder = folder.path() / (onX11 ? "bus-x11" : "bus");
    fs::create_directories(busFolder);
    testsupport::PortalTestBus bus(busFolder);
    ASSERT_TRUE(bus.started());
    ASSERT_TRUE(bus.startStandIn("0"));
    // The child finds the bus through this process's environment.
    std::unique_ptr<DrivenProcess> child = startAtExport(environment);
    ASSERT_TRUE(click(*child, "click-text Email")) << child->transcript();
    ASSERT_TRUE(child->waitForMarker("shared 1")) << child->transcript();
    quit(*child);

    const std::vector<std::string> calls = bus.logLines();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind(onX11 ? "ComposeEmail ('x11:" : "ComposeEmail ('', ", 0), 0u) << calls[0];
    EXPECT_NE(calls[0].find("'body': <'#mendora'>"), std::string::npos) << calls[0];
    const std::vector<unsigned char> attachment = bus.descriptorBytes(1);
    const auto header = platform::PlatformImage::readHeader(attachment.data(), attachment.size());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->pixelWidth, 500);
    EXPECT_EQ(header->pixelHeight, 375);
    testsupport::ExifReadBack exif(attachment);
    ASSERT_TRUE(exif.read());
    EXPECT_EQ(exif.text(EXIF_IFD_0, EXIF_TAG_MODEL), "NIKON D2H");
  }
}

// The Russian caption shows that the link carries the caption's UTF-8 bytes escaped.
TEST_F(SharingEndToEnd, TumblrOpensItsLinkWithTheTranslatedCaptionEscapedAsUtf8) {
  if (!testsupport::PortalTestBus::daemonInstalled()) GTEST_SKIP() << "dbus-daemon is not installed";
  testsupport::PortalTestBus bus(folder.path());
  ASSERT_TRUE(bus.started());
  ASSERT_TRUE(bus.startStandIn("0"));
  std::unique_ptr<DrivenProcess> child =
      startAtExport({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"LANGUAGE", "ru"}});
  ASSERT_TRUE(click(*child, "click-text Tumblr")) << child->transcript();
  ASSERT_TRUE(child->waitForMarker("shared 8")) << child->transcript();
  quit(*child);

  const std::vector<std::string> calls = bus.logLines();
  ASSERT_EQ(calls.size(), 1u);
  // "Введите текст здесь"
  EXPECT_NE(calls[0].find("'tumblr://x-callback-url/photo?caption="
                          "%D0%92%D0%B2%D0%B5%D0%B4%D0%B8%D1%82%D0%B5%20%D1%82%D0%B5%D0%BA%D1%81%D1%82%20"
                          "%D0%B7%D0%B4%D0%B5%D1%81%D1%8C&tags=Mendora'"),
            std::string::npos)
      << calls[0];
}

TEST_F(SharingEndToEnd, ClipboardServesThePhotoToOtherProgramsOnTheDisplay) {
  if (!testsupport::XvfbDisplay::installed() || !fs::exists("/usr/bin/xclip"))
    GTEST_SKIP() << "Xvfb and xclip are not installed (apt-get install --no-install-recommends xvfb xclip)";
  testsupport::XvfbDisplay display;
  ASSERT_TRUE(display.start()) << "Xvfb did not start on a free display number";
  const testsupport::ScopedEnvironment displayHere("DISPLAY", display.display().c_str());
  std::unique_ptr<DrivenProcess> child = startAtExport({{"DISPLAY", display.display()}, {"WAYLAND_DISPLAY", ""}});
  ASSERT_TRUE(click(*child, "click-text Clipboard")) << child->transcript();
  ASSERT_TRUE(child->waitForMarker("shared 6")) << child->transcript();

  // The tool serving the clipboard takes the selection in its own time.
  std::string types;
  testsupport::LoadScaledDeadline deadline(std::chrono::seconds(10));
  while (types.find("image/jpeg\n") == std::string::npos && !deadline.passed()) {
    const auto listing = platform::runChildForOutput({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"});
    types = listing ? std::string(listing->begin(), listing->end()) : "";
    if (types.find("image/jpeg\n") == std::string::npos) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_NE(types.find("image/jpeg\n"), std::string::npos) << types;
  const auto bytes = platform::runChildForOutput({"xclip", "-selection", "clipboard", "-t", "image/jpeg", "-o"});
  ASSERT_TRUE(bytes);
  const auto photo = platform::PlatformImage::fromEncodedData(bytes->data(), bytes->size());
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->pixelWidth(), 500);
  EXPECT_EQ(photo->pixelHeight(), 375);
  quit(*child);
}

}  // namespace
}  // namespace sharing_end_to_end_test
