// Lazy registration and defaults of parameter sets.
#include "algotest/algotest/AlgoParameters.h"

namespace algotest {

// The copy starts with no descriptors and no index, keeping only the source's state descriptors
// until its first registration.
AlgoParameters::AlgoParameters(const AlgoParameters& other)
    : m_holds_copied_values(true), m_state_source(stateSourceOf(other)) {}

AlgoParameters& AlgoParameters::operator=(const AlgoParameters& other) {
  if (this == &other) return *this;
  const std::vector<ref_ptr<ParameterDescriptor>>& source = stateSourceOf(other);
  // A target that never registered behaves like a fresh copy. Otherwise state is copied position
  // by position, up to the shorter list.
  if (m_descriptors.empty()) {
    m_holds_copied_values = true;
    m_state_source = source;
  } else {
    for (size_t i = 0; i < m_descriptors.size() && i < source.size(); ++i) m_descriptors[i]->copyStateFrom(*source[i]);
  }
  return *this;
}

// A copy that has not registered yet passes on its own state source, so copies of copies still
// reach real descriptors.
const std::vector<ref_ptr<ParameterDescriptor>>& AlgoParameters::stateSourceOf(const AlgoParameters& other) {
  return other.m_descriptors.empty() ? other.m_state_source : other.m_descriptors;
}

AlgoParameters::~AlgoParameters() {
  // The index is cleared before the descriptors are released.
  m_param_index.clear();
  while (!m_descriptors.empty()) m_descriptors.pop_back();
}

void AlgoParameters::registerWhenEmpty() {
  if (!m_descriptors.empty()) return;
  // Registration defines every member to its default; the restores then put the copied values back
  // before the source's state is applied.
  registerParameters();
  for (const std::function<void()>& restore : m_restore_values) restore();
  m_restore_values.clear();
  for (size_t i = 0; i < m_descriptors.size() && i < m_state_source.size(); ++i)
    m_descriptors[i]->copyStateFrom(*m_state_source[i]);
  m_state_source.clear();
  // Later addParameter calls no longer record restores.
  m_holds_copied_values = false;
}

void AlgoParameters::setDefaults() {
  registerWhenEmpty();
  for (const ref_ptr<ParameterDescriptor>& descriptor : m_descriptors) descriptor->setDefault();
}

ParameterDescriptor* AlgoParameters::getParameterDescriptor(int index) {
  registerWhenEmpty();
  // The index is not range-checked here.
  return m_descriptors[index].get();
}

}  // namespace algotest
