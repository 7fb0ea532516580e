// Device information: typing by model and by screen, retina and suffix rules per profile, screen
// tests, free memory and free disk.
#include "iOSUtils/SysInfo/SysInfo.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>
#include <vector>

#include "tests/support/SysInfoTestApi.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::UserInterfaceIdiom;
constexpr UserInterfaceIdiom Phone = UserInterfaceIdiom::Phone;
constexpr UserInterfaceIdiom Pad = UserInterfaceIdiom::Pad;

// Width and height are in points. The expected type, retina flag and name follow the profile.
struct ScreenCase {
  UserInterfaceIdiom idiom;
  double width, height, scale;
  const char* model;
  int type;
  bool retina;
  const char* name;
};

// Simulator screens are typed by their longer side times the scale: 480 by 320 at 2 is 960 pixels,
// type 11, whatever the orientation. An unrecognised size such as 700 at 2 (1400) falls to type 2,
// and 1366 at 2 (2732) is type 24 but still named "iPad 3". For unknown Pad models, the retina
// boundary lies between 512.5 and 513 points of width.
TEST(SysInfo, TypesTheDeviceByModelOrBySimulatorScreen) {
  const ScreenCase cases[] = {
      // Known models: the table decides; types 14 to 254 are retina except 17.
      {Phone, 320, 568, 2, "iPhone6,2", 18, true, "iPhone 5s (iPhone6,2)"},
      {Pad, 1024, 768, 2, "iPad3,3", 14, true, "iPad 3 (iPad3,3)"},
      {Pad, 1024, 768, 2, "iPad4,6", 16, true, "iPad Mini Retina (iPad4,6)"},
      {Pad, 1024, 768, 2, "iPad2,5", 17, false, "iPad Mini (iPad2,5)"},
      {Phone, 320, 480, 2, "iPhone4,1", 11, true, "iPhone 4S (iPhone4,1)"},
      {Phone, 320, 480, 1, "iPhone3,2", 10, false, "iPhone 4 (iPhone3,2)"},
      {Phone, 320, 568, 2, "iPhone5,3", 13, true, "iPhone 5c (iPhone5,3)"},
      // Unknown models: type 255, their own name, retina by the screen's width.
      {Phone, 320, 480, 1, "Phone99,1", 255, false, "Phone99,1"},
      {Phone, 320, 480, 2, "Phone99,1", 255, true, "Phone99,1"},
      {Pad, 512.5, 700, 2, "Pad99,1", 255, false, "Pad99,1"},
      {Pad, 513, 700, 2, "Pad99,1", 255, true, "Pad99,1"},
      // The simulator by its longer side in pixels.
      {Phone, 320, 480, 1, "x86_64", 5, false, "iPhone 3GS"},
      {Phone, 640, 960, 1, "x86_64", 11, true, "iPhone 4"},
      {Phone, 480, 320, 2, "x86_64", 11, true, "iPhone 4"},
      {Phone, 320, 568, 2, "x86_64", 18, true, "iPhone 5s"},
      {Phone, 375, 667, 2, "x86_64", 19, true, "iPhone 6"},
      {Phone, 360, 640, 3, "x86_64", 20, true, "iPhone 6 Plus"},
      {Phone, 414, 736, 3, "x86_64", 20, true, "iPhone 6 Plus"},
      {Phone, 400, 700, 2, "x86_64", 2, true, "iPhone 3G"},
      {Pad, 1024, 768, 1, "x86_64", 17, false, "iPad Mini"},
      {Pad, 1024, 768, 2, "x86_64", 14, true, "iPad 3"},
      {Pad, 768, 1024, 2, "x86_64", 14, true, "iPad 3"},
      {Pad, 1366, 1024, 2, "x86_64", 24, true, "iPad 3"},
  };
  for (const ScreenCase& c : cases) {
    const SysInfo info(SysInfoTestApi::profile(c.idiom, c.width, c.height, c.scale, c.model));
    const std::string label = std::string(c.model) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                              "@" + std::to_string(c.scale);
    EXPECT_EQ(info.getDeviceType(), c.type) << label;
    EXPECT_EQ(info.getIsRetinaDisplay(), c.retina) << label;
    EXPECT_EQ(info.platformTypeString(), c.name) << label;
    // Being a Pad is decided by the idiom alone, not by the model.
    EXPECT_EQ(info.getIsiPadDevice(), c.idiom == Pad) << label;
  }
}

// The scale mark goes before the last extension of the file name only, so a dot in a folder name
// is skipped. "~ipad" follows the scale mark on a Pad, a phone at scale 1 gets nothing, and an
// empty name stays empty.
TEST(SysInfo, SuffixesNamesByRetinaScreenSizeAndIdiom) {
  struct Case {
    UserInterfaceIdiom idiom;
    double width, height, scale;
    const char* name;
    const char* suffixed;
  };
  const Case cases[] = {
      {Phone, 320, 480, 1, "button.png", "button.png"},
      {Phone, 414, 736, 3, "button.png", "button@3x.png"},
      {Phone, 736, 414, 3, "button.png", "button@3x.png"},
      {Phone, 320, 568, 2, "button.png", "button@2x.png"},
      {Phone, 320, 568, 2, "button", "button@2x"},
      {Phone, 320, 568, 2, "dir.v2/button", "dir.v2/button@2x"},
      {Phone, 320, 568, 2, "a.b.jpg", "a.b@2x.jpg"},
      {Phone, 320, 568, 2, "", ""},
      {Pad, 1024, 768, 2, "button.png", "button@2x~ipad.png"},
      {Pad, 1024, 768, 1, "button.png", "button~ipad.png"},
      {Pad, 1024, 768, 1, "button", "button~ipad"},
  };
  for (const Case& c : cases) {
    // The profile holds for the static call only while device lives.
    SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(c.idiom, c.width, c.height, c.scale));
    EXPECT_EQ(SysInfo::appendDeviceSuffics(c.name), c.suffixed) << c.name << " at " << c.width << "x" << c.height;
  }
}

// Both screen tests hold for every 6-class size. The coefficients also depend on the width:
// iPhone8,1 at 375 points gives the iPhone 6 pair, at 320 it gives one.
TEST(SysInfo, ScreenSizeTestsAndCoefficients) {
  struct Case {
    UserInterfaceIdiom idiom;
    double width, height, scale;
    const char* model;
    bool fiveAndHalfInch, fourInch;
    std::pair<double, double> coefficients;
  };
  const std::pair<double, double> one{1, 1}, six{1.232985, 1.235532}, sixPlus{1.392924, 1.395104};
  const Case cases[] = {
      {Phone, 414, 736, 3, "x86_64", true, true, sixPlus},
      {Phone, 736, 414, 3, "x86_64", true, true, sixPlus},
      {Phone, 360, 640, 3, "x86_64", true, true, six},
      {Phone, 375, 667, 2, "x86_64", true, true, six},
      {Phone, 375, 667, 2, "iPhone8,1", true, true, six},
      {Phone, 320, 667, 2, "iPhone8,1", true, true, one},
      {Phone, 320, 568, 2, "x86_64", false, true, one},
      {Phone, 320, 480, 2, "x86_64", false, false, one},
      {Pad, 1366, 1024, 2, "x86_64", false, false, one},
  };
  for (const Case& c : cases) {
    SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(c.idiom, c.width, c.height, c.scale, c.model));
    EXPECT_EQ(SysInfo::is5_5InchDisplay(), c.fiveAndHalfInch) << c.width << "x" << c.height << "@" << c.scale;
    EXPECT_EQ(SysInfo::is4InchDisplay(), c.fourInch) << c.width << "x" << c.height << "@" << c.scale;
    // sharedInfo reflects the scoped profile, so it is read here inside the scope.
    EXPECT_EQ(SysInfo::sharedInfo().getIphone6ScreenCoefs(), c.coefficients) << c.model << " " << c.width;
  }
}

TEST(SysInfo, ThreadsAskingAtOnceShareOneObject) {
  // GL job threads ask for the device while the main thread does: all must get the same object.
  constexpr int KThreads = 8;
  std::vector<const SysInfo*> seen(KThreads);
  std::atomic<int> waiting{KThreads};
  std::vector<std::thread> threads;
  for (int i = 0; i < KThreads; ++i) {
    threads.emplace_back([&, i] {
      // Each thread counts itself in and then spins until all have arrived, so their first calls
      // overlap as closely as possible.
      for (--waiting; waiting > 0;) std::this_thread::yield();
      seen[i] = &SysInfo::sharedInfo();
    });
  }
  for (std::thread& thread : threads) thread.join();
  // All results must equal the object the main thread gets.
  for (const SysInfo* info : seen) EXPECT_EQ(info, &SysInfo::sharedInfo());
}

TEST(SysInfo, AvailableMemoryIsMemAvailableCappedByTheControlGroup) {
  testsupport::TemporaryFolder folder;
  const std::filesystem::path root = folder.path();
  // MemAvailable of 2097152 kB is 2048 MiB, the figure expected whenever no control group limit
  // applies.
  std::ofstream(root / "meminfo") << "MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    2097152 kB\n";
  platform::MemorySources sources{(root / "meminfo").string(), (root / "self-cgroup").string(), (root / "cg").string()};

  // "0::/" is the root group, and the root has no limit files here.
  std::ofstream(root / "self-cgroup") << "0::/\n";
  EXPECT_DOUBLE_EQ(SysInfo::availableMemoryMiB(sources), 2048.0) << "no control group files: MemAvailable";

  std::filesystem::create_directories(root / "cg/app.slice/job");
  std::ofstream(root / "self-cgroup") << "0::/app.slice/job\n";
  // "max" on the job means no limit of its own, so the parent's limit applies: 1024 MiB less 1000
  // used leaves 24.
  std::ofstream(root / "cg/app.slice/job/memory.max") << "max\n";
  std::ofstream(root / "cg/app.slice/memory.max") << 1024 * 1048576ull << "\n";
  std::ofstream(root / "cg/app.slice/memory.current") << 1000 * 1048576ull << "\n";
  EXPECT_DOUBLE_EQ(SysInfo::availableMemoryMiB(sources), 24.0) << "the parent's limit less its usage";

  std::filesystem::create_directories(root / "cg/memory/docker");
  // On a first-version line, only the entry naming the memory controller is used: 512 MiB less 128
  // used leaves 384.
  std::ofstream(root / "self-cgroup") << "12:cpu,cpuacct:/docker\n4:memory:/docker\n";
  std::ofstream(root / "cg/memory/docker/memory.limit_in_bytes") << 512 * 1048576ull << "\n";
  std::ofstream(root / "cg/memory/docker/memory.usage_in_bytes") << 128 * 1048576ull << "\n";
  EXPECT_DOUBLE_EQ(SysInfo::availableMemoryMiB(sources), 384.0) << "the first version's memory controller";
  // This figure counts as no limit, so the result goes back to MemAvailable.
  std::ofstream(root / "cg/memory/docker/memory.limit_in_bytes") << 9223372036854771712ull << "\n";
  EXPECT_DOUBLE_EQ(SysInfo::availableMemoryMiB(sources), 2048.0) << "its huge number means no limit";

  // Without meminfo the assumed figure is returned and a message goes to stderr.
  sources.meminfo = (root / "missing").string();
  testing::internal::CaptureStderr();
  EXPECT_DOUBLE_EQ(SysInfo::availableMemoryMiB(sources), SysInfo::KAssumedAvailableMemoryMiB);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot read MemAvailable from"), std::string::npos);
  EXPECT_GT(SysInfo::sharedInfo().getAvailableMemory(), 0.0);
  EXPECT_LT(SysInfo::sharedInfo().getAvailableMemory(), 1e9) << "a sane figure from this machine";
}

TEST(SysInfo, FreeDiskspaceSubtractsTheBytesWaitingAndStopsAtZero) {
  struct Case {
    uint64_t freeBytes, waiting, expected;
  };
  // The waiting bytes are subtracted and the result stops at zero: 60 less 100 gives 0. The
  // largest value less one shows that no overflow occurs.
  for (const Case& c : {Case{60, 100, 0}, Case{100, 100, 0}, Case{160, 100, 60},
                        Case{(uint64_t{1} << 40) + 1, 0, (uint64_t{1} << 40) + 1},
                        Case{std::numeric_limits<uint64_t>::max(), 1, std::numeric_limits<uint64_t>::max() - 1}}) {
    EXPECT_EQ(SysInfo::remainingDiskspace(c.freeBytes, c.waiting), c.expected) << c.freeBytes << " - " << c.waiting;
  }

  testsupport::TemporaryFolder folder;
  struct statvfs volume {};
  ASSERT_EQ(statvfs(folder.path().c_str(), &volume), 0);
  // The test's own reading of the space an unprivileged user can fill: available blocks times the
  // fragment size.
  const uint64_t available = static_cast<uint64_t>(volume.f_bavail) * volume.f_frsize;
  ASSERT_GT(available, 1000000u);
  // The volume may change a little between the two reads; a megabyte covers it.
  EXPECT_NEAR(static_cast<double>(SysInfo::freeDiskspace(folder.path().string(), 500000)),
              static_cast<double>(available - 500000), 1e6);
  // Waiting bytes beyond any free space give zero.
  EXPECT_EQ(SysInfo::freeDiskspace(folder.path().string(), std::numeric_limits<uint64_t>::max()), 0u);
}

TEST(SysInfo, AnUnreadableVolumeCountsAsFull) {
  testing::internal::CaptureStderr();
  // A volume that cannot be read gives zero and logs the POSIX error, code 2 being "no such file
  // or directory".
  EXPECT_EQ(SysInfo::freeDiskspace("/nonexistent/folder", 0), 0u);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Error Obtaining System Memory Info: Domain = POSIX, Code = 2"),
            std::string::npos);
}

}  // namespace
