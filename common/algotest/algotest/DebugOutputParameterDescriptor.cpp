// Value-tree form and shift of the debug overlay parameter.
#include "algotest/algotest/DebugOutputParameterDescriptor.h"

#include "algotest/sysutils/DatObject.h"

namespace algotest {

void ParameterDescriptorImpl<DebugOutput>::setOffset(const vect2<int>& offset) {
  m_value->setShift({static_cast<float>(offset.x), static_cast<float>(offset.y)});
}

void ParameterDescriptorImpl<DebugOutput>::saveToDatobject(sysutils::DatObject& node) const {
  node.addOrGet(node.getSubobjectsCount());
}

}  // namespace algotest
