// The process-wide session manager.
#include "Sessions/SessionManagerImpl.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "Sessions/SessionDocument.h"
#include "algotest/algotest/algotest_log.h"

SessionManagerImpl* g_session_manager = nullptr;

namespace {

// Parses the empty session document into a new document with a new top-level storage over its
// "Session" element, and only then lets both replace the previous ones; false when parsing fails.
template <typename TopStorage>
bool startEmptyDocument(std::unique_ptr<rapidxml::xml_document<char>>& document, std::unique_ptr<TopStorage>& storage,
                        SessionObjectRegistry& registry) {
  auto emptyDocument = std::make_unique<rapidxml::xml_document<char>>();
  rapidxml::xml_node<char>* session = createSessionNode(KEmptySessionDocument, 0, emptyDocument.get());
  if (!session) return false;
  // The old storage goes before the document that holds its element.
  storage = std::make_unique<TopStorage>(session, registry);
  document = std::move(emptyDocument);
  return true;
}

// A session document read from the platform, freed with the C allocator.
struct FreeBuffer {
  void operator()(void* buffer) const { std::free(buffer); }
};
using SessionText = std::unique_ptr<char, FreeBuffer>;

SessionText readDocument(PhotoEditorUserInterface* userInterface, const std::string& name, int& size) {
  size = 0;
  SessionText text(static_cast<char*>(userInterface->readSessionData(name, size)));
  // The size counts the terminating NUL: an empty document has size 1.
  if (size <= 1) text.reset();
  return text;
}

// The "Session" element of a new document parsed from text, installed only when parsing succeeds.
rapidxml::xml_node<char>* parseDocument(const SessionText& text, int size,
                                        std::unique_ptr<rapidxml::xml_document<char>>& document) {
  auto parsed = std::make_unique<rapidxml::xml_document<char>>();
  rapidxml::xml_node<char>* session = createSessionNode(text.get(), size, parsed.get());
  if (session) document = std::move(parsed);
  return session;
}

rapidxml::xml_node<char>* sessionElement(rapidxml::xml_document<char>& document) {
  return document.first_node("Vellicor")->first_node("Session");
}

void markClosed(rapidxml::xml_document<char>& document) {
  rapidxml::xml_node<char>* session = sessionElement(document);
  if (rapidxml::xml_attribute<char>* closed = session->first_attribute("closed")) {
    closed->value("true");
  } else {
    session->append_attribute(document.allocate_attribute("closed", "true"));
  }
}


}  // namespace

SessionManagerImpl* getSessionManager() {
  // The first call comes from the main thread during start-up, before any other thread asks.
  if (!g_session_manager) g_session_manager = new SessionManagerImpl();
  return g_session_manager;
}

SessionManagerImpl::SessionManagerImpl() {
  PhotoEditorUserInterface* platform = userInterface();
  platform->getAvailableSessionIds(m_sessionIds);
  m_lastSessionId = platform->getLastSessionId();
  std::sort(m_sessionIds.begin(), m_sessionIds.end());
  m_largestSessionId = m_sessionIds.empty() ? 0 : m_sessionIds.back();
  createSession();
}

bool SessionManagerImpl::createSession() {
  m_activeSessionId = ++m_largestSessionId;
  // Larger than every known id, so the list stays ascending.
  m_sessionIds.push_back(m_activeSessionId);
  clearMainMenuStorage();
  clearActiveMenuStorage();
  userInterface()->setActiveSession(m_activeSessionId);
  saveStorage();
  return true;
}

bool SessionManagerImpl::openSession(int id) {
  if (!std::binary_search(m_sessionIds.begin(), m_sessionIds.end(), id)) {
    ALGOTEST_LOG_ERROR("Trying to open not existing session (id=%d)", id);
    return false;
  }
  const int previous = m_activeSessionId;
  PhotoEditorUserInterface* platform = userInterface();
  // The requested documents are checked before the session left is touched: when they cannot be
  // read, the previous session stays active with its documents as its last save left them, and
  // nothing is written into the requested folder.
  platform->setActiveSession(id);
  std::unique_ptr<rapidxml::xml_document<char>> mainDocument;
  std::unique_ptr<rapidxml::xml_document<char>> activeDocument;
  const bool readable = readSessionDocuments(id, mainDocument, activeDocument);
  platform->setActiveSession(previous);
  if (!readable) return false;

  closeActiveSessionInternal();
  platform->setActiveSession(id);
  m_activeSessionId = id;
  // The old storages go before the documents that hold their elements.
  m_mainStorage = std::make_unique<MainSessionStorage>(sessionElement(*mainDocument), m_registry);
  m_activeStorage = std::make_unique<ActiveSessionStorage>(sessionElement(*activeDocument), m_registry);
  m_mainDocument = std::move(mainDocument);
  m_activeDocument = std::move(activeDocument);
  return true;
}

bool SessionManagerImpl::readSessionDocuments(int id, std::unique_ptr<rapidxml::xml_document<char>>& main,
                                              std::unique_ptr<rapidxml::xml_document<char>>& active) {
  PhotoEditorUserInterface* platform = userInterface();
  int mainSize = 0;
  const SessionText mainText = readDocument(platform, "main.xml", mainSize);
  if (!mainText) {
    ALGOTEST_LOG_ERROR("Error while opening main section of session (id=%d). Empty data.", id);
    return false;
  }
  int activeSize = 0;
  const SessionText activeText = readDocument(platform, "active.xml", activeSize);
  if (!activeText) {
    ALGOTEST_LOG_ERROR("Error while opening active section of session (id=%d). Empty data.", id);
    return false;
  }
  if (!parseDocument(mainText, mainSize, main) || !parseDocument(activeText, activeSize, active)) {
    ALGOTEST_LOG_ERROR("Open session (id=%d) canceled.", id);
    return false;
  }
  return true;
}

void SessionManagerImpl::closeActiveSessionInternal() {
  markClosed(*m_activeDocument);
  markClosed(*m_mainDocument);
  saveStorage();
  m_registry.clearAll();
}

bool SessionManagerImpl::closeActiveSession() {
  closeActiveSessionInternal();
  createSession();
  return true;
}

bool SessionManagerImpl::removeSession(int id) {
  if (std::find(m_sessionIds.begin(), m_sessionIds.end(), id) == m_sessionIds.end()) {
    ALGOTEST_LOG_ERROR("Trying to open not existing session (id=%d)", id);
    return false;
  }
  if (id == m_activeSessionId) closeActiveSession();
  std::erase(m_sessionIds, id);
  userInterface()->removeSessionDirectory(id);
  return true;
}

bool SessionManagerImpl::removeUnactiveSessions() {
  PhotoEditorUserInterface* platform = userInterface();
  platform->getAvailableSessionIds(m_sessionIds);
  m_lastSessionId = platform->getLastSessionId();
  std::sort(m_sessionIds.begin(), m_sessionIds.end());
  const std::vector<int> ids = m_sessionIds;
  for (int id : ids) {
    if (id != m_activeSessionId && !removeSession(id)) return false;
  }
  return true;
}

bool SessionManagerImpl::restoreLastSession() {
  if (m_lastSessionId <= 0) return false;
  if (!openSession(m_lastSessionId)) {
    ALGOTEST_LOG_ERROR("Restore operation canceled");
    return false;
  }
  m_registry.clearCreatedObjects();
  setLoading(true);
  // The editor reads itself and, through the active storage, its active tool.
  m_mainStorage->serializeObject("PhotoEditor", getPhotoEditor(), false);
  setLoading(false);
  m_registry.clearAll();
  // Documents that parse but leave a tool without what its actions need are as damaged as
  // documents that do not parse.
  if (!getPhotoEditor()->isRestoredSessionUsable()) {
    ALGOTEST_LOG_ERROR("Restore operation canceled: session %d is damaged", m_lastSessionId);
    return false;
  }
  return true;
}

void SessionManagerImpl::clearMainMenuStorage() {
  if (!startEmptyDocument(m_mainDocument, m_mainStorage, m_registry))
    ALGOTEST_LOG_ERROR("Cannot create main menu storage.");
}

void SessionManagerImpl::clearActiveMenuStorage() {
  if (!startEmptyDocument(m_activeDocument, m_activeStorage, m_registry))
    ALGOTEST_LOG_ERROR("Cannot create active menu storage.");
}

void SessionManagerImpl::clearActiveStorage() {
  if (m_activeStorage) m_activeStorage->clearDocument();
}

void SessionManagerImpl::disableSave() { setSaveEnabled(false); }

void SessionManagerImpl::enableSave() { setSaveEnabled(true); }

void SessionManagerImpl::setSaveEnabled(bool enabled) {
  if (m_mainStorage) m_mainStorage->setSaveEnabled(enabled);
  if (m_activeStorage) m_activeStorage->setSaveEnabled(enabled);
}

void SessionManagerImpl::setLoading(bool loading) {
  m_mainStorage->setLoading(loading);
  m_activeStorage->setLoading(loading);
}

void SessionManagerImpl::saveStorage() {
  if (!m_mainDocument || !m_activeDocument) {
    ALGOTEST_LOG_ERROR("saveStorage called but there is nothing to save (main or active storage is empty).");
    return;
  }
  // One unit: a crash between the two documents must not pair a new main document with an old
  // active one.
  userInterface()->writeSessionDocuments(
      {{"main.xml", printSessionDocument(*m_mainDocument)}, {"active.xml", printSessionDocument(*m_activeDocument)}});
}

PhotoEditorUserInterface* SessionManagerImpl::userInterface() { return getPhotoEditorHost()->getUserInterface(); }
