// Session classes of the tests: a node with a member of every stored kind, and a base with a derived class.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Sessions/SerializeSelector.h"
#include "Sessions/SerializeValue.h"

// An entry of an object map, held by value.
class TestState : public SessionObject {
 public:
  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;

  int level = 0;
  std::string label;
};

// Owns child, children and blob; alias points into the graph without owning.
class TestNode : public SessionObject {
 public:
  TestNode() = default;
  TestNode(const TestNode&) = delete;
  TestNode& operator=(const TestNode&) = delete;
  ~TestNode() override;
  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;

  int number = 0;
  unsigned int unsignedNumber = 0;
  unsigned long count = 0;
  float ratio = 0;
  double precise = 0;
  bool flag = false;
  std::string text;
  vect2<float> position{0, 0};
  vect2<int> cell{0, 0};
  std::vector<int> numbers;
  std::vector<bool> flags;
  std::map<int, int> table;
  void* blob = nullptr;
  unsigned long blobSize = 0;
  TestNode* child = nullptr;
  TestNode* alias = nullptr;
  ref_ptr<SessionObject> shared;
  std::vector<TestNode*> children;
  std::map<int, TestState> states;
};

// A base class whose part a derived class stores under "parent".
class TestShape : public SessionObject {
 public:
  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;

  int layerId = 0;
};

class TestCircle : public TestShape {
 public:
  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;

  float radius = 0;
};

// Owns a list of shapes, so that every shape's base part is written by the same call chain.
class TestDrawing : public SessionObject {
 public:
  TestDrawing() = default;
  TestDrawing(const TestDrawing&) = delete;
  TestDrawing& operator=(const TestDrawing&) = delete;
  ~TestDrawing() override;
  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;

  std::vector<TestShape*> shapes;
};

void registerSessionTestTypes();
