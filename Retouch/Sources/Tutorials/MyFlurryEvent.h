// An analytics event record: a name and its string parameters. Nothing in the program makes one
// yet; it belongs with the facade so that a reporting back-end has its event type.
#pragma once

#include "Retouch/Sources/Tutorials/FluryManager.h"

#include <string>

class MyFlurryEvent {
 public:
  MyFlurryEvent() = default;
  // The name is copied: a record must not outlive the text it was made from.
  MyFlurryEvent(std::string name, const FluryManager::Parameters* parameters)
      : m_name(std::move(name)), m_parameters(parameters ? *parameters : FluryManager::Parameters{}) {}

  const std::string& name() const { return m_name; }
  FluryManager::Parameters& parameters() { return m_parameters; }
  const FluryManager::Parameters& parameters() const { return m_parameters; }

 private:
  std::string m_name;
  FluryManager::Parameters m_parameters;
};
