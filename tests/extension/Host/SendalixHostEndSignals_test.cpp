// The end signals caught while an edit runs: each makes the descriptor readable and the process goes on; the earlier handlers come back. And sendalix-host asked to end at each moment of an edit: before Done the edit ends as closing the window does, once Done has begun the output is written.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "extension/Host/SendalixHostEndSignals.h"
#include "platform/ContentEditingAdjustmentRecord.h"
#include "platform/PlatformImage.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"

namespace sendalix_host_end_signals_test {
namespace {

using sendalix_host::EndSignals;

volatile std::sig_atomic_t g_earlierHandlerSaw = 0;

extern "C" void earlierHandler(int signal) { g_earlierHandlerSaw = signal; }

bool readable(int descriptor) {
  pollfd watched{descriptor, POLLIN, 0};
  return poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

// A handler of the test's own stands for libgimp's, put back after each case.
class SendalixHostEndSignals : public testing::Test {
 protected:
  void SetUp() override {
    g_earlierHandlerSaw = 0;
    struct sigaction earlier {};
    earlier.sa_handler = earlierHandler;
    sigemptyset(&earlier.sa_mask);
    for (size_t at = 0; at < std::size(KSignals); ++at) ASSERT_EQ(sigaction(KSignals[at], &earlier, &m_before[at]), 0);
  }
  void TearDown() override {
    for (size_t at = 0; at < std::size(KSignals); ++at) sigaction(KSignals[at], &m_before[at], nullptr);
  }

  static constexpr int KSignals[] = {SIGTERM, SIGINT, SIGHUP};
  struct sigaction m_before[std::size(KSignals)] {};
};

// raise runs the handler on this thread before it returns: no wait is needed.
TEST_F(SendalixHostEndSignals, EachSignalOnlyMakesTheDescriptorReadable) {
  for (const int signal : KSignals) {
    SCOPED_TRACE(strsignal(signal));
    const std::unique_ptr<EndSignals> caught = EndSignals::catchWhileAlive();
    ASSERT_TRUE(caught);
    EXPECT_FALSE(readable(caught->descriptor()));
    ASSERT_EQ(raise(signal), 0);
    EXPECT_TRUE(readable(caught->descriptor()));
    EXPECT_EQ(g_earlierHandlerSaw, 0) << "the earlier handler ran while the signals were caught";
  }
}

TEST_F(SendalixHostEndSignals, TheEarlierHandlersComeBackOnceCaughtNoMore) {
  EndSignals::catchWhileAlive().reset();
  for (const int signal : KSignals) {
    SCOPED_TRACE(strsignal(signal));
    g_earlierHandlerSaw = 0;
    ASSERT_EQ(raise(signal), 0);
    EXPECT_EQ(g_earlierHandlerSaw, signal);
  }
}

// A photo whose finish takes a tenth of a second and more: a signal sent at once when Done begins
// comes while the plug-in still renders.
constexpr int KEndAskedPhotoWidth = 2000;
constexpr int KEndAskedPhotoHeight = 1500;

// When the host is asked to end: once the marker has come, Done pressed before it or not; and the
// host's exit status then.
struct EndAskedMoment {
  const char* marker;
  bool donePressed;
  int status;
};

void PrintTo(const EndAskedMoment& moment, std::ostream* stream) { *stream << '"' << moment.marker << '"'; }

// Each moment with each signal to end: a logout's SIGTERM, Ctrl+C's SIGINT and a closed terminal's
// SIGHUP.
class SendalixHostAskedToEnd : public testing::TestWithParam<std::tuple<EndAskedMoment, int>> {};

TEST_P(SendalixHostAskedToEnd, BeforeDoneWritesNothingOnceDoneHasBegunWritesTheEdit) {
  const auto& [moment, signal] = GetParam();
  SCOPED_TRACE(strsignal(signal));
  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg"), output = folder.file("edited.jpg"),
                    adjustment = folder.file("edited.plist");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, KEndAskedPhotoWidth, KEndAskedPhotoHeight));
  testsupport::DrivenProcess child(SENDALIX_HOST_PROGRAM, {photo, output, adjustment},
                                   testsupport::offscreenProgramEnvironment(folder.path()));
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.waitForMarker("loaded") && child.send("wait-idle")) << child.transcript();
  if (moment.donePressed) {
    ASSERT_TRUE(child.send("click-text Done"));
  }
  ASSERT_TRUE(child.waitForMarker(moment.marker)) << child.transcript();
  child.kill(signal);

  ASSERT_EQ(child.waitForExit(), moment.status) << child.transcript();
  if (moment.status == 0) {
    const auto header = platform::PlatformImage::readHeader(output);
    ASSERT_TRUE(header) << "no edited photo";
    EXPECT_EQ(header->pixelWidth, KEndAskedPhotoWidth);
    EXPECT_EQ(header->pixelHeight, KEndAskedPhotoHeight);
    EXPECT_TRUE(platform::readAdjustmentRecordFile(adjustment)) << "no adjustment record";
  } else {
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_FALSE(std::filesystem::exists(adjustment));
  }
  // Nothing of the plug-in's rendering is left behind either way.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().filename().string().find("rendered"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    MomentsAndSignals, SendalixHostAskedToEnd,
    testing::Combine(testing::Values(EndAskedMoment{"done wait-idle", false, 1},
                                     // The plug-in renders the edit; the window is still up.
                                     EndAskedMoment{"edit handing back", true, 0},
                                     // The window has closed; the host writes the files.
                                     EndAskedMoment{"edit handed back", true, 0}),
                     testing::Values(SIGTERM, SIGINT, SIGHUP)));

}  // namespace
}  // namespace sendalix_host_end_signals_test
