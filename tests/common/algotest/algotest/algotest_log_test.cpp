// The error log's line format, cuts, and the dropped-message notice.
#include "algotest/algotest/algotest_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The notice printed in place of a dropped message.
const std::string KNotice = "SOME ERROR MESSAGES ARE NOT DISPLAYED. CHECK algotest_log (isErrorEnabled) FOR DETAILS.\n";

// A template rather than a function pointer, so the lambdas below may capture locals.
template <class Log>
std::string captured(Log log) {
  testing::internal::CaptureStderr();
  log();
  return testing::internal::GetCapturedStderr();
}

TEST(LogError, LineHasFileNameLineFunctionAndMessage) {
  // The directory part of the file path is dropped, and the line reads name(line) function:
  // message with a newline added.
  EXPECT_EQ(captured([] { algotest::logError("/src/engine/Canvas.cpp", 42, "draw", "tile %d,%d: bad", 3, 4); }),
            "Canvas.cpp(42) draw: tile 3,4: bad\n");
  EXPECT_EQ(captured([] { algotest::logError("plain.cpp", 1, "f", "later TODO: kept"); }),
            "plain.cpp(1) f: later TODO: kept\n");
}

TEST(LogError, PlatformFormTakesObjectPlaceholders) {
  EXPECT_EQ(captured([] {
              // In the platform form %@ takes the next argument as text and %% gives a literal
              // percent sign, so "100%%@" prints as 100%@.
              algotest::logError("a/View.mm", 7, "View", algotest::PlatformString{"%@ failed with %d (100%%@)"},
                                 "folder", 5);
            }),
            "View.mm(7) View: folder failed with 5 (100%@)\n");
}

TEST(LogError, LongPrefixAndMessageAreCut) {
  const std::string longFunction(300, 'f');
  const std::string prefixOnly = captured([&] { algotest::logError("x.cpp", 1, longFunction.c_str(), "%s", "msg"); });
  // The prefix is cut to 255 characters: "x.cpp(1) " takes 9, leaving 246 f's, and the cut also
  // loses the ": " separator, so the message follows directly.
  EXPECT_EQ(prefixOnly, "x.cpp(1) " + std::string(255 - 9, 'f') + "msg\n");

  const std::string longMessage(5000, 'm');
  const std::string line = captured([&] { algotest::logError("x.cpp", 1, "f", "%s", longMessage.c_str()); });
  // A 5000-character message is cut to 2046 characters of line plus the newline.
  ASSERT_EQ(line.size(), 2046u + 1u);
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(line.substr(0, 12), "x.cpp(1) f: ");
}

// The notice flags live for the whole process and other tests of this binary log dropped messages
// too, so the sequence runs in a freshly started copy of the binary.
TEST(LogError, DroppedMessagesPrintTheNoticeOncePerForm) {
  // The threadsafe style runs the child as a fresh start of the binary, so the notice flags start
  // unset there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto sequence = [] {
    std::string printed;
    // The first dropped plain-form message prints the notice; the second prints nothing.
    printed += captured([] { algotest::logError("x.cpp", 1, "f", "TODO: later"); });
    printed += captured([] { algotest::logError("x.cpp", 1, "f", "ImgProvider: %d", 1); });
    printed += "|";
    // The platform form has its own flag, so its first dropped message prints the notice again and
    // its second prints nothing.
    printed += captured([] { algotest::logError("x.cpp", 1, "f", algotest::PlatformString{"ImgProvider: x"}); });
    printed += captured([] { algotest::logError("x.cpp", 1, "f", algotest::PlatformString{"TODO: y"}); });
    const bool expected = printed == KNotice + "|" + KNotice;
    std::exit(expected ? 0 : 1);
  };
  EXPECT_EXIT(sequence(), testing::ExitedWithCode(0), "");
}

}  // namespace
