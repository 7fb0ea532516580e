// The adaptor that stores the part of an object belonging to its base class T as an entry of its own.
#pragma once

#include <string>

#include "Sessions/SessionStorage.h"

// Runs T's own serialize on the wrapped object, not the most derived one, and shares the wrapped
// object's identity in the registry.
template <class T>
class SerializeSelector : public SessionObject {
 public:
  explicit SerializeSelector(T* object) : m_object(object) {}

  const std::string& typeName() const override { return T::staticTypeName(); }
  void serialize(SessionStorage* storage) override { m_object->T::serialize(storage); }
  SessionObject* getSessionObject() override { return m_object; }

 private:
  T* m_object;
};

// Stores object's base part T under "parent". The temporary adaptor's address is the entry's id,
// and the same call chain gives the same stack address to the adaptors of different objects in one
// save; the part is therefore read with force, else the second object's part would be skipped as
// already loaded.
template <class T>
void serializeParent(SessionStorage* storage, T* object) {
  SerializeSelector<T> selector(object);
  storage->serializeObject("parent", selector, true);
}
