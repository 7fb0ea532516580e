// Adding, finding and removing tracked touches.
#include "algotest/algotest/TouchList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stand-ins for the platform's touch objects; only their addresses matter.
int g_fingerA, g_fingerB, g_fingerC;

// The touch list is one global list, so it is emptied before and after every test to keep tests
// apart.
class TouchListTest : public testing::Test {
 protected:
  void SetUp() override { touches.clear(); }
  void TearDown() override { touches.clear(); }

  // Ids in the list's own order, which the order checks below rely on.
  static std::vector<int> listedIds() {
    std::vector<int> ids;
    for (const TouchRecord& record : touches) ids.push_back(record.id);
    return ids;
  }
};

TEST_F(TouchListTest, AnEmptyListFindsNothingAndRemovesNothing) {
  EXPECT_EQ(FindTouch(&g_fingerA), nullptr);
  // Removing an id from the empty list is a no-op.
  RemoveTouch(1);
  EXPECT_TRUE(touches.empty());

  TouchRecord record{4, 0, 0, &g_fingerA};
  AddTouch(&record);
  // An id that is not listed removes nothing, and the listed record stays.
  RemoveTouch(5);
  EXPECT_EQ(listedIds(), std::vector<int>{4});
}

TEST_F(TouchListTest, AddKeepsACopyAndHandsBackTheRecord) {
  TouchRecord record{7, 10, 20, &g_fingerA};
  // AddTouch hands back the pointer it was given, yet the list keeps its own copy, so the later
  // change to record.x does not show.
  EXPECT_EQ(AddTouch(&record), &record);
  record.x = 99;
  TouchRecord* listed = FindTouch(&g_fingerA);
  ASSERT_NE(listed, nullptr);
  EXPECT_NE(listed, &record);
  EXPECT_EQ(listed->id, 7);
  EXPECT_EQ(listed->x, 10);
  EXPECT_EQ(listed->y, 20);

  // Moves are written through the found record.
  listed->x = 11;
  listed->y = 21;
  EXPECT_EQ(FindTouch(&g_fingerA)->x, 11);
  EXPECT_EQ(FindTouch(&g_fingerA)->y, 21);
}

TEST_F(TouchListTest, RemovingFromTheMiddleKeepsTheOrder) {
  // The records are temporaries that die after the loop, so lookups below only work because
  // AddTouch copied them.
  for (const TouchRecord& record : {TouchRecord{4, 1, 1, &g_fingerA}, TouchRecord{5, 2, 2, &g_fingerB},
                                    TouchRecord{6, 3, 3, &g_fingerC}})
    AddTouch(&record);
  RemoveTouch(5);
  EXPECT_EQ(listedIds(), (std::vector<int>{4, 6}));
  EXPECT_EQ(FindTouch(&g_fingerB), nullptr);
  EXPECT_EQ(FindTouch(&g_fingerC)->id, 6);
}

TEST_F(TouchListTest, DuplicatesResolveToTheFirstRecord) {
  for (const TouchRecord& record : {TouchRecord{1, 0, 0, &g_fingerB}, TouchRecord{2, 0, 0, &g_fingerA},
                                    TouchRecord{3, 0, 0, &g_fingerA}, TouchRecord{2, 0, 0, &g_fingerC}})
    AddTouch(&record);
  // Lookup by touch object stops at the first match: ids 2 and 3 share g_fingerA and id 2 was
  // added first.
  EXPECT_EQ(FindTouch(&g_fingerA)->id, 2);
  // Only the first record with an id goes.
  RemoveTouch(2);
  // From ids 1, 2, 3, 2 only the first 2 goes, leaving 1, 3, 2.
  EXPECT_EQ(listedIds(), (std::vector<int>{1, 3, 2}));
  // With the first g_fingerA record gone, the search now reaches id 3.
  EXPECT_EQ(FindTouch(&g_fingerA)->id, 3);
}

}  // namespace
