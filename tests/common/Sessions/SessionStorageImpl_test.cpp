// Session documents: their printed format, objects written once and referred to by id, shared
// objects, base parts, and saves while saving is switched off.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>

#include "Sessions/SessionDocument.h"
#include "SessionTestTypes.h"
#include "TestSessionDocuments.h"

using ::testing::HasSubstr;

namespace {

// Prints the pointer with "%p", the text the writer uses as an object's id; the 32-byte buffer
// holds "0x" plus 16 hex digits and the terminator.
std::string addressText(const void* object) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", object);
  return text;
}

// The ids of the elements whose text starts with elementStart.
std::vector<std::string> idsOf(const std::string& text, const std::string& elementStart) {
  // For an elementStart of `<object name="parent" type="TestShape"` the search text ends in `
  // id="`, so only those elements match and the value runs to the next quote. A text with no match
  // gives an empty list.
  const std::string prefix = elementStart + " id=\"";
  std::vector<std::string> ids;
  // Searching again from start + 1 finds each element once, in document order.
  for (size_t start = text.find(prefix); start != std::string::npos; start = text.find(prefix, start + 1)) {
    const size_t valueStart = start + prefix.size();
    ids.push_back(text.substr(valueStart, text.find('"', valueStart) - valueStart));
  }
  return ids;
}

// A heap node whose number tells it apart once read back.
TestNode* newLeaf(int number) {
  auto* node = new TestNode();
  node->number = number;
  return node;
}

// A graph with every kind of member: a child written twice (once through the alias), an object
// shared by three members, a list with a null element and an object map.
void fillGraph(TestNode& root, TestNode& tool) {
  // The values test the edges of the printed text: 4000000000 is above the largest int, the text
  // needs XML escaping for & and quotes, and 0.1f and 0.2 have no exact binary form, so equality
  // after reading shows they are printed at full precision.
  root.number = -12;
  root.unsignedNumber = 4000000000u;
  root.count = 3;
  root.ratio = 0.1f;
  root.precise = 0.2;
  root.flag = true;
  root.text = "two words & \"more\"";
  root.position = {0.5f, 2.0f};
  root.cell = {3, -4};
  root.numbers = {5, 6, 7};
  root.flags = {true, false};
  root.table = {{1, 10}, {4, 20}};
  root.blobSize = 5;
  root.blob = std::malloc(root.blobSize);
  // The bytes include 0xfe and 0xff, so the blob is not plain text.
  std::memcpy(root.blob, "\x01\x02\x03\xfe\xff", root.blobSize);
  root.child = newLeaf(1);
  // The null at index 1 is written as no entry and becomes the "item_1" that is reported missing
  // when read.
  root.child->children = {newLeaf(2), nullptr, newLeaf(3)};
  // The alias points at the list's third element, so the main document names that object twice:
  // first as "item_2", then as "alias".
  root.alias = root.child->children[2];
  // The local ref_ptr ends with this function, which leaves root.shared, root.child->shared and
  // tool.shared as the three holders.
  ref_ptr<SessionObject> shared(newLeaf(4));
  root.shared = shared;
  root.child->shared = shared;
  root.states = {{3, TestState()}, {-1, TestState()}};
  root.states[3].level = 1;
  root.states[3].label = "x";
  root.states[-1].level = 2;
  root.states[-1].label = "a b";
  tool.number = 9;
  // Through the tool, the active document refers to an object whose content is in the main
  // document.
  tool.alias = root.child;
  tool.shared = shared;
}

TEST(SessionDocumentTest, WritesTheDocumentFormatWithTheAddressAsId) {
  TestShape shape;
  shape.layerId = 5;
  TestSessionDocuments documents;
  documents.save("Shape", shape);
  // Nesting is shown by tabs, and the document ends with two newlines.
  const std::string expected =
      "<Vellicor version=\"1.2\">\n"
      "\t<Session closed=\"false\">\n"
      "\t\t<object name=\"Shape\" type=\"TestShape\" id=\"" + addressText(&shape) + "\">\n"
      "\t\t\t<layer_id type=\"int\" value=\"5\"/>\n"
      "\t\t</object>\n"
      "\t</Session>\n"
      "</Vellicor>\n\n";
  EXPECT_EQ(documents.mainText(), expected);
  // Ids are written as lowercase hex after "0x".
  EXPECT_THAT(addressText(&shape), ::testing::MatchesRegex("0x[0-9a-f]+"));
}

TEST(SessionDocumentTest, AnEmptySessionPrintsTheEmptyDocument) {
  TestSessionDocuments documents;
  // With nothing saved, Session is an empty self-closing element.
  EXPECT_EQ(documents.mainText(), "<Vellicor version=\"1.2\">\n\t<Session closed=\"false\"/>\n</Vellicor>\n\n");
}

TEST(SessionDocumentTest, EachTopLevelSaveReplacesTheWholeDocument) {
  TestShape first, second;
  TestSessionDocuments documents;
  documents.save("First", first);
  documents.save("Second", second);
  // A second top-level save drops what the first one wrote.
  EXPECT_THAT(documents.mainText(), ::testing::Not(HasSubstr("First")));
  EXPECT_THAT(documents.mainText(), HasSubstr("name=\"Second\""));
}

TEST(SessionDocumentTest, PrintedParsedAndPrintedAgainGivesTheSameBytes) {
  TestNode root, tool;
  fillGraph(root, tool);
  TestSessionDocuments written;
  written.save("Root", root, &tool);

  TestSessionDocuments reparsed;
  ASSERT_TRUE(reparsed.open(written.mainText(), written.activeText()));
  // Printing a parsed document gives back the same bytes, so parsing keeps the order of elements
  // and attributes and the escaped text.
  EXPECT_EQ(reparsed.mainText(), written.mainText());
  EXPECT_EQ(reparsed.activeText(), written.activeText());
}

TEST(SessionDocumentTest, WrittenReadAndWrittenAgainIsIdenticalUpToIds) {
  TestNode root, tool;
  fillGraph(root, tool);
  TestSessionDocuments written;
  written.save("Root", root, &tool);

  TestSessionDocuments read;
  ASSERT_TRUE(read.open(written.mainText(), written.activeText()));
  TestNode readRoot, readTool;
  ::testing::internal::CaptureStderr();
  read.restore("Root", readRoot, &readTool);
  const std::string log = ::testing::internal::GetCapturedStderr();

  // The read objects live at other addresses, so the second write has other ids; both pairs go
  // through numberIds before they are compared.
  TestSessionDocuments rewritten;
  rewritten.save("Root", readRoot, &readTool);
  // The active document refers to objects of the main one, so the pair is numbered as one text.
  EXPECT_EQ(numberIds(rewritten.mainText() + rewritten.activeText()),
            numberIds(written.mainText() + written.activeText()));
  // Null members, the list's null element among them, have no entries; nothing else is reported.
  EXPECT_THAT(log, HasSubstr("Cannot find data for \"item_1\" while deserialize."));
  std::istringstream lines(log);
  // Any stderr line that is not a missing-data report fails the test.
  for (std::string line; std::getline(lines, line);) EXPECT_THAT(line, HasSubstr("Cannot find data for"));
}

TEST(SessionDocumentTest, RestoresValuesAndTheSharingOfObjects) {
  TestNode root, tool;
  fillGraph(root, tool);
  TestSessionDocuments documents;
  documents.save("Root", root, &tool);
  ASSERT_TRUE(documents.open(documents.mainText(), documents.activeText()));
  TestNode readRoot, readTool;
  ::testing::internal::CaptureStderr();
  documents.restore("Root", readRoot, &readTool);
  ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(readRoot.number, -12);
  EXPECT_EQ(readRoot.text, root.text);
  EXPECT_EQ(readRoot.ratio, 0.1f);
  EXPECT_EQ(readRoot.precise, 0.2);
  ASSERT_EQ(readRoot.blobSize, 5u);
  EXPECT_EQ(std::memcmp(readRoot.blob, root.blob, 5), 0);
  ASSERT_NE(readRoot.child, nullptr);
  ASSERT_EQ(readRoot.child->children.size(), 3u);
  // The null list element comes back as a null at the same index, so the list keeps its length of
  // 3.
  EXPECT_EQ(readRoot.child->children[1], nullptr);
  EXPECT_EQ(readRoot.child->children[2]->number, 3);
  // An object written twice comes back as one object for both members, across the two documents.
  EXPECT_EQ(readRoot.alias, readRoot.child->children[2]);
  // The tool's alias is tied, by id, to the child whose content is in the main document.
  EXPECT_EQ(readTool.alias, readRoot.child);
  // Three members share one counted object, and only they hold it once the registry is cleared.
  ASSERT_TRUE(readRoot.shared);
  EXPECT_EQ(readRoot.shared.get(), readRoot.child->shared.get());
  EXPECT_EQ(readRoot.shared.get(), readTool.shared.get());
  EXPECT_EQ(readRoot.shared.useCount(), 3);
  EXPECT_EQ(readRoot.states.at(-1).label, "a b");
  EXPECT_EQ(readRoot.states.at(3).level, 1);
}

TEST(SessionDocumentTest, AnObjectWrittenTwiceHasContentOnlyInItsFirstElement) {
  TestNode root, tool;
  fillGraph(root, tool);
  TestSessionDocuments documents;
  documents.save("Root", root, &tool);
  const std::string id = addressText(root.alias);
  // The first element for the object ends in ">" and carries its content.
  EXPECT_THAT(documents.mainText(), HasSubstr("<object name=\"item_2\" type=\"TestNode\" id=\"" + id + "\">\n"));
  // The second element for the same id is self-closing.
  EXPECT_THAT(documents.mainText(), HasSubstr("<object name=\"alias\" type=\"TestNode\" id=\"" + id + "\"/>\n"));
  // The active document refers to root.child only by id, because the main document already holds
  // its content.
  EXPECT_THAT(documents.activeText(),
              HasSubstr("<object name=\"alias\" type=\"TestNode\" id=\"" + addressText(root.child) + "\"/>\n"));
}

TEST(SessionDocumentTest, ANullMemberWritesNothingAndReadsBackNull) {
  TestNode root;
  TestSessionDocuments documents;
  documents.save("Root", root);
  EXPECT_THAT(documents.mainText(), ::testing::Not(HasSubstr("name=\"child\"")));
  // KEmptySessionDocument stands in for the active document because this root has no tool.
  ASSERT_TRUE(documents.open(documents.mainText(), KEmptySessionDocument));
  TestNode readRoot;
  ::testing::internal::CaptureStderr();
  documents.restore("Root", readRoot);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              HasSubstr("serializeCompound: Cannot find data for \"child\" while deserialize."));
  EXPECT_EQ(readRoot.child, nullptr);
}

// The adaptors of the two circles' base parts live at one stack address, so both "parent"
// entries carry the same id; the second base part must still be read.
TEST(SessionDocumentTest, BasePartsWrittenByTheSameCallChainAreAllRead) {
  TestDrawing drawing;
  for (int i = 1; i <= 2; ++i) {
    auto* circle = new TestCircle();
    circle->layerId = 10 * i;
    circle->radius = 0.5f * i;
    drawing.shapes.push_back(circle);
  }
  TestSessionDocuments documents;
  documents.save("Drawing", drawing);
  const std::vector<std::string> parentIds = idsOf(documents.mainText(), "<object name=\"parent\" type=\"TestShape\"");
  ASSERT_EQ(parentIds.size(), 2u);
  // If the two adaptors were not at one address, the test would not cover reading a repeated id.
  ASSERT_EQ(parentIds[0], parentIds[1]) << "the case needs one adaptor address for both";

  ASSERT_TRUE(documents.open(documents.mainText(), KEmptySessionDocument));
  TestDrawing readDrawing;
  ::testing::internal::CaptureStderr();
  documents.restore("Drawing", readDrawing);
  // Empty stderr means the second base part, with its repeated id, was read and not skipped as
  // already loaded.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(readDrawing.shapes.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    auto* circle = dynamic_cast<TestCircle*>(readDrawing.shapes[i]);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->layerId, 10 * (i + 1));
    EXPECT_EQ(circle->radius, 0.5f * (i + 1));
  }
}

TEST(SessionDocumentTest, ASaveWhileSavingIsOffLeavesTheDocumentAsItWas) {
  TestShape shape;
  shape.layerId = 1;
  TestSessionDocuments documents;
  documents.save("Shape", shape);
  const std::string saved = documents.mainText();

  // Once saving is off, save leaves the document as it was, even though layerId has changed.
  documents.mainStorage().setSaveEnabled(false);
  shape.layerId = 2;
  documents.save("Shape", shape);
  EXPECT_EQ(documents.mainText(), saved);

  documents.mainStorage().setSaveEnabled(true);
  documents.save("Shape", shape);
  // Turning saving back on lets the next save write the new value.
  EXPECT_THAT(documents.mainText(), HasSubstr("<layer_id type=\"int\" value=\"2\"/>"));
}

TEST(SessionDocumentTest, ReadingAListAppendsToTheElementsItHolds) {
  TestNode root;
  root.children = {newLeaf(1)};
  TestSessionDocuments documents;
  documents.save("Root", root);
  ASSERT_TRUE(documents.open(documents.mainText(), KEmptySessionDocument));
  TestNode readRoot;
  // Element 7 is already in the list before the read; element 1 from the document is added after
  // it.
  readRoot.children = {newLeaf(7)};
  ::testing::internal::CaptureStderr();
  documents.restore("Root", readRoot);
  ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(readRoot.children.size(), 2u);
  EXPECT_EQ(readRoot.children[0]->number, 7);
  EXPECT_EQ(readRoot.children[1]->number, 1);
}

// Runs a test's reading steps as the content of the root object.
class ReadingSteps : public SessionObject {
 public:
  // The root element's content is read by the test's own steps, so one test can make several
  // serializeObject calls on one storage.
  explicit ReadingSteps(std::function<void(SessionStorage*)> steps) : m_steps(std::move(steps)) {}
  // The root element in the test documents has the type "TestShape", so this object uses that type
  // name.
  const std::string& typeName() const override { return TestShape::staticTypeName(); }
  void serialize(SessionStorage* storage) override { m_steps(storage); }

 private:
  std::function<void(SessionStorage*)> m_steps;
};

TEST(SessionDocumentTest, AnAlreadyLoadedObjectIsReadAgainOnlyWithForce) {
  // A and B have the same id but different content, and C has that id with no content.
  const std::string main =
      "<Vellicor version=\"1.2\"><Session closed=\"false\"><object name=\"Root\" type=\"TestShape\" id=\"0x1\">"
      "<object name=\"A\" type=\"TestShape\" id=\"0x10\"><layer_id type=\"int\" value=\"1\"/></object>"
      "<object name=\"B\" type=\"TestShape\" id=\"0x10\"><layer_id type=\"int\" value=\"2\"/></object>"
      "<object name=\"C\" type=\"TestShape\" id=\"0x10\"/>"
      "</object></Session></Vellicor>";
  TestSessionDocuments documents;
  ASSERT_TRUE(documents.open(main, KEmptySessionDocument));
  TestShape a, b, forced, empty;
  ReadingSteps steps([&](SessionStorage* storage) {
    // A is the first to read id 0x10, so it takes layerId 1.
    storage->serializeObject("A", a, false);
    // Without force, a second read of an id already loaded is skipped with a warning, so b keeps
    // layerId 0.
    storage->serializeObject("B", b, false);
    // With force, B's content is read anyway, which gives layerId 2.
    storage->serializeObject("B", forced, true);
    // Forcing a read from C, which has no content, only adds the warning about empty data.
    storage->serializeObject("C", empty, true);
  });
  ::testing::internal::CaptureStderr();
  documents.restore("Root", steps);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(a.layerId, 1);
  EXPECT_EQ(b.layerId, 0);
  EXPECT_EQ(forced.layerId, 2);
  EXPECT_THAT(log, HasSubstr("Warning: found already loaded object \"B\" while deserialize in serializeObject."));
  EXPECT_THAT(log, HasSubstr("Warning: trying to force deserialize already loaded object \"C\" from empty data "
                             "node in serializeObject."));
}

}  // namespace
