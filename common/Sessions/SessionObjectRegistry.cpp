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

void SessionObjectRegistry::clearMainRegistrations() {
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
