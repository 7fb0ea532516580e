// A settings map of named text values for algorithms tuned without descriptors.
#pragma once

#include <map>
#include <string>

namespace algotest {

// The base of the selection refinement, which keeps its settings as name to text pairs.
class CParametrizedAlgorithm {
 public:
  using Settings = std::map<std::string, std::string>;

  virtual ~CParametrizedAlgorithm() = default;
  virtual Settings getParameters() const { return m_parameters; }
  // Replaces the settings by a copy of the argument (nothing to do when given its own map).
  virtual void setParameters(const Settings& parameters) {
    if (&parameters != &m_parameters) m_parameters = parameters;
  }

 protected:
  Settings m_parameters;
};

}  // namespace algotest
