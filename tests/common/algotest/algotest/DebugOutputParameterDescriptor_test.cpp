// The debug overlay as a parameter: help text, value tree, defaults and shift.
#include "algotest/algotest/DebugOutputParameterDescriptor.h"

#include <gtest/gtest.h>

#include "DebugOutputTestApi.h"
#include "algotest/sysutils/DatObject.h"

namespace algotest {
namespace {

// The DebugOutput descriptor behaves as a parameter with no text form. Its type name and printed
// value are empty, and any text is accepted without changing the overlay.
TEST(DebugOutputParameter, HasNoValueToPrintOrKeep) {
  DebugOutput overlay;
  overlay.addPoint({1, 1}, 0, "kept", 1);
  ParameterDescriptorImpl<DebugOutput> descriptor(overlay, "DebugOutput");
  // The help text is the name and the description joined by one blank, as the check below shows.
  descriptor.define("debug", "markers of the last run");

  EXPECT_EQ(descriptor.getTypeName(), "");
  EXPECT_EQ(descriptor.getHelpText(), "debug markers of the last run");
  EXPECT_EQ(descriptor.toString(), "");
  EXPECT_TRUE(descriptor.fromString("anything at all"));
  EXPECT_EQ(descriptor.getNextClickHelpText(), "");

  // The node starts with a value and one child so that the save can be seen to keep both. Two
  // children afterwards means exactly one was appended.
  sysutils::DatObject node;
  node.setValue(3);
  node.addOrGet("other");
  descriptor.saveToDatobject(node);
  EXPECT_EQ(node.getSubobjectsCount(), 2u) << "saving appends one empty child";
  EXPECT_NE(node.getValue(), nullptr) << "and clears nothing";
  // Reading back leaves the overlay as it was, so the one point recorded above is still its only
  // shape.
  descriptor.readFromDatobject(node);
  EXPECT_EQ(DebugOutputTestApi::shapes(overlay).size(), 1u);

  // The parameter needs no clicks, so it counts as finished and ready from the start, and rollback
  // has nothing to undo.
  EXPECT_FALSE(descriptor.isImageParameter());
  EXPECT_TRUE(descriptor.isFinished());
  EXPECT_TRUE(descriptor.isReady());
  EXPECT_FALSE(descriptor.rollback());
}

// An offset set on the descriptor moves markers added later. For example, (1,1) + (-5,7) gives
// (-4,8) and (2,2) gives (-3,9). setDefault drops every marker.
TEST(DebugOutputParameter, OffsetShiftsLaterMarkersAndDefaultEmpties) {
  DebugOutput overlay;
  ParameterDescriptorImpl<DebugOutput> descriptor(overlay, "DebugOutput");
  descriptor.setOffset({-5, 7});
  overlay.addLine({1, 1}, {2, 2}, 0, "");
  const DebugOutput::Shape line = DebugOutputTestApi::shapes(overlay).at(0);
  EXPECT_EQ(line.p1.x, -4);
  EXPECT_EQ(line.p2.y, 9);
  descriptor.setDefault();
  EXPECT_TRUE(DebugOutputTestApi::shapes(overlay).empty());
}

}  // namespace
}  // namespace algotest
