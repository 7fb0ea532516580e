// A program's own folder name inside the XDG folders, and the machine's physical memory from meminfo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/AppFolders.h"
#include "platform/SystemMemory.h"
#include "tests/support/FileModes.h"
#include "tests/support/ProgramNameTestApi.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

// With every XDG_*_HOME unset, each folder falls back to its default under HOME, and the current
// program's name is the last path component.
TEST(AppFoldersName, AnotherProgramsFoldersTakeItsNameInEveryXdgFolder) {
  testsupport::TemporaryFolder home;
  testsupport::ScopedEnvironment homeEnvironment("HOME", home.path().c_str());
  // A null value asks for each variable to be unset, so only HOME decides the folders below.
  testsupport::ScopedEnvironment state("XDG_STATE_HOME", nullptr), config("XDG_CONFIG_HOME", nullptr),
      cache("XDG_CACHE_HOME", nullptr), data("XDG_DATA_HOME", nullptr);
  // Kept in an optional so that the emplace further down can switch to another name partway
  // through the test.
  std::optional<ProgramNameTestApi::ScopedName> name(std::in_place, "sendalix");
  const std::filesystem::path h = home.path();
  EXPECT_EQ(platform::temporaryFolder(), (h / ".local/state/sendalix/tmp").string());
  EXPECT_EQ(platform::applicationHomeFolder(), (h / ".local/state/sendalix").string());
  EXPECT_EQ(platform::configFolder(), (h / ".config/sendalix").string());
  EXPECT_EQ(platform::cachesFolder(), (h / ".cache/sendalix").string());
  EXPECT_EQ(platform::dataFolder(), (h / ".local/share/sendalix").string());
  // Documents sits inside the data folder and tmp inside the state folder, e.g.
  // HOME/.local/share/sendalix/Documents.
  EXPECT_EQ(platform::documentsFolder(), (h / ".local/share/sendalix/Documents").string());
  // Asking for sendalix's folders must not create any folder under the other program's name.
  EXPECT_FALSE(std::filesystem::exists(h / ".local/state/mendora")) << "nothing of the application's is made";

  // optional::emplace destroys the current ScopedName before constructing the new one, so the two
  // names never overlap.
  name.emplace("mendora");
  EXPECT_EQ(platform::temporaryFolder(), (h / ".local/state/mendora/tmp").string());
}

// Every folder of the program's own holds photos, sessions or secrets: the user's alone, also when
// an older version made it open to others, under either program's name; the desktop entries'
// folder, which is not the program's own, follows the umask.
TEST(AppFoldersAccess, TheProgramsFoldersAreTheUsersAlone) {
  // Under umask 022 a new folder would get 0755, so a 0700 result shows that the mode is set by
  // the code, not left to the umask.
  const testsupport::ScopedUmask umask(022);
  for (const char* program : {"mendora", "sendalix"}) {
    SCOPED_TRACE(program);
    const ProgramNameTestApi::ScopedName name(program);
    testsupport::TemporaryFolder home;
    testsupport::ScopedEnvironment config("XDG_CONFIG_HOME", home.file("config").c_str()),
        data("XDG_DATA_HOME", home.file("data").c_str()), cache("XDG_CACHE_HOME", home.file("cache").c_str()),
        state("XDG_STATE_HOME", home.file("state").c_str());
    const std::filesystem::path own = program;
    // Creates each folder as an older version would have left it: the parents get 0755 through the
    // umask and the leaves through permissions. The check below therefore covers folders that
    // already exist, not only new ones.
    for (const std::string older : {"config" / own, "cache" / own, "state" / own / "tmp", "data" / own / "Documents"}) {
      std::filesystem::create_directories(home.file(older));
      std::filesystem::permissions(home.file(older), std::filesystem::perms(0755));
    }
    // All six accessors must answer with mode 0700, every one of which existed beforehand at 0755.
    for (const std::string& folder : {platform::temporaryFolder(), platform::applicationHomeFolder(),
                                      platform::cachesFolder(), platform::documentsFolder(), platform::dataFolder(),
                                      platform::configFolder()})
      EXPECT_EQ(testsupport::fileMode(folder), 0700u) << folder;
    // The desktop entries' folder keeps 0755, the umask's result.
    EXPECT_EQ(testsupport::fileMode(platform::desktopEntriesFolder()), 0755u);
  }
}

// Only the MemTotal line counts, even though MemAvailable is larger here: 1953124 kB × 1024 =
// 1999998976 bytes.
TEST(PhysicalMemory, IsMemTotalOfMeminfo) {
  testsupport::TemporaryFolder folder;
  platform::MemorySources sources;
  sources.meminfo = folder.file("meminfo");
  std::ofstream(sources.meminfo) << "MemTotal:        1953124 kB\nMemFree:  100 kB\nMemAvailable:    2097152 kB\n";
  EXPECT_EQ(platform::physicalMemoryBytes(sources), uint64_t{1953124} * 1024);
  // The ofstream truncates the file, which now lacks MemTotal, and the answer is an empty
  // optional.
  std::ofstream(sources.meminfo) << "MemFree:  100 kB\n";
  EXPECT_FALSE(platform::physicalMemoryBytes(sources));
  // Without sources given, the machine's real meminfo is read.
  EXPECT_GT(platform::physicalMemoryBytes().value_or(0), 0u) << "this machine's own figure";
}
