// The older about pages as a person sees them, against references a person looked at.
#include "OlderAboutFixture.h"

#include <gtest/gtest.h>

namespace {

TEST_F(OlderAboutPagesTest, TheOlderPageOnAPhoneLooksAsLookedAt) {
  usePhone();
  pushPage(std::make_unique<AboutViewController>(true));
  expectWindowMatches("older_about_phone");
}

TEST_F(OlderAboutPagesTest, TheQuickPageLooksAsLookedAt) {
  usePhone();
  pushPage(std::make_unique<AboutViewControllerQuick>());
  expectWindowMatches("quick_about_phone");
}

}  // namespace
