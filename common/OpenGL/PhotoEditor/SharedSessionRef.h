// A counted pointer to a session object of a known class that several owners share.
#pragma once

#include "Sessions/SessionStorage.h"
#include "Sessions/creator.h"
#include "algotest/sysutils/ref_ptr.h"

#include <string>

// Holds its T through the same kind of counter the session registry keeps, so that an object
// written once and referred to from several members comes back from a session as one object
// shared by all of them. Only T objects ever enter it: the constructor takes a T and reading
// accepts only a T from the document.
template <class T>
class SharedSessionRef {
 public:
  SharedSessionRef() = default;
  // Takes ownership of object; null stays empty.
  explicit SharedSessionRef(T* object) : m_object(object) {}

  T* get() const { return static_cast<T*>(m_object.get()); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return static_cast<bool>(m_object); }
  // Drops this holder's share; the last holder deletes the object.
  void reset() { m_object.release(); }

  // Writes the object as a shared object entry under key, or reads it: into the object held, or
  // into the object another member already read from the same entry, or into a new one.
  void serialize(SessionStorage* storage, const std::string& key) {
    T* typed = get();
    creator<T*> acceptOnlyT(typed);
    storage->serializeRefObject(key, m_object, acceptOnlyT, false);
  }

 private:
  ref_ptr<SessionObject> m_object;
};
