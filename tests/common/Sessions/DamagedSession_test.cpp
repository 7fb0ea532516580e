// Damaged session documents: each broken entry is logged and skipped, its member keeps its value,
// and the entries after it are still read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Sessions/SessionDocument.h"
#include "SessionTestTypes.h"
#include "TestSessionDocuments.h"

using ::testing::HasSubstr;

namespace {

// One damaged entry. Its text is spliced into the Root object ahead of an intact states map, the
// captured stderr must contain the message, and check asserts what the damaged member holds
// afterwards.
struct DamagedCase {
  const char* name;
  const char* entries;  // the root's entries before its intact last entry
  const char* message;  // a line the log must hold
  // Most checks confirm that the preset value from preset() survived. The list cases also check
  // where newly read items landed.
  std::function<void(const TestNode&)> check;
};

// gtest prints a failing case by its name instead of dumping its bytes, which would include the
// std::function.
void PrintTo(const DamagedCase& damaged, std::ostream* out) { *out << damaged.name; }

// The root object as a test presets it before reading.
void preset(TestNode& root) {
  // Each member gets a value that a successful read would replace (41, "old", {7}, {{1, 1}}), so a
  // check can tell a kept value from an overwritten or reset one.
  root.number = 41;
  root.text = "old";
  root.numbers = {7};
  root.table = {{1, 1}};
  root.blobSize = 2;
  // The blob is a malloc'd two-byte buffer, so expectBlobKept can compare both its size and its
  // contents.
  root.blob = std::malloc(2);
  std::memcpy(root.blob, "\x01\x02", 2);
  // One preset child with number 5. Items read from a children group are appended after it, which
  // is why the list cases expect one more slot than they read.
  root.children = {new TestNode()};
  root.children[0]->number = 5;
}

// The size is checked with ASSERT first, so memcmp never reads a blob of another size.
void expectBlobKept(const TestNode& root) {
  ASSERT_EQ(root.blobSize, 2u);
  EXPECT_EQ(std::memcmp(root.blob, "\x01\x02", 2), 0);
}

// Covers ints that are not numbers or are out of range, missing or mismatched type attributes,
// strings cut inside an escape, lists and maps with bad counts, and binary entries whose stated
// size disagrees with their Base64 text. It also covers objects whose id, type or ownership cannot
// be honoured: an object named only by a non-owning member such as alias is freed after reading.
const DamagedCase KDamagedCases[] = {
    {"IntWithoutNumber", R"~(<number type="int" value="abc"/>)~",
     R"~(serializeValue: Broken entry "number": "abc" is no int value.)~",
     [](const TestNode& root) { EXPECT_EQ(root.number, 41); }},
    {"IntOutOfRange", R"~(<number type="int" value="99999999999"/>)~", R"~(Broken entry "number")~",
     [](const TestNode& root) { EXPECT_EQ(root.number, 41); }},
    {"ValueAttributeMissing", R"~(<number type="int"/>)~", R"~(serializeTypedString: Broken entry "number".)~",
     [](const TestNode& root) { EXPECT_EQ(root.number, 41); }},
    {"TypeAttributeMissing", R"~(<number value="3"/>)~", R"~(serializeTypedString: Broken entry "number".)~",
     [](const TestNode& root) { EXPECT_EQ(root.number, 41); }},
    {"OtherType", R"~(<number type="float" value="3"/>)~", R"~(Different types of needed values for "number".)~",
     [](const TestNode& root) { EXPECT_EQ(root.number, 41); }},
    {"StringTypeMismatch", R"~(<text type="int" value="3"/>)~", R"~(Different types of needed values for "text".)~",
     [](const TestNode& root) { EXPECT_EQ(root.text, "old"); }},
    {"StringCutInsideEscapeByOne", R"~(<text type="str" value="ab&amp;d"/>)~",
     R"~(serializeValue: Broken entry "text": "ab&d" ends inside an escape.)~",
     [](const TestNode& root) { EXPECT_EQ(root.text, "old"); }},
    {"StringEndingInAmpersand", R"~(<text type="str" value="ab&amp;"/>)~", R"~(Broken entry "text": "ab&")~",
     [](const TestNode& root) { EXPECT_EQ(root.text, "old"); }},
    {"ListTruncated", R"~(<numbers type="vector(int)" value="( 5 1 2"/>)~",
     R"~(Broken entry "numbers": "( 5 1 2" is no vector(int) value.)~",
     [](const TestNode& root) { EXPECT_EQ(root.numbers, std::vector<int>{7}); }},
    {"ListCountNegative", R"~(<numbers type="vector(int)" value="( -3 )"/>)~", R"~(Broken entry "numbers")~",
     [](const TestNode& root) { EXPECT_EQ(root.numbers, std::vector<int>{7}); }},
    {"ListCountHuge", R"~(<numbers type="vector(int)" value="( 2000000000 1 )"/>)~", R"~(Broken entry "numbers")~",
     [](const TestNode& root) { EXPECT_EQ(root.numbers, std::vector<int>{7}); }},
    {"MapCountTooLarge", R"~(<table type="map(int,int)" value="( 3 1 2 )"/>)~", R"~(Broken entry "table")~",
     [](const TestNode& root) { EXPECT_EQ(root.table, (std::map<int, int>{{1, 1}})); }},
    {"BinarySizeBeyondText", R"~(<blob type="bin" size="100"><![CDATA[AAAA]]></blob>)~",
     R"~(serializeBinary: Broken entry "blob": 100 bytes stated, the entry holds 4 Base64 characters.)~",
     expectBlobKept},
    {"BinarySizeHuge", R"~(<blob type="bin" size="18446744073709551615"><![CDATA[AAAA]]></blob>)~",
     R"~(Broken entry "blob": 18446744073709551615 bytes stated)~", expectBlobKept},
    {"BinarySizeOverflowing", R"~(<blob type="bin" size="99999999999999999999999"><![CDATA[AAAA]]></blob>)~",
     R"~(Broken entry "blob": size "99999999999999999999999" is not a byte count.)~", expectBlobKept},
    {"BinarySizeNegative", R"~(<blob type="bin" size="-1"><![CDATA[AAAA]]></blob>)~",
     R"~(Broken entry "blob": size "-1" is not a byte count.)~", expectBlobKept},
    {"BinarySizeMissing", R"~(<blob type="bin"><![CDATA[AAAA]]></blob>)~", R"~(serializeBinary: Broken entry "blob".)~",
     expectBlobKept},
    {"BinaryWithoutData", R"~(<blob type="bin" size="3"/>)~",
     R"~(Broken entry "blob": 3 bytes stated, the entry holds 0 Base64 characters.)~", expectBlobKept},
    {"BinaryTruncatedText", R"~(<blob type="bin" size="6"><![CDATA[AQIDBA]]></blob>)~",
     R"~(Broken entry "blob": 6 bytes stated, the entry holds 6 Base64 characters.)~", expectBlobKept},
    {"BinaryBadBase64", R"~(<blob type="bin" size="3"><![CDATA[AQ*D]]></blob>)~",
     R"~(Broken entry "blob": malformed Base64 text.)~", expectBlobKept},
    {"BinaryPaddingInside", R"~(<blob type="bin" size="4"><![CDATA[AQ==AQ==]]></blob>)~",
     R"~(Broken entry "blob": malformed Base64 text.)~", expectBlobKept},
    {"BinaryCountDisagrees", R"~(<blob type="bin" size="2"><![CDATA[AQID]]></blob>)~",
     R"~(Broken entry "blob": the Base64 text holds 3 bytes, size says 2.)~", expectBlobKept},
    {"ObjectWithoutId", R"~(<object name="child" type="TestNode"/>)~",
     R"~(serializeCompound: Cannot determine id of object "child" in serializeCompound.)~",
     [](const TestNode& root) { EXPECT_EQ(root.child, nullptr); }},
    {"ObjectIdNotAnAddress", R"~(<object name="child" type="TestNode" id="zz"/>)~",
     R"~(Error reading id of object "child" in serializeCompound.)~",
     [](const TestNode& root) { EXPECT_EQ(root.child, nullptr); }},
    {"ObjectIdWithAStrayCharacter", R"~(<object name="child" type="TestNode" id="1x20"/>)~",
     R"~(Error reading id of object "child" in serializeCompound.)~",
     [](const TestNode& root) { EXPECT_EQ(root.child, nullptr); }},
    {"ObjectIdWithTrailingText", R"~(<object name="child" type="TestNode" id="0x20 "/>)~",
     R"~(Error reading id of object "child" in serializeCompound.)~",
     [](const TestNode& root) { EXPECT_EQ(root.child, nullptr); }},
    {"ObjectWithoutType", R"~(<object name="child" id="0x20"/>)~",
     R"~(Cannot determine data type for "child" in serializeCompound.)~",
     [](const TestNode& root) { EXPECT_EQ(root.child, nullptr); }},
    {"ObjectOfUnknownType", R"~(<object name="child" type="Nonexistent" id="0x20"/>)~",
     R"~(createObject: Cannot create object of undefined type: Nonexistent)~",
     [](const TestNode& root) { EXPECT_EQ(root.child, nullptr); }},
    {"ObjectOfAnotherClass", R"~(<object name="child" type="TestState" id="0x20"/>)~",
     R"~(Object "child" of type "TestState" does not fit its member.)~",
     [](const TestNode& root) { EXPECT_EQ(root.child, nullptr); }},
    // An object has one owner; a second would delete it again.
    {"ObjectOwnedTwice",
     R"~(<object name="child" type="TestNode" id="0x20"><number type="int" value="3"/></object>)~"
     R"~(<children type="vector(TestNode)"><size type="ulong" value="1"/>)~"
     R"~(<object name="item_0" type="TestNode" id="0x20"/></children>)~",
     R"~(Object "item_0" names object 0x20, which another member already holds; refused.)~",
     [](const TestNode& root) {
       // The first holder of id 0x20 keeps it, with number 3 read from its body.
       ASSERT_NE(root.child, nullptr);
       EXPECT_EQ(root.child->number, 3);
       // The preset child plus one slot for item_0, which stays null because its id is already
       // owned.
       ASSERT_EQ(root.children.size(), 2u);
       EXPECT_EQ(root.children[1], nullptr);
     }},
    {"ObjectOwningItself",
     R"~(<object name="child" type="TestNode" id="0x20"><object name="child" type="TestNode" id="0x20"/></object>)~",
     R"~(Object "child" names object 0x20, which is still being read; refused.)~",
     [](const TestNode& root) {
       // The inner entry names id 0x20 while that object is still being read, so the child holds
       // no pointer to itself.
       ASSERT_NE(root.child, nullptr);
       EXPECT_EQ(root.child->child, nullptr);
     }},
    {"ObjectNamingTheObjectBeingRead", R"~(<object name="child" type="TestNode" id="0x10"/>)~",
     R"~(Object "child" names object 0x10, which is still being read; refused.)~",
     [](const TestNode& root) { EXPECT_EQ(root.child, nullptr); }},
    {"SharedReferenceAdoptingAnOwnedObject",
     R"~(<object name="child" type="TestNode" id="0x20"/><ref_object name="shared" type="TestNode" id="0x20"/>)~",
     R"~(Object "shared" names object 0x20, which another member already holds; refused.)~",
     [](const TestNode& root) {
       // The owner read first keeps the object. The later shared reference is refused and left
       // empty; shared is tested as a bool.
       EXPECT_NE(root.child, nullptr);
       EXPECT_FALSE(root.shared);
     }},
    {"OwnerOfASharedObject",
     R"~(<ref_object name="shared" type="TestNode" id="0x30"/><children type="vector(TestNode)">)~"
     R"~(<size type="ulong" value="1"/><object name="item_0" type="TestNode" id="0x30"/></children>)~",
     R"~(Object "item_0" names object 0x30, which another member already holds; refused.)~",
     [](const TestNode& root) {
       // Here the shared reference comes first and keeps the object, so the owning list item that
       // follows is refused and leaves a null slot after the preset child.
       EXPECT_TRUE(root.shared);
       ASSERT_EQ(root.children.size(), 2u);
       EXPECT_EQ(root.children[1], nullptr);
     }},
    {"ObjectOnlyBorrowed", R"~(<object name="alias" type="TestNode" id="0x60"><number type="int" value="4"/></object>)~",
     R"~(Object 0x60 was read only for members that do not own it; freed.)~",
     [](const TestNode& root) { EXPECT_EQ(root.alias, nullptr); }},
    {"SharedObjectWithoutType", R"~(<ref_object name="shared" id="0x30"/>)~",
     R"~(Cannot determine data type for "shared" in serializeRefObject.)~",
     [](const TestNode& root) { EXPECT_FALSE(root.shared); }},
    {"SharedObjectWithoutId", R"~(<ref_object name="shared" type="TestNode"/>)~",
     R"~(Cannot determine id of object "shared" in serializeRefObject.)~",
     [](const TestNode& root) { EXPECT_FALSE(root.shared); }},
    {"ListGroupMissing", "", R"~(openChild: Cannot find data for "children" while deserialize.)~",
     [](const TestNode& root) {
       // With no children group at all, the list is left alone, preset child included.
       ASSERT_EQ(root.children.size(), 1u);
       EXPECT_EQ(root.children[0]->number, 5);
     }},
    {"ListSizeBeyondItsItems",
     R"~(<children type="vector(TestNode)"><size type="ulong" value="1000000000"/>)~"
     R"~(<object name="item_0" type="TestNode" id="0x40"><number type="int" value="8"/></object>)~"
     R"~(<object name="item_1" type="TestNode" id="0x41"><number type="int" value="9"/></object></children>)~",
     R"~(Group "children" states 1000000000 items but holds 2 item entries; reading 5.)~",
     [](const TestNode& root) {
       // Two entries against a stated billion read 2 * 2 + 1 = 5 items after the preset child:
       // slots 1 and 2 come from item_0 and item_1, and slots with no entry stay null.
       ASSERT_EQ(root.children.size(), 6u);
       EXPECT_EQ(root.children[1]->number, 8);
       EXPECT_EQ(root.children[2]->number, 9);
       EXPECT_EQ(root.children[5], nullptr);
     }},
    // One entry with a high index stands for one item, not for all the indices below it.
    {"ListItemIndexFarBeyondItsEntries",
     R"~(<children type="vector(TestNode)"><size type="ulong" value="1000000000"/>)~"
     R"~(<object name="item_49999" type="TestNode" id="0x40"/></children>)~",
     R"~(Group "children" states 1000000000 items but holds 1 item entries; reading 3.)~",
     [](const TestNode& root) { EXPECT_EQ(root.children.size(), 4u); }},
    {"ListSizeMissing",
     R"~(<children type="vector(TestNode)"><object name="item_0" type="TestNode" id="0x40"/></children>)~",
     R"~(serializeTypedString: Cannot find data for "size" while deserialize.)~",
     [](const TestNode& root) { EXPECT_EQ(root.children.size(), 1u); }},
    {"ListItemIndexAbsurd",
     R"~(<children type="vector(TestNode)"><size type="ulong" value="2"/>)~"
     R"~(<object name="item_99999999999999999999" type="TestNode" id="0x40"/></children>)~",
     R"~(Group "children" states 2 items but holds 0 item entries; reading 1.)~",
     [](const TestNode& root) { EXPECT_EQ(root.children.size(), 2u); }},
};

// Parameterized over KDamagedCases; each case runs as its own named test.
class DamagedSessionTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSessionTest, TheEntryIsLoggedAndSkippedAndTheRestIsRead) {
  const DamagedCase& damaged = GetParam();
  // The Root object has id 0x10 and ends with a states map holding key 5 mapped to a TestState of
  // level 9; reading that last entry shows the damage did not stop the reader.
  const std::string main = std::string("<Vellicor version=\"1.2\"><Session closed=\"false\">") +
                           "<object name=\"Root\" type=\"TestNode\" id=\"0x10\">" + damaged.entries +
                           "<states type=\"map(int,TestState)\"><size type=\"ulong\" value=\"1\"/>"
                           "<item_f_0 type=\"int\" value=\"5\"/>"
                           "<object name=\"item_s_0\" type=\"TestState\" id=\"0x50\"><level type=\"int\" value=\"9\"/>"
                           "</object></states></object></Session></Vellicor>";
  TestSessionDocuments documents;
  // The second text is the empty session document; only the main text holds entries.
  ASSERT_TRUE(documents.open(main, KEmptySessionDocument));
  TestNode root;
  preset(root);
  ::testing::internal::CaptureStderr();
  // restore reads into the existing, preset root, so a member whose entry is skipped keeps its
  // preset value.
  documents.restore("Root", root);
  const std::string log = ::testing::internal::GetCapturedStderr();
  // A substring match lets the message carry a function-name prefix and lets other lines appear in
  // the log.
  EXPECT_THAT(log, HasSubstr(damaged.message));
  damaged.check(root);
  // ASSERT on the count first, so a missing key fails the test instead of throwing from at().
  ASSERT_EQ(root.states.count(5), 1u) << "the entry after the damaged one was not read";
  EXPECT_EQ(root.states.at(5).level, 9);
}

// Each generated test is named after its case.
INSTANTIATE_TEST_SUITE_P(Entries, DamagedSessionTest, ::testing::ValuesIn(KDamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Maps read only the entries they hold: one entry against a stated 4,000,000,000 gives exactly one
// item, not the list's 2 * n + 1.
TEST(DamagedSessionTest, AMapWhoseSizeExceedsItsEntriesReadsOnlyTheEntriesItHolds) {
  const std::string main =
      "<Vellicor version=\"1.2\"><Session closed=\"false\"><object name=\"Root\" type=\"TestNode\" id=\"0x10\">"
      "<states type=\"map(int,TestState)\"><size type=\"ulong\" value=\"4000000000\"/>"
      "<item_f_0 type=\"int\" value=\"5\"/><object name=\"item_s_0\" type=\"TestState\" id=\"0x50\"/>"
      "</states></object></Session></Vellicor>";
  TestSessionDocuments documents;
  ASSERT_TRUE(documents.open(main, KEmptySessionDocument));
  TestNode root;
  ::testing::internal::CaptureStderr();
  documents.restore("Root", root);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              HasSubstr("Group \"states\" states 4000000000 items but holds 1 item entries; reading 1."));
  EXPECT_EQ(root.states.size(), 1u);
}

// Written where a borrowing member met it first, an object is read there and claimed by its owner
// later in the document.
TEST(DamagedSessionTest, AnObjectReadForABorrowerIsClaimedByItsOwnerLater) {
  // alias meets object 0x60 first and reads its body; item_0 names the same id later without a
  // body. The owner takes the object, so nothing is freed and both pointers match, with number 4
  // from the alias entry.
  const std::string main =
      "<Vellicor version=\"1.2\"><Session closed=\"false\"><object name=\"Root\" type=\"TestNode\" id=\"0x10\">"
      "<object name=\"alias\" type=\"TestNode\" id=\"0x60\"><number type=\"int\" value=\"4\"/></object>"
      "<children type=\"vector(TestNode)\"><size type=\"ulong\" value=\"1\"/>"
      "<object name=\"item_0\" type=\"TestNode\" id=\"0x60\"/></children></object></Session></Vellicor>";
  TestSessionDocuments documents;
  ASSERT_TRUE(documents.open(main, KEmptySessionDocument));
  TestNode root;
  ::testing::internal::CaptureStderr();
  documents.restore("Root", root);
  // The "freed" line logged for an object read only for borrowers must not appear.
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::Not(HasSubstr("freed")));
  ASSERT_EQ(root.children.size(), 1u);
  ASSERT_NE(root.alias, nullptr);
  EXPECT_EQ(root.alias, root.children[0]);
  EXPECT_EQ(root.alias->number, 4);
}

// A whole document that must be rejected, with a substring its log must contain.
struct BrokenDocumentCase {
  const char* name;
  const char* text;
  const char* message;
};

// Prints a case by its name when a test fails.
void PrintTo(const BrokenDocumentCase& broken, std::ostream* out) { *out << broken.name; }

class BrokenDocumentTest : public ::testing::TestWithParam<BrokenDocumentCase> {};

TEST_P(BrokenDocumentTest, IsReportedAndGivesNoSession) {
  rapidxml::xml_document<char> document;
  ::testing::internal::CaptureStderr();
  // A broken text returns null and leaves the document without nodes, so no half-parsed tree
  // remains.
  EXPECT_EQ(createSessionNode(GetParam().text, 0, &document), nullptr);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr(GetParam().message));
  EXPECT_EQ(document.first_node(), nullptr);
  ::testing::internal::CaptureStderr();
  // A null document pointer must also give null without crashing; that call's log is captured and
  // discarded.
  EXPECT_EQ(createSessionNode(GetParam().text, 0, nullptr), nullptr);
  ::testing::internal::GetCapturedStderr();
}

// A cut-off text, an empty text, an element left unclosed, a root element without a Session child,
// and a Session element that is not wrapped by the expected root element.
const BrokenDocumentCase KBrokenDocuments[] = {
    {"Truncated", "<Vellicor version=\"1.2\"><Session closed=\"false\"><object name=\"a\"",
     "createSessionNode: Error loading session data. Parse error ("},
    {"Empty", "", "Session data has no \"Vellicor\" element"},
    {"UnclosedElement", "<Vellicor version=\"1.2\"><Session closed=\"false\"></Vellicor>", "Parse error ("},
    {"WithoutSession", "<Vellicor version=\"1.2\"><Other/></Vellicor>",
     "Session data has no \"Vellicor\" element holding a \"Session\" element."},
    {"OtherRoot", "<Session closed=\"false\"/>", "Session data has no \"Vellicor\" element"},
};

INSTANTIATE_TEST_SUITE_P(Documents, BrokenDocumentTest, ::testing::ValuesIn(KBrokenDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

// Owns `owned`; `sharing` is an owning member that, when allowed, may name the object `owned`
// holds, as one object can be shared by two holders that know of each other.
class SharingHolder : public SessionObject {
 public:
  // The flag decides whether loading lets sharing take the object owned already holds.
  explicit SharingHolder(bool allowSharing) : m_allowSharing(allowSharing) {}
  // The destructor deletes raw pointers, so a copy would delete them a second time.
  SharingHolder(const SharingHolder&) = delete;
  SharingHolder& operator=(const SharingHolder&) = delete;
  // When both members hold one object it is deleted once, through owned.
  ~SharingHolder() override {
    if (sharing != owned) delete sharing;
    delete owned;
  }
  // The string written as the type attribute, kept in a function-local static so a reference to it
  // can be returned.
  static const std::string& staticTypeName() {
    static const std::string name = "SharingHolder";
    return name;
  }
  const std::string& typeName() const override { return staticTypeName(); }
  // Saving and loading walk the members in the same order. owned is read first, so allowSharing
  // can pass the object just read for it, and only when loading with sharing allowed.
  void serialize(SessionStorage* storage) override {
    creator<TestNode*> setOwned(owned);
    storage->serializeCompound("owned", owned, setOwned, false);
    creator<TestNode*> setSharing(sharing);
    if (storage->isLoading() && m_allowSharing) setSharing.allowSharing(owned);
    storage->serializeCompound("sharing", sharing, setSharing, false);
  }

  TestNode* owned = nullptr;
  TestNode* sharing = nullptr;

 private:
  bool m_allowSharing;
};

// Saves a holder whose two members hold one object, then reads the saved text twice: once allowing
// sharing and once not.
TEST(SharedOwnedObjectTest, AMemberAllowedToShareTakesTheOwnedObjectAndNoOtherMemberDoes) {
  SharingHolder written(true);
  written.owned = new TestNode();
  written.owned->number = 8;
  written.sharing = written.owned;
  TestSessionDocuments documents;
  documents.save("Holder", written);
  const std::string text = documents.mainText();
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "sharing allowed" : "sharing not allowed");
    TestSessionDocuments reading;
    // Both documents are given the saved main text.
    ASSERT_TRUE(reading.open(text, text));
    SharingHolder read(allowed);
    ::testing::internal::CaptureStderr();
    reading.restore("Holder", read);
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(read.owned, nullptr);
    EXPECT_EQ(read.owned->number, 8);
    if (allowed) {
      EXPECT_EQ(read.sharing, read.owned);
      EXPECT_THAT(log, ::testing::Not(HasSubstr("refused")));
    } else {
      // Without permission, the second member naming the owned object is refused, stays null, and
      // is logged by its member name.
      EXPECT_EQ(read.sharing, nullptr);
      EXPECT_THAT(log, HasSubstr("Object \"sharing\" names object"));
    }
  }
}

// A session document whose Session element holds `levels` nested objects.
std::string nestedDocument(int levels) {
  // Every level reuses id 0x10; the depth check refuses the text before ids are looked at.
  std::string text = "<Vellicor version=\"1.2\"><Session closed=\"false\">";
  for (int i = 0; i < levels; ++i) text += "<object name=\"child\" type=\"TestNode\" id=\"0x10\">";
  for (int i = 0; i < levels; ++i) text += "</object>";
  return text + "</Session></Vellicor>";
}

// The root element, Session and 255 objects make 257 levels, one past the limit; 200000 levels are
// refused the same way, and the document stays empty in both cases.
TEST(DeeplyNestedDocumentTest, IsRefusedBeforeParsingWhenPastTheLimit) {
  // 200,000 levels overflow the stack of a recursive parse; the limit refuses them first.
  for (const int levels : {255, 200000}) {
    rapidxml::xml_document<char> document;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(createSessionNode(nestedDocument(levels).c_str(), 0, &document), nullptr) << levels << " levels";
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("Elements nest deeper than 256 levels."));
    EXPECT_EQ(document.first_node(), nullptr);
  }
}

// A Session element holding `before`, then `levels` nested objects around `inside`, then `after`.
std::string nestedAround(const std::string& before, int levels, const std::string& inside, const std::string& after) {
  // The objects carry no attributes; only their depth matters.
  std::string text = "<Vellicor version=\"1.2\"><Session closed=\"false\">" + before;
  for (int i = 0; i < levels; ++i) text += "<object>";
  text += inside;
  for (int i = 0; i < levels; ++i) text += "</object>";
  return text + after + "</Session></Vellicor>";
}

// Concatenates text times over; the empty string when times is 0.
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Each case parses at 10 levels, which with the root element and Session make 12, and is refused
// at 300. Each case hides 300 closing tags or a stray quote from a naive count, which would let
// the 300 levels through.
TEST(DeeplyNestedDocumentTest, LevelsAreCountedAsTheParserReadsThem) {
  // Each case is well formed and hides 300 levels from a count that looks at "</" and quotes
  // alone: what the parser skips as a whole holds closing tags, and a quote in an element name
  // opens no attribute value.
  struct Case {
    const char* name;
    std::string before, inside, after;
  };
  const Case cases[] = {
      {"processing instruction", repeated("<?note a>b</object></object></object>?>", 100), "", ""},
      {"document type", "<!DOCTYPE Vellicor [<!ENTITY e \"x\">" + repeated("</object>", 300) + "]>", "", ""},
      {"comment opened as <!-->", "<!-->" + repeated("</object>", 300) + "-->", "", ""},
      {"quote in an element name", "<name\"d>", "a\"b", "</name\"d>"},
  };
  // The same document object is reused for both calls; only the 300-level call's log is captured.
  for (const Case& c : cases) {
    rapidxml::xml_document<char> document;
    EXPECT_NE(createSessionNode(nestedAround(c.before, 10, c.inside, c.after).c_str(), 0, &document), nullptr) << c.name;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(createSessionNode(nestedAround(c.before, 300, c.inside, c.after).c_str(), 0, &document), nullptr) << c.name;
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("Elements nest deeper than 256 levels.")) << c.name;
  }
}

// 254 nested groups, one fewer than the 255 objects refused above, parse successfully.
TEST(DeeplyNestedDocumentTest, NestingUpToTheLimitIsParsed) {
  // Comments, declarations and quoted '>' neither open nor close a level.
  std::string text = "<?xml version=\"1.0\"?><!-- <a><b> --><Vellicor version=\"1.2\"><Session closed=\"false\">";
  // Each group also holds a self-closing element, and its name attribute has a '>' inside quotes,
  // which must not end the tag.
  for (int i = 0; i < 254; ++i) text += "<group name=\"a>b\"><empty/>";
  for (int i = 0; i < 254; ++i) text += "</group>";
  text += "</Session></Vellicor>";
  rapidxml::xml_document<char> document;
  EXPECT_NE(createSessionNode(text.c_str(), 0, &document), nullptr);
}

}  // namespace
