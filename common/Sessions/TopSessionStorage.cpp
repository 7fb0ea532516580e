// The common base of the two top-level session storages.
#include "Sessions/TopSessionStorage.h"

#include <cstdlib>

#include "Sessions/SessionDocument.h"
#include "algotest/algotest/algotest_log.h"

TopSessionStorage::TopSessionStorage(rapidxml::xml_node<char>* sessionNode, SessionObjectRegistry& registry)
    : SessionStorageImpl(nullptr, sessionNode, false, true), m_registry(registry) {}

void TopSessionStorage::serializeObject(const std::string& name, SessionObject* object, bool force) {
  // Checked before the reset: a disabled save must not leave an empty document that the next
  // write of the documents would store over the good session.
  if (!m_saveEnabled) return;
  if (!m_loading) resetDocument();
  clearRegistrations();
  SessionStorageImpl::serializeObject(name, object, force);
}

void TopSessionStorage::serializeCompound(const std::string& name, SessionObject* object, basic_creator& creator,
                                          bool force) {
  if (!m_loading && !m_saveEnabled) return;
  clearDocument();
  SessionStorageImpl::serializeCompound(name, object, creator, force);
}

void TopSessionStorage::clearDocument() {
  if (m_loading || !m_saveEnabled) return;
  resetDocument();
  clearRegistrations();
}

void TopSessionStorage::resetDocument() {
  rapidxml::xml_document<char>* document = m_node->document();
  document->clear();
  rapidxml::xml_node<char>* session = createSessionNode(KEmptySessionDocument, 0, document);
  if (!session) {
    ALGOTEST_LOG_ERROR("Cannot parse the empty session document.");
    std::abort();
  }
  m_node = session;
}
