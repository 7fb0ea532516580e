// The object registry that ties the elements of one saved pair of session documents together.
#pragma once

#include <map>
#include <functional>
#include <set>
#include <vector>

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
  // Ends a read: frees the objects created for borrowing members that no owner claimed (emptying
  // their borrowers first), and forgets the created objects and who holds them. A borrowing member
  // must therefore outlive the read that set it.
  void clearCreatedObjects();

  // Reading: the holders of the objects that the documents' ids stand for. An object read for an
  // owning member or preset in one has one owner; one read through shared references is held by
  // their count. Each excludes the other, and an owned object takes no second owner.
  // False (and nothing changes) when the id's object already has a holder of either kind.
  bool takeOwnership(void* id);
  // False when the id's object has an owner; a shared object stays shared.
  bool takeSharedHolding(void* id);
  // An id whose element's content is being read: no member inside it may hold it.
  bool isBeingRead(void* id) const { return m_beingRead.count(id) != 0; }
  // An object created for a borrowing member waits for an owner; empty is called on the borrowers
  // if none comes. A borrower that takes an object still waiting adds itself.
  void awaitOwner(void* id, SessionObject* object, std::function<void()> empty);
  void addBorrower(void* id, std::function<void()> empty);
  void beginReading(void* id) { m_beingRead.insert(id); }
  void endReading(void* id) { m_beingRead.erase(id); }
  // Drops one created object that no member took, so that a later element cannot find it.
  void forgetCreatedObject(void* id) { m_createdObjects.erase(id); }
  void clearAll();

 private:
  std::map<void*, SessionObject*> m_createdObjects;
  std::map<void*, SessionObject*> m_mainObjects;
  std::map<void*, SessionObject*> m_activeObjects;
  std::map<SessionObject*, ref_ptr<SessionObject>> m_mainRefObjects;
  std::map<SessionObject*, ref_ptr<SessionObject>> m_activeRefObjects;
  enum class Holding { Owner, Shared };
  std::map<void*, Holding> m_holdings;
  std::set<void*> m_beingRead;
  struct AwaitingOwner {
    SessionObject* object;
    std::vector<std::function<void()>> borrowers;
  };
  std::map<void*, AwaitingOwner> m_awaitingOwner;
};
