// A small in-memory tree of named, typed values, addressed by dotted paths ("a.b.c").
#pragma once

#include <map>
#include <string>
#include <vector>

#include "algotest/sysutils/DatObjectValue.h"
#include "algotest/sysutils/ref_ptr.h"

namespace sysutils {

// A node of the value tree: a name, an optional value and children in the order of adding, the
// named ones also reachable by name. The algorithm parameter descriptors keep their values here.
// A node owns its children and value through counted pointers; a child may be shared. No lock:
// a tree is used by one thread at a time.
class DatObject {
 public:
  DatObject() = default;
  explicit DatObject(std::string name) : m_name(std::move(name)) {}

  const std::string& getName() const { return m_name; }
  // The node's value, or null when it holds none.
  DatObjectValue* getValue() const { return m_value.get(); }
  // The node's value as an int; 0 when it holds none.
  int intValueOr0() const;
  unsigned long getSubobjectsCount() const { return m_subobjects.size(); }

  // The node at the dotted path below this one, or null. A bad path (empty, or with an empty part
  // around its first ".") throws TCommonException("Bad getSubobjectSafe <path>", -1).
  DatObject* getSubobject(const std::string& path) const;
  // The same, or the shared empty node when there is none. Callers must not change that node.
  DatObject* getSubobjectOrDefault(const std::string& path) const;
  // The child at index, or the shared empty node.
  DatObject* getSubobjectOrDefault(unsigned long index) const;

  // The node at the dotted path, creating missing named children. A bad path throws
  // TCommonException("Bad insertOrGetSubobjects <path>", -1).
  DatObject* addOrGet(const std::string& path);
  // The child at index, appending unnamed empty children as needed.
  DatObject* addOrGet(unsigned long index);
  // Appends a child; a named child replaces the one stored under its name before, which stays
  // among the children by index.
  void addSubobject(ref_ptr<DatObject> child);

  // Removes the value and all children.
  void clear();
  void setValue(int value);
  void setValue(float value);
  void setValue(bool value);

 private:
  std::string m_name;
  ref_ptr<DatObjectValue> m_value;
  std::vector<ref_ptr<DatObject>> m_subobjects;
  std::map<std::string, ref_ptr<DatObject>> m_named_subobjects;
};

}  // namespace sysutils
