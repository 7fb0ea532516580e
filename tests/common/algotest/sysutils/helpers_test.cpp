// Sleeping, thread count, file-name and text helpers, the performance counter.
#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <cmath>

#include "algotest/sysutils/FileUtils.h"
#include "algotest/sysutils/PerformanceCounter.h"
#include "algotest/sysutils/StringUtils.h"
#include "algotest/sysutils/SysUtils.h"

namespace {

TEST(WaitMs, SleepsAtLeastTheTimeAndReturnsAtOnceForZeroOrLess) {
  const auto start = std::chrono::steady_clock::now();
  sysutils::wait_ms(0);
  sysutils::wait_ms(-5);
  const auto afterNothing = std::chrono::steady_clock::now();
  sysutils::wait_ms(1005);
  const auto afterSleep = std::chrono::steady_clock::now();
  EXPECT_LT(afterNothing - start, std::chrono::milliseconds(5));
  EXPECT_GE(afterSleep - afterNothing, std::chrono::milliseconds(1005));
}

TEST(OptimalParallelThreads, FollowsTheAffinityMask) {
  cpu_set_t original;
  ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
  // The expected count is the number of CPUs in the process's affinity mask rather than the
  // machine's core count, with 1 as the floor.
  EXPECT_EQ(sysutils::getOptimalParallelThreads(), std::max(1, CPU_COUNT(&original)));

  // Pinned to one CPU the engine starts one worker, not one per core.
  cpu_set_t single;
  CPU_ZERO(&single);
  // Keeps only the lowest CPU the process may run on; the break stops at the first set bit, so the
  // new mask holds exactly one CPU.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &original)) {
      CPU_SET(cpu, &single);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof single, &single), 0);
  EXPECT_EQ(sysutils::getOptimalParallelThreads(), 1);
  // Restores the saved mask so later tests in the same process run on all their CPUs again.
  ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
}

TEST(FileUtils, ExtensionIsTheTextAfterTheLastDot) {
  const struct {
    const char* path;
    const char* extension;
  } cases[] = {
      {"photo.JPG", "JPG"},
      {"archive.tar.Gz", "Gz"},
      {"README", ""},
      {"/home/me/folder.d/file", "d/file"},
      {"trailing.", ""},
  };
  // The extension is the text after the last dot of the whole path, so a dot in a folder name
  // counts too and the folder case yields "d/file", while a name ending in a dot or without one
  // yields an empty string.
  for (const auto& c : cases) EXPECT_EQ(sysutils::FileUtils::getExtension(c.path), c.extension) << c.path;
}

TEST(StringUtils, ToWideConvertsStrictUtf8) {
  using sysutils::StringUtils;
  EXPECT_EQ(StringUtils::toWide(""), u"");
  EXPECT_EQ(StringUtils::toWide("abc"), u"abc");
  EXPECT_EQ(StringUtils::toWide("caf\xC3\xA9"), u"caf\u00E9");
  EXPECT_EQ(StringUtils::toWide("\xE2\x82\xAC"), u"\u20AC");
  // U+1F600 lies above U+FFFF, so it becomes a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose
  // top ten bits 0x3D give 0xD800 + 0x3D = 0xD83D and whose low ten bits 0x200 give 0xDC00 + 0x200
  // = 0xDE00.
  const std::u16string pair = StringUtils::toWide("\xF0\x9F\x98\x80");  // U+1F600
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_EQ(pair[0], 0xD83D);
  EXPECT_EQ(pair[1], 0xDE00);
}

TEST(StringUtils, ToWideRejectsMalformedInputWhole) {
  const char* malformed[] = {
      "ab\xE2\x82",          // ends inside a sequence
      "\xC0\xAF",            // overlong "/"
      "\xED\xA0\x80",        // a surrogate encoded in UTF-8
      "\xF4\x90\x80\x80",    // above U+10FFFF
      "x\x80y",              // stray continuation byte
      "\xC3\x28",            // lead byte without its continuation
  };
  // Any malformed sequence empties the whole result, so even the valid "ab" before a cut sequence
  // is not returned.
  for (const char* text : malformed) EXPECT_EQ(sysutils::StringUtils::toWide(text), u"") << text;
}

TEST(PerformanceCounter, MeasuresElapsedSecondsMonotonically) {
  ref_ptr<sysutils::PerformanceCounter> counter = sysutils::createPerformanceCounter();
  const double first = counter->elapsedSeconds();
  sysutils::wait_ms(20);
  const double second = counter->elapsedSeconds();
  EXPECT_GE(first, 0.0);
  // The bound of 0.019 s leaves 1 ms of slack below the 20 ms wait.
  EXPECT_GE(second - first, 0.019);
  counter->restart();
  // After restart the count begins again from zero, so it reads less than the time already
  // measured.
  EXPECT_LT(counter->elapsedSeconds(), second);
}

}  // namespace
