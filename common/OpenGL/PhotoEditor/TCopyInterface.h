// The interface of objects that make independent copies of themselves through a base pointer.
#pragma once

// Undo records and photo actions are copied without knowing their concrete class.
template <class T>
class TCopyInterface {
 public:
  virtual ~TCopyInterface() = default;
  // A new, independent object with the same data, owned by the caller.
  virtual T* clone() const = 0;
};
