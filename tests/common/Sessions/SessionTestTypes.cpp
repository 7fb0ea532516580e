// Session classes of the tests, and the registration of every test class before the first test runs.
#include "SessionTestTypes.h"

#include <gtest/gtest.h>

#include "DocumentOnly/DocumentOnlyTypes.h"
#include "Sessions/SerializeFactory.h"

// The name lives in a function-local static, built on the first call, so the reference that
// typeName() hands out stays valid for the rest of the program.
const std::string& TestState::staticTypeName() {
  static const std::string name = "TestState";
  return name;
}

void TestState::serialize(SessionStorage* storage) {
  serializeValue(storage, "level", level);
  serializeValue(storage, "label", label);
}

// Only child, each entry of children and blob are released here; alias is not deleted and shared
// is left to its ref_ptr. Copying is deleted in the class, so two nodes never free the same
// pointers. blob goes through std::free, so whatever is stored there must come from the malloc
// family.
TestNode::~TestNode() {
  delete child;
  for (TestNode* node : children) delete node;
  std::free(blob);
}

const std::string& TestNode::staticTypeName() {
  static const std::string name = "TestNode";
  return name;
}

void TestNode::serialize(SessionStorage* storage) {
  serializeValue(storage, "number", number);
  serializeValue(storage, "unsigned_number", unsignedNumber);
  serializeValue(storage, "count", count);
  serializeValue(storage, "ratio", ratio);
  serializeValue(storage, "precise", precise);
  serializeValue(storage, "flag", flag);
  serializeValue(storage, "text", text);
  serializeValue(storage, "position", position);
  serializeValue(storage, "cell", cell);
  serializeValue(storage, "numbers", numbers);
  serializeValue(storage, "flags", flags);
  serializeValue(storage, "table", table);
  // The blob is stored as raw bytes together with its length blobSize.
  storage->serializeBinary("blob", blob, blobSize);
  creator<TestNode*> setChild(child);
  storage->serializeCompound("child", child, setChild, false);
  // The creator for alias is marked MemberHolding::Borrows, which matches the destructor never
  // deleting alias; the one for child carries no such mark.
  creator<TestNode*> setAlias(alias, MemberHolding::Borrows);
  storage->serializeCompound("alias", alias, setAlias, false);
  SessionObject* sharedObject = nullptr;
  creator<SessionObject*> noteShared(sharedObject);
  storage->serializeRefObject("shared", shared, noteShared, false);
  // The vector of owned nodes and the map of states held by value go through the container
  // overloads of serializeValue.
  serializeValue(storage, "children", children);
  serializeValue(storage, "states", states);
}

const std::string& TestShape::staticTypeName() {
  static const std::string name = "TestShape";
  return name;
}

void TestShape::serialize(SessionStorage* storage) { serializeValue(storage, "layer_id", layerId); }

const std::string& TestCircle::staticTypeName() {
  static const std::string name = "TestCircle";
  return name;
}

void TestCircle::serialize(SessionStorage* storage) {
  // The TestShape part (layerId) is stored before the circle's own radius.
  serializeParent<TestShape>(storage, this);
  serializeValue(storage, "radius", radius);
}

TestDrawing::~TestDrawing() {
  // Each shape is deleted through a TestShape pointer; because SessionObject's destructor is
  // virtual (TestNode overrides it), a TestCircle is destroyed as a whole.
  for (TestShape* shape : shapes) delete shape;
}

const std::string& TestDrawing::staticTypeName() {
  static const std::string name = "TestDrawing";
  return name;
}

void TestDrawing::serialize(SessionStorage* storage) { serializeValue(storage, "shapes", shapes); }

void registerSessionTestTypes() {
  // The factories are function-local statics, so the pointers passed to addFactory stay valid
  // after this function returns.
  static TSerializeObjectFactory<TestNode> node;
  static TSerializeObjectFactory<TestState> state;
  static TSerializeObjectFactory<TestShape> shape;
  static TSerializeObjectFactory<TestCircle> circle;
  static TSerializeObjectFactory<TestDrawing> drawing;
  for (SerializeObjectFactory* factory :
       std::initializer_list<SerializeObjectFactory*>{&node, &state, &shape, &circle, &drawing}) {
    getSerializeFactory()->addFactory(factory);
  }
}

namespace {

// Every registration function runs before the first test, as a program runs them before its first restore.
class SessionTypesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    registerSessionTestTypes();
    registerDocumentOnlyTypes();
  }
};

// Google Test takes ownership of the environment. Initialising a namespace-scope constant performs
// the registration during static initialisation, before the tests are run.
const ::testing::Environment* const g_sessionTypes = ::testing::AddGlobalTestEnvironment(new SessionTypesEnvironment);

}  // namespace
