// The process-wide session manager over the session store of the editor's user interface.
#pragma once

#include <memory>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "Sessions/ActiveSessionStorage.h"
#include "Sessions/MainSessionStorage.h"
#include "Sessions/SessionManager.h"
#include "Sessions/SessionObjectRegistry.h"

class PhotoEditorUserInterface;

// Never touches files itself: session documents are read, written and listed through the user
// interface of the process's editor, which keeps one folder per session. It owns the object
// registry that both top-level storages share, so that the active document refers by id to what
// the main document holds.
class SessionManagerImpl final : public SessionManager {
 public:
  // Reads the session ids and the last session id from the editor's user interface, which must
  // already be installed, and starts a new session.
  SessionManagerImpl();
  SessionManagerImpl(const SessionManagerImpl&) = delete;
  SessionManagerImpl& operator=(const SessionManagerImpl&) = delete;
  ~SessionManagerImpl() override = default;

  const std::vector<int>& getAvailableSessions() const override { return m_sessionIds; }
  bool createSession() override;
  bool openSession(int id) override;
  bool closeActiveSession() override;
  bool removeSession(int id) override;
  bool removeUnactiveSessions() override;
  bool restoreLastSession() override;
  int getLastSessionId() const override { return m_lastSessionId; }
  void disableSave() override;
  void enableSave() override;
  int getActiveSessionId() const override { return m_activeSessionId; }
  SessionStorage* getMainStorage() override { return m_mainStorage.get(); }
  SessionStorage* getActiveStorage() override { return m_activeStorage.get(); }
  void clearActiveStorage() override;
  void saveStorage() override;

 private:
  // Each replaces its document and top-level storage by new empty ones; when that fails the
  // previous ones stay.
  void clearMainMenuStorage();
  void clearActiveMenuStorage();
  // Marks both documents "closed", writes them and forgets every registration.
  void closeActiveSessionInternal();
  // Reads and parses both documents of the platform's active session, id, into new documents;
  // false, with the failure logged, when either is missing, empty or not a session document.
  bool readSessionDocuments(int id, std::unique_ptr<rapidxml::xml_document<char>>& main,
                            std::unique_ptr<rapidxml::xml_document<char>>& active);
  void setSaveEnabled(bool enabled);
  void setLoading(bool loading);
  static PhotoEditorUserInterface* userInterface();

  std::unique_ptr<rapidxml::xml_document<char>> m_mainDocument;
  std::unique_ptr<rapidxml::xml_document<char>> m_activeDocument;
  std::unique_ptr<MainSessionStorage> m_mainStorage;
  std::unique_ptr<ActiveSessionStorage> m_activeStorage;
  SessionObjectRegistry m_registry;
  std::vector<int> m_sessionIds;
  int m_activeSessionId = 0;
  int m_lastSessionId = -1;
  // The largest id this manager has known: new sessions never take an id again, even one whose
  // session has been removed since.
  int m_largestSessionId = 0;
};

// The process-wide manager, created by the first getSessionManager() call and never destroyed.
extern SessionManagerImpl* g_session_manager;

SessionManagerImpl* getSessionManager();
