// The serialisation factory: type names mapped to the factories of their classes.
#pragma once

#include <map>
#include <string>

#include "Sessions/SerializeFactory.h"

// Filled by the registration functions before any session is read, only read afterwards.
class SerializeFactoryImpl : public SerializeFactory {
 public:
  void addFactory(SerializeObjectFactory* factory) override;
  SessionObject* createObject(const std::string& type) override;

 private:
  // Does not own the factories: they live for the whole process.
  std::map<std::string, SerializeObjectFactory*> m_factories;
};
