// The serialisation factory: creation by name, replacement, and a class that only a document names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "Sessions/SerializeFactory.h"
#include "Sessions/SessionDocument.h"
#include "SessionTestTypes.h"
#include "TestSessionDocuments.h"

using ::testing::HasSubstr;

namespace {

// Two calls with one name must give two distinct objects, so the factory builds a fresh instance
// on each call; each caller owns its object, hence the unique_ptr.
TEST(SerializeFactoryTest, CreatesANewObjectOfTheRegisteredClassEachTime) {
  std::unique_ptr<SessionObject> first(getSerializeFactory()->createObject("TestNode"));
  std::unique_ptr<SessionObject> second(getSerializeFactory()->createObject("TestNode"));
  ASSERT_NE(dynamic_cast<TestNode*>(first.get()), nullptr);
  EXPECT_NE(first.get(), second.get());
}

// The failure is checked two ways: the null return, and the captured stderr text, which names the
// requested type.
TEST(SerializeFactoryTest, AnUnknownNameIsLoggedAndGivesNull) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(getSerializeFactory()->createObject("Unregistered"), nullptr);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              HasSubstr("createObject: Cannot create object of undefined type: Unregistered"));
}

// Makes TestState objects under the name "Replaceable", marked with a level.
class MarkedFactory : public SerializeObjectFactory {
 public:
  // The level is copied into every TestState this factory makes, so the test can tell which of two
  // same-named factories built an object.
  explicit MarkedFactory(int level) : m_level(level) {}
  SessionObject* create() override {
    auto* state = new TestState();
    state->level = m_level;
    return state;
  }
  const std::string& typeName() const override {
    static const std::string name = "Replaceable";
    return name;
  }

 private:
  int m_level;
};

// Both factories are static so they outlive the test, since addFactory is given only their
// address; with earlier marked 1 and later marked 2, a level of 2 shows the second registration
// took over "Replaceable".
TEST(SerializeFactoryTest, ALaterFactoryOfTheSameNameReplacesTheEarlier) {
  static MarkedFactory earlier(1), later(2);
  getSerializeFactory()->addFactory(&earlier);
  getSerializeFactory()->addFactory(&later);
  std::unique_ptr<SessionObject> object(getSerializeFactory()->createObject("Replaceable"));
  // A reference dynamic_cast throws std::bad_cast if the object is not a TestState, so a wrong
  // class fails the test instead of reading a bad level.
  EXPECT_EQ(dynamic_cast<TestState&>(*object).level, 2);
}

TEST(SerializeFactoryDeathTest, ANullFactoryStopsTheProgram) {
  EXPECT_DEATH(getSerializeFactory()->addFactory(nullptr), "Cannot add null-pointed SerializeObjectFactory");
}

// The class lives in a static library that nothing references but its registration function.
TEST(SerializeFactoryTest, AClassNamedOnlyByADocumentIsCreatedAndRead) {
  // The child element names DocumentOnlyType, which no code in this file mentions, so creating it
  // depends on the factory having been given that name through registerDocumentOnlyTypes.
  const std::string main =
      "<Vellicor version=\"1.2\"><Session closed=\"false\"><object name=\"Root\" type=\"TestNode\" id=\"0x10\">"
      "<object name=\"child\" type=\"DocumentOnlyType\" id=\"0x20\"><value type=\"int\" value=\"7\"/></object>"
      "</object></Session></Vellicor>";
  TestSessionDocuments documents;
  ASSERT_TRUE(documents.open(main, KEmptySessionDocument));
  SessionObject* created = nullptr;
  // A local class whose serialize reads the "child" compound into a reference to the test's
  // pointer, so the created object reaches the test.
  class Holder : public TestShape {
   public:
    explicit Holder(SessionObject*& member) : m_member(member) {}
    void serialize(SessionStorage* storage) override {
      creator<SessionObject*> setMember(m_member);
      storage->serializeCompound("child", m_member, setMember, false);
    }
    SessionObject*& m_member;
  } holder(created);
  documents.restore("Root", holder);
  ASSERT_NE(created, nullptr);
  // The test takes ownership of the object made during restore.
  std::unique_ptr<SessionObject> owned(created);
  EXPECT_EQ(created->typeName(), "DocumentOnlyType");

  // Saving the same holder into a fresh document writes the restored child back, and finding value
  // 7 shows its number was both read and written.
  TestSessionDocuments rewritten;
  rewritten.save("Root", holder);
  EXPECT_THAT(rewritten.mainText(), HasSubstr("<value type=\"int\" value=\"7\"/>"));
}

}  // namespace
