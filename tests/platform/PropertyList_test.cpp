// Property-list values: numbers read across kinds, absence reads as nothing, copies stay apart.
#include "platform/PropertyList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::PropertyList;

TEST(PropertyList, NumbersReadAcrossKinds) {
  struct Case {
    PropertyList value;
    bool asBool;
    int asInt;
    double asDouble;
  };
  const Case cases[] = {
      {PropertyList::boolean(true), true, 1, 1.0},
      {PropertyList::boolean(false), false, 0, 0.0},
      {PropertyList::integer(7), true, 7, 7.0},
      {PropertyList::integer(0), false, 0, 0.0},
      {PropertyList::real(-2.75), true, -2, -2.75},
      {PropertyList::real(0.25), true, 0, 0.25},
      {PropertyList::string("5"), false, 0, 0.0},
      {PropertyList(), false, 0, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.boolValue(), c.asBool);
    EXPECT_EQ(c.value.intValue(), c.asInt);
    EXPECT_EQ(c.value.doubleValue(), c.asDouble);
  }
}

// Out-of-range reals saturate at the bound of the width asked for, and NaN reads as 0. An integer
// of 2^40 fits int64 but clamps to the int maximum when read as an int.
TEST(PropertyList, RealsOutsideTheIntegerRangeClampInsteadOfOverflowing) {
  EXPECT_EQ(PropertyList::real(1e30).intValue(), std::numeric_limits<int>::max());
  EXPECT_EQ(PropertyList::real(-1e30).integerValue(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(PropertyList::real(std::nan("")).integerValue(), 0);
  EXPECT_EQ(PropertyList::integer(int64_t{1} << 40).intValue(), std::numeric_limits<int>::max());
}

TEST(PropertyList, AbsentKeysReadAsNoneAndPresenceIsItsOwnQuery) {
  PropertyList settings = PropertyList::dictionary();
  settings.set("off", PropertyList::boolean(false));
  // contains tells a stored false apart from an absent key, even though both read false as a bool.
  EXPECT_TRUE(settings.contains("off"));
  EXPECT_FALSE(settings.contains("missing"));
  EXPECT_TRUE(settings["missing"].isNone());
  EXPECT_FALSE(settings["off"].isNone());
  EXPECT_TRUE(PropertyList::string("x")["key"].isNone()) << "a non-dictionary has no keys";
  settings.remove("off");
  EXPECT_FALSE(settings.contains("off"));
}

TEST(PropertyList, CopiesAreIndependentAfterAChange) {
  PropertyList original = PropertyList::dictionary();
  original.set("list", PropertyList::array({PropertyList::integer(1)}));
  PropertyList copy = original;
  // list is a value of its own, so pushing onto it changes neither copy nor original until set
  // stores it back into the copy.
  PropertyList list = copy["list"];
  list.mutableArray().push_back(PropertyList::string("two"));
  copy.set("list", list);
  copy.set("extra", PropertyList::data({1, 2, 3}));

  EXPECT_EQ(original["list"].arrayValue().size(), 1u);
  EXPECT_FALSE(original.contains("extra"));
  EXPECT_EQ(copy["list"].arrayValue().size(), 2u);
  EXPECT_FALSE(original == copy);
  // Assigning the original back restores equality, so == compares contents and not identity.
  copy = original;
  EXPECT_TRUE(original == copy);
}

TEST(PropertyList, MutableAccessTurnsAnotherKindIntoAnEmptyContainer) {
  PropertyList value = PropertyList::integer(3);
  // mutableArray on an integer replaces it with an empty array, so the 3 is dropped and only the
  // pushed element remains. set likewise turns the array into a dictionary.
  value.mutableArray().push_back(PropertyList::boolean(true));
  ASSERT_EQ(value.kind(), PropertyList::Kind::Array);
  EXPECT_EQ(value.arrayValue().size(), 1u);
  value.set("k", PropertyList::string("v"));
  ASSERT_EQ(value.kind(), PropertyList::Kind::Dictionary);
  EXPECT_EQ(value["k"].stringValue(), "v");
}

}  // namespace
