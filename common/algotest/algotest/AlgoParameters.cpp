// Lazy registration and defaults of parameter sets.
#include "algotest/algotest/AlgoParameters.h"

namespace algotest {

AlgoParameters::~AlgoParameters() {
  m_param_index.clear();
  while (!m_descriptors.empty()) m_descriptors.pop_back();
}

void AlgoParameters::registerWhenEmpty() {
  if (m_descriptors.empty()) registerParameters();
}

void AlgoParameters::setDefaults() {
  registerWhenEmpty();
  for (const ref_ptr<ParameterDescriptor>& descriptor : m_descriptors) descriptor->setDefault();
}

ParameterDescriptor* AlgoParameters::getParameterDescriptor(int index) {
  registerWhenEmpty();
  return m_descriptors[index].get();
}

}  // namespace algotest
