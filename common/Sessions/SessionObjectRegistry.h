// The object registry that ties the elements of one saved pair of session documents together.
#pragma once

#include <map>

#include "Sessions/SessionObject.h"
#include "algotest/sysutils/ref_ptr.h"

// Five maps, meaningful only within one save or one restore: the objects created for the ids of a
// document, the registrations of the main and of the active document (id or identity to object),
// and the shared references of each. The session manager owns one and clears it between uses.
// Lookups search the main maps first, then the active ones.
class SessionObjectRegistry {
 public:
  // The object made earlier for id in this read, or a new one from the serialisation factory
  // (null, and not remembered, when the factory knows no such type). The type is not compared.
  SessionObject* createSessionObjectByName(const char* type, void* id);

  SessionObject* findObject(void* id) const;
  // The counted reference registered for object, or an empty pointer.
  ref_ptr<SessionObject> findRefObject(SessionObject* object) const;

  void registerMainObject(void* id, SessionObject* object) { m_mainObjects[id] = object; }
  void registerActiveObject(void* id, SessionObject* object) { m_activeObjects[id] = object; }
  void registerMainRefObject(const ref_ptr<SessionObject>& object) { m_mainRefObjects[object.get()] = object; }
  void registerActiveRefObject(const ref_ptr<SessionObject>& object) {
    m_activeRefObjects[object.get()] = object;
  }

  // Forget the registrations and shared references of one document; released counts that reach
  // zero delete their objects.
  void clearMainRegistrations();
  void clearActiveRegistrations();
  void clearCreatedObjects() { m_createdObjects.clear(); }
  // Drops one created object that no member took, so that a later element cannot find it.
  void forgetCreatedObject(void* id) { m_createdObjects.erase(id); }
  void clearAll();

 private:
  std::map<void*, SessionObject*> m_createdObjects;
  std::map<void*, SessionObject*> m_mainObjects;
  std::map<void*, SessionObject*> m_activeObjects;
  std::map<SessionObject*, ref_ptr<SessionObject>> m_mainRefObjects;
  std::map<SessionObject*, ref_ptr<SessionObject>> m_activeRefObjects;
};
