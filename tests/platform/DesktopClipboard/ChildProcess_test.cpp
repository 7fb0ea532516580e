// Tool processes: arguments reach the tool untouched by any shell, every wait is bounded, a tool
// that stops reading fails the write instead of killing us, and no ended tool stays a zombie.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "DesktopClipboardTestSupport.h"
#include "platform/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace desktop_clipboard_test {
namespace {

std::string asText(const std::optional<std::vector<uint8_t>>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

TEST(ChildProcess, ArgumentsReachTheToolAsGivenWithoutAShell) {
  // Separators, a $ variable, a glob and quotes all come back literally, which only happens when
  // the arguments bypass a shell.
  const auto output = platform::runChildForOutput({"printf", "%s|", "a b; echo injected", "$HOME", "*", "'q'"});
  EXPECT_EQ(asText(output), "a b; echo injected|$HOME|*|'q'|");
}

TEST(ChildProcess, RunForOutputAnswersNoneWithTheReasonLogged) {
  using namespace std::chrono_literals;
  struct Case {
    std::vector<std::string> argv;
    platform::ChildOutputLimits limits;
    const char* logged;
  };
  // One case for each logged reason: the tool cannot be started, it exits nonzero, it gives no end
  // of output within the time limit, or it writes past the byte limit.
  const Case cases[] = {
      {{"mendora-no-such-tool"}, {}, "mendora-no-such-tool could not be started"},
      {{"false"}, {}, "false ended with status 1"},
      {{"sleep", "30"}, {100ms, 1024}, "sleep gave no end of output within 100 ms"},
      {{"head", "-c", "100000", "/dev/zero"}, {5000ms, 1000}, "head wrote more than 1000 bytes"},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.argv.front());
    testing::internal::CaptureStderr();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(platform::runChildForOutput(one.argv, one.limits));
    // Every case must end well inside 10 s; for sleep 30 this means the tool is killed at its
    // limit, not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "a killed tool must not be waited for";
    EXPECT_NE(testing::internal::GetCapturedStderr().find(one.logged), std::string::npos);
  }
  // Once all cases are done, no child of this process may remain: every tool was reaped.
  EXPECT_TRUE(eventually([] { return childrenOfThisProcess().empty(); }));
}

TEST(ChildProcess, TheInputReachesTheToolWhichIsReapedWhenItEnds) {
  testsupport::TemporaryFolder folder;
  const std::string copy = folder.file("copy");
  std::vector<uint8_t> input(300000);  // more than a pipe holds: the writer must wait for the reader
  // i×7 cut to a byte gives a changing pattern, so dropped or reordered bytes show up in the
  // comparison.
  for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<uint8_t>(i * 7);
  // The call returns once the input is handed over; dd may still be writing, so the copy's size is
  // waited for.
  ASSERT_TRUE(platform::startChildWithInput({"dd", "status=none", "of=" + copy}, input));
  EXPECT_TRUE(eventually([&] { return testsupport::readFileBytes(copy).size() == input.size(); }));
  const std::vector<unsigned char> written = testsupport::readFileBytes(copy);
  EXPECT_TRUE(std::equal(written.begin(), written.end(), input.begin(), input.end()));
  EXPECT_TRUE(eventually([] { return childrenOfThisProcess().empty(); })) << "the ended tool was never reaped";
}

TEST(ChildProcess, AToolThatTakesNoInputFailsTheWriteAndIsLogged) {
  // 4 << 20 is 4194304 bytes, far more than a pipe holds, so the write is still going when "true"
  // exits without reading.
  const std::vector<uint8_t> input(4 << 20, 0x5a);
  testing::internal::CaptureStderr();
  // Without SIGPIPE handled the process would end here.
  EXPECT_FALSE(platform::startChildWithInput({"true"}, input));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("true took"), std::string::npos);
  EXPECT_TRUE(eventually([] { return childrenOfThisProcess().empty(); }));
}

TEST(ChildProcess, AToolThatNeverReadsIsStoppedAtTheDeadline) {
  using namespace std::chrono_literals;
  const std::vector<uint8_t> input(4 << 20, 0x5a);
  testing::internal::CaptureStderr();
  // sleep never reads, so the write stalls until the 200 ms deadline ends it.
  EXPECT_FALSE(platform::startChildWithInput({"sleep", "30"}, input, 200ms));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("before the deadline"), std::string::npos);
  EXPECT_TRUE(eventually([] { return childrenOfThisProcess().empty(); })) << "the stopped tool must be killed and reaped";
}

TEST(ChildProcess, AToolEndingWithAnErrorIsLoggedWhenReaped) {
  testing::internal::CaptureStderr();
  // The call succeeds because cat takes all the input; exit status 3 only appears in the log once
  // the child is reaped.
  EXPECT_TRUE(platform::startChildWithInput({"sh", "-c", "cat >/dev/null; exit 3"}, {1, 2, 3}));
  EXPECT_TRUE(eventually([] { return childrenOfThisProcess().empty(); }));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("sh ended with status 3"), std::string::npos);
}

}  // namespace
}  // namespace desktop_clipboard_test
