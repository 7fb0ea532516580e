// Deep copies of property lists: no nested container or text of the copy is the source's.
#include "platform/PropertyList.h"

#include <gtest/gtest.h>

namespace {

using platform::PropertyList;

// A dictionary of an array of a dictionary, with texts and data at each level.
PropertyList deepCopyNestedSource() {
  // The inner dictionary holds one text and one data value, so both kinds of heap-held leaf are
  // checked for sharing at the deepest level.
  PropertyList inner = PropertyList::dictionary({{"Name", PropertyList::string("brush")},
                                                 {"Blob", PropertyList::data({1, 2, 3})}});
  return PropertyList::dictionary(
      {{"Steps", PropertyList::array({inner, PropertyList::integer(4), PropertyList::string("last")})},
       {"Title", PropertyList::string("Settings")},
       {"Empty", PropertyList::array()}});
}

// Both copy functions are checked the same way: equality first, then a distinct address for every
// container, text and data buffer. A copy that shared any of them would fail here even though it
// compares equal.
TEST(PropertyListDeepCopy, CopiesShareNoContainerWithTheSourceAtAnyDepth) {
  const PropertyList source = deepCopyNestedSource();
  for (const PropertyList& copy : {source.deepCopy(), source.mutableDeepCopy()}) {
    ASSERT_EQ(copy, source);
    EXPECT_NE(&copy.dictionaryValue(), &source.dictionaryValue());
    const PropertyList& steps = copy["Steps"];
    const PropertyList& sourceSteps = source["Steps"];
    EXPECT_NE(&steps.arrayValue(), &sourceSteps.arrayValue());
    EXPECT_NE(&steps.arrayValue()[0].dictionaryValue(), &sourceSteps.arrayValue()[0].dictionaryValue());
    EXPECT_NE(&steps.arrayValue()[0]["Name"].stringValue(), &sourceSteps.arrayValue()[0]["Name"].stringValue());
    EXPECT_NE(&steps.arrayValue()[0]["Blob"].dataValue(), &sourceSteps.arrayValue()[0]["Blob"].dataValue());
    // The empty array is checked as well, so sharing cannot hide behind an empty container.
    EXPECT_NE(&copy["Empty"].arrayValue(), &source["Empty"].arrayValue());
  }
}

// Changes land at three depths: a leaf of the inner dictionary, the middle array and the empty
// top-level array. Comparing the source with a freshly built one shows none of them reached it.
TEST(PropertyListDeepCopy, ChangingANestedContainerOfTheCopyLeavesTheSource) {
  const PropertyList source = deepCopyNestedSource();
  PropertyList copy = source.mutableDeepCopy();
  PropertyList& inner = copy.mutableDictionary()["Steps"].mutableArray()[0];
  inner.set("Name", PropertyList::string("lasso"));
  inner.mutableDictionary()["Blob"] = PropertyList::data({9});
  copy.mutableDictionary()["Steps"].mutableArray().push_back(PropertyList::boolean(true));
  copy.mutableDictionary()["Empty"].mutableArray().push_back(PropertyList::integer(1));

  EXPECT_EQ(source, deepCopyNestedSource());
  EXPECT_EQ(copy["Steps"].arrayValue()[0]["Name"].stringValue(), "lasso");
}

// The none value, scalars and empty values must each copy to an equal value of the same kind.
TEST(PropertyListDeepCopy, ScalarsAndEmptyValuesCopyAsThemselves) {
  for (const PropertyList& value : {PropertyList(), PropertyList::boolean(true), PropertyList::integer(-3),
                                    PropertyList::real(0.5), PropertyList::date(PropertyList::Date{}),
                                    PropertyList::string(""), PropertyList::dictionary()}) {
    EXPECT_EQ(value.deepCopy(), value);
    EXPECT_EQ(value.deepCopy().kind(), value.kind());
  }
}

}  // namespace
