// The base of every algorithm parameter set: its members as typed, named, bounded descriptors.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "algotest/algotest/ParameterConstructor.h"
#include "algotest/algotest/algotest_assert.h"
#include "algotest/sysutils/ref_ptr.h"

namespace algotest {

// A parameter set lists every tunable member through a descriptor, created on first need by
// registerParameters (addParameter, then define, for each member) and kept for the set's life.
// Algorithms read the members directly; the descriptors give defaults, text, value-tree, slider
// and image-editing access to them.
class AlgoParameters {
 public:
  AlgoParameters() = default;
  // A copy's descriptors must be bound to the copy's own members, so a copy starts without any and
  // registers its own on first need. That registration keeps the values the copy holds (defining a
  // descriptor would put its member at the default) and takes over the source descriptors' state.
  // Assignment keeps the target's descriptors and gives them the source's state.
  AlgoParameters(const AlgoParameters& other);
  AlgoParameters& operator=(const AlgoParameters& other);
  // Releases the descriptors from the last to the first.
  virtual ~AlgoParameters();

  // The class name of the parameter set.
  virtual const char* getName() const = 0;
  // Redraws a set's own debug markers from its values; nothing by default.
  virtual void updateDebugOutput() {}
  virtual void refresh() {}
  // Calls addParameter and define for every member.
  virtual void registerParameters() = 0;
  // Registers the descriptors when none exist yet, then puts every member at its default.
  virtual void setDefaults();

  // The descriptor at a registration position below the count (registered first when none exist).
  ParameterDescriptor* getParameterDescriptor(int index);

  // The descriptor registered for a member (registered first when none exist, as a copy's are not);
  // an unregistered member is a programming error.
  template <class T>
  ParameterDescriptor* getDescriptor(T& p_ref) {
    registerWhenEmpty();
    ALGOTEST_ASSERT(m_param_index.find(&p_ref) != m_param_index.end());
    return getParameterDescriptor(m_param_index[&p_ref]);
  }

 protected:
  // Creates, keeps and returns the member's descriptor, to be defined by the caller.
  template <class T>
  TypedParameterDescriptor<T>* addParameter(T& member) {
    TypedParameterDescriptor<T>* descriptor =
        ParameterConstructor<T>::createParameterDescriptor(member, KParameterTypeName<T>);
    m_descriptors.push_back(ref_ptr<ParameterDescriptor>(descriptor));
    m_param_index[&member] = static_cast<int>(m_descriptors.size()) - 1;
    if (m_holds_copied_values) m_restore_values.push_back([&member, value = member] { member = value; });
    return descriptor;
  }

 private:
  void registerWhenEmpty();
  // The descriptors whose state a set copied from `other` takes over.
  static const std::vector<ref_ptr<ParameterDescriptor>>& stateSourceOf(const AlgoParameters& other);

  std::vector<ref_ptr<ParameterDescriptor>> m_descriptors;
  std::map<const void*, int> m_param_index;
  // Set in a copy: its members hold copied values, which its registration must not reset.
  bool m_holds_copied_values = false;
  // While a copy registers: puts each member back to the value it held before its define.
  std::vector<std::function<void()>> m_restore_values;
  // Until a copy registers: the source's descriptors, read only for their state.
  std::vector<ref_ptr<ParameterDescriptor>> m_state_source;
};

}  // namespace algotest
