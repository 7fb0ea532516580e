// The session manager over the in-memory session store: new sessions and their ids, the two
// documents written through the user interface, and saves switched off and on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "SessionManagerTestApi.h"
#include "SessionTestTypes.h"
#include "TestSessionDocuments.h"
#include "tests/support/GLTest.h"
#include "tests/support/TestPhotoEditor.h"

namespace {

using mendora_test::MemoryStore;
using mendora_test::RecordingUserInterface;
using ::testing::HasSubstr;

// Both documents of a new session, as the XML printer writes them.
const std::string KEmptyDocumentText = "<Vellicor version=\"1.2\">\n\t<Session closed=\"false\"/>\n</Vellicor>\n\n";

// Each test starts as a new launch: no manager yet, and an editor whose user interface forwards
// to a store the test fills before it first asks for the manager. The editor needs a GL context.
class SessionManagerTest : public mendora_test::GLTest {
 protected:
  SessionManagerTest() { SessionManagerTestApi::reset(); }
  ~SessionManagerTest() override { SessionManagerTestApi::reset(); }

  void SetUp() override {
    GLTest::SetUp();
    if (!HasFatalFailure()) m_editor.emplace();
  }
  void TearDown() override {
    m_editor.reset();
    GLTest::TearDown();
  }

  MemoryStore& store() { return m_editor->store; }
  RecordingUserInterface& ui() { return m_editor->ui; }
  PhotoEditorImpl& editor() { return m_editor->editor; }
  const std::string& stored(int session, const std::string& document) { return store().sessions[session][document]; }

  // Reads the stored documents of session back into a root and a tool, as a restore does. The
  // members the tests leave null are reported missing while reading; those lines are dropped.
  void readBack(int session, TestNode& root, TestNode& tool) {
    TestSessionDocuments documents;
    ASSERT_TRUE(documents.open(stored(session, "main.xml"), stored(session, "active.xml")));
    testing::internal::CaptureStderr();
    documents.restore("PhotoEditor", root, &tool);
    testing::internal::GetCapturedStderr();
  }

 private:
  // The editor whose user interface the manager reaches.
  std::optional<mendora_test::TestPhotoEditor> m_editor;
};

struct LaunchCase {
  const char* name;
  std::vector<int> storedIds;
  int lastSessionId;
  int newId;
};

void PrintTo(const LaunchCase& launch, std::ostream* out) { *out << launch.name; }

class SessionManagerLaunchTest : public SessionManagerTest, public testing::WithParamInterface<LaunchCase> {};

// The manager starts a session above the largest stored id, makes it the store's active session
// before writing its two empty documents there, and leaves the other sessions alone.
TEST_P(SessionManagerLaunchTest, StartsANewSessionAboveTheStoredIds) {
  const LaunchCase& launch = GetParam();
  for (int id : launch.storedIds) store().sessions[id]["main.xml"] = "session " + std::to_string(id);
  store().lastSessionId = launch.lastSessionId;

  SessionManagerImpl* manager = getSessionManager();
  EXPECT_EQ(getSessionManager(), manager);

  std::vector<int> ids = launch.storedIds;
  ids.push_back(launch.newId);
  EXPECT_EQ(manager->getAvailableSessions(), ids);
  EXPECT_EQ(manager->getActiveSessionId(), launch.newId);
  EXPECT_EQ(manager->getLastSessionId(), launch.lastSessionId);
  EXPECT_EQ(store().getActiveSession(), launch.newId);
  EXPECT_EQ(stored(launch.newId, "main.xml"), KEmptyDocumentText);
  EXPECT_EQ(stored(launch.newId, "active.xml"), KEmptyDocumentText);
  for (int id : launch.storedIds) EXPECT_EQ(stored(id, "main.xml"), "session " + std::to_string(id));
  const std::string size = std::to_string(KEmptyDocumentText.size());
  EXPECT_EQ(ui().calls(), (std::vector<std::string>{"getAvailableSessionIds", "getLastSessionId",
                                                     "setActiveSession " + std::to_string(launch.newId),
                                                     "writeSessionData main.xml " + size,
                                                     "writeSessionData active.xml " + size}));
}

INSTANTIATE_TEST_SUITE_P(Launches, SessionManagerLaunchTest,
                         testing::Values(LaunchCase{"FirstLaunch", {}, -1, 1},
                                         LaunchCase{"TwoSessions", {3, 7}, 7, 8},
                                         // A later launch after session 7 went: 4 is new to this manager.
                                         LaunchCase{"OnlyTheOlderLeft", {3}, 3, 4}),
                         [](const testing::TestParamInfo<LaunchCase>& info) { return info.param.name; });

// Within one manager ids only grow: removing sessions from the store does not free their ids.
TEST_F(SessionManagerTest, NewSessionsNeverReuseAnId) {
  store().sessions[3];
  store().sessions[7];
  SessionManagerImpl* manager = getSessionManager();
  ASSERT_EQ(manager->getActiveSessionId(), 8);
  store().removeSessionDirectory(8);
  store().removeSessionDirectory(7);

  EXPECT_TRUE(manager->createSession());
  EXPECT_EQ(manager->getActiveSessionId(), 9);
  EXPECT_EQ(store().getActiveSession(), 9);
  EXPECT_EQ(manager->getAvailableSessions().back(), 9);
  EXPECT_EQ(stored(9, "main.xml"), KEmptyDocumentText);
}

// A new session starts from empty documents with saving on, and the session left keeps what it
// last wrote.
TEST_F(SessionManagerTest, CreateSessionStartsEmptyWithSavingOn) {
  SessionManagerImpl* manager = getSessionManager();
  TestNode editor;
  editor.number = 41;
  manager->getMainStorage()->serializeObject("PhotoEditor", &editor, false);
  manager->saveStorage();
  const std::string firstSession = stored(1, "main.xml");
  manager->disableSave();

  manager->createSession();
  EXPECT_EQ(manager->getActiveSessionId(), 2);
  EXPECT_EQ(stored(1, "main.xml"), firstSession);
  EXPECT_EQ(stored(2, "main.xml"), KEmptyDocumentText);

  editor.number = 42;
  manager->getMainStorage()->serializeObject("PhotoEditor", &editor, false);
  manager->saveStorage();
  TestNode root, tool;
  readBack(2, root, tool);
  EXPECT_EQ(root.number, 42);
  EXPECT_EQ(stored(1, "main.xml"), firstSession);
}

// The editor into "main.xml", then the tool into "active.xml": what the tool shares with the
// editor is written once, in the main document, and comes back as the same object.
TEST_F(SessionManagerTest, BothDocumentsReadBackWithSharedObjectsTiedById) {
  SessionManagerImpl* manager = getSessionManager();
  TestNode editor, tool;
  editor.number = 5;
  editor.child = new TestNode();
  editor.child->number = 6;
  tool.number = 7;
  tool.alias = editor.child;

  manager->getMainStorage()->serializeObject("PhotoEditor", &editor, false);
  manager->getActiveStorage()->serializeObject("ActiveMenu", &tool, false);
  manager->saveStorage();

  EXPECT_EQ(stored(1, "active.xml").find("<number type=\"int\" value=\"6\"/>"), std::string::npos)
      << "the shared object is written again into the active document:\n" << stored(1, "active.xml");
  TestNode root, activeTool;
  readBack(1, root, activeTool);
  EXPECT_EQ(root.number, 5);
  EXPECT_EQ(activeTool.number, 7);
  ASSERT_NE(root.child, nullptr);
  EXPECT_EQ(root.child->number, 6);
  EXPECT_EQ(activeTool.alias, root.child);
}

// The active tool is written as a pointer member, once per save like the editor: each save
// replaces the active document, which then names the tool once and holds the latest state.
TEST_F(SessionManagerTest, EachSaveOfTheActiveToolReplacesTheActiveDocument) {
  SessionManagerImpl* manager = getSessionManager();
  TestNode editor, tool;
  for (int save = 1; save <= 3; ++save) {
    editor.number = 10 + save;
    tool.number = 20 + save;
    manager->getMainStorage()->serializeObject("PhotoEditor", &editor, false);
    TestNode* activeTool = &tool;
    creator<TestNode*> setTool(activeTool);
    manager->getActiveStorage()->serializeCompound("ActiveMenu", activeTool, setTool, false);
    manager->saveStorage();
  }

  const std::string& active = stored(1, "active.xml");
  const size_t first = active.find("name=\"ActiveMenu\"");
  ASSERT_NE(first, std::string::npos) << active;
  EXPECT_EQ(active.find("name=\"ActiveMenu\"", first + 1), std::string::npos)
      << "the tool is named by more than one element:\n" << active;
  TestNode root, activeTool;
  readBack(1, root, activeTool);
  EXPECT_EQ(root.number, 13);
  EXPECT_EQ(activeTool.number, 23);
}

// While saving is off, top-level writes into either storage change nothing, yet saveStorage still
// writes the documents it holds; switched on again, writes go through.
TEST_F(SessionManagerTest, DisabledSaveKeepsTheDocumentsThatSaveStorageWrites) {
  SessionManagerImpl* manager = getSessionManager();
  TestNode editor, tool;
  auto writeBoth = [&](int editorNumber, int toolNumber) {
    editor.number = editorNumber;
    tool.number = toolNumber;
    manager->getMainStorage()->serializeObject("PhotoEditor", &editor, false);
    manager->getActiveStorage()->serializeObject("ActiveMenu", &tool, false);
    manager->saveStorage();
  };
  auto readNumbers = [&] {
    TestNode root, activeTool;
    readBack(1, root, activeTool);
    return std::vector<int>{root.number, activeTool.number};
  };

  writeBoth(1, 2);
  manager->disableSave();
  const int writes = ui().count("writeSessionData");
  writeBoth(3, 4);
  EXPECT_EQ(ui().count("writeSessionData"), writes + 2);
  EXPECT_EQ(readNumbers(), (std::vector<int>{1, 2}));

  manager->enableSave();
  writeBoth(3, 4);
  EXPECT_EQ(readNumbers(), (std::vector<int>{3, 4}));
}

// Clearing the active document drops the tool written there and leaves the main document; while
// saving is off, or while a session is read, it leaves the document as the last save wrote it.
TEST_F(SessionManagerTest, ClearingTheActiveStorageEmptiesOnlyTheActiveDocumentWhileSavingIsOn) {
  SessionManagerImpl* manager = getSessionManager();
  TestNode editor, tool;
  editor.number = 3;
  tool.number = 4;
  manager->getMainStorage()->serializeObject("PhotoEditor", &editor, false);
  manager->getActiveStorage()->serializeObject("ActiveMenu", &tool, false);
  manager->saveStorage();
  const std::string main = stored(1, "main.xml");
  const std::string active = stored(1, "active.xml");
  ASSERT_THAT(active, HasSubstr("ActiveMenu"));

  manager->disableSave();
  manager->clearActiveStorage();
  manager->saveStorage();
  EXPECT_EQ(stored(1, "active.xml"), active) << "saving is off";
  manager->enableSave();
  auto* activeStorage = dynamic_cast<TopSessionStorage*>(manager->getActiveStorage());
  ASSERT_NE(activeStorage, nullptr);
  activeStorage->setLoading(true);
  manager->clearActiveStorage();
  activeStorage->setLoading(false);
  manager->saveStorage();
  EXPECT_EQ(stored(1, "active.xml"), active) << "a session is being read";

  manager->clearActiveStorage();
  manager->saveStorage();
  EXPECT_EQ(stored(1, "active.xml"), KEmptyDocumentText);
  EXPECT_EQ(stored(1, "main.xml"), main);
  manager->getActiveStorage()->serializeObject("ActiveMenu", &tool, false);
  manager->saveStorage();
  EXPECT_EQ(stored(1, "active.xml"), active) << "the next write goes into the emptied document";
}

// Writes an editor with number into the main document and a tool into the active one of the
// active session, and saves both.
void saveSession(SessionManagerImpl* manager, int editorNumber, int toolNumber) {
  TestNode editor, tool;
  editor.number = editorNumber;
  tool.number = toolNumber;
  manager->getMainStorage()->serializeObject("PhotoEditor", &editor, false);
  manager->getActiveStorage()->serializeObject("ActiveMenu", &tool, false);
  manager->saveStorage();
}

bool isMarkedClosed(const std::string& document) {
  return document.find("<Session closed=\"true\"") != std::string::npos;
}

// Opening a saved session closes the one left (marked "closed" and written once more in its own
// folder) and continues the opened one: the next save goes into its folder.
TEST_F(SessionManagerTest, OpenSessionClosesTheSessionLeftAndContinuesTheOpenedOne) {
  SessionManagerImpl* manager = getSessionManager();
  saveSession(manager, 5, 6);
  manager->createSession();
  saveSession(manager, 7, 8);

  ASSERT_TRUE(manager->openSession(1));
  EXPECT_EQ(manager->getActiveSessionId(), 1);
  EXPECT_EQ(store().getActiveSession(), 1);
  EXPECT_TRUE(isMarkedClosed(stored(2, "main.xml")));
  EXPECT_TRUE(isMarkedClosed(stored(2, "active.xml")));
  TestNode root, tool;
  readBack(2, root, tool);
  EXPECT_EQ(std::vector<int>({root.number, tool.number}), std::vector<int>({7, 8}));

  // The opened documents are the manager's now: saved unchanged, they come back as written.
  manager->saveStorage();
  readBack(1, root, tool);
  EXPECT_EQ(std::vector<int>({root.number, tool.number}), std::vector<int>({5, 6}));
  saveSession(manager, 9, 10);
  readBack(1, root, tool);
  EXPECT_EQ(std::vector<int>({root.number, tool.number}), std::vector<int>({9, 10}));
  readBack(2, root, tool);
  EXPECT_EQ(root.number, 7);
}

struct UnreadableSession {
  const char* name;
  const char* main;
  const char* active;
  const char* message;
};

void PrintTo(const UnreadableSession& session, std::ostream* out) { *out << session.name; }

class SessionManagerUnreadableTest : public SessionManagerTest,
                                     public testing::WithParamInterface<UnreadableSession> {};

// A session whose documents cannot be read is not opened. Nothing is written into its folder, the
// previous session stays active with its documents exactly as its last save left them, and the
// manager does not try again: the next save still goes into the previous folder.
TEST_P(SessionManagerUnreadableTest, LeavesThePreviousSessionActiveAndUntouched) {
  const UnreadableSession& unreadable = GetParam();
  store().sessions[3];
  if (unreadable.main) store().sessions[3]["main.xml"] = unreadable.main;
  if (unreadable.active) store().sessions[3]["active.xml"] = unreadable.active;
  const auto requestedBefore = store().sessions[3];
  SessionManagerImpl* manager = getSessionManager();
  saveSession(manager, 5, 6);
  const auto previousBefore = store().sessions[4];
  ui().clearCalls();

  testing::internal::CaptureStderr();
  EXPECT_FALSE(manager->openSession(3));
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(unreadable.message));

  EXPECT_EQ(manager->getActiveSessionId(), 4);
  EXPECT_EQ(store().getActiveSession(), 4);
  EXPECT_EQ(store().sessions[3], requestedBefore);
  EXPECT_EQ(store().sessions[4], previousBefore);
  EXPECT_EQ(ui().count("writeSessionData"), 0);
  EXPECT_EQ(ui().count("setActiveSession"), 2);
  saveSession(manager, 7, 8);
  EXPECT_EQ(store().sessions[3], requestedBefore);
  TestNode root, tool;
  readBack(4, root, tool);
  EXPECT_EQ(std::vector<int>({root.number, tool.number}), std::vector<int>({7, 8}));
}

const char* const KGoodDocument = "<Vellicor version=\"1.2\"><Session closed=\"true\"></Session></Vellicor>";

INSTANTIATE_TEST_SUITE_P(
    Documents, SessionManagerUnreadableTest,
    testing::Values(
        UnreadableSession{"NoDocuments", nullptr, nullptr,
                          "Error while opening main section of session (id=3). Empty data."},
        UnreadableSession{"EmptyMain", "", KGoodDocument,
                          "Error while opening main section of session (id=3). Empty data."},
        UnreadableSession{"EmptyActive", KGoodDocument, "",
                          "Error while opening active section of session (id=3). Empty data."},
        UnreadableSession{"BrokenMain", "<Vellicor><Session>", KGoodDocument, "Open session (id=3) canceled."},
        UnreadableSession{"ActiveWithoutSession", KGoodDocument, "<Vellicor version=\"1.2\"/>",
                          "Open session (id=3) canceled."}),
    [](const testing::TestParamInfo<UnreadableSession>& info) { return info.param.name; });

// Ids the manager does not know are refused before the store is asked anything.
TEST_F(SessionManagerTest, UnknownSessionsAreRefused) {
  SessionManagerImpl* manager = getSessionManager();
  ui().clearCalls();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(manager->openSession(5));
  EXPECT_FALSE(manager->removeSession(6));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, HasSubstr("Trying to open not existing session (id=5)"));
  EXPECT_THAT(log, HasSubstr("Trying to open not existing session (id=6)"));
  EXPECT_TRUE(ui().calls().empty());
  EXPECT_EQ(manager->getActiveSessionId(), 1);
}

// Closing marks both documents "closed" and keeps what they held; the next session starts empty.
TEST_F(SessionManagerTest, CloseActiveSessionMarksItClosedAndStartsANewOne) {
  SessionManagerImpl* manager = getSessionManager();
  saveSession(manager, 5, 6);

  EXPECT_TRUE(manager->closeActiveSession());
  EXPECT_EQ(manager->getActiveSessionId(), 2);
  EXPECT_EQ(store().getActiveSession(), 2);
  EXPECT_TRUE(isMarkedClosed(stored(1, "main.xml")));
  EXPECT_TRUE(isMarkedClosed(stored(1, "active.xml")));
  TestNode root, tool;
  readBack(1, root, tool);
  EXPECT_EQ(std::vector<int>({root.number, tool.number}), std::vector<int>({5, 6}));
  EXPECT_EQ(stored(2, "main.xml"), KEmptyDocumentText);
}

// Removing the active session first starts a new one; any other goes at once.
TEST_F(SessionManagerTest, RemoveSessionDeletesItsFolderAndClosesTheActiveOneFirst) {
  store().sessions[3]["main.xml"] = KGoodDocument;
  SessionManagerImpl* manager = getSessionManager();

  EXPECT_TRUE(manager->removeSession(3));
  EXPECT_EQ(store().sessions.count(3), 0u);
  EXPECT_EQ(manager->getAvailableSessions(), std::vector<int>({4}));

  ui().clearCalls();
  EXPECT_TRUE(manager->removeSession(4));
  EXPECT_EQ(manager->getActiveSessionId(), 5);
  EXPECT_EQ(store().getActiveSession(), 5);
  EXPECT_EQ(manager->getAvailableSessions(), std::vector<int>({5}));
  EXPECT_EQ(store().sessions.count(4), 0u);
  EXPECT_EQ(stored(5, "main.xml"), KEmptyDocumentText);
  const std::vector<std::string> calls = ui().calls();
  EXPECT_EQ(calls.back(), "removeSessionDirectory 4");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "setActiveSession 5"), calls.end());
}

// Only the active session's folder stays, whatever the manager knew before; the last session id
// is read again.
TEST_F(SessionManagerTest, RemoveUnactiveSessionsKeepsOnlyTheActiveOne) {
  store().sessions[2];
  store().sessions[6];
  SessionManagerImpl* manager = getSessionManager();
  store().sessions[9];  // appeared on disk after the launch
  store().lastSessionId = 2;

  EXPECT_TRUE(manager->removeUnactiveSessions());
  EXPECT_EQ(manager->getActiveSessionId(), 7);
  EXPECT_EQ(manager->getAvailableSessions(), std::vector<int>({7}));
  std::vector<int> onDisk;
  store().getAvailableSessionIds(onDisk);
  EXPECT_EQ(onDisk, std::vector<int>({7}));
  EXPECT_EQ(manager->getLastSessionId(), 2);
}

// Without a last session there is nothing to restore, and nothing is said about it.
TEST_F(SessionManagerTest, RestoreWithoutALastSessionDoesNothing) {
  SessionManagerImpl* manager = getSessionManager();
  ui().clearCalls();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(manager->restoreLastSession());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(ui().calls().empty());
}

TEST_F(SessionManagerTest, RestoreOfAnUnreadableSessionIsCanceled) {
  store().sessions[3]["main.xml"] = KGoodDocument;
  store().lastSessionId = 3;
  SessionManagerImpl* manager = getSessionManager();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(manager->restoreLastSession());
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Restore operation canceled"));
  EXPECT_EQ(manager->getActiveSessionId(), 4);
}

// A damaged last session, nested deep enough to overflow a recursive parse: the restore says no,
// the editor stays in the session started at launch, and the damaged folder stays for the next
// removal of inactive sessions.
TEST_F(SessionManagerTest, RestoreOfADeeplyNestedSessionIsCanceledAndDeletesNothing) {
  std::string deep = "<Vellicor version=\"1.2\"><Session closed=\"false\">";
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  store().sessions[3]["main.xml"] = deep;
  store().sessions[3]["active.xml"] = KGoodDocument;
  store().lastSessionId = 3;
  SessionManagerImpl* manager = getSessionManager();
  const auto damaged = store().sessions[3];
  ui().clearCalls();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(manager->restoreLastSession());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, HasSubstr("Elements nest deeper than 256 levels."));
  EXPECT_THAT(log, HasSubstr("Restore operation canceled"));
  EXPECT_EQ(manager->getActiveSessionId(), 4);
  EXPECT_EQ(store().getActiveSession(), 4);
  EXPECT_EQ(store().sessions[3], damaged);
  EXPECT_EQ(ui().count("removeSessionDirectory"), 0);
}

// The next launch reads the editor back from the last session, its user interface included:
// blob numbers continue above the restored session's. The session started at launch is left
// closed on disk, and the restored one continues.
TEST_F(SessionManagerTest, RestoreReadsTheEditorFromTheLastSession) {
  SessionManagerImpl* manager = getSessionManager();
  const std::string blob = "pixels";
  for (int i = 0; i < 5; ++i) store().saveUndoData(blob.data(), static_cast<int>(blob.size()));
  editor().saveHostStateToSession();
  manager->saveStorage();

  SessionManagerTestApi::reset();
  store().setLastUndoFileNumber(0);
  store().lastSessionId = 1;
  manager = getSessionManager();
  ui().clearCalls();
  EXPECT_TRUE(manager->restoreLastSession());
  EXPECT_EQ(manager->getActiveSessionId(), 1);
  EXPECT_EQ(store().getActiveSession(), 1);
  EXPECT_EQ(store().getLastUndoFileNumber(), 5);
  EXPECT_EQ(ui().count("onActiveMenuChanged"), 1);
  EXPECT_TRUE(isMarkedClosed(stored(2, "main.xml")));

  manager->saveStorage();
  EXPECT_FALSE(isMarkedClosed(stored(1, "main.xml")));
  EXPECT_NE(stored(1, "main.xml").find("PhotoEditor"), std::string::npos);
}

}  // namespace
