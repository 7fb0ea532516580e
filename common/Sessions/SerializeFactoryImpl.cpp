// The serialisation factory and its process-wide instance.
#include "Sessions/SerializeFactoryImpl.h"

#include <cstdlib>

#include "algotest/algotest/algotest_log.h"

void SerializeFactoryImpl::addFactory(SerializeObjectFactory* factory) {
  if (!factory) {
    ALGOTEST_LOG_ERROR("Cannot add null-pointed SerializeObjectFactory");
    std::abort();
  }
  // A later factory with the same name replaces the earlier one, which stays alive.
  m_factories[factory->typeName()] = factory;
}

SessionObject* SerializeFactoryImpl::createObject(const std::string& type) {
  auto found = m_factories.find(type);
  if (found == m_factories.end()) {
    ALGOTEST_LOG_ERROR("Cannot create object of undefined type: %s", type.c_str());
    return nullptr;
  }
  return found->second->create();
}

SerializeFactory* getSerializeFactory() {
  static SerializeFactory* factory = new SerializeFactoryImpl();
  return factory;
}
