// Whether the last session can be restored: listed by the store, both documents readable and long enough.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "Retouch/Sources/UserInterface/Settings.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"

namespace {

namespace fs = std::filesystem;

// Writes count copies of 'x', so the file is exactly count bytes long; the stream is a temporary,
// so the file is closed before the next statement runs.
void writeBytes(const fs::path& path, int count) { std::ofstream(path, std::ios::binary) << std::string(count, 'x'); }

TEST(CanRestoreLastSession, NeedsBothDocumentsOfTheListedLastSessionAtEightyBytes) {
  constexpr int KId = 4242;
  // The folder is the sessions directory joined with "session" and the id, so 4242 gives
  // session4242; every case creates or deletes exactly this folder.
  const fs::path folder = fs::path(UndoDataManager::getSessionsDirectory()) / ("session" + std::to_string(KId));
  struct Case {
    const char* name;
    int lastId;
    bool folderExists;
    int mainBytes;
    int activeBytes;
    bool restorable;
  };
  // Each case after the first changes one condition: 79 bytes in either document, no active.xml, a
  // last id of -1 or no folder each make the session not restorable.
  const Case cases[] = {
      {"both at 80 bytes", KId, true, 80, 80, true},
      {"main.xml at 79 bytes", KId, true, 79, 80, false},
      {"active.xml at 79 bytes", KId, true, 80, 79, false},
      {"active.xml missing", KId, true, 80, -1, false},
      {"no last session", -1, true, 80, 80, false},
      {"the folder is gone", KId, false, 80, 80, false},
  };
  // The stored last-session id is saved here and put back at the end, so later tests see the
  // setting as it was.
  const int savedLast = Settings::sharedSettings().lastSessionId();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the folder first means no case sees files left by the one before it.
    fs::remove_all(folder);
    if (c.folderExists) {
      fs::create_directories(folder);
      writeBytes(folder / "main.xml", c.mainBytes);
      // A negative activeBytes means active.xml is not written at all.
      if (c.activeBytes >= 0) writeBytes(folder / "active.xml", c.activeBytes);
    }
    Settings::sharedSettings().setLastSessionId(c.lastId);
    EXPECT_EQ(RetouchViewController::canRestoreLastSession(), c.restorable);
  }
  fs::remove_all(folder);
  Settings::sharedSettings().setLastSessionId(savedLast);
}

}  // namespace
