// Paths, children and typed values of the value tree.
#include "algotest/sysutils/DatObject.h"

#include <gtest/gtest.h>

#include <string>

#include "algotest/sysutils/TCommonException.h"

namespace sysutils {
namespace {

// The text of the exception that fn throws, or "" when it throws none.
template <class Fn>
std::string thrownText(Fn fn) {
  // Only TCommonException is caught, and its code must be -1. Other exception types pass through
  // to the test.
  try {
    fn();
  } catch (const TCommonException& exception) {
    EXPECT_EQ(exception.code, -1);
    return exception.text;
  }
  return "";
}

TEST(DatObjectTest, BadPathsThrowWithThePathInTheText) {
  // Each path has an empty segment: the whole path, the part after the dot, the part before it, or
  // both. "a." fails even though child a exists. Both getters report as getSubobjectSafe, and
  // addOrGet reports as insertOrGetSubobjects.
  for (const std::string path : {"", "a.", ".b", "."}) {
    SCOPED_TRACE(path);
    DatObject node;
    node.addOrGet("a.b");
    EXPECT_EQ(thrownText([&] { node.getSubobject(path); }), "Bad getSubobjectSafe <" + path + ">");
    EXPECT_EQ(thrownText([&] { node.getSubobjectOrDefault(path); }), "Bad getSubobjectSafe <" + path + ">");
    EXPECT_EQ(thrownText([&] { node.addOrGet(path); }), "Bad insertOrGetSubobjects <" + path + ">");
  }
}

// addOrGet makes each missing node of the path, named after its segment, and returns the last one.
TEST(DatObjectTest, AddOrGetCreatesNamedChildrenAlongThePath) {
  DatObject root;
  DatObject* y = root.addOrGet("x.y");
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->getName(), "y");

  ASSERT_EQ(root.getSubobjectsCount(), 1u);
  // The unsigned long argument picks the index overload rather than the path overload.
  DatObject* x = root.getSubobjectOrDefault(0ul);
  EXPECT_EQ(x->getName(), "x");
  EXPECT_EQ(x->getSubobjectOrDefault(0ul), y);
  EXPECT_EQ(root.getSubobject("x"), x);
  EXPECT_EQ(root.getSubobject("x.y"), y);

  // A second call finds what the first made.
  EXPECT_EQ(root.addOrGet("x.y"), y);
  DatObject* z = root.addOrGet("x.z");
  // z is appended as x's second child, and root still has one child, x.
  EXPECT_EQ(x->getSubobjectOrDefault(1ul), z);
  EXPECT_EQ(root.getSubobjectsCount(), 1u);
  // The tail of a path may hold further dots.
  DatObject* w = root.addOrGet("x.y.w");
  EXPECT_EQ(root.getSubobject("x.y.w"), w);
}

// getSubobject gives nullptr for a missing segment at any depth.
TEST(DatObjectTest, MissingNodesGiveNullOrTheSharedEmptyNode) {
  DatObject root;
  root.addOrGet("a");
  EXPECT_EQ(root.getSubobject("a.b"), nullptr);
  EXPECT_EQ(root.getSubobject("b"), nullptr);

  // getSubobjectOrDefault gives instead one shared empty node, with no children and no value. The
  // same pointer comes back for a missing name, an index out of range and even a different root.
  DatObject* empty = root.getSubobjectOrDefault("a.b");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getSubobjectsCount(), 0u);
  EXPECT_EQ(empty->getValue(), nullptr);
  EXPECT_EQ(root.getSubobjectOrDefault("zzz"), empty);
  EXPECT_EQ(root.getSubobjectOrDefault(1ul), empty);
  EXPECT_EQ(DatObject().getSubobjectOrDefault(0ul), empty);
}

TEST(DatObjectTest, AddOrGetByIndexAppendsUnnamedChildren) {
  DatObject root;
  // Asking for index 2 on an empty node appends unnamed children until index 2 exists, giving 3 in
  // all.
  DatObject* third = root.addOrGet(2ul);
  ASSERT_EQ(root.getSubobjectsCount(), 3u);
  EXPECT_EQ(root.getSubobjectOrDefault(2ul), third);
  EXPECT_TRUE(third->getName().empty());
  // The children made as padding are separate objects.
  EXPECT_NE(root.getSubobjectOrDefault(0ul), root.getSubobjectOrDefault(1ul));
  // An index that already exists is returned as it is, and nothing is appended.
  EXPECT_EQ(root.addOrGet(1ul), root.getSubobjectOrDefault(1ul));
  EXPECT_EQ(root.getSubobjectsCount(), 3u);
}

// Both children stay, in insertion order, but a lookup by name finds the later one.
TEST(DatObjectTest, ASecondChildOfTheSameNameTakesOverTheName) {
  DatObject root;
  ref_ptr<DatObject> first(new DatObject("p"));
  ref_ptr<DatObject> second(new DatObject("p"));
  root.addSubobject(first);
  root.addSubobject(second);
  EXPECT_EQ(root.getSubobject("p"), second.get());
  ASSERT_EQ(root.getSubobjectsCount(), 2u);
  EXPECT_EQ(root.getSubobjectOrDefault(0ul), first.get());
  EXPECT_EQ(root.getSubobjectOrDefault(1ul), second.get());
}

TEST(DatObjectTest, ClearDropsTheValueAndEveryChild) {
  DatObject root;
  // The test keeps its own reference, so after clear the count shows that root let go of its own.
  ref_ptr<DatObject> shared(new DatObject("s"));
  root.addSubobject(shared);
  root.addOrGet("a.b")->setValue(3);
  root.setValue(true);
  root.clear();
  EXPECT_EQ(root.getValue(), nullptr);
  EXPECT_EQ(root.getSubobjectsCount(), 0u);
  EXPECT_EQ(root.getSubobject("a"), nullptr);
  EXPECT_EQ(root.getSubobject("s"), nullptr);
  // A shared child lives on with its other holder.
  EXPECT_EQ(shared.useCount(), 1);
}

// The overload picks the value type. A float prints with two decimals, and a bool prints as True
// or False.
TEST(DatObjectTest, SetValueReplacesTheValueWithTheMatchingType) {
  DatObject node;
  node.setValue(7);
  EXPECT_EQ(node.getValue()->getStringValue(), "7");
  node.setValue(2.5f);
  EXPECT_EQ(node.getValue()->getStringValue(), "2.50");
  node.setValue(false);
  EXPECT_EQ(node.getValue()->getStringValue(), "False");
}

// One stored value and what it should read back as under each conversion.
struct ValueCase {
  const char* label;
  ref_ptr<DatObjectValue> value;
  int asInt;
  float asFloat;
  bool asBool;
  const char* asText;
};

// Float to int truncates toward zero: -1.75 gives -1 and 0.333 gives 0. Any nonzero value reads as
// true.
TEST(DatObjectTest, ValuesConvertToEveryType) {
  const ValueCase cases[] = {
      {"int -12", ref_ptr<DatObjectValue>(new DatObjectValueInt(-12)), -12, -12.0f, true, "-12"},
      {"int 0", ref_ptr<DatObjectValue>(new DatObjectValueInt(0)), 0, 0.0f, false, "0"},
      {"float 0.333", ref_ptr<DatObjectValue>(new DatObjectValueFloat(0.333f)), 0, 0.333f, true, "0.33"},
      {"float -1.75", ref_ptr<DatObjectValue>(new DatObjectValueFloat(-1.75f)), -1, -1.75f, true, "-1.75"},
      {"float 0.5", ref_ptr<DatObjectValue>(new DatObjectValueFloat(0.5f)), 0, 0.5f, true, "0.50"},
      {"float 0", ref_ptr<DatObjectValue>(new DatObjectValueFloat(0.0f)), 0, 0.0f, false, "0.00"},
      {"bool true", ref_ptr<DatObjectValue>(new DatObjectValueBool(true)), 1, 1.0f, true, "True"},
      {"bool false", ref_ptr<DatObjectValue>(new DatObjectValueBool(false)), 0, 0.0f, false, "False"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.value->getIntValue(), c.asInt);
    // Exact equality holds: a float value reads back unchanged, and its double is the float
    // widened.
    EXPECT_EQ(c.value->getFloatValue(), c.asFloat);
    EXPECT_EQ(c.value->getDoubleValue(), static_cast<double>(c.asFloat));
    EXPECT_EQ(c.value->getBoolValue(), c.asBool);
    EXPECT_EQ(c.value->getStringValue(), c.asText);
    const std::string text = c.asText;
    // The wide text is the narrow text widened char by char, which suffices for these ASCII
    // strings.
    EXPECT_EQ(c.value->getWideStringValue(), std::u16string(text.begin(), text.end()));
  }
}

}  // namespace
}  // namespace sysutils
