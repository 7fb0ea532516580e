// The creators that set a member from the object that reading finds or creates for it.
#pragma once

#include "Sessions/SessionObject.h"

// A member held by value: reading fills it in place, there is nothing to set.
template <class T>
class creator : public basic_creator {
 public:
  bool assign(SessionObject*) override { return true; }
};

// Whether a pointer member deletes the object it points to, or only refers to one another member owns.
enum class MemberHolding { Owns, Borrows };

// A pointer member: holds the member's address and stores the object into it.
template <class T>
class creator<T*> : public basic_creator {
 public:
  explicit creator(T*& member, MemberHolding holding = MemberHolding::Owns) : m_member(member), m_holding(holding) {}
  bool ownsObject() const override { return m_holding == MemberHolding::Owns; }
  std::function<void()> emptier() override {
    T** member = &m_member;
    return [member] { *member = nullptr; };
  }
  // An object of another class (a document naming the wrong type) is refused.
  bool assign(SessionObject* object) override {
    T* typed = dynamic_cast<T*>(object);
    if (object && !typed) return false;
    m_member = typed;
    return true;
  }
  // The one object the member may share with its owner; every other owned object stays refused.
  void allowSharing(const T* object) { m_shared = object; }
  bool mayShare(SessionObject* object) const override {
    return m_shared != nullptr && dynamic_cast<const T*>(object) == m_shared;
  }

 private:
  T*& m_member;
  MemberHolding m_holding;
  const T* m_shared = nullptr;
};
