// Path lookup, creation and values of the value tree.
#include "algotest/sysutils/DatObject.h"

#include "algotest/sysutils/TCommonException.h"

namespace sysutils {
namespace {

// Splits a path at its first "."; throws errorPrefix + "<path>" when the path or a part is empty.
void splitPath(const std::string& path, const char* errorPrefix, std::string& head, std::string& tail) {
  // "a.b.c" gives head "a" and tail "b.c", while "a" gives an empty tail. ".a" and "a." throw.
  // "a..b" passes here, but the recursive call on ".b" throws with only that remaining suffix in
  // the message.
  const size_t dot = path.find('.');
  head = path.substr(0, dot);
  tail = dot == std::string::npos ? std::string() : path.substr(dot + 1);
  if (head.empty() || (dot != std::string::npos && tail.empty()))
    throw TCommonException(errorPrefix + path + ">", -1);
}

// Made on first use and never freed, so it outlives every caller.
DatObject* sharedEmptyNode() {
  // A function-local static is initialised once, even when threads race to the first call.
  static DatObject* const emptyNode = new DatObject();
  return emptyNode;
}

}  // namespace

DatObject* DatObject::getSubobject(const std::string& path) const {
  std::string head, tail;
  splitPath(path, "Bad getSubobjectSafe <", head, tail);
  // Only named children are looked up, so unnamed children cannot be reached by path. A missing
  // head returns null before the tail is checked.
  const auto found = m_named_subobjects.find(head);
  if (found == m_named_subobjects.end()) return nullptr;
  return tail.empty() ? found->second.get() : found->second->getSubobject(tail);
}

int DatObject::intValueOr0() const { return m_value ? m_value->getIntValue() : 0; }

DatObject* DatObject::getSubobjectOrDefault(const std::string& path) const {
  DatObject* node = getSubobject(path);
  return node ? node : sharedEmptyNode();
}

DatObject* DatObject::getSubobjectOrDefault(unsigned long index) const {
  // Null entries in the children vector also give the shared empty node.
  if (index < m_subobjects.size() && m_subobjects[index]) return m_subobjects[index].get();
  return sharedEmptyNode();
}

DatObject* DatObject::addOrGet(const std::string& path) {
  std::string head, tail;
  splitPath(path, "Bad insertOrGetSubobjects <", head, tail);
  // addSubobject puts the new named child into both the vector and the map.
  if (m_named_subobjects.find(head) == m_named_subobjects.end()) addSubobject(ref_ptr<DatObject>(new DatObject(head)));
  // The entry exists at this point, so operator[] inserts nothing.
  DatObject* child = m_named_subobjects[head].get();
  return tail.empty() ? child : child->addOrGet(tail);
}

DatObject* DatObject::addOrGet(unsigned long index) {
  while (m_subobjects.size() <= index) addSubobject(ref_ptr<DatObject>(new DatObject()));
  return m_subobjects[index].get();
}

void DatObject::addSubobject(ref_ptr<DatObject> child) {
  // Null and unnamed children go only into the index vector.
  if (child && !child->m_name.empty()) m_named_subobjects[child->m_name] = child;
  m_subobjects.push_back(std::move(child));
}

void DatObject::clear() {
  m_value.release();
  m_subobjects.clear();
  m_named_subobjects.clear();
}

// Each setValue replaces the value object, and the kind of value it holds can change.
void DatObject::setValue(int value) { m_value = ref_ptr<DatObjectValue>(new DatObjectValueInt(value)); }

void DatObject::setValue(float value) { m_value = ref_ptr<DatObjectValue>(new DatObjectValueFloat(value)); }

void DatObject::setValue(bool value) { m_value = ref_ptr<DatObjectValue>(new DatObjectValueBool(value)); }

}  // namespace sysutils
