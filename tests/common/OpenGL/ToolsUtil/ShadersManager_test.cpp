// Slicing of the shader data by the resource index.
#include "OpenGL/ToolsUtil/ShadersManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each index entry is a name followed by the start and the exclusive end of its data, so b.fsh 3 7
// gives "defg". Spaces, newlines or NUL bytes after the last entry are accepted; the explicit
// length 24 keeps the five NULs inside the string.
TEST(ShadersManager, IndexSlicesTheDataAndAcceptsTrailingPadding) {
  const std::string data = "abcdefg";
  for (const std::string& index : {std::string("a.vsh 0 3 b.fsh 3 7"), std::string("a.vsh 0 3\nb.fsh 3 7\n   "),
                                   std::string("a.vsh 0 3 b.fsh 3 7\0\0\0\0\0", 24)}) {
    ShadersManager manager;
    ASSERT_TRUE(manager.init(index, data));
    EXPECT_EQ(manager.getShaderData("a.vsh"), "abc");
    EXPECT_EQ(manager.getShaderData("b.fsh"), "defg");
  }
}

TEST(ShadersManager, LaterEntriesReplaceAndEmptyTextsChangeNothing) {
  // A repeated name keeps the later range: bytes 1..3 of "xyz" give "yz". init with an empty index
  // or empty data returns false and keeps the entries already loaded.
  ShadersManager manager("a.vsh 0 1 a.vsh 1 3", "xyz");
  EXPECT_EQ(manager.getShaderData("a.vsh"), "yz");
  EXPECT_FALSE(manager.init("", "data"));
  EXPECT_FALSE(manager.init("a.vsh 0 1", ""));
  EXPECT_EQ(manager.getShaderData("a.vsh"), "yz");
}

// An unknown name returns an empty string and writes the name to stderr.
TEST(ShadersManager, UnknownNameIsLoggedAndEmpty) {
  ShadersManager manager;
  testing::internal::CaptureStderr();
  EXPECT_EQ(manager.getShaderData("none.fsh"), "");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("getShaderData: Shader none.fsh not found.\n"),
            std::string::npos);
}

// A non-number, an incomplete entry, a range past the 7 data bytes and a reversed range each end
// the process with the logged message.
TEST(ShadersManagerDeathTest, MalformedIndexEndsTheProcess) {
  ShadersManager manager;
  EXPECT_DEATH(manager.init("a.vsh 0 x", "abcdefg"), "init: Error : failed read data");
  EXPECT_DEATH(manager.init("a.vsh 0 3 b.fsh", "abcdefg"), "init: Error : failed read data");
  EXPECT_DEATH(manager.init("a.vsh 5 9", "abcdefg"), "init: Error : shader a.vsh has the range \\[5, 9\\) in 7 bytes");
  EXPECT_DEATH(manager.init("a.vsh 3 1", "abcdefg"), "range \\[3, 1\\)");
}

}  // namespace

namespace {

// Entries that do not lie within the data are never read: the index is treated as damaged.
TEST(ShadersManagerDeathTest, EntriesOutsideTheDataAreRejectedLikeAMalformedIndex) {
  const std::string data = "abcdefg";
  // A range past the end, a start past the end, a reversed range, a negative start and a number
  // too large to parse all die the same way.
  for (const char* index : {"a.vsh 0 8", "a.vsh 8 8", "a.vsh 3 1", "a.vsh -1 3", "a.vsh 0 3 b.fsh 3 99999999999999999999"}) {
    SCOPED_TRACE(index);
    ShadersManager manager;
    EXPECT_DEATH(manager.init(index, data), "init: Error : failed read data");
  }
}

TEST(ShadersManager, EntriesMayEndAtTheEndOfTheDataOrBeEmpty) {
  // An entry may end exactly at the data's end, and an entry whose start equals its end gives an
  // empty string, unlike the 8..8 entry above, which starts past the end.
  ShadersManager manager("a.vsh 0 7 b.fsh 7 7", "abcdefg");
  EXPECT_EQ(manager.getShaderData("a.vsh"), "abcdefg");
  EXPECT_EQ(manager.getShaderData("b.fsh"), "");
}

}  // namespace
