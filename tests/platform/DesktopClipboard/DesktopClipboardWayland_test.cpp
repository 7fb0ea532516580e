// The desktop clipboard under Wayland, against stand-in wl-copy and wl-paste first on PATH that
// record how they were called; and the refusals, which start no tool at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DesktopClipboardTestSupport.h"
#include "platform/DesktopClipboard.h"
#include "platform/PlatformImage.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

namespace desktop_clipboard_test {
namespace {

class DesktopClipboardWayland : public testing::Test {
 protected:
  // The bin folder must exist before the scripts are written into it. PATH is set last, with bin
  // in front, so these scripts shadow any installed wl-copy and wl-paste.
  void SetUp() override {
    std::filesystem::create_directory(m_folder.path() / "bin");
    // wl-copy records its arguments and input; wl-paste records its calls, lists the types the
    // test offers and serves the bytes the test put in "served".
    writeStandIn("wl-copy",
                 "printf '%s\\n' \"$@\" > '" + record("wl-copy.arguments") + "'\n"
                 "cat > '" + record("wl-copy.input") + "'\n");
    // Appending with >> keeps one line per call, its arguments joined by spaces, so a read shows
    // as "--list-types" then "--type image/png"; wl-copy's > keeps only its last call.
    writeStandIn("wl-paste",
                 "printf '%s\\n' \"$*\" >> '" + record("wl-paste.calls") + "'\n"
                 "case \"$1\" in\n"
                 "  --list-types) cat '" + record("offered") + "' ;;\n"
                 "  --type) cat '" + record("served") + "' ;;\n"
                 "  *) exit 2 ;;\n"
                 "esac\n");
    const char* path = std::getenv("PATH");
    // With PATH unset the scripts still need cat and printf, so /usr/bin:/bin is used in its
    // place; m_path is optional so its value can be built here from the PATH of the moment.
    m_path.emplace("PATH", ((m_folder.path() / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")).c_str());
  }

  std::string record(const std::string& name) const { return m_folder.file(name); }
  std::string recorded(const std::string& name) const { return testsupport::readFileText(record(name)); }
  // The stream is a temporary, closed at the end of the statement, so the record is complete
  // before any script reads it.
  void writeRecord(const std::string& name, const std::string& text) const { std::ofstream(record(name)) << text; }

  void writeStandIn(const std::string& name, const std::string& body) const {
    const std::filesystem::path script = m_folder.path() / "bin" / name;
    // The temporary stream is already flushed and closed when chmod runs; mode 0755 lets the
    // clipboard execute the script.
    std::ofstream(script) << "#!/bin/sh\n" << body;
    ::chmod(script.c_str(), 0755);
  }

  // Every tool started has ended and been reaped: its records are complete.
  static bool toolsEnded() {
    // A script's record files are only complete once its process has exited, so tests wait until
    // this process has no children left before reading any record.
    return eventually([] { return childrenOfThisProcess().empty(); });
  }

  testsupport::TemporaryFolder m_folder;
  // DISPLAY is cleared so that WAYLAND_DISPLAY is the only display named. These members precede
  // m_clipboard, so the environment is set before it is constructed.
  testsupport::ScopedEnvironment m_display{"DISPLAY", nullptr};
  testsupport::ScopedEnvironment m_wayland{"WAYLAND_DISPLAY", "wayland-mendora-test"};
  std::optional<testsupport::ScopedEnvironment> m_path;
  platform::DesktopClipboard m_clipboard;
};

// wl-copy records one argument a line, so "--type image/jpeg" shows as two lines, and its input
// must equal the given bytes exactly.
TEST_F(DesktopClipboardWayland, WlCopyGetsTheTypeAndTheBytes) {
  const std::vector<uint8_t> jpeg = encodedPicture("image/jpeg");
  ASSERT_TRUE(m_clipboard.setEncodedImage(jpeg, "image/jpeg"));
  ASSERT_TRUE(toolsEnded());
  EXPECT_EQ(recorded("wl-copy.arguments"), "--type\nimage/jpeg\n");
  EXPECT_EQ(testsupport::readFileBytes(record("wl-copy.input")), std::vector<unsigned char>(jpeg.begin(), jpeg.end()));
}

// A decoded picture is sent re-encoded as PNG, so what was sent is compared by its decoded pixels,
// not byte for byte.
TEST_F(DesktopClipboardWayland, APictureGoesAsPng) {
  const std::vector<uint8_t> png = encodedPicture("image/png");
  const auto picture = platform::PlatformImage::fromEncodedData(png.data(), png.size());
  ASSERT_TRUE(m_clipboard.setImage(picture));
  ASSERT_TRUE(toolsEnded());
  EXPECT_EQ(recorded("wl-copy.arguments"), "--type\nimage/png\n");
  const std::vector<unsigned char> input = testsupport::readFileBytes(record("wl-copy.input"));
  const auto sent = platform::PlatformImage::fromEncodedData(input.data(), input.size());
  ASSERT_TRUE(sent);
  EXPECT_EQ(pixelsOf(*sent), pixelsOf(*picture));
}

TEST_F(DesktopClipboardWayland, ReadsThePreferredPictureTypeOrNone) {
  struct Case {
    const char* offered;
    const char* readType;  // null: no picture, and no type is read
  };
  // The second case shows PNG chosen over TIFF when both are offered. A type must match a whole
  // line, so image/png-but-not is no PNG, and image/bmp is not taken either.
  const Case cases[] = {
      {"image/jpeg\n", "image/jpeg"},
      {"image/tiff\nimage/png\n", "image/png"},
      {"text/plain;charset=utf-8\nimage/tiff\n", "image/tiff"},
      {"text/plain;charset=utf-8\nUTF8_STRING\n", nullptr},
      {"image/bmp\nimage/png-but-not\n", nullptr},
      {"", nullptr},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.offered);
    // wl-paste appends, so the previous case's calls are removed first.
    std::filesystem::remove(record("wl-paste.calls"));
    writeRecord("offered", one.offered);
    // Where no picture type should be read, PNG bytes are still served, so a read would show up as
    // an extra call.
    const std::vector<uint8_t> served = encodedPicture(one.readType ? one.readType : "image/png");
    testsupport::writeFileBytes(record("served"), {served.begin(), served.end()});

    const auto read = m_clipboard.image();
    ASSERT_TRUE(toolsEnded());
    if (!one.readType) {
      EXPECT_FALSE(read);
      EXPECT_EQ(recorded("wl-paste.calls"), "--list-types\n");
      continue;
    }
    EXPECT_EQ(recorded("wl-paste.calls"), "--list-types\n--type " + std::string(one.readType) + "\n");
    const auto expected = platform::PlatformImage::fromEncodedData(served.data(), served.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(pixelsOf(*read), pixelsOf(*expected));
  }
}

// Every case must fail before wl-copy runs, so its argument record never appears, and stderr must
// hold the case's message.
TEST_F(DesktopClipboardWayland, RefusalsAreLoggedAndStartNoTool) {
  const std::vector<uint8_t> png = encodedPicture("image/png");
  const std::string emptyFolder = m_folder.file("empty");
  std::filesystem::create_directory(emptyFolder);
  struct Case {
    const char* name;
    const char* waylandDisplay;
    const char* path;  // null: the stand-ins first
    std::string type;
    std::vector<uint8_t> bytes;
    const char* logged;
  };
  const Case cases[] = {
      {"no display", nullptr, nullptr, "image/png", png, "No desktop clipboard: neither DISPLAY nor WAYLAND_DISPLAY"},
      {"a type that is no picture", "wayland-0", nullptr, "image/gif", png, "takes no pictures of type \"image/gif\""},
      {"no bytes", "wayland-0", nullptr, "image/png", {}, "No bytes of image/png"},
      {"no wl-copy installed", "wayland-0", emptyFolder.c_str(), "image/png", png, "wl-copy could not be started"},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    // DISPLAY is already cleared by the fixture, so a null WAYLAND_DISPLAY leaves no display at
    // all. The last case keeps wayland-0 but points PATH at an empty folder, so wl-copy cannot be
    // found.
    testsupport::ScopedEnvironment wayland("WAYLAND_DISPLAY", one.waylandDisplay);
    std::optional<testsupport::ScopedEnvironment> path;
    if (one.path) path.emplace("PATH", one.path);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_clipboard.setEncodedImage(one.bytes, one.type));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(one.logged), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(record("wl-copy.arguments")));
  }
}

// The offered list and the served bytes are both ready, so any run of wl-paste or wl-copy would
// leave a record file behind.
TEST_F(DesktopClipboardWayland, WithoutADisplayNothingIsReadOrWritten) {
  testsupport::ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
  writeRecord("offered", "image/png\n");
  const std::vector<uint8_t> png = encodedPicture("image/png");
  testsupport::writeFileBytes(record("served"), {png.begin(), png.end()});
  EXPECT_FALSE(m_clipboard.image());
  EXPECT_FALSE(m_clipboard.setImage(platform::PlatformImage::fromEncodedData(png.data(), png.size())));
  EXPECT_FALSE(platform::hasDesktopDisplay());
  EXPECT_FALSE(std::filesystem::exists(record("wl-paste.calls")));
  EXPECT_FALSE(std::filesystem::exists(record("wl-copy.arguments")));
}

}  // namespace
}  // namespace desktop_clipboard_test

namespace desktop_clipboard_test {
namespace {

// Runs first with neither variable set, then with only WAYLAND_DISPLAY, to show that a display
// variable decides whether the general clipboard becomes a DesktopClipboard.
TEST(DesktopClipboardInstall, OnlyWhereADisplayExists) {
  testsupport::ScopedEnvironment noX("DISPLAY", nullptr);
  {
    testsupport::ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
    platform::installDesktopClipboardWhereDisplayExists();
    EXPECT_FALSE(dynamic_cast<platform::DesktopClipboard*>(&platform::Clipboard::general()));
  }
  testsupport::ScopedEnvironment wayland("WAYLAND_DISPLAY", "wayland-0");
  platform::installDesktopClipboardWhereDisplayExists();
  EXPECT_TRUE(dynamic_cast<platform::DesktopClipboard*>(&platform::Clipboard::general()));
  platform::Clipboard::install(nullptr);
}

}  // namespace
}  // namespace desktop_clipboard_test
