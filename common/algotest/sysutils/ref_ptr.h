// Counted pointers to one object (ref_ptr) or to an array made with new[] (arr_ref_ptr).
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "algotest/sysutils/AtomicCounter.h"

// Deletes the object of a ref_ptr, through its virtual destructor where it has one.
template <class T>
struct ref_ptr_destruction_method {
  static void destroy(T* object) { delete object; }
};

template <class T>
struct arr_ref_ptr_destruction_method {
  static void destroy(T* array) { delete[] array; }
};

// The counter is shared between copies, the object never copied. Copies may live on different
// threads; one counted-pointer object must not be written by two threads at once.
template <class T, class Destruction>
class counted_ptr_base {
 public:
  counted_ptr_base() = default;
  explicit counted_ptr_base(T* object) : m_p(object) {
    if (object) p_counter = sysutils::atomicAlloc(1);
  }
  counted_ptr_base(const counted_ptr_base& other) : p_counter(other.p_counter), m_p(other.m_p) {
    if (p_counter) sysutils::atomicInc(p_counter);
  }
  counted_ptr_base(counted_ptr_base&& other) noexcept
      : p_counter(std::exchange(other.p_counter, nullptr)), m_p(std::exchange(other.m_p, nullptr)) {}
  ~counted_ptr_base() { release(); }

  counted_ptr_base& operator=(const counted_ptr_base& other) {
    // Take the new reference before releasing the old one, so self-assignment is safe.
    sysutils::AtomicCounter* counter = other.p_counter;
    T* object = other.m_p;
    if (counter) sysutils::atomicInc(counter);
    release();
    p_counter = counter;
    m_p = object;
    return *this;
  }
  counted_ptr_base& operator=(counted_ptr_base&& other) noexcept {
    if (this != &other) {
      release();
      p_counter = std::exchange(other.p_counter, nullptr);
      m_p = std::exchange(other.m_p, nullptr);
    }
    return *this;
  }

  // Forgets the object; deletes it when this was the last reference.
  void release() {
    if (p_counter && sysutils::atomicDecAndZeroTest(p_counter)) {
      sysutils::atomicFree(p_counter);
      T* object = m_p;
      p_counter = nullptr;
      m_p = nullptr;
      Destruction::destroy(object);
      return;
    }
    p_counter = nullptr;
    m_p = nullptr;
  }

  T* get() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  bool operator==(const counted_ptr_base& other) const { return m_p == other.m_p; }
  // How many holders share the object; 0 for an empty pointer.
  int useCount() const { return p_counter ? sysutils::atomicRead(p_counter) : 0; }

 protected:
  template <class, class>
  friend class counted_ptr_base;

  // Shares the counter of a pointer to a derived class.
  template <class U, class OtherDestruction>
  explicit counted_ptr_base(const counted_ptr_base<U, OtherDestruction>& other)
      : p_counter(other.p_counter), m_p(other.m_p) {
    if (p_counter) sysutils::atomicInc(p_counter);
  }

  sysutils::AtomicCounter* p_counter = nullptr;
  T* m_p = nullptr;
};

template <class T, class Destruction = ref_ptr_destruction_method<T>>
class ref_ptr : public counted_ptr_base<T, Destruction> {
  using Base = counted_ptr_base<T, Destruction>;

 public:
  ref_ptr() = default;
  ref_ptr(std::nullptr_t) {}
  explicit ref_ptr(T* object) : Base(object) {}
  // A pointer to a derived object converts to a pointer to its base; the object is then deleted
  // through the base, which needs a virtual destructor.
  template <class U, class OtherDestruction>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  ref_ptr(const ref_ptr<U, OtherDestruction>& other) : Base(other) {}

  T* operator->() const { return this->m_p; }
  T& operator*() const { return *this->m_p; }
};

template <class T>
class arr_ref_ptr : public counted_ptr_base<T, arr_ref_ptr_destruction_method<T>> {
  using Base = counted_ptr_base<T, arr_ref_ptr_destruction_method<T>>;

 public:
  arr_ref_ptr() = default;
  arr_ref_ptr(std::nullptr_t) {}
  explicit arr_ref_ptr(T* array) : Base(array) {}

  T& operator[](std::ptrdiff_t index) const { return this->m_p[index]; }
};
