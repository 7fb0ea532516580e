// The session object registry.
#include "Sessions/SessionObjectRegistry.h"

#include "Sessions/SerializeFactory.h"
#include "algotest/algotest/algotest_log.h"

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
  // Before freeing an unclaimed object, every borrower is emptied and each main or active
  // registration that points at it is erased, so no member or later findObject lookup is left
  // holding the freed pointer.
  for (auto& [id, awaiting] : m_awaitingOwner) {
    ALGOTEST_LOG_ERROR("Object %p was read only for members that do not own it; freed.", id);
    for (const std::function<void()>& empty : awaiting.borrowers) empty();
    for (auto* objects : {&m_mainObjects, &m_activeObjects}) std::erase_if(*objects, [&](const auto& item) {
      return item.second == awaiting.object;
    });
    delete awaiting.object;
  }
  m_awaitingOwner.clear();
  m_createdObjects.clear();
  m_holdings.clear();
  m_beingRead.clear();
}

bool SessionObjectRegistry::takeOwnership(void* id) {
  // emplace fails when the id has any holding, so an id first read through a shared reference and
  // then by an owning member gets false here.
  if (!m_holdings.emplace(id, Holding::Owner).second) return false;
  m_awaitingOwner.erase(id);
  return true;
}

bool SessionObjectRegistry::takeSharedHolding(void* id) {
  // A second shared reader finds the id already Shared, so emplace fails, the check passes and it
  // returns true; only an existing Owner refuses.
  const auto [holding, taken] = m_holdings.emplace(id, Holding::Shared);
  if (!taken && holding->second != Holding::Shared) return false;
  m_awaitingOwner.erase(id);
  return true;
}

void SessionObjectRegistry::awaitOwner(void* id, SessionObject* object, std::function<void()> empty) {
  // Replaces any earlier wait for this id; the borrowers list starts with this member alone.
  m_awaitingOwner[id] = AwaitingOwner{object, {std::move(empty)}};
}

void SessionObjectRegistry::addBorrower(void* id, std::function<void()> empty) {
  // Ids not waiting, because they are already held or were never created for a borrower, need
  // nothing emptied, so they are ignored.
  const auto awaiting = m_awaitingOwner.find(id);
  if (awaiting != m_awaitingOwner.end()) awaiting->second.borrowers.push_back(std::move(empty));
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
  // Unclaimed objects are deleted first, while the registrations that still point at them can be
  // found and erased.
  clearCreatedObjects();
  clearMainRegistrations();
  clearActiveRegistrations();
}
