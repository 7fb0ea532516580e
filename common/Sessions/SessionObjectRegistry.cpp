// The session object registry.
#include "Sessions/SessionObjectRegistry.h"

#include "Sessions/SerializeFactory.h"

SessionObject* SessionObjectRegistry::createSessionObjectByName(const char* type, void* id) {
  auto found = m_createdObjects.find(id);
  if (found != m_createdObjects.end()) return found->second;
  SessionObject* object = getSerializeFactory()->createObject(type);
  if (object) m_createdObjects[id] = object;
  return object;
}

SessionObject* SessionObjectRegistry::findObject(void* id) const {
  for (const auto* objects : {&m_mainObjects, &m_activeObjects}) {
    auto found = objects->find(id);
    if (found != objects->end()) return found->second;
  }
  return nullptr;
}

ref_ptr<SessionObject> SessionObjectRegistry::findRefObject(SessionObject* object) const {
  for (const auto* references : {&m_mainRefObjects, &m_activeRefObjects}) {
    auto found = references->find(object);
    if (found != references->end()) return found->second;
  }
  return nullptr;
}

void SessionObjectRegistry::clearCreatedObjects() {
  m_createdObjects.clear();
  m_holdings.clear();
  m_beingRead.clear();
}

bool SessionObjectRegistry::takeOwnership(void* id) { return m_holdings.emplace(id, Holding::Owner).second; }

bool SessionObjectRegistry::takeSharedHolding(void* id) {
  const auto [holding, taken] = m_holdings.emplace(id, Holding::Shared);
  return taken || holding->second == Holding::Shared;
}

void SessionObjectRegistry::clearMainRegistrations() {
  // A read of the main document starts a read of the pair: its holders start afresh too.
  m_holdings.clear();
  m_mainObjects.clear();
  m_mainRefObjects.clear();
}

void SessionObjectRegistry::clearActiveRegistrations() {
  m_activeObjects.clear();
  m_activeRefObjects.clear();
}

void SessionObjectRegistry::clearAll() {
  clearCreatedObjects();
  clearMainRegistrations();
  clearActiveRegistrations();
}
