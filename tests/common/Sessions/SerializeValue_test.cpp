// Typed values: the exact texts they are written as, and what reading makes of stored texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "Sessions/SessionDocument.h"
#include "Sessions/SerializeValue.h"
#include "TestSessionDocuments.h"

using ::testing::HasSubstr;

namespace {

// A document written by write, printed and parsed again, with its storage reading.
class StoredDocument {
 public:
  // Works in two passes: write fills a fresh document, its text is parsed into m_documents, and
  // the storage is set to loading so that later serialize calls read instead of write.
  explicit StoredDocument(const std::function<void(SessionStorage*)>& write) {
    TestSessionDocuments written;
    write(&written.mainStorage());
    EXPECT_TRUE(m_documents.open(written.mainText(), KEmptySessionDocument));
    m_documents.mainStorage().setLoading(true);
  }
  SessionStorage* storage() { return &m_documents.mainStorage(); }

 private:
  TestSessionDocuments m_documents;
};

// The text value is stored as under tag, read back raw.
template <class T>
std::string storedText(T value, const std::string& tag) {
  // "<missing>" is both the initial text and the default, so it comes back only if no entry "k"
  // exists under tag.
  StoredDocument document([&](SessionStorage* storage) { serializeValue(storage, "k", value); });
  std::string text = "<missing>";
  document.storage()->serializeTypedString("k", tag, text, "<missing>");
  return text;
}

// What reading text stored under tag makes of a member holding initial.
template <class T>
T readFrom(const std::string& tag, std::string text, T initial) {
  // Stores text directly under tag, so reading can be tried on texts that serializeValue would
  // never write; initial is a copy that reading changes or leaves alone, and that result is
  // returned.
  StoredDocument document([&](SessionStorage* storage) { storage->serializeTypedString("k", tag, text, text); });
  serializeValue(document.storage(), "k", initial);
  return initial;
}

template <class T>
void expectText(T value, const std::string& tag, const std::string& text) {
  // Checks both directions: value writes exactly as text, and text reads back as value.
  EXPECT_EQ(storedText(value, tag), text) << "tag " << tag;
  EXPECT_TRUE(readFrom(tag, text, T{}) == value) << "tag " << tag << ", text " << text;
}

// Floats and doubles are written with every digit of their exact binary value, so 0.1f gives a
// long text while values stored exactly, such as 1.0f and 0.5f, give short ones; bool is written
// as 1 or 0.
TEST(SerializeValueTest, NumbersAreWrittenAsTheirExactTextsAndReadBack) {
  expectText(-12, "int", "-12");
  expectText(4000000000u, "uint", "4000000000");
  expectText(3ul, "ulong", "3");
  expectText(0.1f, "float", "0.100000001490116119384765625");
  expectText(1.0f, "float", "1");
  expectText(0.5f, "float", "0.5");
  expectText(0.2, "double", "0.20000000000000001110223024625156540423631668090820312");
  expectText(true, "bool", "1");
  expectText(false, "bool", "0");
}

// A vect2 is written as "(x;y)"; vectors and maps are written as "( count items )", so {5,6,7}
// gives "( 3 5 6 7 )", an empty vector gives "( 0 )", and a map lists each key followed by its
// value.
TEST(SerializeValueTest, VectorsListsAndMapsAreWrittenAsTheirExactTexts) {
  const vect2<float> position{0.5f, 2.0f};
  EXPECT_EQ(storedText(position, "fvect2"), "(0.5;2)");
  const vect2<float> readPosition = readFrom("fvect2", "(0.5;2)", vect2<float>{0, 0});
  EXPECT_EQ(readPosition.x, 0.5f);
  EXPECT_EQ(readPosition.y, 2.0f);
  const vect2<int> cell{3, -4};
  EXPECT_EQ(storedText(cell, "ivect2"), "(3;-4)");
  const vect2<int> readCell = readFrom("ivect2", "(3;-4)", vect2<int>{0, 0});
  EXPECT_EQ(readCell.x, 3);
  EXPECT_EQ(readCell.y, -4);
  expectText(std::vector<int>{5, 6, 7}, "vector(int)", "( 3 5 6 7 )");
  expectText(std::vector<int>{}, "vector(int)", "( 0 )");
  expectText(std::vector<bool>{true, false}, "vector(bool)", "( 2 1 0 )");
  expectText(std::map<int, int>{{1, 10}, {4, 20}}, "map(int,int)", "( 2 1 10 4 20 )");
  // A later equal key replaces an earlier one.
  EXPECT_EQ(readFrom("map(int,int)", "( 2 1 10 1 20 )", std::map<int, int>{}), (std::map<int, int>{{1, 20}}));
}

// The table shows the rules: a trailing blank is allowed ("0 " reads as false), while trailing
// letters ("1x") and values other than 0 or 1 ("2") are refused; an int also allows surrounding
// blanks.
TEST(SerializeValueTest, TextsWithSomethingMoreOrOtherSeparatorsAreRefused) {
  // A refused text leaves the member as it was.
  const struct {
    const char* text;
    bool initial, expected;
  } flags[] = {{"1", false, true}, {"0 ", true, false}, {"1x", false, false}, {"0x", true, true}, {"2", false, false}};
  for (const auto& c : flags) EXPECT_EQ(readFrom("bool", c.text, c.initial), c.expected) << c.text;
  EXPECT_EQ(readFrom("int", "12abc", 5), 5);
  EXPECT_EQ(readFrom("int", " 12 ", 5), 12);
  const struct {
    const char* text;
    int x, y;
  } cells[] = {{"(12;-3)", 12, -3}, {"( 12 ; -3 )", 12, -3}, {"(12;-3", 7, 7}, {"x12y-3z", 7, 7},
               {"(12;-3)junk", 7, 7}, {"(12,-3)", 7, 7}, {"[12;-3]", 7, 7}};
  for (const auto& c : cells) {
    const vect2<int> cell = readFrom("ivect2", c.text, vect2<int>{7, 7});
    EXPECT_EQ(cell.x, c.x) << c.text;
    EXPECT_EQ(cell.y, c.y) << c.text;
  }
}

// Strings are written as a single word: blanks, quotes, NUL and markup characters become
// &-escapes, and an empty string writes an empty text.
TEST(SerializeValueTest, StringsAreEscapedWithoutBlanksAndReadBack) {
  expectText(std::string("a b"), "str", "a&dmb");
  expectText(std::string("it's"), "str", "it&aps");
  expectText(std::string(1, '\0'), "str", "&nb");
  expectText(std::string("two words"), "str", "two&dmwords");
  expectText(std::string("<\"&'>"), "str", "&lt&qt&am&ap&gt");
  expectText(std::string(), "str", "");
}

// Reading stops at the first tab or newline, even though writing keeps a tab as it is, so such a
// string does not read back whole; an unknown escape decodes to the letter after '&', so "&xy"
// gives "x".
TEST(SerializeValueTest, ReadingAStringTakesItsFirstWordAndDecodesUnknownEscapesByTheirFirstLetter) {
  EXPECT_EQ(readFrom<std::string>("str", "&xy", "old"), "x");
  EXPECT_EQ(readFrom<std::string>("str", "&ax", "old"), "a");
  EXPECT_EQ(readFrom<std::string>("str", "cut\there", "old"), "cut");
  EXPECT_EQ(readFrom<std::string>("str", "cut\nhere", "old"), "cut");
  EXPECT_EQ(storedText(std::string("cut\there"), "str"), "cut\there");
}

// Reading rounds to the nearest float, so the short text "0.1" and the exact long text give the
// same value.
TEST(SerializeValueTest, ReadingAFloatTextGivesTheNearestFloat) {
  EXPECT_EQ(readFrom("float", "0.100000001490116119384765625", 0.0f), 0.1f);
  EXPECT_EQ(readFrom("float", "0.1", 0.0f), 0.1f);
}

// The document is empty, so every entry is missing: the number keeps 7, while the string and the
// vector are emptied.
TEST(SerializeValueTest, AMissingEntryLeavesNumbersAndEmptiesStringsAndLists) {
  StoredDocument document([](SessionStorage*) {});
  int number = 7;
  std::string text = "old";
  std::vector<int> numbers{1};
  ::testing::internal::CaptureStderr();
  serializeValue(document.storage(), "number", number);
  serializeValue(document.storage(), "text", text);
  serializeValue(document.storage(), "numbers", numbers);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(number, 7);
  EXPECT_EQ(text, "");
  EXPECT_TRUE(numbers.empty());
  // Only the number's message is checked; its text names the missing key.
  EXPECT_THAT(log, HasSubstr("serializeTypedString: Cannot find data for \"number\" while deserialize."));
}

// "ratio" exists but was stored as float, so reading it as int logs a mismatch and keeps "old";
// only the absent key takes the default.
TEST(SerializeValueTest, ATypedStringTakesItsDefaultOnlyWhenTheEntryIsMissing) {
  StoredDocument document([](SessionStorage* storage) {
    std::string value = "1.5";
    storage->serializeTypedString("ratio", "float", value, value);
  });
  std::string missing = "old", mismatched = "old";
  ::testing::internal::CaptureStderr();
  document.storage()->serializeTypedString("absent", "float", missing, "default");
  document.storage()->serializeTypedString("ratio", "int", mismatched, "default");
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(missing, "default");
  EXPECT_EQ(mismatched, "old");
  EXPECT_THAT(log, HasSubstr("serializeTypedString: Different types of needed values for \"ratio\"."));
}

// The const int& form writes its value when saving, and on loading it leaves the key untouched.
TEST(SerializeValueTest, TheWriteOnlyIntFormWritesAndNeverChangesOnReading) {
  EXPECT_EQ(storedText<const int&>(5, "int"), "5");
  StoredDocument document([](SessionStorage* storage) { serializeValue(storage, "k", static_cast<const int&>(9)); });
  const int key = 3;
  serializeValue(document.storage(), "k", key);
  EXPECT_EQ(key, 3);
}

// The element carries type "bin" and the byte count, and the base64 text sits in a CDATA section
// on its own line, one tab deeper.
TEST(SerializeBinaryTest, BytesAreStoredAsBase64InACdataSection) {
  TestSessionDocuments documents;
  void* bytes = std::malloc(5);
  std::memcpy(bytes, "\x01\x02\x03\xfe\xff", 5);
  unsigned long size = 5;
  documents.mainStorage().serializeBinary("blob", bytes, size);
  EXPECT_THAT(documents.mainText(),
              HasSubstr("\t\t<blob type=\"bin\" size=\"5\">\n\t\t\t<![CDATA[AQID/v8=]]>\n\t\t</blob>\n"));
  std::free(bytes);
}

// A buffer that is large enough is kept and filled; a smaller one is replaced; a null one gets a
// new block. In every case the size becomes the stored count, 6, and each block is then released
// with free.
TEST(SerializeBinaryTest, ReadingReusesABufferLargeEnoughAndReplacesASmallerOne) {
  const unsigned char stored[6] = {1, 2, 3, 4, 5, 6};
  // The void* const& form passes a buffer the storage cannot replace, which lets a const array be
  // written.
  StoredDocument document([&](SessionStorage* storage) { storage->serializeBinary("blob", (void* const&)stored, 6); });

  void* large = std::malloc(10);
  void* const largeBefore = large;
  unsigned long largeSize = 10;
  document.storage()->serializeBinary("blob", large, largeSize);
  EXPECT_EQ(large, largeBefore);
  EXPECT_EQ(largeSize, 6u);
  EXPECT_EQ(std::memcmp(large, stored, 6), 0);

  void* small = std::malloc(2);
  unsigned long smallSize = 2;
  document.storage()->serializeBinary("blob", small, smallSize);
  EXPECT_EQ(smallSize, 6u);
  EXPECT_EQ(std::memcmp(small, stored, 6), 0);

  void* none = nullptr;
  unsigned long noneSize = 0;
  document.storage()->serializeBinary("blob", none, noneSize);
  EXPECT_EQ(noneSize, 6u);
  std::free(large);
  std::free(small);
  std::free(none);
}

// A null buffer with size 0 writes an entry that reads back as size 0; data is freed in case
// reading set it, and free on null does nothing.
TEST(SerializeBinaryTest, AnEmptyBinaryIsWrittenAndReadAsZeroBytes) {
  StoredDocument document([](SessionStorage* storage) {
    void* nothing = nullptr;
    unsigned long size = 0;
    storage->serializeBinary("blob", nothing, size);
  });
  void* data = nullptr;
  unsigned long size = 99;
  document.storage()->serializeBinary("blob", data, size);
  EXPECT_EQ(size, 0u);
  std::free(data);
}

// A fixed buffer of exactly 6 bytes is filled; a 4-byte one is left as it was, with a message
// giving both sizes.
TEST(SerializeBinaryTest, AFixedBufferIsFilledOrLeftAloneButNeverOverrun) {
  const unsigned char stored[6] = {1, 2, 3, 4, 5, 6};
  StoredDocument document([&](SessionStorage* storage) { storage->serializeBinary("blob", (void* const&)stored, 6); });

  unsigned char exact[6] = {};
  document.storage()->serializeBinary("blob", (void* const&)exact, 6);
  EXPECT_EQ(std::memcmp(exact, stored, 6), 0);

  // A stack buffer: it must be neither freed nor written past.
  unsigned char tooSmall[4] = {9, 9, 9, 9};
  ::testing::internal::CaptureStderr();
  document.storage()->serializeBinary("blob", (void* const&)tooSmall, 4);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              HasSubstr("Binary \"blob\" of 6 bytes does not fit its buffer of 4 bytes."));
  EXPECT_THAT(tooSmall, ::testing::Each(9));
}

// Reading a group that is not in the document returns null after logging its name.
TEST(OpenChildTest, AMissingGroupIsReportedAndGivesNoStorage) {
  StoredDocument document([](SessionStorage*) {});
  ::testing::internal::CaptureStderr();
  SessionStorage* group = document.storage()->openChild("layers", "vector(PhotoEditorLayer)");
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              HasSubstr("Cannot find data for \"layers\" while deserialize."));
  EXPECT_EQ(group, nullptr);
}

// Opening "group" a second time reuses the same element, so v1 and v2 end up in one group; its
// name reads as empty on the second opening, and closeChild sets the passed pointer to null.
TEST(OpenChildTest, WritingOneGroupTwiceAddsToOneElement) {
  TestSessionDocuments documents;
  for (int value : {1, 2}) {
    SessionStorage* group = documents.mainStorage().openChild("group", "custom");
    EXPECT_EQ(group->getName(), value == 1 ? "group" : "");
    serializeValue(group, "v" + std::to_string(value), value);
    documents.mainStorage().closeChild(group);
    EXPECT_EQ(group, nullptr);
  }
  EXPECT_THAT(documents.mainText(), HasSubstr("\t\t<group type=\"custom\">\n\t\t\t<v1 type=\"int\" value=\"1\"/>\n"
                                               "\t\t\t<v2 type=\"int\" value=\"2\"/>\n\t\t</group>\n"));
}

}  // namespace
