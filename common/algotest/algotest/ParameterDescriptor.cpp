// Common bodies of the parameter descriptors.
#include "algotest/algotest/ParameterDescriptor.h"

#include <cstdlib>

#include "algotest/algotest/algotest_log.h"

namespace algotest {

namespace {

// Logs the parameter's name and the slider operation that was asked for, then aborts; being
// [[noreturn]], it lets the non-void slider bodies below end without a return statement.
[[noreturn]] void notASlider(const std::string& name, const char* operation) {
  ALGOTEST_LOG_ERROR("Parameter '%s' is not numeric and has no %s", name.c_str(), operation);
  std::abort();
}

}  // namespace

// Name, description and type name stay as the target has them; only the state listed in the header
// comes over.
void ParameterDescriptor::copyStateFrom(const ParameterDescriptor& source) {
  m_color = source.m_color;
  m_user_flag = source.m_user_flag;
  m_edit_behaviour = source.m_edit_behaviour;
}

ParameterDescriptor* ParameterDescriptor::setColor(unsigned int color) {
  m_color = color;
  return this;
}

// All five slider accessors of the base end here; ParameterDescriptorImpl overrides every one of
// them, so a numeric parameter never reaches these bodies.
std::string ParameterDescriptor::getValueText() const { notASlider(m_name, "getValueText"); }

void ParameterDescriptor::setLinearValue(float) { notASlider(m_name, "setLinearValue"); }

float ParameterDescriptor::getLinearValue() const { notASlider(m_name, "getLinearValue"); }

void ParameterDescriptor::setLinearAux(const vect4<float>&) { notASlider(m_name, "setLinearAux"); }

vect4<float> ParameterDescriptor::getLinearAux() const { notASlider(m_name, "getLinearAux"); }

void ParameterDescriptor::setNameAndDesc(const std::string& name, const std::string& description) {
  m_name = name;
  m_description = description;
}

}  // namespace algotest
