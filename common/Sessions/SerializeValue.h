// serializeValue: one call per member writes or reads it as a typed value, an object list or an object map.
#pragma once

#include <concepts>
#include <map>
#include <string>
#include <vector>

#include "Sessions/SessionStorage.h"
#include "Sessions/creator.h"
#include "algotest/mathutils/vect.h"

// Typed values: an element named by the key with "type" = the tag and "value" = the text. On reading,
// a missing entry leaves a number as it was and makes a string or a list empty; an entry that does
// not parse is logged and leaves the member as it was.
void serializeValue(SessionStorage* storage, const std::string& key, int& value);
void serializeValue(SessionStorage* storage, const std::string& key, unsigned int& value);
void serializeValue(SessionStorage* storage, const std::string& key, unsigned long& value);
void serializeValue(SessionStorage* storage, const std::string& key, float& value);
void serializeValue(SessionStorage* storage, const std::string& key, double& value);
void serializeValue(SessionStorage* storage, const std::string& key, bool& value);
void serializeValue(SessionStorage* storage, const std::string& key, std::string& value);
void serializeValue(SessionStorage* storage, const std::string& key, vect2<float>& value);
void serializeValue(SessionStorage* storage, const std::string& key, vect2<int>& value);
void serializeValue(SessionStorage* storage, const std::string& key, std::vector<int>& value);
void serializeValue(SessionStorage* storage, const std::string& key, std::vector<bool>& value);
void serializeValue(SessionStorage* storage, const std::string& key, std::map<int, int>& value);
// Write-only: a reading storage reads the entry into a temporary and changes nothing.
void serializeValue(SessionStorage* storage, const std::string& key, const int& value);

// How many items of a group the reader takes: the stated count, cut (and logged) to the number n of
// object entries "<prefix><index>" that the group holds, or to 2n + 1 where null items (stored as no
// entry) may lie between them, so that a damaged count or index cannot make the reader loop,
// allocate or log beyond what the document holds.
unsigned long boundedItemCount(SessionStorage* group, const std::string& key, unsigned long count,
                               const std::string& prefix, bool nullItems);

// A group opened with openChild, closed when the scope ends: also when reading an item throws
// (an editor error while a session is restored), which would otherwise leak the group.
class OpenedGroup {
 public:
  OpenedGroup(SessionStorage* parent, SessionStorage* group) : m_parent(parent), m_group(group) {}
  ~OpenedGroup() {
    if (m_group != nullptr) m_parent->closeChild(m_group);
  }
  OpenedGroup(const OpenedGroup&) = delete;
  OpenedGroup& operator=(const OpenedGroup&) = delete;

 private:
  SessionStorage* m_parent;
  SessionStorage* m_group;
};

// A list of object pointers, as the group "vector(<T's type name>)": "size", then "item_<i>" for each
// element that is not null. Reading appends to the list, a null pointer for each missing item.
template <class T>
void serializeValue(SessionStorage* storage, const std::string& key, std::vector<T*>& list) {
  SessionStorage* group = storage->openChild(key, "vector(" + T::staticTypeName() + ")");
  if (!group) return;
  OpenedGroup opened(storage, group);
  // A missing "size" reads as 0.
  unsigned long size = group->isLoading() ? 0 : list.size();
  serializeValue(group, "size", size);
  if (group->isLoading()) {
    size = boundedItemCount(group, key, size, "item_", true);
    for (unsigned long i = 0; i < size; ++i) {
      T* element = nullptr;
      creator<T*> setElement(element);
      group->serializeCompound("item_" + std::to_string(i), nullptr, setElement, false);
      list.push_back(element);
    }
  } else {
    for (unsigned long i = 0; i < size; ++i) {
      T* element = list[i];
      creator<T*> setElement(element);
      group->serializeCompound("item_" + std::to_string(i), element, setElement, false);
    }
  }
}

// A map from int to objects held by value, as the group "map(int,<T's type name>)": "size", then for
// each entry in key order the key as "item_f_<i>" and the object as "item_s_<i>".
template <class T>
  requires std::derived_from<T, SessionObject>
void serializeValue(SessionStorage* storage, const std::string& key, std::map<int, T>& map) {
  SessionStorage* group = storage->openChild(key, "map(int," + T::staticTypeName() + ")");
  if (!group) return;
  OpenedGroup opened(storage, group);
  unsigned long size = group->isLoading() ? 0 : map.size();
  serializeValue(group, "size", size);
  creator<T> inPlace;
  if (group->isLoading()) {
    size = boundedItemCount(group, key, size, "item_s_", false);
    for (unsigned long i = 0; i < size; ++i) {
      int entryKey = 0;
      serializeValue(group, "item_f_" + std::to_string(i), entryKey);
      // Read in place of a fresh entry rather than into a temporary copied afterwards: the
      // registry keeps the address of what it read, which must outlive the read.
      T& entry = map[entryKey];
      entry = T();
      group->serializeCompound("item_s_" + std::to_string(i), entry, inPlace, false);
    }
  } else {
    unsigned long i = 0;
    for (auto& [entryKey, entry] : map) {
      serializeValue(group, "item_f_" + std::to_string(i), static_cast<const int&>(entryKey));
      group->serializeCompound("item_s_" + std::to_string(i), entry, inPlace, false);
      ++i;
    }
  }
}
