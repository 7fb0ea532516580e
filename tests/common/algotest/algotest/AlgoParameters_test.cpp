// Lazy registration, defaults and descriptor lookup of parameter sets.
#include "algotest/algotest/AlgoParameters.h"

#include <gtest/gtest.h>

#include <memory>

namespace algotest {
namespace {

// A parameter set with one member of every descriptor type.
class SampleParameters : public AlgoParameters {
 public:
  // Counting calls to registerParameters lets the tests see when registration happens and how
  // often. Each addParameter binds a descriptor to the member it is given, and define supplies
  // name, range, default and help for numeric members, or only name and help for the others.
  const char* getName() const override { return "SampleParameters"; }
  void registerParameters() override {
    ++registrations;
    addParameter(radius)->define("radius", 1, 20, 5, "brush radius");
    addParameter(enabled)->define("enabled", false, true, true, "on or off");
    addParameter(weight)->define("weight", 0.0f, 1.0f, 0.25f, "blend weight");
    addParameter(start)->define("start", "a tapped point");
    addParameter(path)->define("path", "a drawn path");
    addParameter(mask)->define("mask", "a painted mask")->setColor(0xFF00FF00);
    addParameter(debug)->define("debug", "markers");
  }

  // The starting values differ from the defaults so that setDefaults is visible. unregistered is
  // never passed to addParameter, and registrations is copied along with the other members.
  int radius = -1;
  bool enabled = false;
  float weight = -1;
  ImagePoint start{3, 3};
  ImagePath path;
  ImageSelection mask;
  DebugOutput debug;
  int unregistered = 0;
  int registrations = 0;
};

// Construction does not register. Two setDefaults calls register once, put every numeric member
// back to its default and empty the path.
TEST(AlgoParameters, SetDefaultsRegistersOnceThenDefaultsEveryMember) {
  SampleParameters parameters;
  EXPECT_EQ(parameters.registrations, 0) << "registration waits for first need";
  parameters.radius = 17;
  parameters.path.push_back({1, 1});
  parameters.setDefaults();
  parameters.setDefaults();
  EXPECT_EQ(parameters.registrations, 1);
  EXPECT_EQ(parameters.radius, 5);
  EXPECT_TRUE(parameters.enabled);
  EXPECT_EQ(parameters.weight, 0.25f);
  EXPECT_TRUE(parameters.path.empty());
  EXPECT_EQ(parameters.mask.getImageHeight(), 4000u);
  EXPECT_FALSE(parameters.getDescriptor(parameters.start)->isFinished()) << "the point awaits a click";
}

// getParameterDescriptor(i) follows the addParameter order. getDescriptor finds the same
// descriptor by member address, the debug descriptor has an empty type name, and its help text
// gains a "debug " prefix.
TEST(AlgoParameters, DescriptorsInRegistrationOrderAndByMember) {
  SampleParameters parameters;
  const char* const names[] = {"radius", "enabled", "weight", "start", "path", "mask", "debug"};
  const char* const types[] = {"int", "bool", "float", "ImagePoint", "ImagePath", "ImageSelection", ""};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(parameters.getParameterDescriptor(i)->getName(), names[i]);
    EXPECT_EQ(parameters.getParameterDescriptor(i)->getTypeName(), types[i]);
  }
  EXPECT_EQ(parameters.registrations, 1);
  EXPECT_EQ(parameters.getDescriptor(parameters.weight), parameters.getParameterDescriptor(2));
  EXPECT_EQ(parameters.getDescriptor(parameters.debug)->getHelpText(), "debug markers");

  // fromString writes straight into the bound member, and the user flag belongs to one descriptor
  // only.
  parameters.getDescriptor(parameters.radius)->fromString("12");
  EXPECT_EQ(parameters.radius, 12);
  parameters.getDescriptor(parameters.weight)->setUserFlag(true);
  EXPECT_TRUE(parameters.getParameterDescriptor(2)->getUserFlag());
  EXPECT_FALSE(parameters.getParameterDescriptor(0)->getUserFlag());
}

// Looking up a member that was never added fails the index assertion inside getDescriptor and ends
// the process.
TEST(AlgoParametersDeathTest, AnUnregisteredMemberIsAProgrammingError) {
  SampleParameters parameters;
  parameters.setDefaults();
  EXPECT_DEATH(parameters.getDescriptor(parameters.unregistered),
               "getDescriptor.*m_param_index.find\\(&p_ref\\) != m_param_index.end\\(\\)");
}

// Member values are copied, including registrations = 1. The copy then registers its own
// descriptors on first use, which makes it 2, and writes through the copy's descriptors reach only
// the copy. Assignment behaves the same way.
TEST(AlgoParameters, ACopyBindsItsOwnDescriptorsToItsOwnMembers) {
  SampleParameters original;
  original.setDefaults();
  SampleParameters copy(original);
  EXPECT_EQ(copy.radius, 5);
  copy.getDescriptor(copy.radius);
  EXPECT_EQ(copy.registrations, 2) << "the copy registers its own descriptors";
  copy.getDescriptor(copy.radius)->fromString("9");
  EXPECT_EQ(copy.radius, 9);
  EXPECT_EQ(original.radius, 5);

  SampleParameters assigned;
  assigned.setDefaults();
  assigned = original;
  assigned.getDescriptor(assigned.radius)->fromString("3");
  EXPECT_EQ(assigned.radius, 3);
  EXPECT_EQ(original.radius, 5);
}

// Registering a copy's own descriptors must not put its members back at their defaults, and the
// copy's descriptors carry on with what the source's held: flags, colour and editing state.
TEST(AlgoParameters, ACopyKeepsItsValuesAndTheDescriptorsState) {
  SampleParameters original;
  original.setDefaults();
  original.getDescriptor(original.radius)->fromString("12");
  original.getDescriptor(original.weight)->fromString("0.75");
  original.getDescriptor(original.weight)->setUserFlag(true);
  // Clicking with the pointer adds one point to the path and leaves the path descriptor
  // unfinished, which is the editing state the copies must carry over.
  original.getDescriptor(original.path)->click({4, 4}, KParameterEditPointer);
  ASSERT_FALSE(original.getDescriptor(original.path)->isFinished());

  auto expectCopied = [](SampleParameters& copy, const char* how) {
    EXPECT_EQ(copy.getDescriptor(copy.radius)->toString(), "12") << how;
    EXPECT_EQ(copy.radius, 12) << how;
    EXPECT_EQ(copy.weight, 0.75f) << how;
    EXPECT_EQ(copy.path.size(), 1u) << how;
    EXPECT_TRUE(copy.getDescriptor(copy.weight)->getUserFlag()) << how;
    EXPECT_FALSE(copy.getDescriptor(copy.path)->isFinished()) << how;
  };
  {
    SampleParameters copy(original);
    expectCopied(copy, "copy");
  }
  {
    // The source is destroyed before copyOfCopy is used, so the carried state cannot depend on
    // reading the source's descriptors later.
    auto source = std::make_unique<SampleParameters>(original);
    SampleParameters copyOfCopy(*source);
    source.reset();
    expectCopied(copyOfCopy, "copy of an unregistered copy whose source is gone");
  }
  {
    SampleParameters unregistered;
    unregistered = original;
    expectCopied(unregistered, "assigned before registering");
  }
  {
    SampleParameters registered;
    registered.setDefaults();
    registered = original;
    expectCopied(registered, "assigned after registering");
  }
  // Copying keeps the values, yet an explicit setDefaults still resets radius to 5.
  SampleParameters copy(original);
  copy.setDefaults();
  EXPECT_EQ(copy.radius, 5) << "defaults are still put back when asked for";
}

// getDescriptor registers lazily here without setDefaults. The point descriptor has no linear
// range although isLinearAvailable is true, and both setting and reading a linear value end the
// process with a message naming the parameter.
TEST(NumericParameterDeathTest, NonNumericParametersAreNoSliders) {
  SampleParameters parameters;
  ParameterDescriptor* point = parameters.getDescriptor(parameters.start);
  EXPECT_FALSE(point->hasLinearRange());
  EXPECT_TRUE(point->isLinearAvailable());
  EXPECT_DEATH(point->setLinearValue(0.5f), "'start' is not numeric");
  EXPECT_DEATH(point->getValueText(), "'start' is not numeric");
}

}  // namespace
}  // namespace algotest
