// The desktop clipboard on a private Xvfb display through xclip: the bytes of each picture format
// served under their type and read back, a clipboard without a picture, and no tool left unreaped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "DesktopClipboardTestSupport.h"
#include "platform/ChildProcess.h"
#include "platform/DesktopClipboard.h"
#include "platform/PlatformImage.h"
#include "tests/support/ScopedEnvironment.h"

extern char** environ;

namespace desktop_clipboard_test {
namespace {

// One Xvfb for the suite on a display number no other server holds.
class DesktopClipboardXvfb {
 public:
  ~DesktopClipboardXvfb() { stop(); }

  bool start() {
    for (int attempt = 0, display = 100 + ::getpid() % 800; attempt < 20; ++attempt, ++display) {
      if (std::filesystem::exists(socketPath(display)) || std::filesystem::exists(lockPath(display))) continue;
      if (startOn(display)) return true;
    }
    return false;
  }

  void stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
  }

  std::string display() const { return ":" + std::to_string(m_display); }
  int pid() const { return m_pid; }

 private:
  static std::filesystem::path socketPath(int display) { return "/tmp/.X11-unix/X" + std::to_string(display); }
  static std::filesystem::path lockPath(int display) { return "/tmp/.X" + std::to_string(display) + "-lock"; }

  bool startOn(int display) {
    const std::string name = ":" + std::to_string(display);
    const char* argv[] = {"Xvfb", name.c_str(), "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
      m_pid = -1;
      return false;
    }
    m_display = display;
    const bool ready = eventually([&] {
      int status = 0;
      if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;  // another server took the number first
        return true;
      }
      return std::filesystem::exists(socketPath(display));
    });
    if (ready && m_pid > 0) return true;
    stop();
    return false;
  }

  pid_t m_pid = -1;
  int m_display = 0;
};

class DesktopClipboardX11 : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!programOnPath("Xvfb") || !programOnPath("xclip")) return;
    s_server = new DesktopClipboardXvfb;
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
    if (!programOnPath("Xvfb") || !programOnPath("xclip")) {
      GTEST_SKIP() << "Xvfb and xclip are not installed: the X clipboard tests need them "
                      "(apt-get install --no-install-recommends xvfb xclip)";
    }
    ASSERT_TRUE(s_server) << "Xvfb did not start on a free display number";
    m_display.emplace("DISPLAY", s_server->display().c_str());
    m_wayland.emplace("WAYLAND_DISPLAY", nullptr);
  }

  // What xclip itself reads from the clipboard, as another program on the display would.
  static std::optional<std::vector<uint8_t>> xclipOutput(const std::string& target) {
    return platform::runChildForOutput({"xclip", "-selection", "clipboard", "-t", target, "-o"});
  }
  static std::string offeredTypes() {
    const auto listing = xclipOutput("TARGETS");
    return listing ? std::string(listing->begin(), listing->end()) : "";
  }

  static DesktopClipboardXvfb* s_server;
  std::optional<testsupport::ScopedEnvironment> m_display;
  std::optional<testsupport::ScopedEnvironment> m_wayland;
  platform::DesktopClipboard m_clipboard;
};

DesktopClipboardXvfb* DesktopClipboardX11::s_server = nullptr;

class DesktopClipboardX11Formats : public DesktopClipboardX11, public testing::WithParamInterface<const char*> {};

TEST_P(DesktopClipboardX11Formats, ServesTheBytesUnderTheirTypeAndReadsThePictureBack) {
  const std::string type = GetParam();
  const std::vector<uint8_t> bytes = encodedPicture(type);
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(m_clipboard.setEncodedImage(bytes, type));

  // The tool takes the selection in its own time after the call returns.
  EXPECT_TRUE(eventually([&] { return offeredTypes().find(type + "\n") != std::string::npos; })) << offeredTypes();
  EXPECT_EQ(xclipOutput(type), bytes) << "the clipboard must serve the bytes as they were given";

  const auto expected = platform::PlatformImage::fromEncodedData(bytes.data(), bytes.size());
  const auto read = m_clipboard.image();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->pixelWidth(), expected->pixelWidth());
  EXPECT_EQ(read->pixelHeight(), expected->pixelHeight());
  EXPECT_EQ(pixelsOf(*read), pixelsOf(*expected));

  // xclip's first process ends once its background copy serves the selection; it must be reaped.
  EXPECT_TRUE(eventually([] {
    const auto children = childrenOfThisProcess();
    return children.size() == 1 && children.front() == s_server->pid();
  }));
}

INSTANTIATE_TEST_SUITE_P(EachPictureFormat, DesktopClipboardX11Formats,
                         testing::Values("image/jpeg", "image/png", "image/tiff"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(std::string("image/").size());
                         });

TEST_F(DesktopClipboardX11, APictureIsServedAsPng) {
  const std::vector<uint8_t> png = encodedPicture("image/png");
  const auto picture = platform::PlatformImage::fromEncodedData(png.data(), png.size());
  ASSERT_TRUE(m_clipboard.setImage(picture));
  EXPECT_TRUE(eventually([&] {
    const auto served = xclipOutput("image/png");
    if (!served) return false;
    const auto decoded = platform::PlatformImage::fromEncodedData(served->data(), served->size());
    return decoded && pixelsOf(*decoded) == pixelsOf(*picture);
  }));
}

TEST_F(DesktopClipboardX11, TextOnTheClipboardIsNoPicture) {
  const std::string text = "not a picture";
  ASSERT_TRUE(platform::startChildWithInput({"xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-i"},
                                            {text.begin(), text.end()}));
  ASSERT_TRUE(eventually([&] { return offeredTypes().find("UTF8_STRING") != std::string::npos; }));
  EXPECT_FALSE(m_clipboard.image());
}

}  // namespace
}  // namespace desktop_clipboard_test
