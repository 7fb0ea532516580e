// The factory of one session class, and a template for classes made with their default constructor.
#pragma once

#include <string>

#include "Sessions/SessionObject.h"

// Makes empty instances of one class while a session document is read.
class SerializeObjectFactory {
 public:
  virtual ~SerializeObjectFactory() = default;
  // A new object made with the class's default constructor, owned by the caller.
  virtual SessionObject* create() = 0;
  // Equal to the typeName of the objects it creates.
  virtual const std::string& typeName() const = 0;
};

// The usual factory: T has a default constructor and a static staticTypeName().
template <class T>
class TSerializeObjectFactory : public SerializeObjectFactory {
 public:
  SessionObject* create() override { return new T(); }
  const std::string& typeName() const override { return T::staticTypeName(); }
};
