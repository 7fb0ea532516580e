// The process-wide registry that creates session objects by the type name a document gives.
#pragma once

#include <string>

#include "Sessions/SerializeObjectFactory.h"

// Each layer registers its creatable classes through one explicit registration function, which
// every program and test binary calls before its first restore: a registering static object in a
// static library that nothing references would be dropped by the linker.
class SerializeFactory {
 public:
  virtual ~SerializeFactory() = default;
  // Registers factory under its typeName; the factory lives for the whole process.
  virtual void addFactory(SerializeObjectFactory* factory) = 0;
  // A new object of the registered class, or null (logged) for an unknown name.
  virtual SessionObject* createObject(const std::string& type) = 0;
};

// Created on the first call and never destroyed.
SerializeFactory* getSerializeFactory();
