// The test user interface over the file store: the operations the engine forwards reach the store
// and the user defaults, one save's two documents are committed together, and "file_number"
// carries the blob numbering across a restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Sessions/MainSessionStorage.h"
#include "Sessions/SessionDocument.h"
#include "platform/UserDefaults.h"
#include "tests/iOSUtils/UndoDataManager/UndoStoreTestApi.h"
#include "tests/support/FileStore.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using testsupport::readFileText;

namespace fs = std::filesystem;

class UserInterfaceOverStoreTest : public testing::Test {
 protected:
  UserInterfaceOverStoreTest() { reopen(); }

  // A new store over the same folder, as at the next launch.
  void reopen() {
    m_ui.reset();
    m_files.reset();
    m_store = std::make_unique<UndoStore>(m_folder.path().string(), std::make_unique<PosixUndoFileWriter>());
    m_files = std::make_unique<mendora_test::FileStore>(*m_store);
    m_ui = std::make_unique<mendora_test::RecordingUserInterface>(m_files.get());
  }
  UndoStore& store() { return *m_store; }
  mendora_test::RecordingUserInterface& ui() { return *m_ui; }
  fs::path session(int id) const { return m_folder.path() / "sessions" / ("session" + std::to_string(id)); }

 private:
  testsupport::TemporaryFolder m_folder;
  std::unique_ptr<UndoStore> m_store;
  std::unique_ptr<mendora_test::FileStore> m_files;
  std::unique_ptr<mendora_test::RecordingUserInterface> m_ui;
};

TEST_F(UserInterfaceOverStoreTest, ForwardsUndoSessionAndSettingsOperations) {
  platform::setLastSessionId(7);
  EXPECT_EQ(ui().getLastSessionId(), 7);

  ui().setActiveSession(5);
  EXPECT_EQ(ui().getSessionDirectory(), session(5).string());
  const std::string unique = ui().createUniqueSessionFile();
  EXPECT_EQ(fs::path(unique).parent_path(), session(5));
  EXPECT_TRUE(fs::exists(unique));

  const std::string blob = "pixels of a tile";
  const int id = ui().saveUndoData(blob.data(), static_cast<int>(blob.size()));
  ASSERT_GT(id, 0);
  int length = 0;
  void* loaded = ui().loadUndoData(id, length);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(std::string(static_cast<char*>(loaded), static_cast<size_t>(length)), blob);
  std::free(loaded);

  ui().setActiveSession(6);
  std::vector<int> ids{99};
  ui().getAvailableSessionIds(ids);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, std::vector<int>({5, 6}));
  ui().removeSessionDirectory(5);
  EXPECT_FALSE(fs::exists(session(5)));
}

// Both documents of one save go into one commit: stopped where a crash could stop it, the commit
// already names both, and the next launch completes the pair.
TEST_F(UserInterfaceOverStoreTest, OneSavesDocumentsAreCommittedTogether) {
  store().setCacheEnabled(false);
  ui().setActiveSession(1);
  UndoStoreTestApi::stopCommitsBeforeFinalStep(store());
  const std::string main = "<main/>";
  const std::string active = "<active/>";
  ui().writeSessionDocuments({{"main.xml", main}, {"active.xml", active}});
  EXPECT_EQ(readFileText(session(1) / "commit.pending"), "main.xml\nactive.xml\n");

  reopen();
  store().completeInterruptedSaves();
  ui().setActiveSession(1);
  int size = 0;
  char* text = static_cast<char*>(ui().readSessionData("active.xml", size));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), active);
  std::free(text);
  EXPECT_EQ(readFileText(session(1) / "main.xml"), main);
}

// The blob numbering restored from a session continues above the restored session's blobs, so a
// new blob never takes the number, and the file, of one the restored history still names.
TEST_F(UserInterfaceOverStoreTest, FileNumberCarriesTheNumberingAcrossARestore) {
  ui().setActiveSession(1);
  const std::string blob = "blob";
  for (int i = 0; i < 3; ++i) ui().saveUndoData(blob.data(), static_cast<int>(blob.size()));
  const int last = ui().saveUndoData(blob.data(), static_cast<int>(blob.size()));
  ASSERT_TRUE(store().flushCache(true));

  rapidxml::xml_document<char> document;
  SessionObjectRegistry registry;
  MainSessionStorage storage(createSessionNode(KEmptySessionDocument, 0, &document), registry);
  storage.serializeObject("user_interface", &ui(), false);
  const std::string saved = printSessionDocument(document);
  EXPECT_NE(saved.find("file_number"), std::string::npos) << saved;

  reopen();
  ui().setActiveSession(1);
  EXPECT_EQ(store().getLastFileNumber(), 0);
  rapidxml::xml_document<char> restored;
  MainSessionStorage reader(createSessionNode(saved.c_str(), 0, &restored), registry);
  reader.setLoading(true);
  reader.serializeObject("user_interface", &ui(), false);
  EXPECT_EQ(store().getLastFileNumber(), last);
  EXPECT_GT(ui().saveUndoData(blob.data(), static_cast<int>(blob.size())), last);
}

}  // namespace
