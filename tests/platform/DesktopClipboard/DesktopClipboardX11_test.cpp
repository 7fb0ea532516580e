// The desktop clipboard on a private Xvfb display through xclip: the bytes of each picture format
// served under their type and read back, a clipboard without a picture, and no tool left unreaped.
#include <gtest/gtest.h>

#include <string>

#include "DesktopClipboardTestSupport.h"
#include "platform/ChildProcess.h"
#include "platform/DesktopClipboard.h"
#include "platform/PlatformImage.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/XvfbDisplay.h"

namespace desktop_clipboard_test {
namespace {

class DesktopClipboardX11 : public testing::Test {
 protected:
  // One Xvfb serves the whole suite. Without Xvfb or xclip, or when the server fails to start,
  // s_server stays null, and each test's SetUp then skips or fails with a reason.
  static void SetUpTestSuite() {
    if (!programOnPath("Xvfb") || !programOnPath("xclip")) return;
    s_server = new testsupport::XvfbDisplay;
    if (!s_server->start()) {
      delete s_server;
      s_server = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }

  void SetUp() override {
    // This is checked before the null assertion, so a machine without the tools skips instead of
    // failing.
    if (!programOnPath("Xvfb") || !programOnPath("xclip")) {
      GTEST_SKIP() << "Xvfb and xclip are not installed: the X clipboard tests need them "
                      "(apt-get install --no-install-recommends xvfb xclip)";
    }
    ASSERT_TRUE(s_server) << "Xvfb did not start on a free display number";
    m_display.emplace("DISPLAY", s_server->display().c_str());
    // DISPLAY names the suite's server and WAYLAND_DISPLAY is cleared, so X11 is the only display
    // on offer.
    m_wayland.emplace("WAYLAND_DISPLAY", nullptr);
  }

  // What xclip itself reads from the clipboard, as another program on the display would.
  static std::optional<std::vector<uint8_t>> xclipOutput(const std::string& target) {
    // -o prints the clipboard in the given target. TARGETS lists the offered types one a line,
    // which offeredTypes returns as text, or as empty text when xclip gives no output.
    return platform::runChildForOutput({"xclip", "-selection", "clipboard", "-t", target, "-o"});
  }
  static std::string offeredTypes() {
    const auto listing = xclipOutput("TARGETS");
    return listing ? std::string(listing->begin(), listing->end()) : "";
  }

  // One Xvfb for the suite.
  static testsupport::XvfbDisplay* s_server;
  std::optional<testsupport::ScopedEnvironment> m_display;
  std::optional<testsupport::ScopedEnvironment> m_wayland;
  platform::DesktopClipboard m_clipboard;
};

testsupport::XvfbDisplay* DesktopClipboardX11::s_server = nullptr;

class DesktopClipboardX11Formats : public DesktopClipboardX11, public testing::WithParamInterface<const char*> {};

TEST_P(DesktopClipboardX11Formats, ServesTheBytesUnderTheirTypeAndReadsThePictureBack) {
  const std::string type = GetParam();
  const std::vector<uint8_t> bytes = encodedPicture(type);
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(m_clipboard.setEncodedImage(bytes, type));

  // The tool takes the selection in its own time after the call returns.
  EXPECT_TRUE(eventually([&] { return offeredTypes().find(type + "\n") != std::string::npos; })) << offeredTypes();
  EXPECT_EQ(xclipOutput(type), bytes) << "the clipboard must serve the bytes as they were given";

  // The picture read back is compared with a decoding of the very bytes served, so lossy JPEG
  // still matches pixel for pixel.
  const auto expected = platform::PlatformImage::fromEncodedData(bytes.data(), bytes.size());
  const auto read = m_clipboard.image();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->pixelWidth(), expected->pixelWidth());
  EXPECT_EQ(read->pixelHeight(), expected->pixelHeight());
  EXPECT_EQ(pixelsOf(*read), pixelsOf(*expected));

  // xclip's first process ends once its background copy serves the selection; it must be reaped.
  EXPECT_TRUE(eventually([] {
    // Xvfb is itself a child of this process, so the only child left must be the server.
    const auto children = childrenOfThisProcess();
    return children.size() == 1 && children.front() == s_server->pid();
  }));
}

INSTANTIATE_TEST_SUITE_P(EachPictureFormat, DesktopClipboardX11Formats,
                         testing::Values("image/jpeg", "image/png", "image/tiff"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // Parameter names drop the image/ prefix, giving jpeg, png and tiff.
                           return std::string(info.param).substr(std::string("image/").size());
                         });

TEST_F(DesktopClipboardX11, APictureIsServedAsPng) {
  const std::vector<uint8_t> png = encodedPicture("image/png");
  const auto picture = platform::PlatformImage::fromEncodedData(png.data(), png.size());
  ASSERT_TRUE(m_clipboard.setImage(picture));
  // xclip takes the selection after setImage returns, so this polls; the served PNG is compared by
  // its decoded pixels.
  EXPECT_TRUE(eventually([&] {
    const auto served = xclipOutput("image/png");
    if (!served) return false;
    const auto decoded = platform::PlatformImage::fromEncodedData(served->data(), served->size());
    return decoded && pixelsOf(*decoded) == pixelsOf(*picture);
  }));
}

TEST_F(DesktopClipboardX11, TextOnTheClipboardIsNoPicture) {
  const std::string text = "not a picture";
  // xclip itself owns the clipboard under a text target, so no picture type is on offer.
  ASSERT_TRUE(platform::startChildWithInput({"xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-i"},
                                            {text.begin(), text.end()}));
  // Waiting until UTF8_STRING is listed makes image() see the text, not a clipboard that has not
  // been taken yet.
  ASSERT_TRUE(eventually([&] { return offeredTypes().find("UTF8_STRING") != std::string::npos; }));
  EXPECT_FALSE(m_clipboard.image());
}

}  // namespace
}  // namespace desktop_clipboard_test
