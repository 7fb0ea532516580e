// The process-wide session manager.
#include "Sessions/SessionManagerImpl.h"

#include <algorithm>
#include <string>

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

void writeDocument(PhotoEditorUserInterface* userInterface, const std::string& name,
                   const rapidxml::xml_document<char>& document) {
  const std::string text = printSessionDocument(document);
  userInterface->writeSessionData(name, text.data(), static_cast<int>(text.size()));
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

void SessionManagerImpl::clearMainMenuStorage() {
  if (!startEmptyDocument(m_mainDocument, m_mainStorage, m_registry))
    ALGOTEST_LOG_ERROR("Cannot create main menu storage.");
}

void SessionManagerImpl::clearActiveMenuStorage() {
  if (!startEmptyDocument(m_activeDocument, m_activeStorage, m_registry))
    ALGOTEST_LOG_ERROR("Cannot create active menu storage.");
}

void SessionManagerImpl::disableSave() { setSaveEnabled(false); }

void SessionManagerImpl::enableSave() { setSaveEnabled(true); }

void SessionManagerImpl::setSaveEnabled(bool enabled) {
  if (m_mainStorage) m_mainStorage->setSaveEnabled(enabled);
  if (m_activeStorage) m_activeStorage->setSaveEnabled(enabled);
}

void SessionManagerImpl::saveStorage() {
  if (!m_mainDocument || !m_activeDocument) {
    ALGOTEST_LOG_ERROR("saveStorage called but there is nothing to save (main or active storage is empty).");
    return;
  }
  PhotoEditorUserInterface* platform = userInterface();
  writeDocument(platform, "main.xml", *m_mainDocument);
  writeDocument(platform, "active.xml", *m_activeDocument);
}

PhotoEditorUserInterface* SessionManagerImpl::userInterface() { return getPhotoEditorHost()->getUserInterface(); }
